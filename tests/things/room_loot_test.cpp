// The loot records of a room template, made into items on their squares as a level is furnished.
#include <gtest/gtest.h>

#include "engine/sprite_purge.h"

#include <memory>
#include <string>

#include "levels/level.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "support/level_fixture.h"
#include "support/test_support.h"
#include "things/armour.h"
#include "things/consumables.h"
#include "things/item.h"
#include "things/item_db.h"
#include "things/level_dressing.h"
#include "things/money.h"
#include "things/weapon.h"
#include "world/tweak_db.h"

namespace {

// Turns single loot records into items by parsing a tiny room template, placing it on a new level
// and reading the square where the loot should lie. The room's corner is put at (1, 1) and the
// records use the offset (1, 1), so the loot is looked for at (2, 2). Tests that depend on chance
// script the draws before calling lootOf, which spends them while the room is furnished. The item
// returned stays with its level and must not be deleted by the test.
struct RoomLoot : testing::Test {
    void SetUp() override {
        gameSrand(9);
        seedRandomMT(9);
        // There is one definition for each kind that a record can ask for, so the expected name is
        // certain without scripting the choice. No wand or scroll is defined, and their records
        // have to give nothing.
        const std::string items = R"(<items>
            <item name="Cleaver" type="1"><weapon level="1" slashing="3"/></item>
            <item name="Quarrel" type="6"><weapon level="1" piercing="1"/></item>
            <item name="Jerkin"><armour type="chest" level="1" ac="1"/></item>
            <item name="Tonic"><potion/></item>
            <item name="Salt" alchemical="1"><reagent/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        const std::string tweaks = R"(<t><tweak name="box muller std dev" fval="0"/></t>)";
        ASSERT_TRUE(parseTweakDB("test", tweaks.data(), tweaks.size()));
    }
    void TearDown() override {
        // The levels go first, because items lying on them still point at definitions that
        // freeItemDB destroys.
        world.reset();
        freeRooms();
        freeItemDB();
        clearTweakDB();
        scriptGameRand({});
        // The items' pictures went into the sprite cache.
        freeEverySprite();
    }
    // The one item a room of a single loot record leaves on its square (2, 2), or null.
    Item* lootOf(const std::string& record, int depth = 0) {
        // Dropping the earlier templates leaves the room just parsed as the one that back() finds
        // below.
        freeRooms();
        const std::string rooms = "<rooms><room name=\"R\" width=\"3\" height=\"3\"><row text=\"...\"/>"
                                  "<row text=\"...\"/><row text=\"...\"/>" + record + "</room></rooms>";
        EXPECT_TRUE(parseRooms("rooms", rooms.data(), rooms.size()));
        // A new level for each call keeps loot from an earlier call off the square that is read.
        Level* level = world->add({"#####", "#...#", "#...#", "#...#", "#####"}, depth);
        PlacedRoom placed;
        placed.x0 = placed.y0 = 1;
        placed.room = g_roomDefs.back().get();
        placeRoomLoot(*level, placed);
        const auto& objects = level->squareAt(2, 2)->objects;
        // The cast also gives null when the first object on the square is not an item, so a null
        // result does not by itself prove that the square is empty.
        return objects.empty() ? nullptr : dynamic_cast<Item*>(objects.front());
    }
    // Members are built in order of declaration and destroyed in reverse, so the working folder is
    // in place before the level fixture is built.
    testsupport::GameWorkingFolder folder;
    std::unique_ptr<testsupport::LevelFixture> world = std::make_unique<testsupport::LevelFixture>();
};

}  // namespace

