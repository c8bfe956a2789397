/*
 * Builds small maps from text and checks which route findPath picks through them, how long it is
 * and what it costs. pathFor wraps each call and puts the returned array and its length in a Path,
 * whose helpers add up the costs and look for a square. The maps leave few routes open, so a
 * length or a cost tells which one was taken. Objects are locals placed on a level, so they must
 * come off it before they go out of scope.
 */
#include "levels/astar_square.h"
#include "levels/hero_fixture.h"
#include "levels/level.h"
#include "levels/game_obj.h"
#include "support/level_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::LevelFixture;

namespace {

struct Path {
    // Owns the array alone; the nodes it points to are part of the level's squares, so a Path is
    // of use only while its level lives.
    std::unique_ptr<AStarSquare*[]> nodes;
    int length = -1;
    // A step is charged to the square being left, so the goal's own cost is left out: five plain
    // squares cost 4. Without a path the loop does not run and the cost is 0.
    float cost() const {
        float c = 0;
        for (int i = 0; i + 1 < length; ++i) c += nodes[static_cast<size_t>(i)]->stepCost();
        return c;
    }
    bool passes(int x, int y) const {
        for (int i = 0; i < length; ++i)
            if (nodes[static_cast<size_t>(i)]->x == x && nodes[static_cast<size_t>(i)]->y == y) return true;
        return false;
    }
};

Path pathFor(int x0, int y0, int x1, int y1, GameObj* mover = nullptr) {
    Path p;
    // The length starts at -1, so a 0 after a failed search was written by findPath itself.
    p.nodes.reset(findPath(x0, y0, x1, y1, &p.length, 0, 0, 0, mover));
    return p;
}

}  // namespace

TEST(FindPath, FromASquareToItselfIsOneSquareLong) {
    LevelFixture world;
    world.add({"...", "..."});
    Path p = pathFor(1, 1, 1, 1);
    ASSERT_TRUE(p.nodes);
    EXPECT_EQ(p.length, 1);
    EXPECT_EQ(p.nodes[0]->x, 1);
    EXPECT_EQ(p.nodes[0]->y, 1);
}

TEST(FindPath, AGoalTheMoverCannotEnterIsNeverReached) {
    LevelFixture world;
    Level* level = world.add({"....#", "....~", "....D", "....."});
    GameObj door;
    door.placeAt(4, 2, level, 0);
    for (int goalY : {0, 1, 2}) {
        Path p = pathFor(0, 0, 4, goalY);
        EXPECT_FALSE(p.nodes) << goalY;
        EXPECT_EQ(p.length, 0) << goalY;
    }
    // The open square in the same column can be reached, so the three failures come from the goals
    // and not from the way there.
    EXPECT_TRUE(pathFor(0, 0, 4, 3).nodes);
    level->removeObjectFromSquare(&door);
    level->removeObject(&door);
}

TEST(FindPath, MonstersGoAroundWhatStandsInTheWayAndStopWhenItBlocksAll) {
    LevelFixture world;
    Level* level = world.add({
        ".....",
        ".###.",
        ".....",
    });
    GameObj crate;
    crate.placeAt(2, 0, level, 0);
    Path around = pathFor(0, 0, 4, 0);
    ASSERT_TRUE(around.nodes);
    // Down column 0, along row 2 and up column 4 is 9 squares, since steps go straight and not
    // diagonally.
    EXPECT_EQ(around.length, 9);
    EXPECT_FALSE(around.passes(2, 0));
    GameObj other;
    other.placeAt(2, 2, level, 0);
    EXPECT_FALSE(pathFor(0, 0, 4, 0).nodes);
    for (GameObj* o : {&crate, &other}) {
        level->removeObjectFromSquare(o);
        level->removeObject(o);
    }
}

TEST(FindPath, StairsAreLeftOnlyWhenNoOtherWayExists) {
    LevelFixture world;
    world.add({
        ".>...",
        ".###.",
        ".....",
    });
    Path detour = pathFor(0, 0, 4, 0);
    ASSERT_TRUE(detour.nodes);
    EXPECT_FALSE(detour.passes(1, 0));
    EXPECT_EQ(detour.length, 9);
    EXPECT_FLOAT_EQ(detour.cost(), 8.0f);

    // findPath takes no level, so the new map has to be made the current one first.
    g_currentLevel = world.add({".>..."});
    Path through = pathFor(0, 0, 4, 0);
    ASSERT_TRUE(through.nodes);
    EXPECT_EQ(through.length, 5);
    // Four squares are left on the way: three floors at 1 each and the stairs at 5000.
    EXPECT_FLOAT_EQ(through.cost(), 5003.0f);
}

TEST(FindPath, FaultASquareOpenedAfterThePathGridIsSearchedAroundItsOwnPlace) {
    LevelFixture world;
    Level* level = world.add({
        ".#.",
        ".#.",
        "###",
    });
    initPathGrid();
    EXPECT_FALSE(pathFor(0, 0, 2, 0).nodes);
    // A lever opens the wall: the square keeps its own node, so the way through it is found.
    level->squareAt(1, 0)->terrain = kTerrainFloor;
    Path p = pathFor(0, 0, 2, 0);
    ASSERT_TRUE(p.nodes);
    EXPECT_EQ(p.length, 3);
    EXPECT_TRUE(p.passes(1, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(level->squareAt(x, y)->pathNode.x, x);
            EXPECT_EQ(level->squareAt(x, y)->pathNode.y, y);
        }
}

TEST(FindPath, AMonstersPathEndsOnTheHeroWhoNeverBlocksIt) {
    LevelFixture world;
    DungeonHero hero;  // taken off the level before the level goes
    Level* level = world.add({"....."});
    hero->placeAt(4, 0, level, 0);
    Path p = pathFor(0, 0, 4, 0);
    ASSERT_TRUE(p.nodes);
    EXPECT_EQ(p.length, 5);
    // A creature between them blocks the monster, who has no other way.
    GameObj other;
    other.placeAt(2, 0, level, 0);
    EXPECT_FALSE(pathFor(0, 0, 4, 0).nodes);
    level->removeObjectFromSquare(&other);
    level->removeObject(&other);
}

TEST(FindPath, TheHeroWalksAroundCreaturesWhenHeCanAndThroughWhenHeMust) {
    LevelFixture world;
    DungeonHero hero;  // taken off the level before the level goes
    Level* level = world.add({
        ".....",
        ".###.",
        ".....",
    });
    hero->placeAt(0, 0, level, 0);
    GameObj crate;
    crate.placeAt(2, 0, level, 0);
    Path around = pathFor(0, 0, 4, 0, g_player);
    ASSERT_TRUE(around.nodes);
    EXPECT_FALSE(around.passes(2, 0));
    EXPECT_FLOAT_EQ(around.cost(), 8.0f);
    GameObj other;
    other.placeAt(2, 2, level, 0);
    Path through = pathFor(0, 0, 4, 0, g_player);
    ASSERT_TRUE(through.nodes);
    // Both ways now cross a creature: the straight one costs 3 + 1000000, the detour 7 + 1000000,
    // so the shorter wins.
    EXPECT_EQ(through.length, 5);
    EXPECT_TRUE(through.passes(2, 0));
    EXPECT_FLOAT_EQ(through.cost(), 1000003.0f);
    // He may walk up to a creature too: its square is the goal, never left.
    Path onto = pathFor(0, 0, 2, 0, g_player);
    ASSERT_TRUE(onto.nodes);
    EXPECT_EQ(onto.length, 3);
    for (GameObj* o : {&crate, &other}) {
        level->removeObjectFromSquare(o);
        level->removeObject(o);
    }
}
