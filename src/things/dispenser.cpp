/*
 * Stocks, saves and sells the goods of a vending machine. A new machine fills its slots with
 * random goods of its kind and a loaded one reads them back; nothing restocks them later. Using
 * the machine only posts an event, and the sale itself runs through buy(), which hands the goods
 * to the hero's cursor. The machine owns what is in a slot until it is sold, and a null slot means
 * empty throughout: no price, no sale, nothing to delete.
 */
#include "things/dispenser.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/sound.h"
#include "things/furniture.h"
#include "platform/random.h"
#include "things/consumables.h"
#include "things/item.h"
#include "things/item_factory.h"
#include "things/weapon.h"
#include "world/tweak_db.h"

#include <algorithm>
#include <string>

namespace {

const SerializableRegistrar<Dispenser> registerDispenser("Dispenser");

// A food or drink list where nothing fits gives up after this many redraws.
constexpr int kMaxRedraws = 1000;

struct DispenserLook {
    const char* key;
    const char* path;
    const char* background;
};

// Indexed by DispenserKind, so the rows must keep the order of that enum.
const DispenserLook kLooks[4] = {
    {"boltdispenser", "dungeon/dispenser_bolts", "ui/dispenser_bolts_bg.png"},
    {"fooddispenser", "dungeon/dispenser_food", "ui/dispenser_food_bg.png"},
    {"drinkdispenser", "dungeon/dispenser_drink", "ui/dispenser_drink_bg.png"},
    {"throwndispenser", "dungeon/dispenser_thrown", "ui/dispenser_throw_bg.png"},
};

bool validKind(int kind) { return kind >= kDispenserBolts && kind <= kDispenserThrown; }

// Uniform over the list by the C library generator; null for an empty list.
ItemDef* drawFood() {
    if (g_foodDefs.empty()) return nullptr;
    const int size = static_cast<int>(g_foodDefs.size());
    // The divisor is rounded up past 32767 / size so the index stays below the size: with 10 foods
    // it is 3277, and a draw of 32767 gives 9.
    const int index = gameRand() / (32767 / size + 1);
    return g_foodDefs[static_cast<size_t>(std::min(index, size - 1))];
}

bool restoresOnlyMana(const ItemDef* food) { return food->mp >= 1 && food->hp < 1; }
bool restoresOnlyHealth(const ItemDef* food) { return food->hp >= 1 && food->mp <= 0; }

// Food for a food machine never only restores mana; a drink never only health.
ItemDef* drawFoodFor(int kind) {
    // Food that restores both passes for either machine; one with hp 5 and mp 0 suits food but is
    // redrawn for drinks. The cap ends the loop when the list holds no fit, and the slot stays
    // empty.
    for (int draw = 0; draw < kMaxRedraws; ++draw) {
        ItemDef* food = drawFood();
        if (!food) return nullptr;
        const bool wrong = kind == kDispenserFood ? restoresOnlyMana(food) : restoresOnlyHealth(food);
        if (!wrong) return food;
    }
    return nullptr;
}

Item* stackOf(ItemDef* definition) {
    if (!definition) return nullptr;
    auto* weapon = new Weapon(definition);
    // Separate declarations fix the order of the draws; as function arguments their order would be
    // unspecified.
    const int r1 = gameRand(), r2 = gameRand(), r3 = gameRand();
    weapon->stackable = 1;
    weapon->count = dispenserStackSize(r1, r2, r3, definition->maxStack);
    return weapon;
}

}  // namespace

int dispenserStackSize(int r1, int r2, int r3, int maxStack) {
    // The terms reach 9, 4 and 1, so three draws of 32767 give 15 and three of 0 give 1.
    const int size = r1 / 3277 + r2 / 6554 + (r3 >> 14) + 1;
    return maxStack > 0 ? std::min(size, maxStack) : size;
}

const char* dispenserBackground(int kind) { return validKind(kind) ? kLooks[kind].background : ""; }

Dispenser::Dispenser(int machineKind) : ClickFurniture("Dispenser"), kind(machineKind) {
    for (Item*& slot : stock) slot = makeGoods();
    setUp();
}

Dispenser::Dispenser(SaveReader& in) : ClickFurniture("Dispenser", in) {
    kind = in.readInt();
    if (!in.failed() && !validKind(kind)) in.fail("the save file holds a dispenser of unknown kind " + std::to_string(kind));
    for (Item*& slot : stock) {
        if (in.failed()) break;
        GameObj* goods = readOptionalObject(in);
        // Tested before the cast below. An object already on a level is refused because the
        // machine must be the sole owner of its stock; the slot stays null, so the destructor does
        // not delete the object again.
        if (goods && (!goods->isItem() || goods->level)) {
            in.fail("the save file stocks a dispenser with something that is not an item of its own");
            delete goods;
            break;
        }
        slot = static_cast<Item*>(goods);
    }
    if (in.failed()) return;
    setUp();
}

Dispenser::~Dispenser() {
    for (Item* slot : stock) delete slot;
}

Item* Dispenser::makeGoods() {
    switch (kind) {
    case kDispenserBolts: {
        if (g_ammoDefs.empty()) return nullptr;
        return stackOf(g_ammoDefs[static_cast<size_t>(randomBelow(static_cast<int>(g_ammoDefs.size())))]);
    }
    case kDispenserFood:
    case kDispenserDrink: {
        ItemDef* food = drawFoodFor(kind);
        return food ? new Food(food) : nullptr;
    }
    case kDispenserThrown: return stackOf(pickRandomThrownWeaponDef());
    default: return nullptr;
    }
}

void Dispenser::setUp() {
    anchorMode = 1;
    const DispenserLook& look = kLooks[validKind(kind) ? kind : 0];
    bob.setSprite(loadFurnitureSeries(look.key, look.path, 2, 0, 200));
    bob.animating = 1;
    bob.loop = 1;
    blocksMovement = 1;
    blocksSight = 0;
    bob.frame = 0;
}

void Dispenser::save(SaveWriter& out) {
    GameObj::save(out);
    out.writeInt(kind);
    for (Item* slot : stock) writeOptionalObject(out, slot);
}

std::string Dispenser::getName() { return "Dispenser"; }
const char* Dispenser::getActionName() { return "Purchase Goods"; }

int Dispenser::activate() {
    playSound("vending");
    GameEvent event{GameEventKind::kDispenserUsed};
    event.object = this;
    postGameEvent(event);
    return 1;
}

float Dispenser::priceOf(int slot) const {
    if (slot < 0 || slot >= kDispenserSlots || !stock[slot]) return 0.0f;
    return static_cast<float>(stock[slot]->getValue()) * getTweakFloat("vending machine scale");
}

int Dispenser::shownPriceOf(int slot) const { return static_cast<int>(priceOf(slot)); }

bool Dispenser::buy(int slot) {
    if (slot < 0 || slot >= kDispenserSlots || !stock[slot] || !g_player || g_heldItem) return false;
    // At a price of 12.5 a hero with 12 gold is refused, while one with 13 pays 12 and keeps 1.
    if (priceOf(slot) > static_cast<float>(g_player->gold)) return false;
    g_player->gold -= shownPriceOf(slot);
    // Ownership passes to the cursor, hence the check for an empty hand above; the slot must be
    // cleared or the destructor would delete the sold item.
    g_heldItem = stock[slot];
    stock[slot] = nullptr;
    playSound("vending");
    return true;
}
