/*
 * Exercises the monster makers on small levels drawn as text, with definitions and tuning values
 * parsed from inline XML. A typical test loads both through the fixture, draws a level, lays a
 * room over it if a horde is expected, calls one maker, and reads the result back from the level's
 * lists and the links between leader and followers. Definitions, tuning values and the random
 * generators are global state, so the loop that changes tuning values clears them first, and tests
 * of random choices repeat over several seeds or many calls.
 */
#include "creatures/population.h"

#include "creatures/population_fixture.h"
#include "levels/level_generator.h"

#include <algorithm>
#include <set>

namespace {

// One walker of each monster level, L0 to L9.
std::string walkerPerLevel() {
    std::string xml;
    for (int level = 0; level <= 9; ++level) {
        xml += "<monster name=\"L" + std::to_string(level) + "\" level=\"" + std::to_string(level) + "\"/>";
    }
    return xml;
}

// Ten by ten with walls: 64 floor squares, of which the inner 36 have floor on all eight sides.
const std::vector<std::string> kOpenRoom = {
    "##########", "#........#", "#........#", "#........#", "#........#",
    "#........#", "#........#", "#........#", "#........#", "##########",
};

}  // namespace

TEST_F(PopulationTest, MonsterListsHoldTheOrdinaryDefinitionsAndFaultLevelOutsideTheDepthsIsSkipped) {
    monsters(R"(<monster name="A" level="0"/><monster name="B" level="3"/><monster name="S" level="3" special="1"/>
                <monster name="C" level="3"/>)");
    // Only code can make such definitions: the loader refuses the levels.
    for (int bad : {-1, 12}) {
        // Pushed straight into the global list after monsters() has already sorted it once, so the
        // lists have to be built again below.
        g_monsterDefs.push_back(std::make_unique<MonsterDef>());
        g_monsterDefs.back()->name = "Stray" + std::to_string(bad);
        g_monsterDefs.back()->level = bad;
    }
    ::testing::internal::CaptureStderr();
    // This second build must replace the lists of the first, not add to them: A would otherwise
    // stand twice at level 0 and the size checks would fail.
    buildMonsterDefsByLevel();
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"Stray-1\""), std::string::npos);
    EXPECT_NE(log.find("\"Stray12\""), std::string::npos);
    ASSERT_EQ(g_monsterDefsByLevel[0].size(), 1u);
    EXPECT_EQ(g_monsterDefsByLevel[0][0]->name, "A");
    // Three definitions have level 3, but S is special and stays out; B and C keep the order in
    // which they were defined.
    ASSERT_EQ(g_monsterDefsByLevel[3].size(), 2u);
    EXPECT_EQ(g_monsterDefsByLevel[3][0]->name, "B");
    EXPECT_EQ(g_monsterDefsByLevel[3][1]->name, "C");
    // Level 9 is among the empty ones, so the stray of level 12 was dropped and not pulled back to
    // the deepest list. The size of 1 at level 0 shows the same for -1.
    for (int level : {1, 2, 4, 9}) EXPECT_TRUE(g_monsterDefsByLevel[static_cast<size_t>(level)].empty());
}

