/*
 * Draws the hero's equipment and figures from g_player and turns clicks into moves of items
 * between his slots and g_heldItem, the item on the cursor. Drawing first works out the damage
 * rows and the lists of types to show, because their lengths decide which extensions go under the
 * icons and how the entries are spaced. Slot drawing, slot tooltips and clicks share one table of
 * corners, so they agree on where a slot lies. Clicks and layout use coordinates relative to the
 * panel, while charPanelContains takes screen coordinates. The pictures must be loaded before
 * drawing.
 */
#include "interface/char_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/tooltip_frame.h"
#include "engine/ui_resources.h"
#include "interface/item_tooltips.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/item.h"
#include "things/weapon.h"
#include "world/stat_tooltips.h"
#include "world/text_db.h"

// No function below tests or changes this flag; drawing and click handling run whatever it holds.
Uint8 g_charPanelOpen = 0;

namespace {

// The values index both kPanelImagePaths and g_panelImages, so a new picture needs its name and
// its path at the same position, with kPanelImageCount kept last.
enum PanelImage { kBackground, kResistExtension, kDamageExtension, kWarriorPoint, kWizardPoint, kRoguePoint, kPanelImageCount };

const char* const kPanelImagePaths[kPanelImageCount] = {
    "ui/gameplay/panel_char_bg.png",
    "ui/gameplay/panel_char_bg_extended_resist.png",
    "ui/gameplay/panel_char_bg_extended_dmg.png",
    "ui/gameplay/panel_char_skillbar_warrior.png",
    "ui/gameplay/panel_char_skillbar_wizard.png",
    "ui/gameplay/panel_char_skillbar_rogue.png",
};

// Null before loading and again after freeing; charPanelContains relies on that to tell that there
// is no panel to hit.
SDL_Surface* g_panelImages[kPanelImageCount] = {};

// Indexed by slot number, the same number that is passed to equipmentSlot, equippedIn and
// canEquipIn. The order must therefore follow the slot numbering, not the position on screen.
const PanelPoint kSlotCorners[kEquipmentSlots] = {
    {185, 98}, {243, 90}, {127, 90}, {135, 132}, {135, 169}, {185, 48}, {227, 52}, {185, 185}, {243, 132},
};

// The order a click is offered to the slots: the hands and head first.
const int kSlotClickOrder[kEquipmentSlots] = {2, 1, 5, 4, 3, 0, 7, 6, 8};

constexpr int kMeleeRowY = 230;
constexpr int kRangedRowY = 248;
constexpr int kRowLeft = 90;
constexpr int kMarkerSize = 14;

const SDL_Color kNameColour = {247, 218, 118, 0};
const SDL_Color kWhite = {255, 255, 255, 0};

// One number of the statistics grid, centred on x.
struct GridNumber {
    int x;
    int y;
    bool primary;
    int stat;
};

// Each group of four is one line of the grid: three secondary numbers, then the primary one at x
// 130, set 3 pixels lower. Lines are 18 pixels apart.
const GridNumber kStatisticsGrid[] = {
    {179, 328, false, kStatMeleePower},     {225, 328, false, kStatArmourAbsorption},
    {271, 328, false, kStatWandBurn},       {130, 331, true, kStatBrawn},
    {179, 346, false, kStatCrit},           {225, 346, false, kStatBlock},
    {271, 346, false, kStatTrapSense},      {130, 349, true, kStatAcumen},
    {179, 364, false, kStatCounter},        {225, 364, false, kStatDodge},
    {271, 364, false, kStatTrapLevel},      {130, 367, true, kStatAgility},
    {179, 382, false, kStatMagicPower},     {225, 382, false, kStatEnemyDodgeReduction},
    {271, 382, false, kStatSmithing},       {130, 385, true, kStatGuile},
    {179, 400, false, kStatHaywire},        {225, 400, false, kStatSneakiness},
    {271, 400, false, kStatAlchemy},        {130, 403, true, kStatSavvy},
    {179, 418, false, kStatMagicResistance}, {225, 418, false, kStatSight},
    {271, 418, false, kStatTinkerer},       {130, 421, true, kStatGrit},
};

// Callers read item->def straight after this test, so the null checks on the item and its
// definition belong here.
bool isWeapon(const Item* item) { return item != nullptr && item->type == kItemWeapon && item->def != nullptr; }

// Together with isMeleeClass this leaves thrown weapons out of both groups: one held in a hand
// adds to neither damage row.
bool firesMissiles(int weaponClass) { return weaponClass == kWeaponCrossbow || weaponClass == kWeaponAmmunition; }
bool isMeleeClass(int weaponClass) {
    return weaponClass != kWeaponCrossbow && weaponClass != kWeaponThrown && weaponClass != kWeaponAmmunition;
}

// Negative values are skipped rather than subtracted: 5, -3 and 2 give 7, not 4. A penalty from
// one source never lowers what another gives.
void addPositive(int& sum, int value) {
    if (value > 0) sum += value;
}

// A weapon's damage by type: what its definition gives.
const int* weaponDamage(const Item& item) {
    // A weapon's own damage: an artifact's rolls raised it above its definition's.
    const Weapon* weapon = asWeapon(const_cast<Item*>(&item));
    // The fallback reads item.def, so an item that is not a Weapon needs a definition; the damage
    // rows ensure this by calling isWeapon first. The cast above only satisfies asWeapon's
    // parameter, as nothing is written through it.
    return weapon ? weapon->damage : item.def->damage;
}

void drawNumber(int x, int y, const std::string& text, SDL_Color colour, TextAlign align) {
    TextStyle style;
    style.font = g_fontSmall;
    style.colour = colour;
    style.align = align;
    drawStyledText(x, y, text.c_str(), style);
}

// Both edges count, so a width of 32 accepts 33 positions: with left at 185, x from 185 to 217 is
// inside.
bool inside(int x, int y, int left, int top, int width, int height) {
    return x >= left && x <= left + width && y >= top && y <= top + height;
}

// Returns type numbers in ascending order. Resistances pass nonZero as true so that negative ones
// are listed too; the damage rows ask for positive values only.
std::vector<int> shownTypes(const int values[kDamageTypeCount], bool nonZero) {
    std::vector<int> types;
    for (int t = 0; t < kDamageTypeCount; ++t) {
        if (nonZero ? values[t] != 0 : values[t] > 0) types.push_back(t);
    }
    return types;
}

// Lets callers loop over a missing block list as if it were empty. The empty list is static
// because a reference to it is returned.
const std::vector<HelpBlock>& blocksOf(const std::vector<HelpBlock>* blocks) {
    static const std::vector<HelpBlock> none;
    return blocks ? *blocks : none;
}

// The text tooltip of the panel's block named after the damage type.
void showDamageTypeHelp(const char* panel, int type) {
    for (const HelpBlock& block : blocksOf(getTooltipBlocks(panel))) {
        if (block.name == g_damageTypeNames[type]) showTextTooltip(g_damageTypeDisplayNames[type], nullptr, block.text.c_str(), tooltipBorder());
    }
}

// Row entries with their hover tests; the panel origin is (x, y), the mouse at (mx, my).
void drawDamageRow(const int values[kDamageTypeCount], const std::vector<int>& types, int rowWidth, int x, int y, int rowY,
                   int mx, int my) {
    const int n = static_cast<int>(types.size());
    for (int k = 0; k < n; ++k) {
        const int t = types[k];
        // The spacing depends on the number of entries shown, not on the type number, so the icons
        // close up when a type is absent.
        const int entryX = damageRowEntryX(k, n, rowWidth);
        blitImageAt(g_damageIcons[t], g_screen, x + entryX, y + rowY);
        drawNumber(x + entryX + 18, y + rowY, std::to_string(values[t]), g_damageTypeColours[t], TextAlign::Left);
        // Subtracting the origin brings the mouse into panel coordinates, in which entryX and rowY
        // are given. The 32 by 16 area takes in the icon and the start of its number.
        if (inside(mx - x, my - y, entryX, rowY, 32, 16)) showDamageTypeHelp("damages", t);
    }
}

void drawResistances(const Player& hero, const std::vector<int>& types, int x, int y, int mx, int my) {
    const int count = static_cast<int>(types.size());
    for (int k = 0; k < count; ++k) {
        const int t = types[k];
        // The whole count is passed because passing eight entries moves every icon, not just the
        // later ones.
        const PanelPoint corner = resistanceIconCorner(k, count);
        blitImageAt(g_resistIcons[t], g_screen, x + corner.x, y + corner.y);
        drawNumber(x + corner.x + 18, y + corner.y, std::to_string(hero.resistance[t]), g_damageTypeColours[t], TextAlign::Left);
        if (inside(mx - x, my - y, corner.x, corner.y, 32, 18)) showDamageTypeHelp("resistances", t);
    }
}

void drawSkillBars(const Player& hero, int x, int y) {
    const struct {
        int points;
        PanelImage image;
        int rowY;
    } bars[] = {{hero.groupF, kWarriorPoint, 273}, {hero.groupW, kWizardPoint, 289}, {hero.groupR, kRoguePoint, 306}};
    for (const auto& bar : bars) {
        // One picture per point, 4 pixels apart: three points are drawn at x 146, 150 and 154.
        // Zero points draw nothing, and no upper limit is applied to the length.
        for (int i = 0; i < bar.points; ++i) blitImageAt(g_panelImages[bar.image], g_screen, x + 146 + 4 * i, y + bar.rowY);
    }
}

void drawStatistics(const Player& hero, int x, int y) {
    for (const GridNumber& number : kStatisticsGrid) {
        const int value = number.primary ? hero.primaryTotal[number.stat] : hero.secondaryTotal[number.stat];
        drawNumber(x + number.x, y + number.y, std::to_string(value), kWhite, TextAlign::Centre);
    }
    const auto outOf = [](int value, int total) { return std::to_string(value) + "/" + std::to_string(total); };
    drawNumber(x + 125, y + 446, outOf(hero.hp, hero.secondaryTotal[kStatLife]), kWhite, TextAlign::Centre);
    drawNumber(x + 237, y + 446, outOf(hero.mp, hero.secondaryTotal[kStatMana]), kWhite, TextAlign::Centre);
    drawNumber(x + 137, y + 464, std::to_string(hero.secondaryTotal[kStatLifeRegen]), kWhite, TextAlign::Centre);
    drawNumber(x + 249, y + 464, std::to_string(hero.secondaryTotal[kStatManaRegen]), kWhite, TextAlign::Centre);
    // The stored level counts from zero, so a hero at level 0 is shown as 1.
    drawNumber(x + 40, y + 303, std::to_string(hero.level + 1), kWhite, TextAlign::Centre);
}

// This is the small square of the marker itself. The hover tooltip uses the block's own w and h
// instead, so the two areas can differ.
bool onMarker(int px, int py, const HelpBlock& block) { return inside(px, py, block.x, block.y, kMarkerSize, kMarkerSize); }

void drawHelpMarkers(int x, int y, int mx, int my) {
    for (const HelpBlock& block : blocksOf(getQuestionBlocks("equip"))) {
        SDL_Surface* image = g_tooltipHotspotImages[onMarker(mx - x, my - y, block) ? 1 : 0];
        blitImageAt(image, g_screen, x + block.x, y + block.y);
    }
}

void showSlotAndHelpTooltips(Player& hero, int x, int y, int mx, int my) {
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        // The address of the slot is passed, not the item, and empty slots are passed as well.
        showTooltipIfHovered(mx, my, x + kSlotCorners[slot].x, y + kSlotCorners[slot].y, hero.equipmentSlot(slot));
    }
    for (const HelpBlock& block : blocksOf(getQuestionBlocks("equip"))) {
        if (inside(mx - x, my - y, block.x, block.y, block.w, block.h)) showTextTooltip(block.name.c_str(), nullptr, block.text.c_str(), tooltipBorder());
    }
}

