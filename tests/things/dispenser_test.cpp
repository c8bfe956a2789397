// Dispensers stocked from a small item database: stack sizes, what food and drink machines
// offer, prices and buying, and the record that keeps a bought slot empty.
#include "things/dispenser.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "platform/random.h"
#include "support/silent_sounds.h"
#include "things/furniture_fixture.h"
#include "things/item.h"
#include "things/item_db.h"

#include <gtest/gtest.h>

using furniture_test::FurnitureTest;

namespace {

// The item database has to be parsed before a test makes a Dispenser, because the constructor
// itself fills the stock. The heldItem pointer is global and outlives the machine, so this fixture
// cleans it up.
struct DispenserTest : FurnitureTest {
    void SetUp() override {
        FurnitureTest::SetUp();
        // Quarrel caps its stack at 4 while Dart names no cap. Bun restores hit points, Ale mana
        // and Stew both, so Bun and Ale tell the food machine from the drink machine. The three
        // foods all cost 10, which keeps the price test independent of which one lands in a slot.
        const std::string items = R"(<items>
            <item name="Quarrel" type="6" maxstack="4"><weapon/><price amount="2"/></item>
            <item name="Dart" type="6"><weapon/><price amount="3"/></item>
            <item name="Bun"><food hp="3"/><price amount="10"/></item>
            <item name="Ale"><food mp="3"/><price amount="10"/></item>
            <item name="Stew"><food hp="2" mp="2"/><price amount="10"/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        level = map({"....", "...."});
        heroAt(level, 0, 0);
    }
    void TearDown() override {
        // The held item and the level go while the item definitions still exist, since an item
        // points to its definition; freeItemDB therefore comes after the base TearDown.
        delete g_heldItem;
        g_heldItem = nullptr;
        clearGameEvents();
        FurnitureTest::TearDown();
        freeItemDB();
        for (auto& table : g_tweakFloats) table.erase("vending machine scale");
    }
    Level* level = nullptr;
    testsupport::SilentSoundEffects silent;
};

}  // namespace

TEST(DispenserRules, StacksRunFromOneToFifteenUnderAnyCap) {
    struct Case {
        int r1, r2, r3, cap, size;
    };
    // A cap of 0 means no cap: the same high draws give 15 with it and 4 under a cap of 4. The
    // lowest draws still give 1, so a stack is not empty.
    const Case cases[] = {{0, 0, 0, 0, 1}, {32767, 32767, 32767, 0, 15}, {32767, 32767, 32767, 4, 4}, {3277, 6554, 16384, 0, 4}};
    for (const Case& c : cases) EXPECT_EQ(dispenserStackSize(c.r1, c.r2, c.r3, c.cap), c.size) << c.r1 << " cap " << c.cap;
}

TEST_F(DispenserTest, EveryKindStocksTwelveFittingGoods) {
    // The stock is drawn at random, so twenty fresh sets of machines are looked at instead of one.
    // They are destroyed at the end of each round, before the database below is replaced.
    for (int round = 0; round < 20; ++round) {
        Dispenser bolts(kDispenserBolts), food(kDispenserFood), drink(kDispenserDrink);
        for (int slot = 0; slot < kDispenserSlots; ++slot) {
            ASSERT_NE(bolts.stock[slot], nullptr);
            EXPECT_LE(bolts.stock[slot]->count, bolts.stock[slot]->def->name == "Quarrel" ? 4 : 15);
            EXPECT_NE(food.stock[slot]->def->name, "Ale");
            EXPECT_NE(drink.stock[slot]->def->name, "Bun");
        }
    }
    // Nothing fits a food machine when every food restores only mana: its slots stay empty.
    freeItemDB();
    const std::string onlyDrinks = R"(<items><item name="Ale"><food mp="3"/></item></items>)";
    ASSERT_TRUE(parseItemDB("items", onlyDrinks.data(), onlyDrinks.size(), ItemIcons::Skip));
    Dispenser food(kDispenserFood);
    for (Item* slot : food.stock) EXPECT_EQ(slot, nullptr);
    freeItemDB();
    // With no definitions loaded at all the constructor must still finish and leave the slots
    // null.
    Dispenser empty(kDispenserBolts);
    for (Item* slot : empty.stock) EXPECT_EQ(slot, nullptr);
}

TEST_F(DispenserTest, AnUnroundedPriceMustBeCoveredAndTheShownPriceIsPaid) {
    for (auto& table : g_tweakFloats) table["vending machine scale"] = 1.45f;
    auto* dispenser = new Dispenser(kDispenserFood);
    dispenser->placeAt(1, 1, level, 0);
    // The price is 10 * 1.45 = 14.5 and is shown as 14. A hero with 14 gold is refused because 14
    // is below 14.5; with 15 he may buy, pays the shown 14 and keeps 1.
    EXPECT_EQ(dispenser->shownPriceOf(0), 14);
    g_player->gold = 14;
    EXPECT_FALSE(dispenser->buy(0));
    EXPECT_NE(dispenser->stock[0], nullptr);
    g_player->gold = 15;
    Item* goods = dispenser->stock[0];
    EXPECT_TRUE(dispenser->buy(0));
    EXPECT_EQ(g_player->gold, 1);
    EXPECT_EQ(g_heldItem, goods);
    EXPECT_EQ(dispenser->stock[0], nullptr);
    // An empty slot sells nothing, and a full hand buys nothing.
    g_player->gold = 100;
    // With 100 gold the price is covered, so money cannot be the reason for either refusal.
    EXPECT_FALSE(dispenser->buy(0));
    EXPECT_FALSE(dispenser->buy(1));
    EXPECT_EQ(g_player->gold, 100);

    std::unique_ptr<GameObj> loaded = testsupport::reloadObject(dispenser);
    auto* copy = dynamic_cast<Dispenser*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, kDispenserFood);
    EXPECT_EQ(copy->stock[0], nullptr);
    for (int slot = 1; slot < kDispenserSlots; ++slot) {
        ASSERT_NE(copy->stock[slot], nullptr);
        // The loaded machine holds items of its own, so the definitions are compared and not the
        // item pointers.
        EXPECT_EQ(copy->stock[slot]->def, dispenser->stock[slot]->def);
    }
    // A kind no machine has refuses the load.
    dispenser->kind = 7;
    std::string error;
    EXPECT_EQ(testsupport::reloadObject(dispenser, &error), nullptr);
    dispenser->kind = kDispenserFood;

    // Whatever the steps above queued is dropped, so that the one event counted below comes from
    // activate.
    clearGameEvents();
    EXPECT_EQ(dispenser->activate(), 1);
    ASSERT_EQ(pendingGameEvents().size(), 1u);
    EXPECT_EQ(pendingGameEvents()[0].kind, GameEventKind::kDispenserUsed);
    EXPECT_EQ(pendingGameEvents()[0].object, dispenser);
}