TEST_F(PopulationTest, FaultEmptyListsAndFruitlessSearchesMakeNothingAndEnd) {
    // An overpowered chance of 1 makes the horde take the depth's own level. Without it the horde
    // at depth 1 would be drawn from level 0, find the Walker and succeed.
    tweaks(R"(<tweak name="minimum horde size" ival="2"/><tweak name="additional horde size" ival="2"/>
              <tweak name="horde is overpowered change" ival="1"/>)");
    // Leaves level 5 with no definition, level 1 with only a swimmer, and level 9 with only a
    // special one, which the per-level lists leave out.
    monsters(R"(<monster name="Walker" level="0"/><monster name="Eel" level="1" terrain="1"/>
                <monster name="Lord Vashkel" level="9" special="1"/>)");
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int depth;
    };
    const Case cases[] = {
        {"no definitions of the depth", kOpenRoom, 5},
        {"swimmers alone where no swimmer may come", kOpenRoom, 1},
        {"no floor anywhere", {"####", "#~~#", "####"}, 0},
        {"the deepest level without floor", {"####", "####"}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level* l = level(c.rows, c.depth);
        // Set by hand for every case. In the open room (1, 1) is drawn as floor, so there the list
        // names a square that holds no water.
        l->waterSquares = {{1, 1}};
        const int at = c.depth == 1 ? 2 : -1;  // a given square, or one drawn
        EXPECT_EQ(spawnMonsterAt(l, at, at, false), nullptr);
        EXPECT_EQ(spawnHorde(l, at, at, nullptr), nullptr);
        if (c.depth == 5) {
            // With nothing listed at level 5 there is no kind to build the named monster from, so
            // the maker returns null.
            EXPECT_EQ(createNamedMonster(l, "Nobody the Nameless", 0), nullptr);
        }
        ::testing::internal::CaptureStderr();
        // What is logged is captured and dropped; the case only requires that the call ends and
        // leaves the level empty.
        populateNewLevel(l);
        ::testing::internal::GetCapturedStderr();
        // Looks at all objects and not just monsters, so a monster registered and then given up
        // would be noticed too.
        EXPECT_TRUE(l->allObjects.empty());
        EXPECT_TRUE(l->monsters.empty());
    }
}

TEST_F(PopulationTest, FaultTheSquareIsChosenBeforeTheMonsterSoASwimmerWithoutWaterIsNeverMade) {
    tweaks("");
    monsters(R"(<monster name="Eel" level="0" terrain="1"/>)");
    Level* dry = level(kOpenRoom);
    // The last argument lets the search use water. This level has 64 floor squares but no water
    // squares, and the only kind is a swimmer, so the answer is null rather than an eel on floor.
    EXPECT_EQ(spawnMonsterAt(dry, -1, -1, true), nullptr);
    EXPECT_TRUE(dry->allObjects.empty());

    Level* pond = level({"#####", "#~~.#", "#~..#", "#####"});
    // Has to match the drawing: these are its three ~ squares, which leaves three floor squares
    // that an eel must not take.
    pond->waterSquares = {{1, 1}, {2, 1}, {1, 2}};
    for (int i = 0; i < 3; ++i) {
        Monster* eel = spawnMonsterAt(pond, -1, -1, true);
        ASSERT_NE(eel, nullptr);
        EXPECT_EQ(pond->squareAt(eel->x, eel->y)->terrain, kTerrainWater);
    }
    // Every water square is taken: a fourth finds none, and no two share one.
    EXPECT_EQ(spawnMonsterAt(pond, -1, -1, true), nullptr);
    expectSoundSquares(pond);
}

TEST_F(PopulationTest, AWalkerDrawnAnywhereStandsAloneOnFloorOrZooFloor) {
    tweaks("");
    monsters(R"(<monster name="Walker" level="0"/>)");
    Level* l = level({"########", "#..zz..#", "#~,DD,.#", "#......#", "########"});
    GameObj* crate = new GameObj();
    crate->placeAt(1, 1, l, 0);
    // With the crate on (1, 1), twelve squares drawn as . or z remain, so all nine walkers must
    // find a place, and more than one is tried on each kind of ground only by chance.
    for (int i = 0; i < 9; ++i) {
        Monster* m = spawnMonsterAt(l, -1, -1, false);
        ASSERT_NE(m, nullptr);
        const int terrain = l->squareAt(m->x, m->y)->terrain;
        EXPECT_TRUE(terrain == kTerrainFloor || terrain == kTerrainZooFloor) << terrain;
    }
    expectSoundSquares(l);
}

