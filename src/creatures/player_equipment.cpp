// The hero's equipment slots and his starting kit: what goes into which slot, taking things out
// of a slot, and the items a new hero is handed by the skills he chose.
#include "creatures/player.h"

#include <utility>

#include "creatures/hero_skills.h"
#include "things/armour.h"
#include "things/goods.h"
#include "things/inventory.h"
#include "things/item_factory.h"
#include "things/misc_item.h"
#include "things/weapon.h"
#include "things/toolkit.h"

namespace {

// Where each EquipSlot lives in the equipment array, which holds slots 2, 1, 0, 4, 3, 7, 5, 6, 8
// in that order.
constexpr int kEquipmentIndexOfSlot[kEquipmentSlots] = {2, 1, 0, 4, 3, 6, 7, 5, 8};

// The slots a new armour tries, in order.
constexpr int kArmourSlotOrder[] = {kEquipSecondHand, kEquipHead, kEquipTorso, kEquipFeet, kEquipNeck, kEquipFirstRing};

// A null name is let through as a null definition, so the callers below need a single test to
// cover both a missing name and an unknown one.
ItemDef* definitionNamed(const char* itemName) { return itemName ? findItemDefByName(itemName) : nullptr; }

// A count of 1 or less leaves the item exactly as it was built, not even marked stackable.
void makeStack(Item* item, int count) {
    if (count > 1) {
        item->stackable = 1;
        item->count = count;
    }
}

// Into the pack (the belt first when it has room); an item with nowhere to go is not kept.
void putAwayStartingItem(Item* item) {
    // Null is accepted, so the result of a factory call can be handed over unchecked. A refused
    // item has no other owner and must be deleted here.
    if (item && !addItemToInventory(item, 0)) delete item;
}

}  // namespace

// Gives the address of the entry, so callers can fill or clear it, and null for a slot out of
// range. The slot number is not the array index: slot 7 lives in equipment[5] and slot 5 in
// equipment[6].
Item** Player::equipmentSlot(int slot) {
    if (slot < 0 || slot >= kEquipmentSlots) return nullptr;
    return &equipment[kEquipmentIndexOfSlot[slot]];
}

// Null means either an empty slot or one out of range.
Item* Player::equippedIn(int slot) const {
    if (slot < 0 || slot >= kEquipmentSlots) return nullptr;
    return equipment[kEquipmentIndexOfSlot[slot]];
}

// The item taken out belongs to the caller afterwards; it is not put in the pack here.
Item* Player::unequipSlot(int slot) {
    Item** entry = equipmentSlot(slot);
    if (!entry || !*entry) return nullptr;
    Item* item = *entry;
    // Called while the entry still holds the item, and cleared only after, so the item's own code
    // runs with the slot as it was worn.
    item->onUnequip(slot);
    *entry = nullptr;
    return item;
}

// Never displaces anything: an occupied slot is a refusal. On false the item is unchanged and
// still the caller's to place or delete; on true the slot holds it.
bool Player::equipInSlot(Item* item, int slot) {
    Item** entry = equipmentSlot(slot);
    if (!item || !entry || *entry || !item->canEquipIn(slot)) return false;
    *entry = item;
    item->inInventory = 0;
    // Comes after the entry is written, the mirror of unequipSlot, so the item is already in place
    // when its effects start.
    item->onEquip(slot);
    return true;
}

void Player::equipStartingItem(const char* itemName) {
    ItemDef* def = definitionNamed(itemName);
    if (!def) return;
    if (def->type == kItemArmour) {
        equipArmour(itemName, 1);
    } else {
        // Whatever is not armour is built as a weapon.
        equipWeapon(itemName, 1);
    }
}

void Player::equipArmour(const char* itemName, int) {
    ItemDef* def = definitionNamed(itemName);
    if (!def) return;
    Armour* armour = new Armour(def);
    // The first slot that is both free and accepted by the piece wins. The second ring slot is not
    // among those tried.
    for (int slot : kArmourSlotOrder) {
        if (equipInSlot(armour, slot)) return;
    }
    if (!addItemToInventory(armour, 0)) delete armour;
}

void Player::equipWeapon(const char* itemName, int count) {
    ItemDef* def = definitionNamed(itemName);
    if (!def) return;
    Weapon* weapon = new Weapon(def);
    makeStack(weapon, count);
    // A crossbow is tried only in the launcher slot and other weapons only in the first hand; when
    // that slot refuses, both go on to the pack.
    if (def->weaponClass == kWeaponCrossbow && equipInSlot(weapon, kEquipLauncher)) return;
    if (def->weaponClass != kWeaponCrossbow && equipInSlot(weapon, kEquipFirstHand)) return;
    if (!addItemToInventory(weapon, 0)) delete weapon;
}

void Player::addToBelt(const char* itemName, int count) {
    ItemDef* def = definitionNamed(itemName);
    if (!def) return;
    Weapon* weapon = new Weapon(def);
    makeStack(weapon, count);
    // Only real stacks go straight into a free belt slot: ten bolts do, a lone axe skips the loop.
    // A stack that finds the belt full falls through to the inventory as well.
    if (weapon->count > 1) {
        for (Item*& slot : belt) {
            if (slot) continue;
            slot = weapon;
            weapon->inInventory = 0;
            return;
        }
    }
    if (!addItemToInventory(weapon, 1)) delete weapon;
}

