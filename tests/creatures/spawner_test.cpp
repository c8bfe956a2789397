/*
 * Runs the monster spawner on small levels drawn as text and counts the monsters, messages and
 * threat that result. Rooms are peopled either through discoverRoom, which reacts to the squares
 * marked as shown, or directly through spawnRoomMonsters; spawnMonstersOverTime and endTurn bring
 * monsters as turns pass. These share global state: the threat, which starts at 60, the turn
 * counters and the number of rooms populated. A test that plays several cases therefore calls
 * resetSpawner or sets the counters itself between them. Tuning and monster definitions are set up
 * before any spawning, and the last test swaps the invented data for the shipped databases.
 */
#include "creatures/spawner.h"

#include "creatures/game_events.h"
#include "creatures/level_building.h"
#include "creatures/player.h"
#include "creatures/population_fixture.h"
#include "creatures/world_tick.h"
#include "engine/dungeon_music.h"
#include "engine/message_log.h"
#include "platform/input.h"
#include "levels/branch_db.h"
#include "support/tweak_difficulty.h"
#include "world/spell_db.h"
#include "world/text_db.h"

namespace {

// The spawner's state from its start values, an empty message log, and a hero made the way the
// skill screen makes him (he need not stand anywhere: discovery and the spawner read his room).
struct SpawnerTest : PopulationTest {
    void SetUp() override {
        PopulationTest::SetUp();
        script::begin();
        resetSpawner();
        clearMessageLog();
        g_monsterZooActive = 0;
        g_musicOverride = false;
        g_player = new Player();
        // The skill levels have to be in place before chooseSkill, which makes the hero from them.
        for (int skill : {0, 8, 10, 22, 25, 29, 32}) g_player->skillLevel[skill] = 1;
        g_player->chooseSkill();
        clearGameEvents();  // the new hero's
    }
    void TearDown() override {
        // Events go before the hero is deleted, and the pointer is cleared so that nothing in the
        // base teardown can reach a dead hero.
        clearGameEvents();
        delete g_player;
        g_player = nullptr;
        // A zoo found shows its floor whole in every later view.
        g_monsterZooActive = 0;
        script::end();
        PopulationTest::TearDown();
    }
    // The usual tuning: one monster a room, nothing extra, no hordes and no named monsters.
    void plainTweaks(const std::string& more = "") {
        tweaks(R"(<tweak name="minimum number of monsters in room" ival="1"/>
                  <tweak name="additional monsters grace period" ival="1000"/>
                  <tweak name="maximum number of additional monsters" ival="1"/>
                  <tweak name="additional number of monsters per room per level" ival="1"/>
                  <tweak name="horde chance" ival="10000"/><tweak name="horde room grace period" ival="0"/>
                  <tweak name="named monster chance" ival="10000"/><tweak name="monsterspawnturns" ival="30"/>
                  <tweak name="minimum horde size" ival="2"/><tweak name="additional horde size" ival="1"/>)" +
               more);
    }
    // The upper bounds are exclusive: show(l, 9, 3, 10, 4) marks the single square (9, 3).
    static void show(Level* l, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) l->squareAt(x, y)->shown = 1;
    }
    // Joins the log into one text with a line break after each message, so a comparison also
    // catches extra messages and a wrong order.
    static std::string log() {
        std::string all;
        for (const MessageLine& line : g_messageLog) all += line.text + "\n";
        return all;
    }
};

// Two rooms side by side, 0 on the left and 1 on the right, 7 x 7 each with a 5 x 5 floor.
const std::vector<std::string> kTwoRooms = {
    "##############", "#.....##.....#", "#.....##.....#", "#.....##.....#",
    "#.....##.....#", "#.....##.....#", "##############",
};

// Three such rooms three squares apart: a spawn sought around a square of one never reaches into
// another.
const std::vector<std::string> kThreeApart = {
    "#######   #######   #######", "#.....#   #.....#   #.....#", "#.....#   #.....#   #.....#",
    "#.....#   #.....#   #.....#", "#.....#   #.....#   #.....#", "#.....#   #.....#   #.....#",
    "#######   #######   #######",
};

