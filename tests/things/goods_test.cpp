/*
 * Checks gems and reagents, the two goods that are built from an item definition and do nothing
 * when used. Each test parses a small item list, builds goods from its definitions and compares
 * their fields, either directly or after a trip through the save code. A saved good is tied to its
 * definition by kind, the definition's index, so the refusals tested here are about indexes that
 * lead to no fitting definition.
 */
#include "things/goods.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "things/item_db.h"
#include "support/level_fixture.h"

namespace {

// The definitions live from SetUp to TearDown, and items keep plain pointers to them, so no item
// may outlast its test.
struct GoodsTest : testing::Test {
    void SetUp() override {
        // Sword must stay first: a later test expects a gem made from it to be reported as kind 0.
        // The two gems are kept apart so that place among gems and index differ.
        const std::string items = R"(<items>
            <item name="Sword"><weapon/></item>
            <item name="Glimstone"><gem/><description text="It glimmers."/></item>
            <item name="Bog Salt" alchemical="1"><description text="Grey and damp."/></item>
            <item name="Apple"><food/></item>
            <item name="Second Glimstone"><gem/></item>
            </items>)";
        // A fatal failure here makes the framework skip the test body, so no test runs without its
        // definitions.
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
    }
    void TearDown() override { freeItemDB(); }
};

}  // namespace

TEST_F(GoodsTest, GemsAndReagentsAreStackableGoodsOfTheirDefinition) {
    ItemDef* stone = findItemDefByName("Glimstone");
    ItemDef* salt = findItemDefByName("Bog Salt");
    ASSERT_NE(stone, nullptr);
    ASSERT_NE(salt, nullptr);
    Gem gem(stone);
    Reagent reagent(salt);
    // The goods are reached through Item pointers, so the checks go through the same interface
    // that other code sees. The table owns nothing.
    struct Case {
        Item* item;
        int typeId;
        int type;
        ItemDef* def;
        const char* typeName;
        const char* dropSound;
        const char* pickUpSound;
    } cases[] = {
        {&gem, 23, kItemGem, stone, "Gem", "leather_drop", "leather_get"},
        {&reagent, 36, kItemReagent, salt, "Reagent", "potion_drop", "potion_get"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        EXPECT_EQ(c.item->getTypeId(), c.typeId);
        EXPECT_EQ(c.item->type, c.type);
        EXPECT_EQ(c.item->def, c.def);
        EXPECT_EQ(c.item->kind, c.def->index);
        EXPECT_EQ(c.item->stackable, 1);
        EXPECT_EQ(c.item->count, 1);
        EXPECT_EQ(c.item->getTypeName(), c.typeName);
        EXPECT_EQ(c.item->dropSound, c.dropSound);
        EXPECT_EQ(c.item->pickUpSound, c.pickUpSound);
        EXPECT_EQ(c.item->getDescriptionText(), c.def->description);
        EXPECT_EQ(c.item->getName(), c.def->name);
        // The count joins the name from two upwards: a single stone is "Glimstone", two are
        // "Glimstone(2)".
        c.item->count = 2;
        EXPECT_EQ(c.item->getName(), c.def->name + "(2)");
        // Goods do nothing when used.
        EXPECT_EQ(c.item->use(), 0);
    }
    EXPECT_EQ(gem.getDescriptionText(), "It glimmers.");
}

TEST_F(GoodsTest, SavedGoodsComeBackWithTheirKindStackAndMarks) {
    // The second gem of the list is used because a lookup that settled for the first gem would
    // pass with Glimstone.
    Gem gem(findItemDefByName("Second Glimstone"));
    Reagent reagent(findItemDefByName("Bog Salt"));
    for (Item* item : {static_cast<Item*>(&gem), static_cast<Item*>(&reagent)}) {
        SCOPED_TRACE(item->getTypeName());
        // Values unlike those of a fresh item are set, so a field dropped by the save shows up as
        // a difference.
        item->count = 5;
        item->unpaid = 1;
        item->gridX = 3;
        std::string error;
        std::unique_ptr<GameObj> object = testsupport::reloadObject(item, &error);
        ASSERT_NE(object, nullptr) << error;
        Item& loaded = static_cast<Item&>(*object);
        EXPECT_EQ(loaded.getTypeId(), item->getTypeId());
        // The very same definition is expected, not an equal copy: loading looks the kind up in
        // the list that is still in memory.
        EXPECT_EQ(loaded.def, item->def);
        EXPECT_EQ(loaded.kind, item->kind);
        EXPECT_EQ(loaded.count, 5);
        EXPECT_EQ(loaded.unpaid, 1);
        EXPECT_EQ(loaded.gridX, 3);
        EXPECT_EQ(loaded.getName(), item->getName());
        EXPECT_EQ(loaded.pickUpSound, item->pickUpSound);
    }
}

// A reagent made from a definition without the alchemical flag saved that definition's index; the
// alchemical list alone could not find it again, so a save the game wrote itself would not load.
TEST_F(GoodsTest, FaultAReagentOfADefinitionNotAlchemicalRefusedItsOwnSave) {
    Reagent apple(findItemDefByName("Apple"));
    std::string error;
    std::unique_ptr<GameObj> object = testsupport::reloadObject(&apple, &error);
    ASSERT_NE(object, nullptr) << error;
    EXPECT_EQ(static_cast<Item&>(*object).def, findItemDefByName("Apple"));
    EXPECT_EQ(static_cast<Item&>(*object).getName(), "Apple");
}

TEST_F(GoodsTest, AKindNoDefinitionOfItsListHasRefusesTheLoad) {
    struct Case {
        const char* what;
        std::unique_ptr<Item> item;
        const char* message;
    };
    // A gem of kind 0 finds the sword's index, which isn't a gem, and is refused. A reagent may
    // fall back on definitions that aren't alchemical, so it takes an index that no definition
    // has.
    Case cases[2] = {
        // A gem looks among the gems only.
        {"gem of a sword's kind", std::make_unique<Gem>(findItemDefByName("Sword")), "Gem of kind 0"},
        {"reagent of no kind", std::make_unique<Reagent>(findItemDefByName("Bog Salt")), "Reagent of kind 77"},
    };
    // The constructor takes the kind from the definition, so the bad value must be set afterwards;
    // the list has five definitions.
    cases[1].item->kind = 77;
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(testsupport::reloadObject(c.item.get(), &error), nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(GoodsTest, ARecordCutShortFailsTheLoad) {
    Gem gem(findItemDefByName("Glimstone"));
    SaveWriter out;
    writeObject(out, &gem);
    // Losing two bytes lets the record start well and run out at its end, so the reader must
    // notice the failure late and still return no object.
    const std::string cut = out.bytes().substr(0, out.bytes().size() - 2);
    SaveReader in(cut);
    // Keeps whatever the failing load prints out of the test output.
    testing::internal::CaptureStdout();
    std::unique_ptr<GameObj> loaded(readObject(in));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded, nullptr);
    EXPECT_TRUE(in.failed());
}
