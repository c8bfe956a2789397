/*
 * Feeds small XML documents to the room parser and compares what ends up in g_roomDefs: cells and
 * markers from the rows, records with their defaults, and the messages for refused documents.
 * Rooms and branches are process-wide, so the fixture frees both after each test, and a loop over
 * several documents frees the rooms between them. Messages go to the error stream, which is
 * captured around the call. The depth checks need both databases loaded before
 * checkRoomsAgainstBranches runs.
 */
#include "levels/branch_db.h"
#include "levels/room_db.h"
#include "support/malformed_input.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {

// Loads under the name "test", which is how messages refer to the database, and leaves the scope
// at its default.
bool parse(const std::string& xml) { return parseRooms("test", xml.data(), xml.size()); }

struct RoomDbTest : ::testing::Test {
    // Runs even when a failed ASSERT has ended the test early, so no rooms leak into the next one.
    ~RoomDbTest() override {
        freeRooms();
        freeBranchDB();
    }
};

// Reads up to the room's width, however short the text of the row was.
std::vector<int> layoutRow(const RoomDef& r, int y) {
    std::vector<int> row;
    for (int x = 0; x < r.width; ++x) row.push_back(r.cell(x, y));
    return row;
}

}  // namespace

TEST_F(RoomDbTest, RowCharactersMakeCellsDoorsAndMarkers) {
    ASSERT_TRUE(parse(R"(<rooms><room name="All" width="16" height="3">
        <row text="#.D@P^dWLGIXSsi?"/>
        <row text="a1 -"/>
        <row text=".i..i"/>
      </room></rooms>)"));
    ASSERT_EQ(g_roomDefs.size(), 1u);
    const RoomDef& r = *g_roomDefs[0];
    // One number for each character of the first row. D and d both make cell 6, P the same cell 2
    // as #, and @ and ^ the same cell 1 as a dot, so the door and marker layers below have to tell
    // them apart.
    EXPECT_EQ(layoutRow(r, 0), (std::vector<int>{2, 1, 6, 1, 2, 1, 6, 7, 8, 9, 10, 15, 1, 1, 1, 0}));
    EXPECT_EQ(r.doorCell(2, 0), 0);
    EXPECT_EQ(r.doorCell(6, 0), 1);
    EXPECT_EQ(r.markerCell(3, 0), 2);
    EXPECT_EQ(r.markerCell(4, 0), 1);
    EXPECT_EQ(r.markerCell(5, 0), 3);
    EXPECT_EQ(r.markerCell(1, 0), 0);
    // S sets the keeper's home and s the post; both leave floor cells.
    EXPECT_EQ(r.shopkeeperHomeX, 12);
    EXPECT_EQ(r.shopkeeperHomeY, 0);
    EXPECT_EQ(r.shopkeeperPostX, 13);
    // Other letters, digits and punctuation are void, as are cells past the end of a short row.
    EXPECT_EQ(layoutRow(r, 1), std::vector<int>(16, 0));
    // The i characters in reading order as pairs of x and y, so column 14 of row 0 comes before
    // column 1 of row 2.
    EXPECT_EQ(r.itemPositions, (std::vector<std::pair<int, int>>{{14, 0}, {1, 2}, {4, 2}}));
    EXPECT_EQ(r.connectorCount(), 2);
    EXPECT_EQ(g_roomUseCounts, std::vector<int>(1, 0));
}

// Several flags elements add up: minLevel comes from the first and maxLevel from the second. Tag
// names match whatever their case.
TEST_F(RoomDbTest, FlagsRecordsAndTheirDefaults) {
    ASSERT_TRUE(parse(R"(<rooms><room name="R" width="2" height="3">
        <flags minLevel="3" shop="5" notraps="1"/><FLAGS maxLevel="7" zoo="0" quest="2"/>
        <loot/>
        <loot x="1" y="2" type="weapon" subtype="sword" percent="40" amount="3"/>
        <trap x="1" name="spikes"/>
        <monster y="1" name="rat" percent="50"/>
        <horde x="1" y="1" name="gang" min="2" additional="3"/>
        <pedestal text="Read me" name="orb"/>
        <element x="1" type="chest" contents="gold"/>
        <customblocker name="statue" sprite="s.spr" description="cold" passable="1" x="1" pngSprite="p" pngFirst="1"
                       pngNum="2" pngRate="3" visblock="1"/>
        <customengraving name="rune" visblock="1"/>
      </room></rooms>)"));
    const RoomDef& r = *g_roomDefs[0];
    EXPECT_EQ(r.minLevel, 3);
    EXPECT_EQ(r.maxLevel, 7);
    // Flags are stored as 0 or 1, so shop="5" and quest="2" both read as 1.
    EXPECT_EQ(r.shop, 1);
    EXPECT_EQ(r.zoo, 0);
    EXPECT_EQ(r.quest, 1);
    EXPECT_EQ(r.notraps, 1);
    EXPECT_EQ(r.special, 0);
    ASSERT_EQ(r.loot.size(), 2u);
    // The bare loot element shows the defaults. An omitted percent is 100 for traps and pedestals
    // too.
    const RoomElement& empty = r.loot.front();
    EXPECT_EQ(empty.type, "");
    EXPECT_EQ(empty.subtype, "random");
    EXPECT_EQ(empty.percent, 100);
    EXPECT_EQ(empty.amount, 1);
    EXPECT_EQ(r.loot.back().subtype, "sword");
    EXPECT_EQ(r.loot.back().amount, 3);
    EXPECT_EQ(r.traps.front().name, "spikes");
    EXPECT_EQ(r.traps.front().percent, 100);
    EXPECT_EQ(r.monsters.front().percent, 50);
    EXPECT_EQ(r.hordes.front().min, 2);
    EXPECT_EQ(r.hordes.front().additional, 3);
    EXPECT_EQ(r.pedestals.front().text, "Read me");
    EXPECT_EQ(r.pedestals.front().name, "orb");
    EXPECT_EQ(r.pedestals.front().percent, 100);
    EXPECT_EQ(r.elements.front().contents, "gold");
    ASSERT_EQ(r.customBlockers.size(), 1u);
    EXPECT_TRUE(r.customBlockers[0].passable);
    EXPECT_TRUE(r.customBlockers[0].visblock);
    EXPECT_EQ(r.customBlockers[0].pngRate, 3);
    EXPECT_FALSE(r.customEngravings[0].visblock);  // read for blockers only
}

// Flags and records count for the room element they stand in, so those before the first room reach
// nothing. Height 1 takes one row, and the layout stays at 3 * 1 = 3 cells.
TEST_F(RoomDbTest, FaultRowsPastTheHeightAndRecordsOutsideARoomAreIgnored) {
    ASSERT_TRUE(parse(R"(<rooms><flags shop="1"/><row text="###"/><trap name="t"/>
        <room name="Short" width="3" height="1"><row text="#.#"/><row text="..."/><row text="DDD"/></room>
        <row text="..."/></rooms>)"));
    ASSERT_EQ(g_roomDefs.size(), 1u);
    const RoomDef& r = *g_roomDefs[0];
    EXPECT_EQ(layoutRow(r, 0), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(r.layout.size(), 3u);
    EXPECT_EQ(r.shop, 0);
    EXPECT_TRUE(r.traps.empty());
}

// A shop needs a home and a post for its keeper, and a missing one goes to the first floor cell in
// reading order. In Bare that is (1, 1), as row 0 is all wall, and home and post share it.
TEST_F(RoomDbTest, FaultShopWithoutKeeperCellsGetsItsFirstFloorCell) {
    ASSERT_TRUE(parse(R"(<rooms>
        <room name="Bare" width="4" height="3"><flags shop="1"/><row text="####"/><row text="#..#"/><row text="##.#"/></room>
        <room name="PostOnly" width="4" height="2"><flags shop="1"/><row text="#..#"/><row text="#s.#"/></room>
      </rooms>)"));
    const RoomDef& bare = *g_roomDefs[0];
    EXPECT_EQ(std::make_pair(bare.shopkeeperHomeX, bare.shopkeeperHomeY), std::make_pair(1, 1));
    EXPECT_EQ(std::make_pair(bare.shopkeeperPostX, bare.shopkeeperPostY), std::make_pair(1, 1));
    // The s at (1, 1) is kept as the post, and just the home falls back, to (1, 0).
    const RoomDef& post = *g_roomDefs[1];
    EXPECT_EQ(std::make_pair(post.shopkeeperHomeX, post.shopkeeperHomeY), std::make_pair(1, 0));
    EXPECT_EQ(std::make_pair(post.shopkeeperPostX, post.shopkeeperPostY), std::make_pair(1, 1));
}

// The sizes can't simply be multiplied and then checked: 100000 * 100000 is 10,000,000,000, more
// than a 32-bit int holds.
TEST_F(RoomDbTest, FaultRoomSizesOutOfRangeFailTheLoadWithAMessage) {
    const char* bad[] = {
        R"(<rooms><room name="Neg" width="-4" height="3"><row text="#"/></room></rooms>)",
        R"(<rooms><room name="Huge" width="100000" height="100000"/></rooms>)",
        R"(<rooms><room name="Wide" width="95" height="1"/></rooms>)",
    };
    for (const char* xml : bad) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(xml)) << xml;
        std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("test"), std::string::npos) << message;
        freeRooms();
    }
    // 94 passes where 95 was refused, and a room without a size is accepted with no cells.
    ASSERT_TRUE(parse(R"(<rooms><room name="Empty"/><room name="Edge" width="94" height="94"/></rooms>)"));
    EXPECT_EQ(g_roomDefs[0]->layout.size(), 0u);
    EXPECT_EQ(g_roomUseCounts.size(), 2u);
}

// The parse fails as a whole, yet room A, closed before the input ran out, stays loaded, and the
// use counts stay in step with the rooms.
TEST_F(RoomDbTest, AnUnclosedRoomIsNotAdded) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(parse(R"(<rooms><room name="A" width="1" height="1"></room><room name="B" width="1" height="1">)"));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(g_roomDefs.size(), 1u);
    EXPECT_EQ(findRoomDef("A"), g_roomDefs[0].get());
    // Room names are matched with their case, unlike tag names.
    EXPECT_EQ(findRoomDef("a"), nullptr);
    EXPECT_EQ(g_roomUseCounts.size(), 1u);
}

TEST_F(RoomDbTest, RoomsMustBeAbleToMakeEveryDepth) {
    // Together the branches cover depths 0 to 9. Low also names the seed room Gate, which must
    // exist among the rooms.
    const std::string branches = R"(<b><branch id="0" name="Top"><leveldata min="0" max="4"/></branch>
                                    <branch id="1" name="Low"><leveldata min="5" max="9"/><seed name="Gate"/></branch></b>)";
    ASSERT_TRUE(parseBranchDB("b", branches.data(), branches.size()));
    // Start has three doors and can grow a level, Gate has none, and Shop has one but carries the
    // shop flag.
    const std::string start = R"(<room name="Start" width="3" height="1"><row text="DDD"/></room>)";
    const std::string gate = R"(<room name="Gate" width="1" height="1"><row text="."/></room>)";
    const std::string shop = R"(<room name="Shop" width="1" height="1"><flags shop="1"/><row text="D"/></room>)";
    struct Case {
        std::string rooms;
        const char* complaint;  // null: the rooms can make every depth
    };
    // In the fourth case Start ends at depth 2 while Top goes on to 4, so 3 is the first depth
    // with no room to begin it. In the last, a special Start, a doorless Gate and a Shop leave
    // nothing to grow depth 0 with.
    const Case cases[] = {
        {"", "first room"},
        {start + gate, nullptr},
        {start, "\"Gate\""},
        {R"(<room name="Start" width="3" height="1"><flags maxLevel="2"/><row text="DDD"/></room>)" + gate,
         "begin a level at depth 3"},
        {R"(<room name="Start" width="3" height="1"><flags special="1"/><row text="DDD"/></room>)" + gate + shop,
         "grow a level at depth 0"},
    };
    for (const Case& c : cases) {
        // Parsing succeeds in all five cases, even without a room; it is the check against the
        // branches that complains.
        ASSERT_TRUE(parse("<rooms>" + c.rooms + "</rooms>"));
        ::testing::internal::CaptureStderr();
        bool ok = checkRoomsAgainstBranches();
        std::string message = ::testing::internal::GetCapturedStderr();
        if (c.complaint) {
            EXPECT_FALSE(ok) << c.rooms;
            EXPECT_NE(message.find(c.complaint), std::string::npos) << message;
        } else {
            EXPECT_TRUE(ok) << message;
        }
        freeRooms();
    }
}

