/*
 * Draws the ten quick slots and runs the pop-up that fills them. The pop-up's boxes are laid out
 * afresh by abilityPopupEntries for each drawing and each pick, so a click is tested by the same
 * rule that placed the icons. drawAddSkillButton notes the slot under the mouse in
 * g_hoveredQuickSlot, and that slot is the one the pop-up then serves. The shade and digit
 * pictures are owned here, between loadQuickBarImages and freeQuickBarImages; the hero, his items
 * and the abilities are only borrowed.
 */
#include "interface/ability_quickbar.h"

#include "creatures/ability_quick_slots.h"
#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "creatures/skill_db.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/text.h"
#include "interface/ability_tooltip.h"
#include "interface/hud.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/skill_item.h"
#include "world/spell_db.h"

#include <algorithm>
#include <string>

int g_abilityPopupOpen = 0;
int g_hoveredQuickSlot = -1;
int g_addSkillButtonShown = 0;

namespace {

constexpr int kQuickbarLeft = 626;
constexpr int kQuickbarTop = 47;
constexpr int kQuickbarBottom = 83;
constexpr int kQuickSlotPitch = 36;
constexpr int kPopupBoxSize = 32;
// Rests longer than this show as this.
constexpr int kLongestCooldownShown = 99;
const SDL_Color kKeyLabelColour = {255, 255, 255, 0};

SDL_Surface* g_cooldownShadeImage = nullptr;
SDL_Surface* g_digitImages[10] = {};

int quickSlotLeft(int slot) { return g_hudX + kQuickbarLeft + kQuickSlotPitch * slot; }

// The spell a quick slot's item rests for; null for none or an item that is no ability.
SpellDef* slotSpell(Item* item) {
    // The cast below holds only for a skill item, so this test must come first. The spell it
    // yields is tested again by drawQuickBar before use.
    if (!item || !item->isSkillItem()) return nullptr;
    return static_cast<SkillItem*>(item)->spell;
}

void drawSlotIcon(Item* item, int x, int y) {
    if (item->bob.sprite) item->bob.sprite->blitFrame(x, y, item->bob.frame);
}

void drawCooldown(int downtime, int x, int y) {
    blitImageAt(g_cooldownShadeImage, g_screen, x, y);
    int widths[10];
    // A digit whose picture is missing counts as 0 wide, so the layout never reads through a null
    // surface.
    for (int d = 0; d < 10; ++d) widths[d] = g_digitImages[d] ? g_digitImages[d]->w : 0;
    for (const CooldownDigit& digit : cooldownDigits(downtime, x, widths)) {
        blitImageAt(g_digitImages[digit.digit], g_screen, digit.x, y);
    }
}

void drawKeyLabel(int slot, int barTop) {
    if (!g_fontTiny) return;
    const std::string label = std::to_string(quickSlotKeyLabel(slot));
    drawText(quickSlotLeft(slot) + 24, barTop + 69, label.c_str(), kKeyLabelColour, nullptr, g_fontTiny);
}

// The quick slot the mouse lies over, its rows counted edges included; -1 elsewhere.
int quickSlotUnderMouse(int mouseX, int mouseY) {
    const int barTop = hudBarTop();
    const int left = g_hudX + kQuickbarLeft;
    if (mouseX < left || mouseX > left + kQuickSlotPitch * kQuickSlots - 1) return -1;
    if (mouseY < barTop + kQuickbarTop || mouseY > barTop + kQuickbarBottom) return -1;
    // The last column let through is left + 359, and 359 / 36 = 9, so the result stays a valid
    // slot index.
    return (mouseX - left) / kQuickSlotPitch;
}

// Asked of the cache at every drawing instead of being kept in a global: the cache may be emptied
// during the run, and a kept pointer would then dangle.
Sprite* addSkillButtonSprite() { return getOrLoadPngSprite("beltarrow", "ui/gameplay/button_addskill.png", false); }

bool boxHolds(const AbilityPopupEntry& entry, int x, int y) {
    return x >= entry.x && x <= entry.x + kPopupBoxSize && y >= entry.y && y <= entry.y + kPopupBoxSize;
}

// The common source of boxes for drawing and picking. Without a hero the list is empty, so callers
// can loop over it without a test of their own.
std::vector<AbilityPopupEntry> heroPopupEntries(int slot) {
    if (!g_player) return {};
    return abilityPopupEntries(slot, g_player->skillLevel, g_hudX, hudBarTop());
}

}  // namespace

