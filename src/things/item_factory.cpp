/*
 * Makes new items from definitions and draws definitions at random from the database's lists. A
 * weapon or armour draw first rolls a level around a mean, uses that level plus one as the index
 * of a by-level list, then takes uniform entries until one meets the picker's conditions. Failing
 * draws step down to lower lists where the picker allows it, and end in null once the budget is
 * spent. Handing out an artifact is recorded in the shared definition's generated flag, so one
 * pick narrows later ones. The creating functions turn a null definition into a null item, so a
 * pick can be passed straight to them.
 */
#include "things/item_factory.h"

#include <algorithm>
#include <functional>

#include "levels/level.h"
#include "platform/random.h"
#include "things/armour.h"
#include "things/consumables.h"
#include "things/goods.h"
#include "things/trap.h"
#include "things/wand.h"
#include "things/weapon.h"
#include "things/toolkit.h"
#include "world/tweak_db.h"

namespace {

ItemDef* pickUniformly(const std::vector<ItemDef*>& list) {
    if (list.empty()) return nullptr;
    // The empty list has to be gone by here: it has no valid index to draw.
    return list[randomBelow(static_cast<int>(list.size()))];
}

// A named artifact made by name: its own name and its definition's quality as the power count.
void makeNamedArtifact(Item* item) {
    // The record and the flag are filled in before the sprite or the armour's values are set up.
    // Items of other types are left as createItem made them.
    if (Weapon* weapon = asWeapon(item)) {
        makeArtifact(&weapon->artifactInfo, item->def->quality, item);
        weapon->isArtifactFlag = 1;
        weapon->setupSprite();
    } else if (Armour* armour = asArmour(item)) {
        makeArtifact(&armour->artifactInfo, item->def->quality, item);
        armour->isArtifactFlag = 1;
        armour->initFromDef();
    }
}

int currentDepth() { return g_currentLevel ? g_currentLevel->depth : 0; }

// Artifact rules: an artifact definition only when allowed and not yet handed out this run.
bool passesArtifactRule(const ItemDef* def, bool allowArtifact) {
    // A plain definition passes whatever its generated flag says, so pickRandomWeaponOrArmourDef
    // can mark plain ones without shutting them out.
    return !def->artifact || (allowArtifact && !def->generated);
}

// How many draws a picker makes before it gives up: every list from the first it tries down to
// list 1 gets its attempts; a database without an acceptable entry gives null.
constexpr int kAttemptsPerList = 101;

// Draws from `lists[list]`, stepping one list lower after every 100 rejected attempts while the
// fallback allows (never below `lowest`), until `accept` takes a definition.
template <class Accept>
ItemDef* drawWithFallback(const std::vector<ItemDef*>* lists, int list, int lowest, bool fallBack, Accept accept) {
    int attempts = 0;
    const int budget = kAttemptsPerList * (list - lowest + 1);
    for (int tries = 0; tries < budget; ++tries) {
        // The step down happens before the draw of the same pass. Starting at list 2 with lowest 0
        // the budget is 303: passes 0 to 99 draw from list 2, 100 to 200 from list 1, and 201 to
        // 302 from list 0, where the index stays.
        if (++attempts > 100 && fallBack) {
            attempts = 0;
            if (list > lowest) --list;
        }
        const std::vector<ItemDef*>& candidates = lists[list];
        // An empty list still uses up its attempts, so the search moves past it at the usual pace
        // and ends with the budget.
        if (candidates.empty()) continue;
        ItemDef* def = candidates[static_cast<size_t>(randomBelow(static_cast<int>(candidates.size())))];
        if (accept(def)) return def;
    }
    return nullptr;
}

// A search of a list through uniform draws gives up after this many: a list without an
// acceptable entry gives null.
constexpr int kPickerAttempts = 1000;

ItemDef* pickAccepted(const std::vector<ItemDef*>& list, const std::function<bool(const ItemDef&)>& accepts) {
    if (list.empty()) return nullptr;
    // Null can also mean bad luck: if one entry in a hundred is acceptable, a thousand draws miss
    // it about once in 23,000 calls.
    for (int attempt = 0; attempt < kPickerAttempts; ++attempt) {
        ItemDef* candidate = pickUniformly(list);
        if (accepts(*candidate)) return candidate;
    }
    return nullptr;
}

// An item level drawn around `mean` with the tuned spread, truncated toward zero, clamped.
int drawItemLevel(int mean, int lowest, int highest) {
    // Results outside the range gather at its ends: with a mean of 0 and a lowest of 0, every
    // negative draw becomes 0. A draw of 5.8 becomes 5.
    const int drawn = static_cast<int>(randomGaussian(static_cast<float>(mean), getTweakFloat("box muller std dev")));
    return std::max(lowest, std::min(highest, drawn));
}

// Draws of the level `level` only for 100 attempts; the 101st is taken whatever it is.
ItemDef* pickOfLevelOrAnything(const std::vector<ItemDef*>& list, int level,
                               const std::function<bool(const ItemDef&)>& accepts) {
    if (list.empty()) return nullptr;
    for (int attempt = 0; attempt < 100; ++attempt) {
        ItemDef* candidate = pickUniformly(list);
        if (candidate->level == level && accepts(*candidate)) return candidate;
    }
    // The last draw skips `accepts` as well as the level, so callers can get an entry of the wrong
    // kind.
    return pickUniformly(list);
}

bool isDrinkDef(const ItemDef& definition) { return definition.mp > 0; }

}  // namespace

