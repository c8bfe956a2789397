// The factory's consumable classes and the pickers of drinks, food, potions, wands, mushrooms
// and traps, with seeded generators on fixture databases.

#include "things/item_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "levels/level.h"
#include "platform/random.h"
#include "support/level_fixture.h"
#include "things/consumables.h"
#include "things/item.h"
#include "things/wand.h"
#include "world/tweak_db.h"

namespace {

// Runs the pickers with both generators seeded and the spread around the depth set to zero, so the
// level asked for is fixed and the expected items can be named exactly.
struct ConsumablePickersTest : testing::Test {
    void SetUp() override {
        seedRandomMT(7);
        gameSrand(7);
        // With no deviation the level wanted is the depth plus one: a level at depth 3 asks for
        // level-4 items.
        for (auto& table : g_tweakFloats) table["box muller std dev"] = 0.0f;
    }
    // Items, tweaks and scripted draws are global, so they are emptied here; the empty script also
    // drops draws that a failed test left unread.
    void TearDown() override {
        freeItemDB();
        clearTweakDB();
        scriptGameRand({});
    }
    // The assertion returns from this helper alone, so after a failed parse the test body still
    // runs on.
    static void load(const std::string& items) {
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
    }
    testsupport::LevelFixture world;
};

}  // namespace

TEST_F(ConsumablePickersTest, TheFactoryMakesEachConsumableOfItsOwnClass) {
    load(R"(<items>
        <item name="Sword"><weapon/></item>
        <item name="Tonic"><potion/></item>
        <item name="Rod"><wand/></item>
        <item name="Bun"><food hp="3"/></item>
        <item name="Cap"><mushroom/></item>
        <item name="Thing"><misc/></item>
        </items>)");
    struct Case {
        const char* name;
        int typeId;
    } cases[] = {{"Tonic", 34}, {"Rod", 48}, {"Bun", 19}, {"Cap", 31}};
    for (const Case& c : cases) {
        std::unique_ptr<Item> item(createItemByName(c.name));
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->getTypeId(), c.typeId) << c.name;
        EXPECT_EQ(item->getDisplayName(), c.name);
    }
    // The alchemical scatter makes potions and food of their own class, a wand a reagent.
    std::unique_ptr<Item> potion(createAlchemicalItem(findItemDefByName("Tonic")));
    // Sword and Thing are in the database but not in the table; the four classes checked are told
    // apart by their type ids.
    std::unique_ptr<Item> food(createAlchemicalItem(findItemDefByName("Bun")));
    std::unique_ptr<Item> wand(createAlchemicalItem(findItemDefByName("Rod")));
    EXPECT_EQ(potion->getTypeId(), 34);
    EXPECT_EQ(food->getTypeId(), 19);
    EXPECT_EQ(wand->getTypeName(), "Reagent");
}

TEST_F(ConsumablePickersTest, TheTrapPickerTakesThe101stDrawWhateverItIs) {
    load(R"(<items>
        <item name="Snare"><trap level="3"/></item>
        <item name="Old Pit" special="1"><trap level="1"/></item>
        </items>)");
    Level* map = world.add({"..."}, 0);
    ASSERT_EQ(g_currentLevel, map);
    // Depth 0 with no spread asks for a level-1 trap that is not special: there is none.
    // Draw 101 picks entry 1 (the second half of the generator's range).
    std::vector<int> draws(100, 0);
    // With two entries a draw of 0 gives Snare, refused for its level 3. After a hundred of those,
    // 32767 gives Old Pit, which is special but accepted as the last resort.
    draws.push_back(32767);
    scriptGameRand(draws);
    EXPECT_EQ(pickRandomTrapDef(), findItemDefByName("Old Pit"));
    // Nothing left over shows that the search went through all 101 scripted draws.
    EXPECT_EQ(scriptedGameRandLeft(), 0u);
}

TEST_F(ConsumablePickersTest, DrinksAreDrawnAroundTheDepthAndLevelOneWithoutALevel) {
    load(R"(<items>
        <item name="Bun" level="1"><food hp="3"/></item>
        <item name="Ale" level="1"><food mp="3"/></item>
        <item name="Wine" level="4"><food mp="9"/></item>
        </items>)");
    // No level exists yet, so level 1 is asked for. Bun is level 1 too, but without mp it does not
    // count as a drink.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(pickRandomDrinkDef(), findItemDefByName("Ale"));
    world.add({"..."}, 3);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(pickRandomDrinkDef(), findItemDefByName("Wine"));
    // Bun is level 1 and is still the food given at depth 3, where the drinks have moved on to
    // Wine.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(pickRandomFoodDef(), findItemDefByName("Bun"));
    int drinks = 0;
    for (int i = 0; i < 2000; ++i) drinks += pickRandomFoodOrDrinkDef()->mp > 0 ? 1 : 0;
    // Even odds over 2000 draws give 1000 with a deviation of about 22, so a margin of 100 leaves
    // room for chance.
    EXPECT_NEAR(drinks, 1000, 100);
}

// Searches that could never succeed give up with null.
TEST_F(ConsumablePickersTest, PickersGiveNullForEmptyOrWhollyUnacceptableLists) {
    world.add({"..."}, 2);
    EXPECT_EQ(pickRandomTrapDef(), nullptr);
    EXPECT_EQ(pickRandomDrinkDef(), nullptr);
    EXPECT_EQ(pickRandomFoodDef(), nullptr);
    EXPECT_EQ(pickRandomPotionDef(), nullptr);
    EXPECT_EQ(pickRandomWandDef(), nullptr);
    EXPECT_EQ(pickRandomMushroomDef(), nullptr);
    EXPECT_EQ(createItem(nullptr), nullptr);
    load(R"(<items>
        <item name="Brewed Tonic" craftoutput="1"><potion/></item>
        <item name="Feast" special="1"><food hp="40"/></item>
        <item name="Ale" level="2"><food mp="3"/></item>
        </items>)");
    // The one potion is a craft output and the one food without mana is special, so both searches
    // have entries to draw and none to accept.
    EXPECT_EQ(pickRandomPotionDef(), nullptr);
    EXPECT_EQ(pickRandomFoodDef(), nullptr);
}