// Walkers of levels 1 to 3 (named monsters come a level or two deeper) and a swimmer.
const char* const kZooMonsters = R"(<monster name="Grub" level="1"/><monster name="Eel" level="1" terrain="1"/>
    <monster name="Big Grub" level="2"/><monster name="Huge Grub" level="3"/>)";

}  // namespace

TEST_F(SpawnerTest, TheStartRoomOfDepthZeroIsNamedButStaysEmptyAndUncounted) {
    plainTweaks();
    monsters(R"(<monster name="Grub" level="0"/>)");
    Level* l = level(kTwoRooms, 0);
    RoomNode* start = addRoom(l, 0, 0, 7, 7);
    RoomNode* next = addRoom(l, 7, 0, 14, 7, nullptr, {start});
    show(l, 0, 0, 14, 7);
    // One call discovers both rooms, since squares of both are already shown.
    discoverRoom();
    EXPECT_EQ(log(), "You have discovered The Room 0!\nYou have discovered The Room 1!\n");
    EXPECT_TRUE(start->populated && next->populated);
    EXPECT_EQ(monstersIn(l, *start), 0);
    EXPECT_EQ(monstersIn(l, *next), 1);
    // Two rooms were discovered but only the second counts, so the empty start room does not use
    // up a grace period measured in rooms.
    EXPECT_EQ(g_roomsPopulated, 1);
    EXPECT_EQ(g_player->roomIndex, 1);
    // A room is discovered once.
    discoverRoom();
    EXPECT_EQ(g_messageLog.size(), 2u);
}

TEST_F(SpawnerTest, ARoomSeenOnlyWhereObjectsStandIsDiscoveredOnceEmptyFloorIsInView) {
    plainTweaks();
    monsters(R"(<monster name="Grub" level="0"/>)");
    Level* l = level(kTwoRooms, 1);
    addRoom(l, 0, 0, 7, 7);
    RoomNode* right = addRoom(l, 7, 0, 14, 7);
    // The crate belongs to the level once placed, and the test does not delete it.
    GameObj* crate = new GameObj();
    crate->placeAt(9, 3, l, 0);
    show(l, 9, 3, 10, 4);   // the crate's square
    show(l, 7, 0, 14, 1);   // wall
    discoverRoom();
    // An occupied floor square and a stretch of wall are in view, and neither is enough to
    // discover the room.
    EXPECT_FALSE(right->populated);
    EXPECT_TRUE(g_messageLog.empty());
    // The square beside the crate is bare floor, and this one square is enough.
    show(l, 10, 3, 11, 4);
    discoverRoom();
    EXPECT_TRUE(right->populated);
    EXPECT_EQ(log(), "You have discovered The Room 1!\n");
}