// The held item into the slot; the former item, if any, onto the cursor.
void putHeldItemIn(Item** slot, int slotKind) {
    Item* incoming = g_heldItem;
    Item* former = *slot;
    *slot = incoming;
    g_heldItem = former;
    if (former) former->onUnequip(slotKind);
    playSound(incoming->dropSound.c_str());
    incoming->onEquip(slotKind);
}

}  // namespace

void loadCharPanelImages() {
    freeCharPanelImages();
    for (int i = 0; i < kPanelImageCount; ++i) g_panelImages[i] = loadImage(dataPath(kPanelImagePaths[i]).c_str());
}

void freeCharPanelImages() {
    // The loop takes references so that the null is stored in the array itself; a second call then
    // frees nothing, as SDL_FreeSurface ignores null.
    for (SDL_Surface*& image : g_panelImages) {
        SDL_FreeSurface(image);
        image = nullptr;
    }
}

// The slot is not range checked and must lie from 0 to kEquipmentSlots - 1.
PanelPoint equipSlotCorner(int slot) { return kSlotCorners[slot]; }

// Up to eight entries form one column. Beyond that, columns of eight start further left and stand
// 32 pixels apart: entry 9 of 10 is in column 1, row 1, at (65, 74).
PanelPoint resistanceIconCorner(int k, int count) {
    if (count <= 8) return {53, 54 + 18 * k};
    return {33 + 32 * (k / 8), 56 + 18 * (k % 8)};
}

