/*
 * Measures, places and draws the tooltip of an item at the mouse. The equipment tooltips collect
 * the item's facts, build their stat entries, work out the width and then the height, fill a box,
 * and draw into it from top to bottom with a running line y. Sizing and drawing are separate sums
 * over much the same parts, so a changed step in one needs a matching change in the other.
 * showItemTooltip picks the kind by item type and clears g_tooltipAllowed, which
 * showTooltipIfHovered tests, so the first slot hit uses the tooltip up.
 */
#include "interface/item_tooltips.h"

#include <algorithm>
#include <vector>

#include "creatures/hittable.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/armour.h"
#include "things/item.h"
#include "things/weapon.h"
#include "world/buff.h"
#include "world/stat_tooltips.h"

namespace {

constexpr char kDrinkLine[] = "Drink To Slowly Restore Spell Points";
constexpr char kEatLine[] = "Eat To Slowly Restore Health";

// An absent text measures 0 here and in the two helpers below, so the size sums can add every
// optional part without testing it first.
int smallWidth(const std::string& text) { return text.empty() ? 0 : textWidth(text.c_str(), g_fontSmall); }
int smallHeight(const std::string& text) { return text.empty() ? 0 : textHeight(text.c_str(), g_fontSmall); }
int wrappedHeight(const std::string& text, int width) {
    return text.empty() ? 0 : measureWrappedText(text.c_str(), g_fontSmall, width);
}

void drawSmall(int x, int y, const std::string& text, SDL_Color colour) {
    if (!text.empty()) drawText(x, y, text.c_str(), colour, nullptr, g_fontSmall);
}

// The text keeps 3 pixels from the left, right and bottom edges. The caller picks y, since what
// stands above it varies.
void drawWrapped(const std::string& text, const TooltipBox& box, int y, SDL_Color colour) {
    if (text.empty()) return;
    drawWrappedText(text.c_str(), box.left + 3, y, box.right() - 3, box.bottom() - 3, g_fontSmall, colour);
}

// The width and height must be final before this call, because the place depends on both. It also
// paints the box, so text or rows drawn earlier would be covered.
TooltipBox boxAtMouse(int width, int height) {
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    const TooltipBox box = placeTooltip(mouseX, mouseY, width, height, 5);
    fillTooltipBox(box, tooltipBorder());
    return box;
}

// An artifact's value of each kind, 0 for an item that is no artifact.
struct ArtifactValues {
    // Borrowed and never freed here. When it is null the accessors give 0, so the sums below need
    // no separate case for ordinary items.
    const Buff* stats;
    int damage(int t) const { return stats ? stats->damage[t] : 0; }
    int resistance(int t) const { return stats ? stats->resistance[t] : 0; }
    int primary(int i) const { return stats ? stats->primary[i] : 0; }
    int secondary(int i) const { return stats ? stats->secondary[i] : 0; }
};

// The primary and secondary rows both tooltips share: definition bonus plus artifact value.
struct StatRows {
    std::vector<StatEntry> primary;
    std::vector<StatEntry> secondary;
};

// Entries keep the order of the stat indices, and stats without any bonus are left out, so the
// size of each list is also the count that sizes its row.
StatRows statRowsOf(const ItemDef& def, const ArtifactValues& art) {
    StatRows rows;
    for (int i = 0; i < kPrimaryStatCount; ++i) {
        const int sum = def.primaryBonus[i] + art.primary(i);
        // The parts are tested, not the sum: a definition bonus of 3 with an artifact value of -3
        // still gets an entry, showing 0.
        if (def.primaryBonus[i] != 0 || art.primary(i) != 0) rows.primary.push_back(primaryStat(i, sum));
    }
    for (int i = 0; i < kSecondaryStatCount; ++i) {
        const int sum = def.secondaryBonus[i] + art.secondary(i);
        if (def.secondaryBonus[i] != 0 || art.secondary(i) != 0) rows.secondary.push_back(secondaryStat(i, sum));
    }
    return rows;
}

// The widest need wins: the name, the type line, 160 for a description to wrap in, or 256 once a
// row has more than five entries. A name 120 wide with a description gives 160; six primary stats
// as well make it 256. The power text does not widen the box, it wraps to the width found.
int contentWidthOf(const EquipmentFacts& facts, std::initializer_list<int> counts) {
    int width = smallWidth(facts.name);
    if (!facts.descriptionText.empty()) width = std::max(width, 160);
    if (!facts.typeName.empty()) width = std::max(width, smallWidth(facts.typeName));
    for (int count : counts) {
        if (count > 5) width = std::max(width, 256);
    }
    return width;
}

// The 18 pixels are the step drawRowBelow takes for a row, and an empty row takes none in either
// place.
int rowHeight(int count) { return count > 0 ? 18 : 0; }

// What both tooltips draw after their rows, from line y: the stars, the type line, the power text
// and the description.
void drawEquipmentTail(const ItemDef& def, const EquipmentFacts& facts, const TooltipBox& box, int y) {
    // A negative quality means no stars. The 11 pixels are the same allowance the height sums make
    // for them.
    const bool stars = def.quality >= 0;
    const int starHeight = stars ? 11 : 0;
    drawQualityStars(box.left, y + smallHeight(facts.typeName) + 19, def.quality);
    if (!facts.typeName.empty()) {
        // This step applies only with a type line, so without one the texts below start higher by
        // the height of the name.
        y += smallHeight(facts.name);
        drawSmall(box.left + 3, y, facts.typeName, kTooltipSubtitleColour);
    }
    drawWrapped(facts.powerText, box, y + 18 + starHeight, kTooltipPowerColour);
    if (!facts.powerText.empty()) {
        // The description follows the wrapped power text, however many lines that took. The 29 is
        // the 18 pixel gap plus the 11 of the star line.
        drawWrapped(facts.descriptionText, box, y + wrappedHeight(facts.powerText, box.width - 3) + 29, kTooltipBodyColour);
    } else {
        drawWrapped(facts.descriptionText, box, y + 18 + starHeight, kTooltipBodyColour);
    }
}

// A row 18 pixels under the last (line *y), when it has entries; *y moves to it.
void drawRowBelow(const std::vector<StatEntry>& entries, int count, const TooltipBox& box, int width, int* y) {
    if (count <= 0) return;
    *y += 18;
    drawStatRow(entries, count, box.left, *y, width);
}

// What both tooltips draw under their damage row (line y): the resistance, primary and secondary
// rows that have entries, then the tail.
void drawLowerRowsAndTail(const std::vector<StatEntry>& resistance, int resistanceCount, const StatRows& rows,
                          const ItemDef& def, const EquipmentFacts& facts, const TooltipBox& box, int width, int y) {
    drawRowBelow(resistance, resistanceCount, box, width, &y);
    drawRowBelow(rows.primary, static_cast<int>(rows.primary.size()), box, width, &y);
    drawRowBelow(rows.secondary, static_cast<int>(rows.secondary.size()), box, width, &y);
    drawEquipmentTail(def, facts, box, y);
}

// Despite its name it does not look at the item's type. It only makes sure that the item and its
// definition can be dereferenced.
bool isEquipmentWithDefinition(Item* item) { return item != nullptr && item->def != nullptr; }

}  // namespace