TEST_F(SpawnerTest, AZooSeenThroughZooFloorHasOnlyItsZooMonstersAndThroughPlainFloorItsRoomsTooAndFaultNoneJoinsABlocker) {
    plainTweaks();
    monsters(kZooMonsters);
    RoomDef zoo("Zoo", 9, 7);
    zoo.zoo = 1;
    struct Case {
        const char* seenThrough;
        int x;
        int roomsPopulated;
    };
    // Column 2 is zoo floor and column 6 plain floor. Seen through the first, the room gets its
    // zoo only and is not counted; seen through the second, it gets the ordinary population as
    // well.
    for (const Case& c : {Case{"zoo floor", 2, 0}, Case{"plain floor", 6, 1}}) {
        SCOPED_TRACE(c.seenThrough);
        // Both cases must start from the same threat, zoo flag and count, or the second would
        // inherit the zoo of the first.
        resetSpawner();
        g_monsterZooActive = 0;
        g_player->zooMonstersLeft = 0;
        // Zoo floor in columns 1 to 4, plain floor in columns 5 to 7; a crate on one zoo square.
        Level* l = level({"#########", "#zzzz...#", "#zzzz...#", "#zzzz...#", "#zzzz...#", "#zzzz...#", "#########"}, 1);
        g_currentLevel = l;
        RoomNode* room = addRoom(l, 0, 0, 9, 7, &zoo);
        GameObj* crate = new GameObj();
        crate->placeAt(4, 5, l, 0);
        show(l, c.x, 3, c.x + 1, 4);
        discoverRoom();
        EXPECT_TRUE(room->populated);
        EXPECT_EQ(g_roomsPopulated, c.roomsPopulated);
        // The ordinary population's one pass raises the threat by one.
        EXPECT_EQ(g_spawnThreat, 60 + c.roomsPopulated);
        int zooMonsters = 0;
        for (Monster* m : l->monsters) {
            // In the plain floor case ordinary monsters share the room, and they may stand
            // anywhere in it.
            if (!m->zooMonster) continue;
            ++zooMonsters;
            EXPECT_EQ(l->squareAt(m->x, m->y)->terrain, kTerrainZooFloor);
            // Monsters with a name of their own are left out of the check on swimmers.
            if (!m->hasCustomName) {
                EXPECT_NE(m->def->terrain, kMonsterSwims);
            }
        }
        // Four columns by five rows make 20 squares, less one for the crate.
        EXPECT_EQ(zooMonsters, 19);  // every zoo square but the crate's
        EXPECT_EQ(g_player->zooMonstersLeft, 19);
        expectSoundSquares(l);
    }
}

TEST_F(SpawnerTest, TheZooPictureTuneAndMessageComeOncePerLevelVisit) {
    plainTweaks();
    monsters(kZooMonsters);
    RoomDef zoo("Zoo", 7, 7);
    zoo.zoo = 1;
    Level* l = level({"##############", "#zzzzz##zzzzz#", "#zzzzz##zzzzz#", "##############"}, 1);
    RoomNode* first = addRoom(l, 0, 0, 7, 4, &zoo);
    RoomNode* second = addRoom(l, 7, 0, 14, 4, &zoo);
    show(l, 0, 0, 7, 4);
    discoverRoom();
    EXPECT_TRUE(first->populated);
    // The flag stays set after the first zoo, so the second one in the same level comes without
    // picture, tune or message.
    EXPECT_EQ(g_monsterZooActive, 1);
    ASSERT_EQ(pendingGameEvents().size(), 1u);
    EXPECT_EQ(pendingGameEvents()[0].kind, GameEventKind::kMonsterZooFound);
    EXPECT_TRUE(g_musicOverride);
    EXPECT_NE(log().find("menagerie"), std::string::npos);
    // Emptied between the rooms, so that whatever the second zoo announced would show up by
    // itself.
    clearGameEvents();
    clearMessageLog();
    show(l, 7, 0, 14, 4);
    discoverRoom();
    EXPECT_TRUE(second->populated);
    // Five columns by two rows of zoo floor: the second zoo is filled as usual, only quietly.
    EXPECT_EQ(monstersIn(l, *second), 10);
    EXPECT_TRUE(pendingGameEvents().empty());
    EXPECT_EQ(log(), "You have discovered The Room 1!\n");
}