int damageRowWidth(int typeCount) { return typeCount <= 6 ? 190 : 305; }

int damageRowEntryX(int k, int typeCount, int rowWidth) {
    // An empty row has no spacing to divide by.
    if (typeCount <= 0) return kRowLeft;
    // Integer division rounds half the spacing down, so the spacing is always even. Four types in
    // a width of 190 give 190 / 8 = 23, hence steps of 46, and entry 2 lands at 90 + 92 = 182.
    return kRowLeft + k * 2 * (rowWidth / (2 * typeCount));
}

// Fills every element of values, with zero where nothing contributes. Hand weapons giving 4 and 3,
// a hero's damage of -2 and slot damage of 1 make 8, as the negative part is ignored.
void meleeDamageRow(const Player& hero, int values[kDamageTypeCount]) {
    for (int t = 0; t < kDamageTypeCount; ++t) {
        int sum = 0;
        for (int hand : {kEquipFirstHand, kEquipSecondHand}) {
            const Item* weapon = hero.equippedIn(hand);
            if (isWeapon(weapon) && isMeleeClass(weapon->def->weaponClass)) addPositive(sum, weaponDamage(*weapon)[t]);
        }
        addPositive(sum, hero.damage[t]);
        addPositive(sum, hero.weaponSlot1Damage[t]);
        values[t] = sum;
    }
}