EquipmentFacts equipmentFactsOf(Item& item, const std::string& title) {
    EquipmentFacts facts;
    facts.name = title.empty() ? item.getName() : title;
    // The item's own values: an artifact's rolls raised them above its definition's.
    if (const Weapon* weapon = asWeapon(&item)) {
        std::copy(weapon->damage, weapon->damage + kDamageTypeCount, facts.own);
        // Only the pointer is taken, so the facts must not outlive the stat block it points to.
        if (weapon->isArtifactFlag) facts.artifactStats = weapon->artifactInfo.stats;
    } else if (const Armour* armour = asArmour(&item)) {
        std::copy(armour->resistances, armour->resistances + kDamageTypeCount, facts.own);
        if (armour->isArtifactFlag) facts.artifactStats = armour->artifactInfo.stats;
    } else if (item.def != nullptr) {
        // This serves an item that is neither a Weapon nor an Armour object. The definition then
        // supplies the values, resistances for the armour type and damage for any other. Without a
        // definition they stay 0.
        const int* own = item.type == kItemArmour ? item.def->resistances : item.def->damage;
        std::copy(own, own + kDamageTypeCount, facts.own);
    }
    facts.typeName = item.getTypeName();
    facts.powerText = item.getPowerText();
    facts.descriptionText = item.getDescriptionText();
    return facts;
}

