// Clicks inside a toolkit's window: items between the hand and the slots, the craft button's
// choice of recipe and result, auto-fill, the result taken, and the herring cube.

#include "../creatures/hero_test_fixture.h"
#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "engine/message_log.h"
#include "levels/object_queues.h"
#include "things/craft_db.h"
#include "things/inventory.h"
#include "things/item_factory.h"
#include "things/toolkit.h"
#include "world/tweak_db.h"

#include <algorithm>
#include <set>
#include <string>

namespace {

// Slot i at (40 i, 40)-(40 i + 32, 72); the output at (96, 104)-(128, 136).
const char kItems[] = R"(<items>
    <item name="Iron"/><item name="Coal"/><item name="Dust"/><item name="Herring"><food hp="1"/></item>
    <item name="Sword"><weapon level="1"/></item>
    <item name="Forge"><toolkit tag="alchemy" numslots="4" bg="b.png" craftbutton="c"
        slot1_x1="0" slot1_y1="40" slot1_x2="32" slot1_y2="72" slot2_x1="40" slot2_y1="40" slot2_x2="72" slot2_y2="72"
        slot3_x1="80" slot3_y1="40" slot3_x2="112" slot3_y2="72" slot4_x1="120" slot4_y1="40" slot4_x2="152" slot4_y2="72"
        output_x1="96" output_y1="104" output_x2="128" output_y2="136" closex="200" closey="2"
        craftbuttonposx="64" craftbuttonposy="156" recipebuttonposx="12" recipebuttonposy="98"
        autofillbuttonposx="148" autofillbuttonposy="106"/></item>
    <item name="Hermetic Herring Cube"><toolkit tag="herring" numslots="0" bg="b.png" craftbutton="c"
        output_x1="96" output_y1="72" output_x2="128" output_y2="104" closex="200" closey="2"/></item>
  </items>)";

// A height inside the slots' span of 40 to 72, for use with slotX.
constexpr int kSlotY = 50;
// Inside the forge's output square, which starts at (96, 104). The cube's square sits higher, at
// 72 to 104, so its clicks use another height.
constexpr int kOutputX = 100, kOutputY = 110;
// Just inside the craft button, which starts at (64, 156) and gets its size in SetUp.
constexpr int kCraftX = 70, kCraftY = 160;
// Just inside the auto-fill button, whose corner is at (148, 106).
constexpr int kFillX = 150, kFillY = 110;

// Five pixels into slot i, counted from zero: slot 3 gives 125, within 120 to 152.
int slotX(int i) { return 40 * i + 5; }

// The lines are joined with spaces before the search, so a phrase broken over two log lines is
// still found.
bool messageLogContains(const std::string& words) {
    std::string all;
    for (const MessageLine& line : g_messageLog) all += line.text + " ";
    return all.find(words) != std::string::npos;
}

