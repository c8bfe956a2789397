#include "things/item.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "support/level_fixture.h"
#include "support/picture_fixtures.h"
#include "things/item_db.h"

namespace {

using testsupport::LevelFixture;

// A stacking class of its own as the item classes are built: its name counts the stack and its
// record ends in the kind, by which it finds the first gem definition of that index.
struct Pebble : Item {
    explicit Pebble(ItemDef* definition) {
        def = definition;
        kind = definition->index;
        type = kItemGem;
        stackable = 1;
    }
    explicit Pebble(SaveReader& in) : Item(in) { readKind(in, g_gemDefs, KindMatch::First, "Pebble"); }
    void save(SaveWriter& out) override {
        Item::save(out);
        out.writeInt(kind);
    }
    std::string getDisplayName() override { return nameWithCount(def ? def->name : "Bug!"); }
};

struct ItemTest : testing::Test {
    void SetUp() override {
        const std::string items = R"(<items><item name="Pebble"><gem/><price amount="7"/></item>
            <item name="Other Pebble"><gem/></item><item name="Sword"><weapon/></item></items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
    }
    void TearDown() override {
        freeItemDB();
        resetIdentification();
    }
};

}  // namespace

TEST_F(ItemTest, ANewItemIsASingleUnpaidFreeThingInNoOnesWay) {
    Item item;
    EXPECT_EQ(item.getTypeId(), 25);
    EXPECT_TRUE(item.isItem());
    EXPECT_EQ(item.anchorMode, 3);
    EXPECT_EQ(item.blocksMovement, 0);
    EXPECT_EQ(item.type, kItemNone);
    EXPECT_EQ(item.kind, 0);
    EXPECT_EQ(item.count, 1);
    EXPECT_EQ(item.stackable, 0);
    EXPECT_EQ(item.unpaid, 0);
    EXPECT_EQ(item.craftedMark, 0);
    EXPECT_EQ(item.inInventory, 0);
    EXPECT_EQ(item.def, nullptr);
    EXPECT_EQ(item.bob.sprite, nullptr);
    EXPECT_EQ(item.dropSound, "leather_drop");
    EXPECT_EQ(item.pickUpSound, "leather_get");
    EXPECT_STREQ(item.getActionName(), "Pick Up");
    EXPECT_STREQ(item.getUseHint(), "Pick Up");
    EXPECT_EQ(item.getTypeName(), "Item");
    EXPECT_EQ(item.getLevel(), -1);
    EXPECT_EQ(item.getDescription(), "");
    EXPECT_EQ(item.getUseVerb(&item), nullptr);
    EXPECT_FALSE(item.canEquipIn(kEquipFirstHand));
    // Not a thing of any use: using it on the hero (there is none here) does nothing.
    EXPECT_EQ(item.use(), 0);
}

// An item lying on the floor kept the blocking of sight every object starts with, so a dropped
// sword hid the room behind it.
TEST_F(ItemTest, FaultAnItemOnTheFloorBlockedSight) {
    LevelFixture world;
    Level* level = world.add({"...", "..."});
    Item* item = new Item();
    item->placeAt(1, 1, level, 0);
    EXPECT_EQ(item->blocksSight, 0);
    EXPECT_FALSE(level->blocksSight(1, 1));
}

TEST_F(ItemTest, APlainItemIsNamedByWhetherItsKindIsKnown) {
    Item item;
    item.type = kItemPotion;
    item.kind = 3;
    EXPECT_EQ(item.getName(), "Unidentified Bug");
    markKindIdentified(&item);
    EXPECT_EQ(item.getName(), "MISC BUG");
    Item sameKindOtherType;
    sameKindOtherType.type = kItemWand;
    sameKindOtherType.kind = 3;
    EXPECT_FALSE(isKindIdentified(&sameKindOtherType));
    resetIdentification();
    EXPECT_EQ(item.getName(), "Unidentified Bug");
    // A type outside the table, as a save file may hold, is never known and marks nothing.
    Item odd;
    odd.type = 99;
    markKindIdentified(&odd);
    EXPECT_FALSE(isKindIdentified(&odd));
}

TEST_F(ItemTest, AStackOfTwoOrMoreIsNamedWithItsCount) {
    Pebble pebble(findItemDefByName("Pebble"));
    EXPECT_EQ(pebble.getName(), "Pebble");
    pebble.count = 2;
    EXPECT_EQ(pebble.getName(), "Pebble(2)");
    pebble.count = 14;
    EXPECT_EQ(pebble.getName(), "Pebble(14)");
}

TEST_F(ItemTest, TheValueIsThePriceOfTheDefinitionOrAHundredForEveryItemOfAStack) {
    Pebble pebble(findItemDefByName("Pebble"));
    pebble.count = 3;
    EXPECT_EQ(pebble.getValue(), 21);
    pebble.stackable = 0;
    EXPECT_EQ(pebble.getValue(), 7);
    Item plain;
    plain.count = 4;
    EXPECT_EQ(plain.getValue(), 100);
    plain.stackable = 1;
    EXPECT_EQ(plain.getValue(), 400);
    // A count no stack reaches, as a save file may hold, gives the most an int holds.
    plain.count = INT_MAX;
    EXPECT_EQ(plain.getValue(), INT_MAX);
}

