#include "things/random_treasure.h"

#include <algorithm>

#include "platform/random.h"
#include "things/armour.h"
#include "things/consumables.h"
#include "things/item_factory.h"
#include "things/misc_item.h"
#include "things/wand.h"
#include "things/weapon.h"
#include "world/tweak_db.h"

namespace {

// A redraw for the wanted kind of armour gives up after this many: a database without one gives
// nothing rather than a search without end.
constexpr int kArmourRedraws = 1000;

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

bool isJewellery(const ItemDef& def) {
    return def.armourSlot == kArmourRing || def.armourSlot == kArmourNeck;
}

// Armour around the depth, redrawn until it is (or is not) a ring or an amulet.
Item* makeArmour(bool jewellery) {
    for (int draw = 0; draw < kArmourRedraws; ++draw) {
        ItemDef* def = pickRandomArmourDef(0);
        if (!def) return nullptr;
        if (isJewellery(*def) == jewellery) return new Armour(def);
    }
    return nullptr;
}

// A stackable pile of the weapon, capped at its definition's largest stack when it has one.
Item* makeAmmunitionStack(ItemDef* def, int count) {
    if (!def) return nullptr;
    auto* stack = new Weapon(def);
    stack->stackable = 1;
    stack->count = def->maxStack >= 1 ? std::min(count, def->maxStack) : count;
    return stack;
}

ItemDef* randomAmmoDef() {
    if (g_ammoDefs.empty()) return nullptr;
    return g_ammoDefs[static_cast<size_t>(randomBelow(static_cast<int>(g_ammoDefs.size())))];
}

Item* makeTreasureAmmunition() {
    ItemDef* def = oneChanceIn(2) ? pickRandomThrownWeaponDef() : randomAmmoDef();
    const int count = smallStackCount();
    return makeAmmunitionStack(def, count);
}

// Bolts that are no crafting output, in a stack of 1 to 25.
Item* makeConsumableAmmunition() {
    ItemDef* def = nullptr;
    for (int draw = 0; draw < kArmourRedraws && !def; ++draw) {
        ItemDef* candidate = randomAmmoDef();
        if (!candidate) return nullptr;
        if (!candidate->craftOutput) def = candidate;
    }
    if (!def) return nullptr;
    const int bySixteen = gameRand() / 1639;
    const int byFive = gameRand() / 6554;
    const int byTwo = gameRand() / 16384;
    return makeAmmunitionStack(def, byTwo + bySixteen + byFive + 1);
}

}  // namespace

Item* generateRandomTreasure() {
    const int roll = randomBelow(getTweakInt("treasure roll size"));
    if (rollInRange(roll, "weapon roll min", "weapon roll max")) return makeOf<Weapon>(pickRandomWeaponDef(false, 0));
    if (rollInRange(roll, "armour roll min", "armour roll max")) return makeArmour(false);
    if (rollInRange(roll, "ring roll min", "ring roll max")) return makeArmour(true);
    if (rollInRange(roll, "ammo roll min", "ammo roll max")) return makeTreasureAmmunition();
    if (rollInRange(roll, "potion roll min", "potion roll max")) return makeOf<Potion>(pickRandomPotionDef());
    if (rollInRange(roll, "lockpick roll min", "lockpick roll max")) return makeLockpicks();
    if (rollInRange(roll, "mushroom roll min", "mushroom roll max")) return makeOf<Mushroom>(pickRandomMushroomDef());
    if (rollInRange(roll, "wand roll min", "wand roll max")) return makeOf<Wand>(pickRandomWandDef());
    if (rollInRange(roll, "food roll min", "food roll max")) return makeOf<Food>(pickRandomFoodOrDrinkDef());
    // A roll no range holds is a weapon too.
    return makeOf<Weapon>(pickRandomWeaponDef(false, 0));
}

Item* generateRandomConsumable() {
    const int roll = gameRand() / 328;
    if (roll <= 33) return makeConsumableAmmunition();
    if (roll <= 66) return makeOf<Potion>(pickRandomPotionDef());
    return makeOf<Food>(pickRandomFoodOrDrinkDef());
}