TEST_F(SpawnerTest, WithHordeChanceOneEveryRoomAfterTheGracePeriodGetsAHordeAndNoSingles) {
    plainTweaks(R"(<tweak name="horde chance" ival="1"/><tweak name="horde room grace period" ival="1"/>
                   <tweak name="minimum number of monsters in room" ival="2"/>)");
    monsters(R"(<monster name="Grub" level="0"/><monster name="Grub2" level="1"/>)");
    // Depth 0 is the counter-case: even at a chance of one, no horde comes there.
    for (int depth : {0, 1}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        resetSpawner();
        Level* l = level({"#####################", "#.....##.....##.....#", "#.....##.....##.....#",
                          "#.....##.....##.....#", "#.....##.....##.....#", "#.....##.....##.....#",
                          "#####################"},
                         depth);
        g_currentLevel = l;
        // It takes index 0, so the three rooms tested are not the start room, which would stay
        // empty at depth 0.
        addRoom(l, 0, 0, 1, 1);  // the start room of depth 0
        RoomNode* rooms[3] = {addRoom(l, 0, 0, 7, 7), addRoom(l, 7, 0, 14, 7), addRoom(l, 14, 0, 21, 7)};
        int threat = g_spawnThreat;
        for (RoomNode* room : rooms) {
            spawnRoomMonsters(room);
            int leaders = 0, members = 0;
            for (Monster* m : l->monsters) {
                // The level's list holds the monsters of the earlier rooms too, so they are told
                // apart by column.
                if (m->x < room->x0 || m->x >= room->x1) continue;
                members += m->hordeMember;
                // A leader is a member of the horde without a commander, so one leader per room
                // means one horde.
                leaders += m->hordeMember && !m->commander;
            }
            // The count already includes the room just filled. With a grace period of 1 the first
            // room is spared, and the second and third get hordes.
            const bool horde = depth > 0 && g_roomsPopulated > 1;
            EXPECT_EQ(leaders, horde ? 1 : 0);
            // In a horde room all monsters are members. Elsewhere there are no members but some
            // monsters, so the two counts must differ.
            EXPECT_EQ(members == monstersIn(l, *room), horde);
            // A horde raises the threat by 10 in one go, while the two single passes raise it by
            // one each.
            EXPECT_EQ(g_spawnThreat - threat, horde ? 10 : 2);
            threat = g_spawnThreat;
        }
        expectSoundSquares(l);
    }
}

TEST_F(SpawnerTest, ARoomWithoutFreeFloorGetsNoMonsterButStillRaisesTheThreat) {
    plainTweaks(R"(<tweak name="minimum number of monsters in room" ival="2"/>)");
    monsters(R"(<monster name="Grub" level="0"/>)");
    // A corridor: no square of it lies within floor.
    Level* l = level({"#######", "#.....#", "#######"}, 0);
    addRoom(l, 0, 0, 1, 1);
    RoomNode* corridor = addRoom(l, 0, 0, 7, 3);
    // Called directly, without discovery, so only the filling of the room is tested.
    spawnRoomMonsters(corridor);
    EXPECT_TRUE(l->monsters.empty());
    // 60 at the start plus one for each of the two passes, although neither found a square.
    EXPECT_EQ(g_spawnThreat, 62);
    EXPECT_EQ(g_roomsPopulated, 1);
}

TEST_F(SpawnerTest, FaultASwimmerWithoutLiquidLeavesThroughTheDeletionQueueAndAFruitlessPassUsesNoEarlierMonster) {
    plainTweaks(R"(<tweak name="minimum number of monsters in room" ival="3"/>)");
    monsters(R"(<monster name="Eel" level="0" terrain="1"/>)");
    // One free square: the first pass puts a swimmer there, the others find none.
    Level* l = level({"#####", "#...#", "#...#", "#...#", "#####"}, 0);
    addRoom(l, 0, 0, 1, 1);
    RoomNode* room = addRoom(l, 0, 0, 5, 5);
    spawnRoomMonsters(room);
    // Three passes ran but only one made a swimmer. It is queued once; a later pass that finds no
    // square must not queue the earlier monster again.
    EXPECT_EQ(g_pendingDestroy.size(), 1u);
    EXPECT_EQ(g_spawnThreat, 63);
    flushDestroyed();
    // The flush has to take it out of the level's monsters, out of its objects and off the square.
    // A pointer left in any of these would outlive the monster.
    EXPECT_TRUE(l->monsters.empty());
    EXPECT_TRUE(l->allObjects.empty());
    EXPECT_TRUE(l->squareAt(2, 2)->objects.empty());
}