TEST_F(ItemTest, TheRecordKeepsTheCountTheMarksAndTheCellAndComesBackAsItsClass) {
    Item item;
    item.type = kItemReagent;
    item.gridX = 7;
    item.gridY = 5;
    item.inInventory = 1;
    item.reservedWord = 9;
    item.unpaid = 1;
    item.craftedMark = 1;
    item.count = 6;
    item.stackable = 1;
    SaveWriter out;
    writeObject(out, &item);
    // The type id, the object's 48 bytes, then nine words.
    EXPECT_EQ(out.bytes().size(), 4u + 48u + 36u);
    std::unique_ptr<GameObj> object = testsupport::reloadObject(&item);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->isItem());
    Item& loaded = static_cast<Item&>(*object);
    EXPECT_EQ(loaded.getTypeId(), 25);
    EXPECT_EQ(loaded.type, kItemReagent);
    EXPECT_EQ(loaded.gridX, 7);
    EXPECT_EQ(loaded.gridY, 5);
    EXPECT_EQ(loaded.inInventory, 1);
    EXPECT_EQ(loaded.reservedWord, 9);
    EXPECT_EQ(loaded.unpaid, 1);
    EXPECT_EQ(loaded.craftedMark, 1);
    EXPECT_EQ(loaded.count, 6);
    EXPECT_EQ(loaded.stackable, 1);
    EXPECT_EQ(loaded.anchorMode, 3);
    EXPECT_EQ(loaded.blocksMovement, 0);
    EXPECT_EQ(loaded.blocksSight, 0);
    EXPECT_EQ(loaded.pickUpSound, "leather_get");
}

TEST_F(ItemTest, AnItemSavedOnTheFloorComesBackOnItsSquareOutOfTheWay) {
    LevelFixture world;
    Level* level = world.add({"...", "..."});
    Item* item = new Item();
    item->placeAt(2, 1, level, 0);
    // A record that says otherwise does not make an item block.
    item->blocksSight = 1;
    item->blocksMovement = 1;
    SaveWriter out;
    writeObject(out, item);
    delete item;
    SaveReader in(out.bytes());
    testing::internal::CaptureStdout();
    GameObj* loaded = readObject(in);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(loaded, nullptr) << in.error();
    EXPECT_EQ(loaded->square, level->squareAt(2, 1));
    EXPECT_EQ(loaded->blocksSight, 0);
    EXPECT_EQ(loaded->blocksMovement, 0);
    EXPECT_FALSE(level->blocksSight(2, 1));
    EXPECT_FALSE(level->isSquareOccupied(2, 1, 0));
}

TEST_F(ItemTest, ARecordCutShortLoadsNothing) {
    Pebble pebble(findItemDefByName("Other Pebble"));
    SaveWriter out;
    writeObject(out, &pebble);
    for (size_t cut = 4; cut < out.bytes().size(); ++cut) {
        SaveReader in(out.bytes().data(), cut);
        // The registry knows no Pebble: read its record as the class would.
        in.readInt();
        testing::internal::CaptureStdout();
        Pebble loaded(in);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(in.failed()) << cut;
    }
}

TEST_F(ItemTest, AClassFindsItsDefinitionByTheSavedKindAndAKindNoDefinitionHasRefusesTheLoad) {
    Pebble pebble(findItemDefByName("Other Pebble"));
    pebble.count = 2;
    SaveWriter out;
    pebble.save(out);
    {
        SaveReader in(out.bytes());
        Pebble loaded(in);
        EXPECT_FALSE(in.failed()) << in.error();
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(loaded.def, findItemDefByName("Other Pebble"));
        EXPECT_EQ(loaded.getName(), "Other Pebble(2)");
    }
    // The sword's kind is among the weapons, not the gems; a kind past every definition is in none.
    for (int kind : {findItemDefByName("Sword")->index, 40}) {
        std::string bytes = out.bytes();
        bytes.replace(bytes.size() - 4, 4, std::string(reinterpret_cast<const char*>(&kind), 4));
        SaveReader in(bytes);
        Pebble loaded(in);
        EXPECT_TRUE(in.failed()) << kind;
        EXPECT_NE(in.error().find("a Pebble of kind " + std::to_string(kind) + ", which no item definition has"),
                  std::string::npos)
            << in.error();
        EXPECT_EQ(loaded.def, nullptr);
    }
}

TEST_F(ItemTest, TheIconComesInTwoSizesAndAFramePastItsLastShowsTheLast) {
    testsupport::PictureFolder folder;
    testsupport::writeSpr(folder.file("gems.spr"), testsupport::makeSpr(2, 2, {{1, 1, 1, 1}, {2, 2, 2, 2}}));
    {
        Item item;
        item.setIcon("gems.spr");
        ASSERT_NE(item.icon, nullptr);
        ASSERT_NE(item.cursorIcon, nullptr);
        EXPECT_EQ(item.bob.sprite, item.icon);
        EXPECT_EQ(item.icon, findCachedSprite("gems.spr"));
        EXPECT_EQ(item.cursorIcon, findCachedSprite("gems.spr_cursor"));
        EXPECT_EQ(item.icon->width, 2 * item.cursorIcon->width);
        item.showIconFrame(1);
        EXPECT_EQ(item.bob.frame, 1);
        EXPECT_EQ(item.bob.animating, 0);
        item.showIconFrame(5);
        EXPECT_EQ(item.bob.frame, 1);
        item.showIconFrame(-2);
        EXPECT_EQ(item.bob.frame, 0);

        // A picture that is missing shows the placeholder.
        Item lost;
        testing::internal::CaptureStderr();
        lost.setIcon("missing.png");
        testing::internal::GetCapturedStderr();
        ASSERT_NE(lost.icon, nullptr);
        EXPECT_GT(lost.icon->frameCount, 0);
        lost.showIconFrame(3);
        EXPECT_EQ(lost.bob.frame, 0);
    }
    freeEverySprite();
}