// Gives each test a new hero and the two toolkit windows, with simple items in place of the game's
// own. Tests put items straight into the windows' slots or the hand and then click at the points
// above.
struct Crafting : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        freeCraftDB();
        ASSERT_TRUE(parseItemDB("items", kItems, sizeof kItems - 1, ItemIcons::Skip));
        // The windows are made from the toolkit definitions, so the items must have been parsed by
        // now.
        createToolkitWindows();
        for (const auto& window : g_toolkitWindows) {
            // The sizes are set by hand, and the click points depend on them: the craft button
            // then covers 64 to 160 across and 156 to 188 down, the auto-fill button 148 to 212
            // and 106 to 134.
            window->width = 224;
            window->height = 200;
            window->craftButtonW = 96;
            window->craftButtonH = 32;
            window->autoFillW = 64;
            window->autoFillH = 28;
        }
        newHero({});
        clearGameEvents();
        // The divider the herring cube applies to the count of what it is given; the expected
        // numbers in the last test rest on this 3.
        const std::string tweaks = "<t><tweak name=\"herring divider\" ival=\"3\"/></t>";
        ASSERT_TRUE(parseTweakDB("test", tweaks.data(), tweaks.size()));
        clearMessageLog();
    }
    void TearDown() override {
        // The held item and the hero go first, while the definitions their items point to still
        // exist. Both pointers are set to null because they are global and would otherwise dangle.
        delete g_heldItem;
        g_heldItem = nullptr;
        delete g_player;
        g_player = nullptr;
        flushDestroyed();
        freeToolkitWindows();
        freeCraftDB();
        freeItemDB();
        clearTweakDB();
        clearGameEvents();
        clearMessageLog();
        HeroFixture::TearDown();
    }
    // Windows follow the order of the toolkits in kItems: Forge is 0 and the herring cube 1.
    ToolkitWindow& forge() { return *g_toolkitWindows[0]; }
    ToolkitWindow& cube() { return *g_toolkitWindows[1]; }
    // The caller gets a bare pointer and must place the item in a slot, a cell or the hand, or
    // delete it. A count above one also marks it stackable, so that stacks of plain items can
    // merge.
    static Item* make(const char* name, int count = 1) {
        Item* item = createItemByName(name);
        item->count = count;
        if (count > 1) item->stackable = 1;
        return item;
    }
    void recipes(const std::string& crafts) {
        ASSERT_TRUE(parseCraftDB("crafts", crafts.data(), crafts.size()));
    }
    // Builds one recipe; the default tag is the forge's own, so a recipe with another tag is one
    // the forge must pass over.
    static std::string recipe(std::initializer_list<const char*> inputs, const std::string& outputs,
                              const char* tag = "alchemy") {
        std::string xml = "<craft>";
        for (const char* input : inputs) xml += std::string("<input name='") + input + "'/>";
        return xml + outputs + "<tool tag='" + tag + "'/></craft>";
    }
    static std::string output(const char* name, int skill = 0, int amount = 1) {
        return std::string("<output name='") + name + "' skill='" + std::to_string(skill) + "' amount='" +
               std::to_string(amount) + "'/>";
    }
    // Gives an empty string for an empty slot, so a comparison fails with a message instead of a
    // crash.
    static std::string itemName(const Item* item) { return item && item->def ? item->def->name : ""; }
};

}  // namespace

TEST_F(Crafting, TheSatisfiedRecipeUsingMostSlotsIsCraftedTheEarliestWinningATie) {
    struct Case {
        bool tieFirst;
        const char* made;
    };
    for (const Case c : {Case{false, "Sword"}, Case{true, "Dust"}}) {
        freeCraftDB();
        // The one-input recipe stands first and still loses to those using two slots. Dust, when
        // present, stands before Sword with as many slots and so wins the tie. The last recipe
        // fits too but belongs to smithing.
        recipes("<crafts>" + recipe({"Iron"}, output("Herring")) +
                (c.tieFirst ? recipe({"Coal", "Iron"}, output("Dust")) : "") + recipe({"Iron", "Coal"}, output("Sword")) +
                recipe({"Iron", "Coal"}, output("Herring"), "smithing") + "</crafts>");
        // The items sit in the second and fourth slots, in the order of just one of the recipes,
        // to show that position does not matter.
        forge().input[1] = make("Iron", 2);
        forge().input[3] = make("Coal");
        EXPECT_TRUE(forge().onClick(kCraftX, kCraftY).taken);
        EXPECT_EQ(itemName(forge().output), c.made);
        EXPECT_EQ(forge().output->craftedMark, 1);
        ASSERT_NE(forge().input[1], nullptr);
        // One of each input is spent: two Iron become one, and the single Coal leaves its slot
        // empty.
        EXPECT_EQ(forge().input[1]->count, 1);
        EXPECT_EQ(forge().input[3], nullptr);
        // The windows are thrown away with their contents, so the next round starts with empty
        // slots. New windows come without the sizes set in SetUp, so those the craft click needs
        // are set again.
        freeToolkitWindows();
        flushDestroyed();
        createToolkitWindows();
        for (const auto& window : g_toolkitWindows) window->width = 224, window->height = 200, window->craftButtonW = 96, window->craftButtonH = 32;
    }
}