std::vector<AbilityPopupEntry> abilityPopupEntries(int slot, const int skillLevels[kSkillCount], int hudX, int barTop) {
    std::vector<AbilityPopupEntry> entries;
    // The row count must be known before the first box is placed, since rows are filled from the
    // top down. With 2 rows the first lies at barTop + 47 - 72 = barTop - 25 and the second at
    // barTop + 11, just above the slots.
    const int rows = countUsableAbilityTrees(skillLevels);
    if (rows == 0) return entries;
    int row = 0;
    for (int tree = 0; tree < kSkillCount; ++tree) {
        if (skillLevels[tree] <= 0) continue;
        int column = 0;
        for (const auto& ability : g_abilityDefs) {
            // A skill level of 3 takes in abilities of levels 0 to 2. countUsableAbilityTrees uses
            // the same level test; change one and the rows no longer fit the count.
            if (ability->skill != tree || ability->startSkill || ability->level >= skillLevels[tree]) continue;
            const int x = hudX + kQuickbarLeft + kQuickSlotPitch * (slot + column);
            const int y = barTop + 47 + kQuickSlotPitch * (row - rows);
            entries.push_back({ability.get(), x, y});
            if (ability->spell) ++column;
        }
        // A tree that placed no spell uses up no row, so the next tree starts at the same height.
        if (column > 0) ++row;
    }
    return entries;
}

int countUsableAbilityTrees(const int skillLevels[kSkillCount]) {
    // One flag per tree instead of a running count, so a tree with several usable spells still
    // counts once.
    bool treeUsable[kSkillCount] = {};
    for (const auto& ability : g_abilityDefs) {
        const int tree = ability->skill;
        // The tree number is checked before it indexes either array.
        if (tree < 0 || tree >= kSkillCount || !ability->spell) continue;
        if (skillLevels[tree] >= 1 && ability->level < skillLevels[tree]) treeUsable[tree] = true;
    }
    int trees = 0;
    for (bool usable : treeUsable) trees += usable ? 1 : 0;
    return trees;
}

int countUsableAbilityTrees() { return g_player ? countUsableAbilityTrees(g_player->skillLevel) : 0; }

void drawAbilityQuickbarPopup(int slot) {
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    for (const AbilityPopupEntry& entry : heroPopupEntries(slot)) {
        SpellDef* spell = entry.ability->spell;
        if (spell && spell->iconSprite) spell->iconSprite->blitFrame(entry.x, entry.y, 0);
        if (boxHolds(entry, mouseX, mouseY)) blitImageAt(g_quickbarSelectImage, g_screen, entry.x, entry.y);
    }
    // The tooltip over every icon, so none hides the next one's picture.
    for (const AbilityPopupEntry& entry : heroPopupEntries(slot)) {
        if (boxHolds(entry, mouseX, mouseY)) {
            showAbilityTooltip(*entry.ability, 0);
            break;
        }
    }
}

void pickAbilityForQuickSlot(int slot) {
    if (countUsableAbilityTrees() == 0) {
        g_abilityPopupOpen = 0;
        return;
    }
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    for (const AbilityPopupEntry& entry : heroPopupEntries(slot)) {
        // The loop needs no break: boxes are 33 pixels wide with both edges and stand 36 apart,
        // and each spell has a box of its own, so at most one spell is hit.
        if (entry.ability->spell && boxHolds(entry, mouseX, mouseY)) placeAbilityInQuickSlot(slot, entry.ability);
    }
    g_addSkillButtonShown = 0;
    g_abilityPopupOpen = 0;
}

// Looks at x alone; the caller has to check the rows itself.
bool inQuickbarColumns(int x) {
    const int slot = (x - g_hudX - kQuickbarLeft) / kQuickSlotPitch;
    return slot >= 0 && slot < kQuickSlots;
}