TEST_F(PopulationTest, HordeLevelIsTheDepthAboveUnlessOverpowered) {
    monsters(walkerPerLevel());
    struct Case {
        int depth;
        int overpoweredChance;  // 1 always; 10000 practically never
        int level;
    };
    // A horde that is not overpowered comes from one level above the depth: 5 gives 4 and 9 gives
    // 8. At depth 0 there is nothing above, so it stays 0 whichever way the roll goes.
    const Case cases[] = {{0, 1, 0}, {0, 10000, 0}, {5, 1, 5}, {5, 10000, 4}, {9, 1, 9}, {9, 10000, 8}};
    for (const Case& c : cases) {
        // Each case starts from an empty table, so the chance set by the case before cannot carry
        // over.
        clearTweakDB();
        tweaks("<tweak name=\"horde is overpowered change\" ival=\"" + std::to_string(c.overpoweredChance) +
               "\"/><tweak name=\"minimum horde size\" ival=\"1\"/><tweak name=\"additional horde size\" ival=\"1\"/>");
        Level* l = level(kOpenRoom, c.depth);
        addRoom(l, 0, 0, 10, 10);
        Monster* leader = spawnHorde(l, 4, 4, nullptr);
        ASSERT_NE(leader, nullptr);
        EXPECT_EQ(leader->def->level, c.level) << "depth " << c.depth << " chance " << c.overpoweredChance;
        // The easier level is only for the draw; the level's own depth must be unchanged
        // afterwards.
        EXPECT_EQ(l->depth, c.depth);
    }
}

TEST_F(PopulationTest, AHordeIsALeaderWithAtMostSizePlusOneFollowersInHisRoom) {
    // The size is 3, since an additional size of 1 adds nothing, so at most 3 + 1 = 4 followers
    // come. The overpowered chance of 1 keeps the draw at level 2, the only level with definitions
    // here.
    tweaks(R"(<tweak name="minimum horde size" ival="3"/><tweak name="additional horde size" ival="1"/>
              <tweak name="horde is overpowered change" ival="1"/>)");
    monsters(R"(<monster name="Grub" level="2"><stats numFig="2" numWiz="1" numRog="1"/></monster>
                <monster name="Eel" level="2" terrain="1"/>)");
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Both generators are seeded, so a failing seed can be run again with the same result.
        gameSrand(seed);
        seedRandomMT(seed);
        Level* l = level(kOpenRoom, 2);
        RoomNode* room = addRoom(l, 0, 0, 10, 10);
        Monster* leader = spawnHorde(l, 2, 3, nullptr);
        ASSERT_NE(leader, nullptr);
        EXPECT_EQ(leader->def->name, "Grub");  // never the swimmer
        EXPECT_EQ(leader->x, 2);
        EXPECT_EQ(leader->y, 3);
        EXPECT_FALSE(leader->customName.empty());
        // rfind with position 0 can only match at the start, so this tests for a prefix.
        EXPECT_EQ(leader->groupName.rfind("Lord Vashkel's ", 0), 0u) << leader->groupName;
        EXPECT_EQ(leader->primaryPercent[0], 120);
        for (int i = 1; i < kPrimaryStatCount; ++i) EXPECT_EQ(leader->primaryPercent[i], 110);
        // Life must be full by the leader's final totals, with his raised percentages counted in.
        EXPECT_EQ(leader->hp, leader->secondaryTotal[kStatLife]);
        EXPECT_EQ(leader->hordeMember, 1);
        EXPECT_EQ(leader->commander, nullptr);
        EXPECT_GE(leader->groupMembers.size(), 1u);
        EXPECT_LE(leader->groupMembers.size(), 4u);
        // The link runs both ways: the leader lists each follower, and each follower points back
        // to him and shares his definition.
        for (Monster* follower : leader->groupMembers) {
            EXPECT_EQ(follower->commander, leader);
            EXPECT_EQ(follower->hordeMember, 1);
            EXPECT_EQ(follower->def, leader->def);
        }
        // Counts by position, so a follower outside the room, or a monster in it that belongs to
        // no group, breaks the equality.
        EXPECT_EQ(monstersIn(l, *room), static_cast<int>(leader->groupMembers.size()) + 1);
        expectSoundSquares(l);
    }
}

