// What lies in the toolkits' windows is saved with the hero, window by window, and comes back in
// the same slots; a damaged record or a toolkit of no toolkit definition refuses the load.

#include "creatures/game_events.h"
#include "creatures/hero_test_fixture.h"
#include "levels/object_queues.h"
#include "things/item_factory.h"
#include "things/toolkit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kItems[] = R"(<items><item name="Ore"/>
    <item name="Kit"><toolkit tag="ingot" numslots="2" bg="b.png" craftbutton="c"/></item>
    <item name="Still"><toolkit tag="still" numslots="1" bg="b.png" craftbutton="c"/></item></items>)";

struct ToolkitRecord : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        ASSERT_TRUE(parseItemDB("items", kItems, sizeof kItems - 1, ItemIcons::Skip));
        createToolkitWindows();
        newHero({});
        clearGameEvents();
    }
    void TearDown() override {
        delete g_player;
        g_player = nullptr;
        freeToolkitWindows();
        freeItemDB();
        clearGameEvents();
        HeroFixture::TearDown();
    }
    static std::string saved(GameObj* object) {
        SaveWriter out;
        writeObject(out, object);
        return out.bytes();
    }
    // The record read back in place of the hero who wrote it (he is deleted first, his window
    // items with him); the message of a refused load.
    static std::string reload(const std::string& bytes) {
        delete g_player;
        g_player = nullptr;
        SaveReader in(bytes);
        readObject(in);
        clearGameEvents();
        return in.error();
    }
    static std::string name(Item* item) { return item ? item->getName() : ""; }
};

}  // namespace

TEST_F(ToolkitRecord, WindowContentsComeBackInTheirSlots) {
    ToolkitWindow& kit = *g_toolkitWindows[0];
    ToolkitWindow& still = *g_toolkitWindows[1];
    kit.output = createItemByName("Ore");
    kit.output->count = 3;
    kit.output->stackable = 1;
    kit.input[1] = createItemByName("Still");
    still.input[0] = createItemByName("Ore");
    g_player->knownRecipes[2] = {4, 1};
    ASSERT_EQ(reload(saved(g_player)), "");
    ASSERT_NE(g_player, nullptr);
    ASSERT_NE(kit.output, nullptr);
    EXPECT_EQ(kit.output->count, 3);
    EXPECT_EQ(kit.input[0], nullptr);
    EXPECT_EQ(name(kit.input[1]), "Still");
    EXPECT_EQ(static_cast<Toolkit*>(kit.input[1])->window, &still);
    EXPECT_EQ(name(still.input[0]), "Ore");
    EXPECT_EQ(still.output, nullptr);
    EXPECT_EQ(g_player->knownRecipes[2], (std::vector<int>{4, 1}));
}

TEST_F(ToolkitRecord, ACutRecordOrAToolkitOfNoToolkitDefinitionRefusesTheLoad) {
    g_toolkitWindows[1]->output = createItemByName("Ore");
    std::string bytes = saved(g_player);
    EXPECT_NE(reload(bytes.substr(0, bytes.size() - 3)), "");
    EXPECT_EQ(g_player, nullptr);
    EXPECT_EQ(g_toolkitWindows[1]->output, nullptr);

    // A toolkit saved with the kind of the ore.
    Toolkit stray(g_allItemDefs[0].get());
    const std::string strayBytes = saved(&stray);
    SaveReader in(strayBytes);
    GameObj* read = readObject(in);
    EXPECT_EQ(read, nullptr);
    EXPECT_NE(in.error().find("Toolkit of kind 0"), std::string::npos) << in.error();
}