int quickSlotAt(int x, int y) {
    const int barTop = hudBarTop();
    const int left = g_hudX + kQuickbarLeft;
    if (x < left || x > left + kQuickSlotPitch * kQuickSlots || y < barTop + 47 || y > barTop + 83) return -1;
    const int slot = (x - left) / kQuickSlotPitch;
    // The right edge passes the test above: x = left + 360 gives slot 10, which is turned into -1
    // here.
    return slot < kQuickSlots ? slot : -1;
}

void freeQuickBarImages() {
    // SDL_FreeSurface ignores null, and each pointer is cleared after it, so this may run before
    // the first load or twice in a row.
    SDL_FreeSurface(g_cooldownShadeImage);
    g_cooldownShadeImage = nullptr;
    for (SDL_Surface*& digit : g_digitImages) {
        SDL_FreeSurface(digit);
        digit = nullptr;
    }
}

void loadQuickBarImages() {
    freeQuickBarImages();
    g_cooldownShadeImage = loadImage(dataPath("ui/32x32_dither.png").c_str());
    for (int d = 0; d < 10; ++d) {
        const std::string path = "ui/digit_" + std::to_string(d) + ".png";
        g_digitImages[d] = loadImage(dataPath(path).c_str());
    }
}

// With digits 10 wide, 7 turns give one digit at slotX + 13, and 25 turns give the 2 at slotX + 8
// and the 5 at slotX + 18. 120 turns show as 99. `downtime` must not be negative, as it indexes
// digitWidths; drawQuickBar calls this only above 0.
std::vector<CooldownDigit> cooldownDigits(int downtime, int slotX, const int digitWidths[10]) {
    const int shown = std::min(downtime, kLongestCooldownShown);
    const int centre = slotX + kQuickSlotPitch / 2;
    if (shown < 10) return {{shown, centre - digitWidths[shown] / 2}};
    const int tens = shown / 10, units = shown % 10;
    return {{tens, centre - digitWidths[tens]}, {units, centre}};
}

int quickSlotKeyLabel(int slot) { return (slot + 1) % 10; }

void drawQuickBar() {
    const Player* hero = g_player;
    if (!hero) return;
    const int barTop = hudBarTop();
    const int top = barTop + kQuickbarTop;
    for (int slot = 0; slot < kQuickSlots; ++slot) {
        const int left = quickSlotLeft(slot);
        Item* item = hero->quickSlots[slot];
        // Without the null test every empty slot would count as readied whenever nothing is being
        // targeted.
        const bool readied = item && item == g_targetingItem;
        if (item) {
            drawSlotIcon(item, left, top);
            if (readied) {
                drawSlotIcon(item, left, top);
                blitImageAt(g_quickbarSelectImage, g_screen, left, top);
            }
        }
        const SpellDef* spell = slotSpell(item);
        if (spell && spell->downtimeLeft > 0) {
            drawCooldown(spell->downtimeLeft, left, top);
            // The readied one stays lit over its digits.
            if (readied) blitImageAt(g_quickbarSelectImage, g_screen, left, top);
        }
        drawKeyLabel(slot, barTop);
    }
}

void drawAddSkillButton() {
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    const int slot = quickSlotUnderMouse(mouseX, mouseY);
    // The first frame on a slot only notes it.
    if (slot != g_hoveredQuickSlot) {
        // drawBelts skips this function while the pop-up is open, so the noted slot stays put and
        // the pop-up keeps serving it as the mouse moves over its boxes.
        g_hoveredQuickSlot = slot;
        return;
    }
    if (slot < 0 || g_heldItem) return;
    Sprite* button = addSkillButtonSprite();
    if (!button) return;
    const int x = quickSlotLeft(slot) + 21;
    const int y = hudBarTop() + 68;
    button->blitFrame(x, y, 0);
    const bool onButton = mouseX >= x && mouseX <= x + button->width && mouseY >= y && mouseY <= y + button->height;
    // The flag is only raised here; drawBelts clears it at the start of each drawing, so it lapses
    // once the mouse leaves the button.
    if (onButton && countUsableAbilityTrees() > 0) g_addSkillButtonShown = 1;
}