TEST_F(RoomLoot, EachRecordMakesItsItemOnItsSquare) {
    struct Case {
        const char* record;
        int type;         // -1: nothing made
        const char* name; // the definition, "" for none to check
        int count;
    } cases[] = {
        {R"(<loot x="1" y="1" type="potion"/>)", kItemPotion, "Tonic", 1},
        {R"(<loot x="1" y="1" type="weapon"/>)", kItemWeapon, "Cleaver", 1},
        {R"(<loot x="1" y="1" type="armour"/>)", kItemArmour, "Jerkin", 1},
        {R"(<loot x="1" y="1" type="bolts" amount="6"/>)", kItemWeapon, "Quarrel", 6},
        {R"(<loot x="1" y="1" type="reagent"/>)", kItemReagent, "Salt", 1},
        {R"(<loot x="1" y="1" type="wand"/>)", -1, "", 0},
        {R"(<loot x="1" y="1" type="scroll"/>)", -1, "", 0},
        // A named record makes that item whatever its type says; an unknown name nothing.
        {R"(<loot x="1" y="1" type="potion" subtype="Cleaver"/>)", kItemWeapon, "Cleaver", 1},
        {R"(<loot x="1" y="1" type="potion" subtype="Elixir of Nothing"/>)", -1, "", 0},
    };
    for (const Case& c : cases) {
        Item* item = lootOf(c.record);
        // A type of -1 marks a record that must leave the square without an item, so there is
        // nothing further to compare.
        if (c.type < 0) {
            EXPECT_EQ(item, nullptr) << c.record;
            continue;
        }
        ASSERT_NE(item, nullptr) << c.record;
        EXPECT_EQ(item->type, c.type) << c.record;
        ASSERT_NE(item->def, nullptr) << c.record;
        EXPECT_EQ(item->def->name, c.name) << c.record;
        // The bolts record asks for an amount of 6 and gets a single stack of 6, not six separate
        // items.
        EXPECT_EQ(item->count, c.count) << c.record;
    }
}

TEST_F(RoomLoot, GroatsGrowWithTheDepthAndArtifactsHaveAPowerAtLeast) {
    for (int depth : {0, 4}) {
        // The percent roll, then the pile's draw.
        scriptGameRand({0, 0});
        auto* groats = dynamic_cast<Groats*>(lootOf(R"(<loot x="1" y="1" type="groats"/>)", depth));
        ASSERT_NE(groats, nullptr);
        // With both draws at 0 the pile is 2 at depth 0 and 10 at depth 4, so it grows in step
        // with the depth counted from 1.
        EXPECT_EQ(groats->amount, 2 * (depth + 1));
    }
    // The script is used up by now, so these draws vary and the artifact may be a weapon or a
    // piece of armour. The limits therefore have to hold for both.
    for (int i = 0; i < 6; ++i) {
        Item* artifact = lootOf(R"(<loot x="1" y="1" type="artifact"/>)", 8);
        ASSERT_NE(artifact, nullptr);
        EXPECT_TRUE(artifact->isArtifact());
        // Weapons and armour each carry their own artifact record, so the item's type decides
        // which cast is valid.
        const ArtifactInfo& record =
            artifact->type == kItemWeapon ? asWeapon(artifact)->artifactInfo : asArmour(artifact)->artifactInfo;
        EXPECT_GE(record.powersAdded, 1);
        EXPECT_LE(record.powersAdded, 2);
    }
}

// The roll is the draw divided by 328, and loot is placed when it is not above the percent. For
// 50, a draw of 16727 gives 50 and places it, while 16728 gives 51 and does not. A percent of 0
// thus still succeeds on a roll of 0, and 100 cannot fail because the highest roll is 99.
TEST_F(RoomLoot, APercentRollPlacesPPlusOneInAHundred) {
    struct Case {
        int percent;
        int draw;
        bool placed;
    } cases[] = {{0, 327, true}, {0, 328, false}, {50, 16727, true}, {50, 16728, false}, {100, 32767, true}};
    for (const Case& c : cases) {
        scriptGameRand({c.draw});
        Item* item = lootOf("<loot x=\"1\" y=\"1\" type=\"potion\" percent=\"" + std::to_string(c.percent) + "\"/>");
        EXPECT_EQ(item != nullptr, c.placed) << c.percent << " " << c.draw;
    }
}