void rangedDamageRow(const Player& hero, int values[kDamageTypeCount]) {
    for (int t = 0; t < kDamageTypeCount; ++t) {
        int sum = 0;
        for (int hand : {kEquipFirstHand, kEquipSecondHand}) {
            const Item* weapon = hero.equippedIn(hand);
            if (isWeapon(weapon) && firesMissiles(weapon->def->weaponClass)) addPositive(sum, weaponDamage(*weapon)[t]);
        }
        // The launcher slot is not tested for weapon class, unlike the hands: any weapon there
        // counts towards the ranged row.
        if (isWeapon(hero.equippedIn(kEquipLauncher))) addPositive(sum, weaponDamage(*hero.equippedIn(kEquipLauncher))[t]);
        // The hero's own damage is part of the melee row as well, so a bonus here raises both
        // rows.
        addPositive(sum, hero.damage[t]);
        addPositive(sum, hero.weaponSlot8Damage[t]);
        values[t] = sum;
    }
}

void drawCharPanel(int x, int y) {
    if (!g_player) return;
    Player& hero = *g_player;
    int mx = 0, my = 0;
    getMouseStateLogged(&mx, &my);

    blitImageAt(g_panelImages[kBackground], g_screen, x, y);
    int melee[kDamageTypeCount], ranged[kDamageTypeCount];
    meleeDamageRow(hero, melee);
    rangedDamageRow(hero, ranged);
    // A negative resistance is a weakness worth showing, so only exact zeros are left out.
    const std::vector<int> resistTypes = shownTypes(hero.resistance, true);
    const std::vector<int> meleeTypes = shownTypes(melee, false);
    const std::vector<int> rangedTypes = shownTypes(ranged, false);
    // One long row is enough to widen the panel for both, though each row is still spaced by its
    // own count.
    const bool wideRows = meleeTypes.size() > 6 || rangedTypes.size() > 6;
    // The extensions go on before icons and numbers, which would otherwise be covered. The limit
    // of eight must match the one in resistanceIconCorner.
    if (resistTypes.size() > 8) blitImageAt(g_panelImages[kResistExtension], g_screen, x, y);
    if (wideRows) blitImageAt(g_panelImages[kDamageExtension], g_screen, x, y + 200);

    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        const Item* item = hero.equippedIn(slot);
        if (item && item->cursorIcon) item->cursorIcon->blitFrame(x + kSlotCorners[slot].x, y + kSlotCorners[slot].y, item->bob.frame);
    }
    drawCloseButton(x + 266, y);
    drawSkillBars(hero, x, y);
    drawResistances(hero, resistTypes, x, y, mx, my);
    drawDamageRow(melee, meleeTypes, damageRowWidth(static_cast<int>(meleeTypes.size())), x, y, kMeleeRowY, mx, my);
    // The bonus is right-aligned to the wider layout whenever the extension is shown, even if the
    // melee row itself is short: x 395 instead of 280.
    const int powerRight = kRowLeft + (wideRows ? 305 : 190);
    drawNumber(x + powerRight, y + kMeleeRowY, "+" + std::to_string(hero.secondaryTotal[kStatMeleePower]), kWhite, TextAlign::Right);
    drawDamageRow(ranged, rangedTypes, damageRowWidth(static_cast<int>(rangedTypes.size())), x, y, kRangedRowY, mx, my);

    TextStyle nameStyle;
    nameStyle.font = g_fontMedium;
    nameStyle.colour = kNameColour;
    nameStyle.align = TextAlign::Centre;
    drawStyledText(x + 151, y + 6, hero.name.c_str(), nameStyle);
    drawStatistics(hero, x, y);
    drawHelpMarkers(x, y, mx, my);
    // Slot and marker tooltips stay away while an item is being carried; the damage and resistance
    // help above still appears.
    if (!g_heldItem) showSlotAndHelpTooltips(hero, x, y, mx, my);
    // Done last, after the panel's own tooltips. The test uses the fixed panel position, not the x
    // and y given to this function.
    if (charPanelContains(mx, my)) g_tooltipAllowed = 0;
}