TEST_F(PopulationTest, FaultHordeMembersInACrowdedRoomNeverShareASquare) {
    // A size of 8 asks for nine followers, one more than the eight squares left beside the leader,
    // so the search for a square has to give up at least once.
    tweaks(R"(<tweak name="minimum horde size" ival="8"/><tweak name="additional horde size" ival="1"/>)");
    monsters(R"(<monster name="Grub" level="0"/>)");
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        gameSrand(seed);
        Level* l = level({"#######", "#.....#", "#.....#", "#.....#", "#.....#", "#.....#", "#######"});
        addRoom(l, 0, 0, 7, 7);
        // Nine squares lie within floor; the leader takes one of them.
        Monster* leader = spawnHorde(l, 3, 3, nullptr);
        ASSERT_NE(leader, nullptr);
        EXPECT_LE(leader->groupMembers.size(), 8u);
        expectSoundSquares(l);
    }
}

TEST_F(PopulationTest, AHordeByDisplayNameIsAllOfThatKindAndAnUnknownNameMakesNone) {
    tweaks(R"(<tweak name="minimum horde size" ival="2"/><tweak name="additional horde size" ival="1"/>)");
    // Deep Thing is special and of level 7, so a draw at depth 0 could never yield it; only the
    // lookup by display name can.
    monsters(R"(<monster name="Grub" level="0"/><monster name="Deep Thing" displayName="Deep Thing" level="7" special="1"/>)");
    Level* l = level(kOpenRoom);
    addRoom(l, 0, 0, 10, 10);
    Monster* leader = spawnHorde(l, 4, 4, "Deep Thing");
    ASSERT_NE(leader, nullptr);
    for (Monster* m : l->monsters) EXPECT_EQ(m->def->name, "Deep Thing");
    // An unknown name must fail before anything is put on the level, so the object count may not
    // move.
    const size_t before = l->allObjects.size();
    EXPECT_EQ(spawnHorde(l, 4, 6, "Nobody"), nullptr);
    EXPECT_EQ(l->allObjects.size(), before);
}

TEST_F(PopulationTest, FaultTheSquarePickersTestTheLevelBeingBuiltNotTheCurrentOne) {
    tweaks(R"(<tweak name="minimum horde size" ival="3"/><tweak name="additional horde size" ival="1"/>)");
    monsters(R"(<monster name="Grub" level="0"/>)");
    // The level added first stays current, as the assertion below confirms. A picker that tested
    // it would see only walls and find no square for a follower.
    Level* current = level({"###", "###", "###"});  // the level the hero is leaving: no floor
    Level* building = level(kOpenRoom);
    ASSERT_EQ(g_currentLevel, current);
    addRoom(building, 0, 0, 10, 10);
    Monster* leader = spawnHorde(building, 2, 2, nullptr);
    ASSERT_NE(leader, nullptr);
    EXPECT_GE(leader->groupMembers.size(), 1u);
    for (Monster* follower : leader->groupMembers) EXPECT_EQ(follower->level, building);
    EXPECT_TRUE(current->allObjects.empty());
}

TEST_F(PopulationTest, NamedMonstersGetTheirPointsAndNonPhysicalExtrasAndFaultTheirLevelStaysWithinTheDepths) {
    tweaks(R"(<tweak name="additional named monster primary point budget" ival="6"/>
              <tweak name="additional named monster secondary point budget" ival="9"/>
              <tweak name="additional named monster damage per level" ival="2"/>)");
    monsters(walkerPerLevel());
    struct Case {
        int depth;
        int levelBonus;
        int level;
    };
    // Depth plus bonus is held within 0 to 9: 9 + 2 = 11 becomes 9, and 2 - 7 = -5 becomes 0.
    const Case cases[] = {{0, 0, 0}, {4, 1, 5}, {9, 2, 9}, {2, -7, 0}};
    for (const Case& c : cases) {
        Level* l = level(kOpenRoom, c.depth);
        // Makes the case's own level current; otherwise the first one added would stay so.
        g_currentLevel = l;
        for (int i = 0; i < 25; ++i) {
            Monster* m = createNamedMonster(l, "Gorbo the Unwashed", c.levelBonus);
            ASSERT_NE(m, nullptr);
            // The named monster is not placed on the level, so the test owns it and frees it at
            // the end of each round.
            std::unique_ptr<Monster> owned(m);
            EXPECT_EQ(m->def->level, c.level) << "depth " << c.depth << " bonus " << c.levelBonus;
            EXPECT_EQ(m->hasCustomName, 1);
            EXPECT_EQ(m->getName(), "Gorbo the Unwashed");
            EXPECT_EQ(m->hp, m->secondaryTotal[kStatLife]);
            int primary = 0, damage = 0, resistance = 0;
            for (int bonus : m->primaryBonus) primary += bonus;
            // The points fall at random, but their sum is fixed: two for each primary stat plus
            // the budget of 6.
            EXPECT_EQ(primary, 2 * kPrimaryStatCount + 6);
            // The first three damage types are the physical ones, which never receive any of the
            // extras.
            for (int type = 0; type < 3; ++type) {
                EXPECT_EQ(m->damage[type], 0) << type;
                EXPECT_EQ(m->resistance[type], 0) << type;
            }
            for (int type = 3; type < kDamageTypeCount; ++type) {
                damage += m->damage[type];
                resistance += m->resistance[type];
            }
            // Counts from the depth, not from the monster's level: at depth 4 with bonus 1 the
            // monster is of level 5, yet k is 2 * 5 = 10, giving 10 damage and 30 resistance.
            const int k = 2 * (c.depth + 1);
            EXPECT_EQ(damage, k);
            EXPECT_EQ(resistance, 3 * k);
        }
    }
}