TooltipBox showWeaponTooltip(const ItemDef& def, const EquipmentFacts& facts) {
    if (facts.name.empty()) return {};
    const ArtifactValues art{facts.artifactStats};
    std::vector<StatEntry> damage, resistance;
    int damageCount = 0, resistanceCount = 0;
    for (int t = 0; t < kDamageTypeCount; ++t) {
        if (facts.own[t] > 0 || art.damage(t) > 0) ++damageCount;
        if (def.resistances[t] != 0 || art.resistance(t) != 0) ++resistanceCount;
        if (facts.own[t] != 0) damage.push_back(damageStat(t, facts.own[t]));
        if (art.resistance(t) != 0) resistance.push_back(resistanceStat(t, art.resistance(t)));
    }
    const StatRows rows = statRowsOf(def, art);
    const int primaryCount = static_cast<int>(rows.primary.size());
    const int secondaryCount = static_cast<int>(rows.secondary.size());

    // The width has to be known first, because the wrapped texts in the height are measured
    // against it.
    const int width = contentWidthOf(facts, {damageCount, resistanceCount, primaryCount, secondaryCount});
    // The digits give the height of one line of the small font. With that at 14, stars, one
    // primary row, a type line and no other text, the box is 14 + 11 + 18 + 16 + 16 = 75 high.
    const int height = textHeight("1234567890", g_fontSmall) + (def.quality >= 0 ? 11 : 0) + rowHeight(resistanceCount) +
                       rowHeight(primaryCount) + rowHeight(secondaryCount) + wrappedHeight(facts.descriptionText, width) +
                       wrappedHeight(facts.powerText, width) + (facts.typeName.empty() ? 0 : 16) + 16;
    const TooltipBox box = boxAtMouse(width, height);

    drawSmall(box.left + 3, box.top, facts.name, kTooltipTitleColour);
    // The damage row stands directly under the name, and the rows after it each step down 18 from
    // here.
    int y = box.top + smallHeight(facts.name);
    drawStatRow(damage, damageCount, box.left, y, width);
    drawLowerRowsAndTail(resistance, resistanceCount, rows, def, facts, box, width, y);
    return box;
}

TooltipBox showArmourTooltip(const ItemDef& def, const EquipmentFacts& facts) {
    if (facts.name.empty()) return {};
    const ArtifactValues art{facts.artifactStats};
    std::vector<StatEntry> damage, resistance;
    // The two sized counts come from the definition and the artifact and decide the box. The rows
    // drawn come from the item's own resistances and the artifact.
    int sizedDamage = 0, sizedResistance = 0, resistanceCount = 0;
    for (int t = 0; t < kDamageTypeCount; ++t) {
        if (def.damage[t] != 0 || art.damage(t) != 0) ++sizedDamage;
        if (def.resistances[t] != 0 || art.resistance(t) != 0) ++sizedResistance;
        if (facts.own[t] > 0 || art.resistance(t) != 0) ++resistanceCount;
        if (art.damage(t) != 0) damage.push_back(damageStat(t, art.damage(t)));
        if (facts.own[t] != 0 || art.resistance(t) != 0) resistance.push_back(resistanceStat(t, facts.own[t] + art.resistance(t)));
    }
    const StatRows rows = statRowsOf(def, art);
    const int primaryCount = static_cast<int>(rows.primary.size());
    const int secondaryCount = static_cast<int>(rows.secondary.size());

    const int width = contentWidthOf(facts, {sizedDamage, sizedResistance, primaryCount, secondaryCount});
    // Here the name is counted by its own height and there is no fixed allowance at the end. A
    // name 14 high, one resistance row and a type line without stars or texts give 14 + 18 + 18 =
    // 50.
    const int height = (def.quality >= 0 ? 11 : 0) + rowHeight(sizedDamage) + rowHeight(sizedResistance) +
                       rowHeight(primaryCount) + rowHeight(secondaryCount) + wrappedHeight(facts.descriptionText, width) +
                       wrappedHeight(facts.powerText, width) + (facts.typeName.empty() ? 0 : 18) + smallHeight(facts.name);
    const TooltipBox box = boxAtMouse(width, height);

    drawSmall(box.left + 3, box.top, facts.name, kTooltipTitleColour);
    // y starts at the box top, not under the name, because the first row present steps down 18
    // itself. With the top at 100, damage stands at 118 and resistance at 136; without damage,
    // resistance moves up to 118.
    int y = box.top;
    drawRowBelow(damage, static_cast<int>(damage.size()), box, width, &y);
    drawLowerRowsAndTail(resistance, resistanceCount, rows, def, facts, box, width, y);
    return box;
}

