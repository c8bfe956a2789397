// The counts and chances of the monster makers and the timed spawner, at their exact values: a
// horde's followers in a room with space for all, the peaceful and asleep rolls of a single
// monster, and the threat ceiling that holds the timed spawner back.

#include "creatures/player.h"
#include "creatures/population_fixture.h"
#include "creatures/spawner.h"

namespace {

const std::vector<std::string> kOpenRoom = {
    "##########", "#........#", "#........#", "#........#", "#........#",
    "#........#", "#........#", "#........#", "#........#", "##########",
};

}  // namespace

TEST_F(PopulationTest, AHordeInARoomWithSpaceForAllHasExactlySizePlusOneFollowers) {
    monsters(R"(<monster name="Grub" level="0"/>)");
    for (int size : {1, 3, 6}) {
        SCOPED_TRACE(size);
        clearTweakDB();
        // "additional horde size" 1 adds nothing: the size is the minimum.
        tweaks("<tweak name=\"minimum horde size\" ival=\"" + std::to_string(size) +
               "\"/><tweak name=\"additional horde size\" ival=\"1\"/>");
        Level* l = level(kOpenRoom);
        addRoom(l, 0, 0, 10, 10);
        Monster* leader = spawnHorde(l, 4, 4, nullptr);
        ASSERT_NE(leader, nullptr);
        EXPECT_EQ(leader->groupMembers.size(), static_cast<size_t>(size + 1));
    }
}

TEST_F(PopulationTest, ASingleMonsterIsPeacefulOneTimeInFiveAndAsleepOneTimeInTenEachOnItsOwn) {
    tweaks("");
    // One of level 1 for the rare draw of a level deeper.
    monsters(R"(<monster name="Grub" level="0"/><monster name="Big Grub" level="1"/>)");
    Level* l = level({"..."});
    const int spawns = 50000;
    int peaceful = 0, asleep = 0, both = 0;
    for (int i = 0; i < spawns; ++i) {
        Monster* m = spawnMonsterAt(l, 1, 0, false);
        ASSERT_NE(m, nullptr);
        peaceful += (m->statusBits & kStatusPeaceful) != 0;
        asleep += (m->statusBits & kStatusAsleep) != 0;
        both += m->statusBits == (kStatusPeaceful | kStatusAsleep);
        EXPECT_EQ(m->statusBits & ~(kStatusPeaceful | kStatusAsleep), 0);
        l->removeObjectFromSquare(m);
        l->removeObject(m);
        delete m;
    }
    // About 10,000, 5,000 and 1,000 of 50,000, within three standard deviations: a chance of one
    // in 4 or 6 for peace, or one in 9 or 11 for sleep, falls far outside.
    EXPECT_GT(peaceful, 9730);
    EXPECT_LT(peaceful, 10270);
    EXPECT_GT(asleep, 4800);
    EXPECT_LT(asleep, 5200);
    EXPECT_GT(both, 905);
    EXPECT_LT(both, 1095);
}

TEST_F(PopulationTest, TheTimedSpawnerWaitsWhileTheThreatIsAtItsCeilingOfSixtyAndComesBelowIt) {
    tweaks(R"(<tweak name="monsterspawnturns" ival="30"/>)");
    monsters(R"(<monster name="Grub" level="0"/>)");
    g_player = new Player();
    for (int threat : {60, 59}) {
        SCOPED_TRACE(threat);
        Level* l = level({"#######   #######", "#.....#   #.....#", "#.....#   #.....#", "#.....#   #.....#",
                          "#.....#   #.....#", "#.....#   #.....#", "#######   #######"});
        g_currentLevel = l;
        RoomNode* heroRoom = addRoom(l, 0, 0, 7, 7);
        addRoom(l, 10, 0, 17, 7, nullptr, {heroRoom});
        g_player->roomIndex = 0;
        resetSpawner();
        // Long past the last spawn, with the threat just lowered: this turn lowers it no further.
        g_spawnerTurn = 100;
        g_lastThreatDropTurn = 100;
        g_spawnThreat = threat;
        spawnMonstersOverTime();
        EXPECT_EQ(g_spawnThreat, threat);
        EXPECT_EQ(l->monsters.size(), threat < 60 ? 1u : 0u);
    }
    delete g_player;
    g_player = nullptr;
    resetSpawner();
}