TEST_F(RoomDbTest, TheDefaultDatabasesMakeEveryDepth) {
    // The game's own data files go through the same check, so an edit that leaves a depth without
    // a usable room fails here.
    std::string branches = testsupport::readFile(testsupport::sourceFolder() + "/data/game/branchDB.xml");
    std::string rooms = testsupport::readFile(testsupport::sourceFolder() + "/data/game/rooms.xml");
    ASSERT_TRUE(parseBranchDB("branchDB.xml", branches.data(), branches.size()));
    ASSERT_TRUE(parse(rooms));
    EXPECT_TRUE(checkRoomsAgainstBranches());
    // The start room puts the hero on floor.
    EXPECT_EQ(g_roomDefs[0]->cell(4, 3), kCellFloor);
}

TEST_F(RoomDbTest, OutOfRangeNumbersFaultEveryNumberIsCheckedAtLoadNamingTheFieldAndRange) {
    struct Case {
        const char* record;
        const char* expected;
    };
    // The room is 4 by 2, so x runs from 0 to 3 and y from 0 to 1. 2147483648 is one more than a
    // 32-bit int holds and must be refused, not wrapped; 2147483647 fits but is past the field's
    // 9999. 50% and 1e3 begin with digits and still fail, as the whole value has to be a number.
    const Case cases[] = {
        {R"(<flags minLevel="-3"/>)", R"(<flags> minLevel is "-3"; it must be a whole number from 0 to 99)"},
        {R"(<flags maxLevel="1000"/>)", R"(<flags> maxLevel is "1000")"},
        {R"(<flags shop="yes"/>)", R"(<flags> shop is "yes")"},
        {R"(<trap x="4" name="t"/>)", R"(<trap> x is "4"; it must be a whole number from 0 to 3)"},
        {R"(<monster y="2" name="m"/>)", R"(<monster> y is "2"; it must be a whole number from 0 to 1)"},
        {R"(<monster x="-1" name="m"/>)", R"(<monster> x is "-1")"},
        {R"(<loot percent="101"/>)", R"(<loot> percent is "101"; it must be a whole number from 0 to 100)"},
        {R"(<loot amount="0"/>)", R"(<loot> amount is "0"; it must be a whole number from 1 to 1000)"},
        {R"(<horde min="2147483648"/>)", R"(<horde> min is "2147483648")"},
        {R"(<horde additional="-1"/>)", R"(<horde> additional is "-1")"},
        {R"(<pedestal percent="50%"/>)", R"(<pedestal> percent is "50%")"},
        {R"(<element x="1e3"/>)", R"(<element> x is "1e3")"},
        {R"(<customblocker pngFirst="2147483647"/>)", R"(<customblocker> pngFirst is "2147483647"; it must be a whole number from 0 to 9999)"},
        {R"(<customengraving pngRate="-1"/>)", R"(<customengraving> pngRate is "-1")"},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string(R"(<rooms><room name="R" width="4" height="2">)") + "\n" + c.record + "</room></rooms>";
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(xml)) << c.record;
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(std::string("The database test, line 2: ") + c.expected), std::string::npos)
            << c.record << "\n" << message;
        freeRooms();
    }
}

// A document of another root was read as a database without rooms.
TEST_F(RoomDbTest, WrongShapeFaultAWholeDatabaseNeedsItsRoot) {
    // A room that loads, so the second document is refused for its root alone.
    const std::string room = R"(<room name="Start" width="3" height="1"><row text="D.D"/></room>)";
    testsupport::expectEachRefused(
        {
            {"<r/>", "the root element is <r>; it must be <rooms>"},
            {"<templates>" + room + "</templates>", "the root element is <templates>"},
        },
        "game//rooms.xml",
        [](const std::string& xml) { return parseRooms("game//rooms.xml", xml.data(), xml.size(), DatabaseScope::Whole); },
        freeRooms);
    // The root's name, too, matches whatever its case.
    const std::string fine = "<ROOMS>" + room + "</ROOMS>";
    EXPECT_TRUE(parseRooms("game//rooms.xml", fine.data(), fine.size(), DatabaseScope::Whole));
    EXPECT_EQ(g_roomDefs.size(), 1u);
}
