#include "things/random_treasure.h"

#include "platform/random.h"
#include "things/consumables.h"
#include "things/item_factory.h"
#include "things/misc_item.h"
#include "things/wand.h"
#include "world/tweak_db.h"

namespace {

bool rollInRange(int roll, const char* min, const char* max) {
    return getTweakInt(min) <= roll && roll <= getTweakInt(max);
}

template <typename T>
Item* makeOf(ItemDef* definition) {
    return definition ? new T(definition) : nullptr;
}

// A stack of 1 to 14: three draws, in this order.
int smallStackCount() {
    const int tens = randomBelow(10);
    const int fives = randomBelow(5);
    const int twos = randomBelow(2);
    return tens + fives + twos + 1;
}

Item* makeLockpicks() {
    auto* picks = new Misc(kMiscLockpick);
    picks->count = smallStackCount();
    return picks;
}

}  // namespace

Item* generateRandomTreasure() {
    const int roll = randomBelow(getTweakInt("treasure roll size"));
    // Weapons, armour, rings and ammunition come with the equipment; their rolls give nothing yet.
    if (rollInRange(roll, "weapon roll min", "weapon roll max")) return nullptr;
    if (rollInRange(roll, "armour roll min", "armour roll max")) return nullptr;
    if (rollInRange(roll, "ring roll min", "ring roll max")) return nullptr;
    if (rollInRange(roll, "ammo roll min", "ammo roll max")) return nullptr;
    if (rollInRange(roll, "potion roll min", "potion roll max")) return makeOf<Potion>(pickRandomPotionDef());
    if (rollInRange(roll, "lockpick roll min", "lockpick roll max")) return makeLockpicks();
    if (rollInRange(roll, "mushroom roll min", "mushroom roll max")) return makeOf<Mushroom>(pickRandomMushroomDef());
    if (rollInRange(roll, "wand roll min", "wand roll max")) return makeOf<Wand>(pickRandomWandDef());
    if (rollInRange(roll, "food roll min", "food roll max")) return makeOf<Food>(pickRandomFoodOrDrinkDef());
    return nullptr;
}

Item* generateRandomConsumable() {
    const int roll = gameRand() / 328;
    // Ammunition (0 to 33) comes with the equipment.
    if (roll <= 33) return nullptr;
    if (roll <= 66) return makeOf<Potion>(pickRandomPotionDef());
    return makeOf<Food>(pickRandomFoodOrDrinkDef());
}