void Player::giveItem(const char* itemName, int count) {
    Item* item = itemName ? createItemByName(itemName) : nullptr;
    if (!item) return;
    makeStack(item, count);
    if (!addItemToInventory(item, 1)) delete item;
}

// Only the misc and toolkit cases read kind; the others pick a random definition and ignore it.
void Player::createStartingItem(int itemType, int kind, int count) {
    Item* item = nullptr;
    switch (itemType) {
    case kItemPotion: item = createItem(pickRandomPotionDef()); break;
    case kItemWand: item = createItem(pickRandomWandDef()); break;
    case kItemFood: item = createItem(pickRandomFoodOrDrinkDef()); break;
    case kItemMisc: item = new Misc(kind); break;
    case kItemGem: item = createItem(pickRandomGemDef()); break;
    case kItemToolkit:
        // An index outside the table leaves item null, so nothing is handed out.
        if (kind >= 0 && kind < static_cast<int>(g_toolkitDefs.size())) item = new Toolkit(g_toolkitDefs[kind]);
        break;
    case kItemMushroom: item = createItem(pickRandomMushroomDef()); break;
    default: break;
    }
    if (!item) return;
    makeStack(item, count);
    putAwayStartingItem(item);
}

// Reads skillLevel, so the skills must be set before the call. Order matters too, because an item
// equipped earlier keeps its slot against later ones.
void Player::handOutStartingKit(int fighters, int wizards, int rogues) {
    if (skillLevel[kSkillArchaeology]) {
        equipStartingItem("Pickaxe");
        equipStartingItem("Fedora");
    }
    if (skillLevel[kSkillBurglary]) createStartingItem(kItemMisc, kMiscLockpick, 10);
    if (skillLevel[kSkillSwords]) equipStartingItem("Wooden Sword");
    bool armed = skillLevel[kSkillSwords] != 0;
    const std::pair<int, const char*> handWeapons[] = {
        {kSkillAxes, "Crude Stone Axe"}, {kSkillMaces, "Gnarled Club"}, {kSkillStaves, "Hefty Stick"}};
    for (const auto& [skill, weaponName] : handWeapons) {
        if (!skillLevel[skill]) continue;
        // With swords and axes the sword is equipped and the axe goes to addToBelt; with axes and
        // maces but no swords, the axe is equipped and the club follows the belt route.
        if (armed) {
            addToBelt(weaponName, 1);
        } else {
            equipStartingItem(weaponName);
            armed = true;
        }
    }
    if (skillLevel[kSkillArchery]) {
        equipStartingItem("Small Crossbow");
        addToBelt("Wooden Bolt", 10);
        addToBelt("Poison Ampoule Bolt", 10);
    }
    if (skillLevel[kSkillThrownWeapons]) {
        addToBelt("Makeshift Bomb", 3);
        addToBelt("Acid Flask", 3);
        addToBelt("Softball", 10);
    }
    // Ties go to fighters first, then wizards: 2, 2, 2 gives the cuirass, 1, 2, 2 the wizard's
    // clothes, and 2, 2, 3 the linen shirt.
    if (fighters >= wizards && fighters >= rogues) {
        equipStartingItem("Leather Cuirass");
        if (skillLevel[kSkillShieldBearer]) equipStartingItem("Wooden Shield");
        if (skillLevel[kSkillUnarmedCombat]) equipStartingItem("Hachimaki");
    } else if (wizards > fighters && wizards >= rogues) {
        equipStartingItem(skillLevel[kSkillNumeromancy] ? "Coat of Tweed" : "Robe");
        if (skillLevel[kSkillGolemancy]) equipStartingItem("Golemancer's Cap");
        if (skillLevel[kSkillAstrology]) equipStartingItem("Astrologer's Hat");
    } else {
        equipStartingItem("Fine Linen Shirt");
    }
    if (skillLevel[kSkillFungalArts]) {
        // Eight separate calls, because a single call with a count of 8 would pick one random kind
        // and stack it.
        for (int i = 0; i < 8; ++i) createStartingItem(kItemMushroom, 0, 1);
        for (int i = 0; i < 2; ++i) createStartingItem(kItemMisc, kMiscSpores, 1);
    }
    if (skillLevel[kSkillAlchemy]) {
        // These numbers are positions in g_toolkitDefs, so reordering that table changes which
        // toolkits are handed out.
        for (int toolkit : {1, 2}) createStartingItem(kItemToolkit, toolkit, 1);
        for (const char* name : {"Aqua Vitae", "Aqua Regia", "Aqua Fortis"}) giveItem(name, 1);
    }
    if (skillLevel[kSkillSmithing]) {
        for (int toolkit : {0, 3}) createStartingItem(kItemToolkit, toolkit, 1);
    }
    if (skillLevel[kSkillTinkering]) {
        for (int toolkit : {4, 5, 3}) createStartingItem(kItemToolkit, toolkit, 1);
        for (const char* name : {"Copper Wire", "Brass Mechanisms", "Brass Piping", "Pressure Plate"}) giveItem(name, 1);
    }
    if (skillLevel[kSkillWandLore]) {
        for (int i = 0; i < 3; ++i) createStartingItem(kItemWand, 0, 1);
    }
    // Everyone sets out with two meals and two drinks.
    for (int i = 0; i < 2; ++i) {
        putAwayStartingItem(createItem(pickRandomDrinkDef()));
        putAwayStartingItem(createItem(pickRandomFoodDef()));
    }
}