TEST_F(Crafting, TwoInputsOfOneNameNeedTwoSlotsAndTheSearchLeavesAnOccupiedOutputAlone) {
    recipes("<crafts>" + recipe({"Iron", "Iron"}, output("Sword")) + "</crafts>");
    // Five Iron in one slot still fill just one of the two inputs, so nothing is made until a
    // second slot holds Iron.
    forge().input[0] = make("Iron", 5);
    forge().onClick(kCraftX, kCraftY);
    EXPECT_EQ(forge().output, nullptr);
    forge().input[2] = make("Iron");
    // Both inputs are now met, but with no recipe selected an occupied output stops the craft, and
    // Dust stays.
    forge().output = make("Dust");
    forge().onClick(kCraftX, kCraftY);
    EXPECT_EQ(itemName(forge().output), "Dust");
    delete forge().output;
    forge().output = nullptr;
    forge().onClick(kCraftX, kCraftY);
    EXPECT_EQ(itemName(forge().output), "Sword");
    // Each slot gives one: the five become four and the single one is used up.
    EXPECT_EQ(forge().input[0]->count, 4);
    EXPECT_EQ(forge().input[2], nullptr);
}

TEST_F(Crafting, TheCraftingLevelOfTheTagPicksTheHighestResultWithinReach) {
    recipes("<crafts>" + recipe({"Iron"}, output("Coal", 0) + output("Dust", 3) + output("Herring", 3) + output("Sword", 7)) +
            "</crafts>");
    const Recipe& r = *g_recipes[0];
    struct Case {
        int level;
        std::set<std::string> results;
    };
    // Of the skills 0, 3, 3 and 7, level 5 reaches as far as 3, where Dust and Herring share the
    // place; level 2 reaches just Coal and level 7 the Sword.
    for (const Case& c : {Case{5, {"Dust", "Herring"}}, Case{2, {"Coal"}}, Case{7, {"Sword"}}}) {
        g_player->secondaryTotal[kStatAlchemy] = c.level;
        // Repeated because a tie is settled by chance; either of the two results is accepted in
        // each draw.
        for (int draw = 0; draw < 8; ++draw) {
            // Called directly with empty slots, and it still succeeds: checking the inputs is the
            // work of the button's click, not of this method.
            ASSERT_TRUE(forge().makeCraft(r));
            EXPECT_EQ(c.results.count(itemName(forge().output)), 1u) << c.level << " " << itemName(forge().output);
            delete forge().output;
            forge().output = nullptr;
        }
    }
    freeCraftDB();
    // The level is still 7 from the last case, so a result of skill 9 is out of reach. The click
    // must leave the Iron in place and say so in the log.
    recipes("<crafts>" + recipe({"Iron"}, output("Sword", 9)) + "</crafts>");
    forge().input[0] = make("Iron");
    forge().onClick(kCraftX, kCraftY);
    EXPECT_EQ(forge().output, nullptr);
    EXPECT_NE(forge().input[0], nullptr);
    EXPECT_TRUE(messageLogContains("crafty enough"));
}

TEST_F(Crafting, EachTagReadsItsOwnCraftingStatistic) {
    int* total = g_player->secondaryTotal;
    // Three different values, so that a tag reading the wrong statistic shows up as a wrong
    // number.
    total[kStatSmithing] = 4;
    total[kStatTinkerer] = 6;
    total[kStatAlchemy] = 2;
    const std::pair<const char*, int> cases[] = {{"smithing", 4}, {"ingot", 6},   {"grinder", 6},
                                                 {"tinkerer", 6}, {"alchemy", 2}, {"still", 2}};
    // Six tags share three statistics: ingot and grinder go by the tinkerer's total, and still
    // goes by the alchemist's.
    for (const auto& [tag, level] : cases) EXPECT_EQ(craftingLevelForTag(tag), level) << tag;
}