TEST_F(PopulationTest, LordVashkelWaitsAloneOnFloorAtDepthNineOnly) {
    tweaks("");
    monsters(R"(<monster name="Grub" level="9"/><monster name="Lord Vashkel" displayName="Lord Vashkel" level="9" special="1"/>)");
    Level* shallower = level(kOpenRoom, 8);
    populateNewLevel(shallower);
    EXPECT_TRUE(shallower->monsters.empty());
    Level* deepest = level(kOpenRoom, 9);
    GameObj* crate = new GameObj();
    crate->placeAt(1, 1, deepest, 0);
    populateNewLevel(deepest);
    // Grub is an ordinary kind of level 9, so a count of one shows that nothing was drawn besides
    // the villain.
    ASSERT_EQ(deepest->monsters.size(), 1u);
    Monster* villain = deepest->monsters[0];
    EXPECT_EQ(villain->getName(), "Lord Vashkel");
    EXPECT_EQ(villain->hasCustomName, 1);
    // Special definitions are left out of the per-level lists, so he must have been found by name.
    EXPECT_EQ(villain->def->special, 1);
    EXPECT_EQ(deepest->squareAt(villain->x, villain->y)->terrain, kTerrainFloor);
    expectSoundSquares(deepest);
}

TEST_F(PopulationTest, RecordPercentRollsPlacePPlusOneInAHundredAndFaultUnknownNamesAreSkipped) {
    tweaks("");
    monsters(R"(<monster name="Grub" displayName="Grub" level="0"/>)");
    struct Case {
        const char* name;
        int percent;
        int draw;  // the 15-bit draw: r = draw / 328
        bool placed;
    };
    // Dividing a draw of 0 to 32767 by 328 gives r from 0 to 99, and the monster is placed when r
    // is not above the percent. So 50 places for 51 values of r, and 99 and 100 both always place.
    const Case cases[] = {
        {"Grub", 0, 327, true},    {"Grub", 0, 328, false},    // percent 0: one chance in 100
        {"Grub", 50, 16728, false}, {"Grub", 50, 16727, true},  // r 51 skips, r 50 places
        {"Grub", 99, 32767, true},  {"Grub", 100, 32767, true},
        {"Nobody", 100, 0, false},  // a name no definition has
    };
    for (const Case& c : cases) {
        std::string rooms = "<rooms><room name=\"R\" width=\"3\" height=\"3\"><row text=\"...\"/><row text=\"...\"/>"
                            "<row text=\"...\"/><monster x=\"1\" y=\"2\" name=\"" +
                            std::string(c.name) + "\" percent=\"" + std::to_string(c.percent) + "\"/></room></rooms>";
        ASSERT_TRUE(parseRooms("rooms", rooms.data(), rooms.size()));
        Level* l = level({"#####", "#...#", "#...#", "#...#", "#####"});
        PlacedRoom placed;
        // The room's corner lies at (1, 1) of the level, so the record's (1, 2) becomes square (2,
        // 3).
        placed.x0 = placed.y0 = 1;
        placed.room = g_roomDefs.back().get();
        // Fixes the percentage roll to the case's exact draw, which makes the boundary values
        // testable.
        scriptGameRand({c.draw});
        furnishRoomCreatures(l, placed);
        ASSERT_EQ(l->monsters.size(), c.placed ? 1u : 0u) << c.name << " " << c.percent << " " << c.draw;
        if (c.placed) {
            EXPECT_EQ(l->monsters[0]->x, 2);
            EXPECT_EQ(l->monsters[0]->y, 3);
        }
        freeRooms();
    }
}

