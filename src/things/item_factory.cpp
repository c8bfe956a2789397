#include "things/item_factory.h"

#include <algorithm>
#include <functional>

#include "levels/level.h"
#include "platform/random.h"
#include "things/consumables.h"
#include "things/goods.h"
#include "things/wand.h"
#include "world/tweak_db.h"

namespace {

ItemDef* pickUniformly(const std::vector<ItemDef*>& list) {
    if (list.empty()) return nullptr;
    return list[randomBelow(static_cast<int>(list.size()))];
}

// A search of a list through uniform draws gives up after this many: a list without an
// acceptable entry gives null.
constexpr int kPickerAttempts = 1000;

ItemDef* pickAccepted(const std::vector<ItemDef*>& list, const std::function<bool(const ItemDef&)>& accepts) {
    if (list.empty()) return nullptr;
    for (int attempt = 0; attempt < kPickerAttempts; ++attempt) {
        ItemDef* candidate = pickUniformly(list);
        if (accepts(*candidate)) return candidate;
    }
    return nullptr;
}

// An item level drawn around `mean` with the tuned spread, truncated toward zero, clamped.
int drawItemLevel(int mean, int lowest, int highest) {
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
    return pickUniformly(list);
}

bool isDrinkDef(const ItemDef& definition) { return definition.mp > 0; }

}  // namespace

Item* createItem(ItemDef* def) {
    if (!def) return nullptr;
    switch (def->type) {
    case kItemGem: return new Gem(def);
    case kItemReagent: return new Reagent(def);
    case kItemPotion: return new Potion(def);
    case kItemWand: return new Wand(def);
    case kItemFood: return new Food(def);
    case kItemMushroom: return new Mushroom(def);
    default: return nullptr;
    }
}

Item* createItemByName(const char* name) {
    if (!name) return nullptr;
    return createItem(findItemDefByName(name));
}

Item* createAlchemicalItem(ItemDef* def) {
    if (!def) return nullptr;
    switch (def->type) {
    case kItemGem: return new Gem(def);
    case kItemPotion: return new Potion(def);
    case kItemFood: return new Food(def);
    default: return new Reagent(def);
    }
}

ItemDef* pickRandomGemDef() { return pickUniformly(g_gemDefs); }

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