TEST_F(Crafting, AStackSplitsOntoAnEmptySlotAndMergesOnlyWithItsLike) {
    g_heldItem = make("Iron", 10);
    // An empty slot takes one from a held stack, so ten become one in the slot and nine in the
    // hand.
    forge().onClick(slotX(0), kSlotY);
    ASSERT_NE(forge().input[0], nullptr);
    EXPECT_EQ(forge().input[0]->count, 1);
    EXPECT_EQ(g_heldItem->count, 9);
    // The slot now holds the same kind, so the whole remaining nine join it and the hand is empty.
    forge().onClick(slotX(0), kSlotY);
    EXPECT_EQ(g_heldItem, nullptr);
    EXPECT_EQ(forge().input[0]->count, 10);

    // Two swords, or stacks with other marks, change places: neither is lost.
    forge().input[1] = make("Sword");
    Item* second = make("Sword");
    g_heldItem = second;
    forge().onClick(slotX(1), kSlotY);
    // Compared by address, since by name the two swords could not be told apart.
    EXPECT_EQ(forge().input[1], second);
    EXPECT_NE(g_heldItem, nullptr);
    Item* crafted = make("Iron", 2);
    // This mark alone makes the two Iron stacks unlike, so they change places instead of adding up
    // to twelve.
    crafted->craftedMark = 1;
    // The sword that came back to the hand is deleted here, or it would be lost when the pointer
    // is overwritten.
    delete g_heldItem;
    g_heldItem = crafted;
    forge().onClick(slotX(0), kSlotY);
    EXPECT_EQ(forge().input[0], crafted);
    // The slot's old stack of ten is now in the hand, where TearDown deletes it.
    EXPECT_EQ(g_heldItem->count, 10);
}

TEST_F(Crafting, TheSelectedRecipeAddsToItsOwnResultAndNeverOverwritesAnother) {
    recipes("<crafts>" + recipe({"Iron"}, output("Dust", 0, 2)) + "</crafts>");
    // With a recipe selected the button makes that one, and unlike the search above it may add to
    // an output of the same item.
    g_selectedRecipe = g_recipes[0].get();
    forge().input[0] = make("Iron", 3);
    forge().output = make("Dust");
    forge().onClick(kCraftX, kCraftY);
    // One Dust was there and the recipe makes two, giving three for one Iron.
    EXPECT_EQ(forge().output->count, 3);
    EXPECT_EQ(forge().input[0]->count, 2);
    Item* other = make("Sword");
    delete forge().output;
    forge().output = other;
    forge().onClick(kCraftX, kCraftY);
    EXPECT_EQ(forge().output, other);
    // With a Sword in the way nothing is made, and the Iron count stays where the first craft left
    // it.
    EXPECT_EQ(forge().input[0]->count, 2);
}

TEST_F(Crafting, AutoFillTakesOneFromThePackAndAWholeItemFromTheBelt) {
    recipes("<crafts>" + recipe({"Iron", "Coal"}, output("Sword")) + "</crafts>");
    g_selectedRecipe = g_recipes[0].get();
    Item* iron = make("Iron", 3);
    // Placed away from the first cell, so that auto-fill has to search the pack.
    ASSERT_TRUE(placeItemInInventoryAt(2, 1, iron));
    Item* coal = make("Coal");
    g_player->belt[4] = coal;
    forge().onClick(kFillX, kFillY);
    ASSERT_NE(forge().input[0], nullptr);
    EXPECT_EQ(itemName(forge().input[0]), "Iron");
    // One is split off the pack's stack, which stays in place with two.
    EXPECT_EQ(iron->count, 2);
    // The very item from the belt is moved, not a copy, so its belt slot has to be cleared to keep
    // it from being held twice.
    EXPECT_EQ(forge().input[1], coal);
    EXPECT_EQ(g_player->belt[4], nullptr);
}