// The long soak run found two swimmers on one water square: a swimmer went to any liquid square
// of its room, taken or not.
TEST_F(SpawnerTest, TwoSwimmersOnOneSquareFaultASwimmerNeverLandsWhereAnotherStands) {
    plainTweaks(R"(<tweak name="minimum number of monsters in room" ival="5"/>)");
    monsters(R"(<monster name="Eel" level="0" terrain="1"/>)");
    // One free floor square, on which each pass makes a swimmer, and three of water for them.
    Level* l = level({"#####", "#...#", "#...#", "#...#", "#~~~#"}, 0);
    addRoom(l, 0, 0, 1, 1);
    RoomNode* room = addRoom(l, 0, 0, 5, 5);
    // Five passes compete for three water squares, so not all the swimmers can stay.
    spawnRoomMonsters(room);
    flushDestroyed();
    // One object at most on each water square; a second would mean that a swimmer landed on
    // another.
    for (int x = 1; x <= 3; ++x) EXPECT_LE(l->squareAt(x, 4)->objects.size(), 1u) << x;
    // Had a swimmer without a place stayed where it was made, it would still be standing here.
    EXPECT_TRUE(l->squareAt(2, 2)->objects.empty());
    EXPECT_LE(l->monsters.size(), 3u);
}

TEST_F(SpawnerTest, TheThreatFallsEverySecondTurnAndTheFirstTimedSpawnComesAtTurnThirtyOne) {
    plainTweaks();
    monsters(R"(<monster name="Grub" level="0"/>)");
    Level* l = level(kThreeApart, 0);
    RoomNode* heroRoom = addRoom(l, 0, 0, 7, 7);
    RoomNode* next = addRoom(l, 10, 0, 17, 7, nullptr, {heroRoom});
    g_player->roomIndex = 0;
    // Turn 1 leaves the threat at 60 and turn 2 takes one off, so it falls by one every two turns.
    spawnMonstersOverTime();
    EXPECT_EQ(g_spawnThreat, 60);
    spawnMonstersOverTime();
    EXPECT_EQ(g_spawnThreat, 59);
    for (int turn = 3; turn <= 30; ++turn) spawnMonstersOverTime();
    // The interval is set to 30, and turn 30 is still too early: more than 30 turns must have
    // passed.
    EXPECT_TRUE(l->monsters.empty());
    spawnMonstersOverTime();
    EXPECT_EQ(g_spawnerTurn, 31);
    // The spawn turn is noted, and the next interval is counted from there.
    EXPECT_EQ(g_lastSpawnTurn, 31);
    ASSERT_EQ(l->monsters.size(), 1u);
    // The monster comes in the room next to the hero's, not in his own.
    EXPECT_EQ(monstersIn(l, *next), 1);
    // The threat never goes below 0.
    g_spawnThreat = 0;
    for (int turn = 0; turn < 4; ++turn) spawnMonstersOverTime();
    EXPECT_EQ(g_spawnThreat, 0);
}

TEST_F(SpawnerTest, OnlyAnAttackRaisesTheThreat) {
    // Event 0 is the attack and adds 10 to the starting 60. The others, a negative one among them,
    // must leave the threat alone.
    const std::pair<int, int> cases[] = {{0, 70}, {1, 60}, {-1, 60}, {7, 60}};
    for (auto [event, threat] : cases) {
        resetSpawner();
        spawnerNoteAttack(event);
        EXPECT_EQ(g_spawnThreat, threat) << event;
    }
}