TooltipBox showWeaponTooltip(Item* item, const std::string& title) {
    // The test must come first, since both the definition and the item are passed on by reference.
    if (!isEquipmentWithDefinition(item)) return {};
    return showWeaponTooltip(*item->def, equipmentFactsOf(*item, title));
}

TooltipBox showArmourTooltip(Item* item, const std::string& title) {
    // Without a definition there is nothing to size the rows by.
    if (!isEquipmentWithDefinition(item)) return {};
    return showArmourTooltip(*item->def, equipmentFactsOf(*item, title));
}

TooltipBox showConsumableTooltip(Item* item) {
    if (item == nullptr) return {};
    const std::string name = item->getName();
    if (name.empty()) return {};
    // A consumable without a definition counts as restoring nothing. It still gets its tooltip,
    // only without the amount.
    const int hp = item->def ? item->def->hp : 0;
    const int mp = item->def ? item->def->mp : 0;
    const std::string line = mp > 0 ? kDrinkLine : kEatLine;
    const std::string description = item->getDescription();

    int width = smallWidth(line);
    if (!description.empty()) width = std::max(width, 160);
    width = std::max(width, smallWidth(name));
    // The fixed 52 pixels are for the name, the line under it and the amount. A description that
    // wraps to a height of 28 makes the box 80 high.
    const int height = 18 + wrappedHeight(description, width) + 16 + 18;
    const TooltipBox box = boxAtMouse(width, height);

    drawSmall(box.left + 3, box.top, name, kTooltipTitleColour);
    int y = box.top + smallHeight(name);
    drawSmall(box.left + 3, y - 2, line, kTooltipSubtitleColour);
    y += smallHeight(line);
    if (hp > 0 || mp > 0) {
        // One amount is shown at most, and health comes first when both are positive.
        const StatEntry amount = hp > 0 ? secondaryStat(kStatLife, hp) : secondaryStat(kStatMana, mp);
        blitImageAt(amount.icon, g_screen, box.left + 3, y);
        drawSmall(box.left + 21, y, std::to_string(amount.value), amount.colour);
    }
    // The 18 pixels of the amount line are kept even when no amount was drawn, in line with the
    // fixed height above.
    drawWrapped(description, box, y + 18, kTooltipBodyColour);
    return box;
}

TooltipBox showItemTooltip(Item* item, const std::string& title, int mode) {
    // This returns before the flag is cleared, so a missing item does not use up the frame's
    // tooltip.
    if (item == nullptr) return {};
    TooltipBox box;
    switch (item->type) {
    case kItemWeapon:
        box = showWeaponTooltip(item, title);
        break;
    case kItemArmour:
        box = showArmourTooltip(item, title);
        break;
    case kItemFood:
        box = showConsumableTooltip(item);
        break;
    default: {
        const std::string name = title.empty() ? item->getName() : title;
        const char* action = mode == 0 ? item->getActionName() : item->getUseHint();
        // The action name or hint may be null, and a std::string must not be built from a null
        // pointer.
        const std::string subtitle = action ? action : "";
        const std::string body = item->getDescription();
        // Empty texts are passed as null. The other pointers belong to the local strings, which
        // live until the call is over.
        box = showTextTooltip(name.c_str(), subtitle.empty() ? nullptr : subtitle.c_str(), body.empty() ? nullptr : body.c_str(),
                              tooltipBorder());
        break;
    }
    }
    // This is cleared even when an empty name left nothing drawn, so the frame's turn is spent
    // either way.
    g_tooltipAllowed = 0;
    return box;
}

int showTooltipIfHovered(int mouseX, int mouseY, int slotX, int slotY, Item** slot) {
    if (!g_tooltipAllowed || slot == nullptr || *slot == nullptr) return 0;
    // A slot at 100 takes 100 to 132, which is 33 positions. Slots set 32 apart share an edge, and
    // there the one asked first wins, because showing it clears the flag.
    if (mouseX < slotX || mouseX > slotX + 32 || mouseY < slotY || mouseY > slotY + 32) return 0;
    showItemTooltip(*slot, "", 1);
    return 1;
}
