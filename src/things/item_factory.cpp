#include "things/item_factory.h"

#include "platform/random.h"
#include "things/goods.h"
#include "things/trap.h"

namespace {

ItemDef* pickUniformly(const std::vector<ItemDef*>& list) {
    if (list.empty()) return nullptr;
    return list[randomBelow(static_cast<int>(list.size()))];
}

}  // namespace

Item* createItem(ItemDef* def) {
    if (!def) return nullptr;
    switch (def->type) {
    case kItemGem: return new Gem(def);
    case kItemReagent: return new Reagent(def);
    case kItemTrap: return new Trap(def);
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
    default: return new Reagent(def);
    }
}

ItemDef* pickRandomGemDef() { return pickUniformly(g_gemDefs); }
