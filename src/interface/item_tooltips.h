#pragma once
// The tooltips of items at the mouse: weapons and armour with their rows of damage, resistance
// and statistics, quality stars, type line, powers and description; food with what it restores;
// every other item a plain tooltip of its name, action or use hint and description. Showing one
// uses up the frame's one tooltip.

#include <string>

#include "engine/tooltip_frame.h"
#include "world/damage_types.h"

class Buff;
class Item;
struct ItemDef;

// What a weapon's or an armour's tooltip reads beyond its definition.
struct EquipmentFacts {
    std::string name;
    // The weapon's damage or the armour's resistances, by damage type.
    int own[kDamageTypeCount] = {};
    // An artifact's stat block (damage, resistance, primary and secondary values); null for an
    // item that is no artifact.
    const Buff* artifactStats = nullptr;
    std::string typeName;
    std::string powerText;
    std::string descriptionText;
};

// The facts of an item of weapon or armour type, `title` in place of its name when not empty.
EquipmentFacts equipmentFactsOf(Item& item, const std::string& title);

// Nothing is drawn for an empty name.
TooltipBox showWeaponTooltip(const ItemDef& def, const EquipmentFacts& facts);
TooltipBox showArmourTooltip(const ItemDef& def, const EquipmentFacts& facts);
// The same for an item; nothing without one, without a definition or with an empty name.
TooltipBox showWeaponTooltip(Item* item, const std::string& title);
TooltipBox showArmourTooltip(Item* item, const std::string& title);
TooltipBox showConsumableTooltip(Item* item);

// By the item's type: weapon, armour, food, else the plain tooltip with `title` (the item's name
// when empty), its action name (mode 0) or use hint (mode 1) and its description. Then the
// frame's tooltip is used up.
TooltipBox showItemTooltip(Item* item, const std::string& title, int mode);
// While the frame may show a tooltip: the item of a 32-pixel slot at (slotX, slotY), both edges
// included, when the mouse is over it and it holds one. 1 when shown.
int showTooltipIfHovered(int mouseX, int mouseY, int slotX, int slotY, Item** slot);