TEST_F(SpawnerTest, ATimedSpawnPrefersAnUnpopulatedNeighbourAndPutsASwimmerOnTheFloorFound) {
    plainTweaks(R"(<tweak name="monsterspawnturns" ival="1"/>)");
    monsters(R"(<monster name="Eel" level="1" terrain="1"/>)");
    Level* l = level(kThreeApart, 1);
    // Added first, so this middle room is index 0, the one given to the hero below; both others
    // name it as their neighbour.
    RoomNode* heroRoom = addRoom(l, 10, 0, 17, 7);
    RoomNode* seen = addRoom(l, 0, 0, 7, 7, nullptr, {heroRoom});
    RoomNode* unseen = addRoom(l, 20, 0, 27, 7, nullptr, {heroRoom});
    seen->populated = 1;
    g_player->roomIndex = 0;
    g_spawnThreat = 0;
    for (int i = 0; i < 6; ++i) {
        // Puts the last spawn five turns back. With an interval of 1 the next call is then due,
        // and the test need not wait.
        g_lastSpawnTurn = g_spawnerTurn - 5;
        spawnMonstersOverTime();
    }
    EXPECT_GE(monstersIn(l, *unseen), 1);
    // The count for the unseen room equals that for the level, so no monster went to the populated
    // neighbour.
    EXPECT_EQ(monstersIn(l, *unseen), static_cast<int>(l->monsters.size()));
    // The level has no water, yet the swimmers stay on the floor where they were put. Filling a
    // room would have removed them.
    for (Monster* m : l->monsters) EXPECT_EQ(l->squareAt(m->x, m->y)->terrain, kTerrainFloor);
    // With every neighbour populated, any of them.
    unseen->populated = 1;
    // Twice as many rounds as before, so that the choice between the two neighbours falls on this
    // one too.
    for (int i = 0; i < 12; ++i) {
        g_lastSpawnTurn = g_spawnerTurn - 5;
        spawnMonstersOverTime();
    }
    EXPECT_GE(monstersIn(l, *seen), 1);
    // The hero's own room is no target, even when both neighbours are populated.
    EXPECT_EQ(monstersIn(l, *heroRoom), 0);
    expectSoundSquares(l);
}

TEST_F(SpawnerTest, FaultATimedSpawnNeedsTheHeroRoomOnThisLevelAndAFreeSquare) {
    plainTweaks(R"(<tweak name="monsterspawnturns" ival="1"/>)");
    monsters(R"(<monster name="Grub" level="0"/>)");
    // The neighbour is a corridor: no square of it lies within floor.
    Level* l = level({"#######", "#.....#", "#######", "       ", "       ", "       ", "#######", "#.....#", "#.....#",
                      "#.....#", "#######"},
                     1);
    RoomNode* corridor = addRoom(l, 0, 0, 7, 3);
    addRoom(l, 0, 6, 7, 11, nullptr, {corridor});
    g_spawnThreat = 0;
    // Index 1 is a real room whose only neighbour has no free square; 200 points past the end of
    // the room list and must not be used to read from it.
    for (int heroRoom : {1, 200}) {  // beside the corridor; an index the level does not have
        g_player->roomIndex = static_cast<uint8_t>(heroRoom);
        g_lastSpawnTurn = g_spawnerTurn - 5;
        spawnMonstersOverTime();
        // The attempt restarts the interval even when no monster was placed, so a failed spawn is
        // not tried again each turn.
        EXPECT_EQ(g_lastSpawnTurn, g_spawnerTurn);
        EXPECT_TRUE(l->monsters.empty()) << heroRoom;
    }
}

TEST_F(SpawnerTest, AWanderingMonsterComesAtTheEndOfTheHerosHundredAndFirstTurnOutsideTheTutorial) {
    plainTweaks();
    monsters(R"(<monster name="Grub" level="0"/>)");
    for (int tutorial : {0, 1}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "game");
        g_tutorialMode = tutorial;
        // The counter lives on the hero, who is kept for both rounds, so it has to start over by
        // hand.
        g_player->wandererTurnCounter = 0;
        Level* l = level(kTwoRooms, 0);
        g_currentLevel = l;
        addRoom(l, 0, 0, 14, 7);  // no neighbours: the timed spawner brings nobody
        // endTurn runs the whole end of a turn, and after 100 of them the room is still empty; the
        // next one brings the wanderer.
        for (int turn = 1; turn <= 100; ++turn) endTurn();
        EXPECT_TRUE(l->monsters.empty());
        endTurn();
        EXPECT_EQ(l->monsters.size(), tutorial ? 0u : 1u);
        for (int turn = 0; turn < 100; ++turn) endTurn();
        // The first took 101 turns and the second is there after 100 more, so two monsters stand
        // in the level after turn 201.
        EXPECT_EQ(l->monsters.size(), tutorial ? 0u : 2u);
    }
    // A global that the fixture does not reset; left set, it would keep wanderers out of later
    // tests.
    g_tutorialMode = 0;
}