TEST_F(Crafting, TheResultGoesToTheHandOrWithShiftToThePackWhichWhenFullLeavesIt) {
    forge().output = make("Dust");
    Item* result = forge().output;
    forge().onClick(kOutputX, kOutputY);
    EXPECT_EQ(g_heldItem, result);
    EXPECT_EQ(forge().output, nullptr);
    // Set to null without a delete, because the same item goes back to the output for the second
    // half.
    g_heldItem = nullptr;
    forge().output = result;
    // The starting kit's provisions give way to the swords.
    for (Item*& cell : g_inventoryGrid) {
        // The loop variable refers to the cell itself, so the new sword takes its place in the
        // grid. Deleting an empty cell is harmless.
        delete cell;
        cell = make("Sword");
    }
    for (Item*& slot : g_player->belt) {
        delete slot;
        // The belt is filled as well, so that the item cannot be stowed there in place of the
        // pack.
        slot = make("Sword");
    }
    // Each change of the modifiers is followed by a screen flip, and Shift is let go before the
    // checks so it is not held afterwards.
    script::setModifiers(KMOD_LSHIFT);
    flipScreen(nullptr);
    const ToolkitClick click = forge().onClick(kOutputX, kOutputY);
    script::setModifiers(KMOD_NONE);
    flipScreen(nullptr);
    // A result with nowhere to go stays in the output, and the click counts as not taken.
    EXPECT_FALSE(click.taken);
    EXPECT_EQ(forge().output, result);
}

TEST_F(Crafting, TheCloseBoxReachesBeyondItsPictureAndForgetsTheSelectedRecipe) {
    recipes("<crafts>" + recipe({"Iron"}, output("Dust")) + "</crafts>");
    g_selectedRecipe = g_recipes[0].get();
    // The box starts at 200, and 222 still closes the window, 22 pixels to the right.
    const ToolkitClick click = forge().onClick(222, 10);
    EXPECT_TRUE(click.close);
    EXPECT_EQ(g_selectedRecipe, nullptr);
    // 230 lies beyond the window's width of 224, so the click is not the window's to take.
    EXPECT_FALSE(forge().onClick(230, 10).taken);
}

TEST_F(Crafting, TheHerringCubeTurnsWhatItIsGivenIntoHerring) {
    struct Case {
        const char* item;
        int count;
        int herring;
    };
    int total = 0;
    // With the divider of 3, ten Dust give 4 herring and a single Sword still gives 1, while
    // herring put in is kept whole at 6. They pile up in the output as 4, 5 and 11.
    for (const Case& c : {Case{"Dust", 10, 4}, Case{"Sword", 1, 1}, Case{"Herring", 6, 6}}) {
        g_heldItem = make(c.item, c.count);
        // The cube has no input slots: the held item is dropped on its output, where it is used up
        // and turned into herring.
        EXPECT_TRUE(cube().onClick(kOutputX, 80).taken);
        EXPECT_EQ(g_heldItem, nullptr);
        total += c.herring;
        ASSERT_NE(cube().output, nullptr);
        EXPECT_EQ(cube().output->count, total) << c.item;
    }
    EXPECT_EQ(itemName(cube().output), "Herring");
    // The cube inside itself: the window closes (no spell of the name is loaded here).
    g_heldItem = createItemByName("Hermetic Herring Cube");
    const ToolkitClick click = cube().onClick(kOutputX, 80);
    // The click asks for the window to be closed, and the cube in the hand is used up.
    EXPECT_TRUE(click.close);
    EXPECT_EQ(g_heldItem, nullptr);
    // A click on bare background inside the window is still taken.
    EXPECT_TRUE(cube().onClick(10, 10).taken);
}