TEST_F(PopulationTest, ARecordWithoutANamePutsARandomMonsterThereButASwimmerOnlyOnWater) {
    tweaks("");
    monsters(R"(<monster name="Eel" level="0" terrain="1"/>)");
    // At offset (1, 1) the three records fall on floor (1, 1), water (2, 1) and floor (3, 1). The
    // swimmer is the only kind, so both floor records place nothing, the horde included, whatever
    // its size.
    const std::string rooms = R"(<rooms><room name="R" width="3" height="1"><row text=".W."/>
        <monster x="0" y="0"/><monster x="1" y="0"/><horde x="2" y="0" min="9" additional="9"/></room></rooms>)";
    ASSERT_TRUE(parseRooms("rooms", rooms.data(), rooms.size()));
    Level* l = level({"#####", "#.~.#", "#####"});
    PlacedRoom placed;
    placed.x0 = placed.y0 = 1;
    placed.room = g_roomDefs.back().get();
    furnishRoomCreatures(l, placed);
    ASSERT_EQ(l->monsters.size(), 1u);
    EXPECT_EQ(l->monsters[0]->x, 2);
    EXPECT_EQ(l->squareAt(2, 1)->terrain, kTerrainWater);
    freeRooms();
}

// A room record naming a kind that no monster is shown as placed nothing, and nobody was told.
TEST_F(PopulationTest, UnresolvedNamesFaultEveryMonsterOrHordeARoomNamesMustBeAKind) {
    // The internal name and the display name differ on purpose: rooms are matched by the display
    // name, so "grub" has to fail below although a definition has it.
    monsters(R"(<monster name="grub" displayName="Cave Grub" level="0"/>)");
    const struct {
        const char* record;
        const char* message;
    } cases[] = {
        {R"(<monster name="Cave Grubs"/>)",
         "The database game//rooms.xml: the room \"Den\" places the monster \"Cave Grubs\", and no monster of "
         "game//monDB.xml is shown by that name"},
        {R"(<monster name="grub"/>)", "places the monster \"grub\""},
        {R"(<monster name="Cave Grub"/><horde name="Grub Swarm"/>)", "the room \"Den\" places a horde of \"Grub Swarm\""},
    };
    for (const auto& c : cases) {
        const std::string rooms =
            std::string(R"(<rooms><room name="Den" width="1" height="1"><row text="."/>)") + c.record + "</room></rooms>";
        ASSERT_TRUE(parseRooms("rooms", rooms.data(), rooms.size()));
        // A new check for each case, so a failure recorded by one cannot make the next seem to
        // fail.
        DatabaseNameCheck check;
        ::testing::internal::CaptureStderr();
        checkRoomCreatureNames(check);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(check.passed()) << c.record;
        // The same message must reach both the summary and standard error.
        EXPECT_NE(check.summary().find(c.message), std::string::npos) << check.summary();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        freeRooms();
    }
    // An empty name draws an ordinary monster; a display name finds its kind.
    const std::string rooms = R"(<rooms><room name="Den" width="1" height="1"><row text="."/><monster/>
        <horde/><monster name="Cave Grub"/><horde name="Cave Grub"/></room></rooms>)";
    ASSERT_TRUE(parseRooms("rooms", rooms.data(), rooms.size()));
    DatabaseNameCheck check;
    checkRoomCreatureNames(check);
    EXPECT_TRUE(check.passed());
    freeRooms();
}