// The shipped tuning at every depth and difficulty: rooms are peopled but not crowded, and the
// timed spawner is felt without flooding the level.
TEST_F(SpawnerTest, TheShippedTuningPeoplesEveryDepthWithoutFlooding) {
    ASSERT_TRUE(loadTweakDB());
    // The spells first, as at start-up: the monsters name them.
    const std::string spells = testsupport::readFile(testsupport::sourceFolder() + "/data/game/spellDB.xml");
    ASSERT_TRUE(parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip));
    ASSERT_TRUE(loadMonDB());
    ASSERT_TRUE(loadBranchDB());
    ASSERT_TRUE(loadRooms());
    ASSERT_TRUE(loadTextDB());
    // Sorts the loaded monsters by level, so it has to come after loadMonDB and before a level is
    // built.
    buildMonsterDefsByLevel();
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        testsupport::ScopedTweakDifficulty tuning(difficulty);
        for (int depth = 1; depth <= 9; ++depth) {
            SCOPED_TRACE("difficulty " + std::to_string(difficulty) + " depth " + std::to_string(depth));
            // Both random generators get a seed made from the pair, such as 209 for difficulty 2
            // and depth 9. No two pairs share one, and a failure can be repeated.
            gameSrand(static_cast<uint32_t>(100 * difficulty + depth));
            seedRandomMT(static_cast<uint32_t>(100 * difficulty + depth));
            resetSpawner();
            g_monsterZooActive = 0;
            Level* l = world->keep(buildLevel(depth, 100, 100));
            ASSERT_TRUE(l);
            g_currentLevel = l;
            int peopledRooms = 0;
            // Rooms that allow no monsters and zoos are left out of the divisor, as they would
            // pull the average down.
            for (auto& node : l->roomNodes) peopledRooms += node->room->nomonsters || node->room->zoo ? 0 : 1;
            // With each square shown, a single discoverRoom call fills the whole level.
            for (int i = 0; i < l->width * l->height; ++i) l->squares[i].shown = 1;
            discoverRoom();
            int zooMonsters = 0;
            for (Monster* m : l->monsters) zooMonsters += m->zooMonster;
            // Zoo monsters are taken off the total to match the rooms counted: 40 monsters, 16 of
            // them from a zoo, in 10 rooms give 2.4.
            const double perRoom = static_cast<double>(l->monsters.size() - zooMonsters) / peopledRooms;
            EXPECT_GE(perRoom, 1.0);
            EXPECT_LE(perRoom, 6.0);
            // A thousand quiet turns in the first room, the threat back at its start.
            resetSpawner();
            g_player->roomIndex = 0;
            const size_t before = l->monsters.size();
            for (int turn = 0; turn < 1000; ++turn) spawnMonstersOverTime();
            const size_t timed = l->monsters.size() - before;
            EXPECT_GE(timed, 1u);
            // One spawn per interval, plus one for rounding: an interval of 30 would allow 1000 /
            // 30 + 1 = 34.
            EXPECT_LE(timed, static_cast<size_t>(1000 / getTweakInt("monsterspawnturns") + 1));
            // A new fixture replaces the one that keeps this level, so levels do not pile up over
            // the 27 rounds.
            world = std::make_unique<testsupport::LevelFixture>();
        }
    }
    // The monsters name spells, so the spells are freed last, after the monsters.
    freeTextDB();
    freeRooms();
    freeBranchDB();
    freeMonDB();
    freeSpellDB();
}