Item* createItem(ItemDef* def) {
    if (!def) return nullptr;
    switch (def->type) {
    case kItemWeapon: return new Weapon(def);
    case kItemArmour: return new Armour(def);
    case kItemGem: return new Gem(def);
    case kItemReagent: return new Reagent(def);
    case kItemTrap: return new Trap(def);
    case kItemPotion: return new Potion(def);
    case kItemWand: return new Wand(def);
    case kItemFood: return new Food(def);
    case kItemMushroom: return new Mushroom(def);
    case kItemToolkit: return new Toolkit(def);
    default: return nullptr;
    }
}

Item* createItemByName(const char* name) {
    if (!name) return nullptr;
    Item* item = createItem(findItemDefByName(name));
    if (item && item->def && item->def->artifact) makeNamedArtifact(item);
    return item;
}

Item* createAlchemicalItem(ItemDef* def) {
    if (!def) return nullptr;
    switch (def->type) {
    case kItemGem: return new Gem(def);
    case kItemPotion: return new Potion(def);
    case kItemFood: return new Food(def);
    case kItemToolkit: return new Toolkit(def);
    // A definition that is not null therefore always gives an item, and scatterReagents uses the
    // result without a check.
    default: return new Reagent(def);
    }
}

ItemDef* pickRandomGemDef() { return pickUniformly(g_gemDefs); }

ItemDef* pickRandomWeaponDef(bool allowArtifact, int levelBonus) {
    // The bonus is added after the first clamp, so a second one keeps the list index within 1..10:
    // a drawn 9 with a bonus of 3 is cut back from 12 to 9 and uses list 10.
    const int level = std::max(0, std::min(9, drawItemLevel(currentDepth(), 0, 9) + levelBonus));
    ItemDef* def = drawWithFallback(g_weaponDefsByLevel, level + 1, 0, true, [&](const ItemDef* candidate) {
        return !candidate->craftOutput && candidate->weaponClass != kWeaponThrown &&
               candidate->weaponClass != kWeaponAmmunition && !candidate->special &&
               passesArtifactRule(candidate, allowArtifact);
    });
    // The mark is set on the shared definition, which makes passesArtifactRule reject it from now
    // on.
    if (def && def->artifact) def->generated = true;
    return def;
}

ItemDef* pickRandomWeaponOrArmourDef(int level, bool allowArtifact, bool armour) {
    const int list = drawItemLevel(level, 0, 9) + 1;
    const std::vector<ItemDef*>* lists = armour ? g_armourDefsByLevel : g_weaponDefsByLevel;
    ItemDef* def = drawWithFallback(lists, list, 0, true, [&](const ItemDef* candidate) {
        // Only weapons are tested for their class. Crafting outputs are not turned away here,
        // unlike in pickRandomWeaponDef.
        if (!armour && (candidate->weaponClass == kWeaponThrown || candidate->weaponClass == kWeaponAmmunition)) {
            return false;
        }
        return !candidate->special && passesArtifactRule(candidate, allowArtifact);
    });
    if (def && allowArtifact) def->generated = true;
    return def;
}

ItemDef* pickRandomArmourDef(int levelBonus) {
    const int level = std::max(0, std::min(9, drawItemLevel(currentDepth(), 0, 9) + levelBonus));
    // The start and the lowest list are the same, so the budget is 101 draws from that one list.
    return drawWithFallback(g_armourDefsByLevel, level + 1, level + 1, false, [](const ItemDef* candidate) {
        return !candidate->craftOutput && !candidate->special;
    });
}

ItemDef* pickRandomThrownWeaponDef() {
    const int list = drawItemLevel(currentDepth(), 0, 9) + 1;
    return drawWithFallback(g_weaponDefsByLevel, list, 1, true, [](const ItemDef* candidate) {
        return candidate->weaponClass == kWeaponThrown && !candidate->special && !candidate->craftOutput;
    });
}
ItemDef* pickRandomTrapDef() {
    const int depth = g_currentLevel ? g_currentLevel->depth : 0;
    const int level = drawItemLevel(depth + 1, 1, 9);
    return pickOfLevelOrAnything(g_trapDefs, level, [](const ItemDef& trap) { return trap.special == 0; });
}

ItemDef* pickRandomDrinkDef() {
    const int level = g_currentLevel ? drawItemLevel(g_currentLevel->depth + 1, 1, 9) : 1;
    return pickOfLevelOrAnything(g_foodDefs, level, isDrinkDef);
}

ItemDef* pickRandomFoodDef() {
    return pickAccepted(g_foodDefs, [](const ItemDef& food) { return !isDrinkDef(food) && food.special == 0; });
}

ItemDef* pickRandomFoodOrDrinkDef() { return oneChanceIn(2) ? pickRandomFoodDef() : pickRandomDrinkDef(); }

ItemDef* pickRandomPotionDef() {
    return pickAccepted(g_potionDefs, [](const ItemDef& potion) { return !potion.craftOutput; });
}

ItemDef* pickRandomWandDef() { return pickUniformly(g_wandDefs); }
ItemDef* pickRandomMushroomDef() { return pickUniformly(g_mushroomDefs); }