// Only the background's size counts; the areas of the two extensions are not added.
bool charPanelContains(int x, int y) {
    const SDL_Surface* background = g_panelImages[kBackground];
    if (background == nullptr) return false;
    return x >= kCharPanelX && x <= kCharPanelX + background->w && y >= kCharPanelY && y <= kCharPanelY + background->h;
}

// The left edge matches the x offset at which drawCharPanel places the close button, so the two
// must move together.
bool onCharPanelCloseBox(int x, int y) { return x >= 266 && x <= 288 && y >= 0 && y <= 16; }

bool equipSlotClick(int mouseX, int mouseY, int slotX, int slotY, Item** slot, int slotKind) {
    if (!inside(mouseX, mouseY, slotX, slotY, 32, 32)) return false;
    if (g_heldItem) {
        // A refused item still uses up the click. Returning false would let handleCharPanelClick
        // go on and put the item into some other slot.
        if (!g_heldItem->canEquipIn(slotKind)) return true;
        putHeldItemIn(slot, slotKind);
        return true;
    }
    Item* item = *slot;
    // An empty slot clicked with an empty hand leaves the click unused, so the caller can still
    // try the help markers.
    if (item == nullptr) return false;
    // The item moves to the cursor and the slot is cleared before onUnequip, the same order as in
    // putHeldItemIn.
    g_heldItem = item;
    playSound(item->pickUpSound.c_str());
    *slot = nullptr;
    item->onUnequip(slotKind);
    return true;
}

void handleCharPanelClick(int x, int y) {
    if (!g_player) return;
    Player& hero = *g_player;
    for (int slot : kSlotClickOrder) {
        if (equipSlotClick(x, y, kSlotCorners[slot].x, kSlotCorners[slot].y, hero.equipmentSlot(slot), slot)) return;
    }
    // With an item held, this is reached only when the click missed every slot, since a hit on any
    // slot returns true above.
    if (g_heldItem) {
        for (int slot = 0; slot < kEquipmentSlots; ++slot) {
            if (g_heldItem->canEquipIn(slot) && *hero.equipmentSlot(slot) == nullptr) {
                putHeldItemIn(hero.equipmentSlot(slot), slot);
                return;
            }
        }
        // No fitting slot was free, so whichever accepts the item here is occupied and its item
        // comes back onto the cursor.
        for (int slot = 0; slot < kEquipmentSlots; ++slot) {
            if (g_heldItem->canEquipIn(slot)) {
                putHeldItemIn(hero.equipmentSlot(slot), slot);
                return;
            }
        }
    }
    // Also reached with an item in hand when no slot accepts it.
    for (const HelpBlock& block : blocksOf(getQuestionBlocks("equip"))) {
        // The point is tested relative to the panel, but the box is placed on the screen, hence
        // the added panel position.
        if (onMarker(x, y, block)) showModalTooltip(block.text.c_str(), kCharPanelX + block.x, kCharPanelY + block.y, tooltipBorder());
    }
}
