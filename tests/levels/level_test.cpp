/*
 * Builds small maps from rows of characters, one character a square, and checks what a Level and
 * the functions around it answer about terrain, entry, sight, free floor, branches and ownership.
 * The searches and deletions work through shared state (g_currentLevel, g_branches,
 * g_pendingDestroy and g_pendingMoves), so the order of queueing, deleting and flushing in a test
 * matters. Tests that delete a level themselves take it from makeLevel, and the counting classes
 * turn deletions into numbers to compare.
 */
#include "levels/level.h"

#include "engine/bob.h"
#include "levels/branch_db.h"
#include "levels/room_db.h"
#include "levels/game_obj.h"
#include "platform/random.h"
#include "levels/object_queues.h"
#include "support/level_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::LevelFixture;

namespace {

// Counts its deletions.
struct CountedBob : Bob {
    // The count is static and runs on from test to test, so a test that reads it sets it to zero
    // first.
    ~CountedBob() override { ++deleted; }
    static int deleted;
};
int CountedBob::deleted = 0;

// Also counts classes derived from it: deleting a SiblingQueuer adds one here after its own
// destructor body has run.
struct CountedObj : GameObj {
    ~CountedObj() override { ++deleted; }
    static int deleted;
};
int CountedObj::deleted = 0;

// Queues a sibling for deletion when it is deleted, as an object that takes another down with it.
struct SiblingQueuer : CountedObj {
    // The sibling may already be freed when this runs, so queueDestroy can be handed a stale
    // address. The last test sets up both that order and the opposite one.
    ~SiblingQueuer() override {
        if (sibling) queueDestroy(sibling);
    }
    GameObj* sibling = nullptr;
};

}  // namespace

// Codes 0 to 15 are tried one by one, so a walkable code that is added or dropped shows up here.
// Plain floor is code 1 alone.
TEST(Level, TerrainClasses) {
    for (int code = 0; code < 16; ++code) {
        bool walkable = code == 1 || code == 3 || code == 4 || code == 5 || code == 6 || code == 13 || code == 14;
        EXPECT_EQ(isFloorLikeTerrain(code), walkable) << code;
        EXPECT_EQ(isPlainFloor(code), code == 1) << code;
    }
    LevelFixture world;
    Level* level = world.add({".~Lgi#"});
    // In map order: floor, water, lava, goo, ice, wall. Ice counts as fluid although a swimmer
    // can't enter it, as the next test shows.
    const bool fluid[] = {false, true, true, true, true, false};
    for (int x = 0; x < 6; ++x) {
        EXPECT_EQ(level->isFluid(x, 0), fluid[x]) << x;
        EXPECT_EQ(level->isNotFluid(x, 0), !fluid[x]) << x;
    }
    // Off the map nothing is fluid, so the two questions stay opposites there too.
    EXPECT_FALSE(level->isFluid(-1, 0));
    EXPECT_TRUE(level->isNotFluid(6, 0));
}

// Who may enter a square, by terrain, the blocked mark and what stands there.
TEST(Level, EntryAndOccupancyRules) {
    // The map is one row, and a case picks its terrain by x. Column 13 is the plain floor on which
    // the four kinds of occupant are tried; column 14 carries the blocked mark.
    LevelFixture world;
    //                          0123456789abcde
    Level* level = world.add({" .#<>,D~Lgisz.X"});
    // The mover waits off the map between cases.
    GameObj mover;
    mover.placeAt(-5, -5, level, 0);
    enum Occupant { kNone, kBlocking, kAllied, kPassable, kMover };
    struct Case {
        int x;
        Occupant occupant;
        // Expected answers, in order: canEnterSquare without and with fluids, canMonsterEnter in
        // modes 1, 2 and 0, isSquareOccupied, isSquareBlockedForStep.
        bool land, fluidsOk, swimmer, flyer, monsterLand, occupied, blockedForStep;
    };
    // The blocked mark stops canEnterSquare but not a flying or walking monster. An ally lets the
    // mover in and doesn't block a step, yet it occupies the square and keeps monsters out. The
    // mover never bars its own entry, but its square counts as occupied.
    const Case cases[] = {
        // x   occupant    enter  +fluids swim  fly    mLand  occ    step
        {0, kNone,       false, false, false, false, false, false, false},  // void
        {1, kNone,       true,  true,  false, true,  true,  false, false},  // floor
        {2, kNone,       false, false, false, false, false, false, false},  // wall
        {3, kNone,       true,  true,  false, true,  true,  false, false},  // stairs up
        {4, kNone,       true,  true,  false, true,  true,  false, false},  // stairs down
        {5, kNone,       true,  true,  false, true,  true,  false, false},  // floor variant
        {6, kNone,       true,  true,  false, true,  true,  false, false},  // doorway
        {7, kNone,       false, true,  true,  true,  false, false, false},  // water
        {8, kNone,       false, true,  true,  true,  false, false, false},  // lava
        {9, kNone,       false, true,  true,  true,  false, false, false},  // goo
        {10, kNone,      false, true,  false, true,  false, false, false},  // ice: no swimmer
        {11, kNone,      true,  true,  false, true,  true,  false, false},  // shop floor
        {12, kNone,      true,  true,  false, true,  true,  false, false},  // zoo floor
        {14, kNone,      false, false, false, true,  true,  true,  true},   // blocked floor
        {13, kBlocking,  false, false, false, false, false, true,  true},
        {13, kAllied,    true,  true,  false, false, false, true,  false},
        {13, kPassable,  true,  true,  false, true,  true,  false, false},
        {13, kMover,     true,  true,  false, false, false, true,  true},
        {7, kBlocking,   false, true,  false, false, false, true,  true},   // fluids let anyone in
    };
    for (const Case& c : cases) {
        GameObj* other = nullptr;
        if (c.occupant == kMover) {
            mover.placeAt(c.x, 0, level, 0);
        } else if (c.occupant != kNone) {
            other = new GameObj;
            other->allied = c.occupant == kAllied;
            other->blocksMovement = c.occupant != kPassable;
            other->placeAt(c.x, 0, level, 0);
        }
        std::string where = "x " + std::to_string(c.x) + " occupant " + std::to_string(c.occupant);
        EXPECT_EQ(level->canEnterSquare(&mover, c.x, 0, false, false), c.land) << where;
        EXPECT_EQ(level->canEnterSquare(&mover, c.x, 0, false, true), c.fluidsOk) << where;
        // No monster is passed, so the answer rests on the square and the mode: 0 walks, 1 swims,
        // 2 flies.
        EXPECT_EQ(level->canMonsterEnter(nullptr, c.x, 0, 1), c.swimmer) << where;
        EXPECT_EQ(level->canMonsterEnter(nullptr, c.x, 0, 2), c.flyer) << where;
        EXPECT_EQ(level->canMonsterEnter(nullptr, c.x, 0, 0), c.monsterLand) << where;
        EXPECT_EQ(level->isSquareOccupied(c.x, 0, false), c.occupied) << where;
        EXPECT_EQ(level->isSquareOccupied(c.x, 0, true), c.occupied) << where;
        EXPECT_EQ(level->isSquareBlockedForStep(c.x, 0, false), c.blockedForStep) << where;
        // Leaving the mover out changes the answer for kMover alone, where the square is occupied
        // but by nobody else.
        bool occupiedExceptMover = level->squareAt(c.x, 0)->blocked || c.occupant == kBlocking ||
                                   c.occupant == kAllied;
        EXPECT_EQ(level->isSquareOccupiedExcept(c.x, 0, &mover), occupiedExceptMover) << where;
        // Ignoring objects leaves terrain and the blocked mark.
        bool ignoring = c.land || (c.x == 13);
        // Column 13 can be entered whatever stands on it. Column 14 stays closed because the mark
        // belongs to the square, and water because this call doesn't allow fluids.
        EXPECT_EQ(level->canEnterSquare(&mover, c.x, 0, true, false), ignoring) << where;
        // Column 13 serves four cases in a row, so the occupant must be gone and the mover back
        // off the map before the next one. Deleting null does nothing.
        delete other;
        mover.placeAt(-5, -5, level, 0);
    }
    // Neither allowing fluids nor ignoring objects opens a square off the map, whose row ends at x
    // 14.
    EXPECT_FALSE(level->canEnterSquare(&mover, -1, 0, false, true));
    EXPECT_FALSE(level->canEnterSquare(&mover, 15, 0, true, true));
    EXPECT_FALSE(level->canMonsterEnter(nullptr, 0, 1, 2));
}

TEST(Level, SightIsBlockedBySightBlockingObjectsOnly) {
    LevelFixture world;
    Level* level = world.add({"X.."});
    EXPECT_FALSE(level->hasSightBlockingObject(0, 0));
    GameObj see, wall;
    see.blocksSight = 0;
    see.placeAt(1, 0, level, 0);
    // Sight and movement are separate flags: this object lets walkers through and still blocks
    // sight.
    wall.blocksMovement = 0;
    wall.placeAt(2, 0, level, 0);
    EXPECT_FALSE(level->hasSightBlockingObject(1, 0));
    EXPECT_TRUE(level->hasSightBlockingObject(2, 0));
}

// Diagonals count: (2, 1) fails because of the wall at (3, 0). Corner (0, 0) passes on the three
// neighbours it has.
TEST(Level, SurroundedByFloorTestsOnlyNeighboursInsideTheMap) {
    LevelFixture world;
    Level* level = world.add({"...#", "....", "...."});
    EXPECT_TRUE(level->isSurroundedByFloor(0, 0));
    EXPECT_TRUE(level->isSurroundedByFloor(1, 1));
    EXPECT_FALSE(level->isSurroundedByFloor(2, 1));
    EXPECT_TRUE(level->isSurroundedByFloor(1, 2));
    EXPECT_FALSE(level->isSurroundedByFloor(3, 2) && level->squareAt(3, 0)->terrain == kTerrainWall &&
                 level->isSurroundedByFloor(2, 0));
}

TEST(Level, FindFreeFloorNearScansColumnsFromTheWestAndReportsFailure) {
    LevelFixture world;
    Level* level = world.add({
        "...........",
        "...........",
        "...........",
        "...........",
        "...........",
        "...........",
    });
    // Off-map squares are skipped: around (0, 0) the first free square is (0, 0) itself.
    int x = -9, y = -9;
    ASSERT_TRUE(findFreeFloorNear(&x, &y, 0, 0));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // An object on (2, 1) makes the next in the column win, not the nearest.
    GameObj o;
    // Seen from (5, 4), this square lies three columns west and three rows north. With it taken
    // the answer is (2, 2), although (5, 4) itself is free.
    o.placeAt(2, 1, level, 0);
    ASSERT_TRUE(findFreeFloorNear(&x, &y, 5, 4));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);

    // No free square at all: failure, outputs untouched.
    Level* walls = world.add({"#####", "#...#", "#####"});
    // The search takes no level argument and works on the current one, so the walled map has to be
    // made current first. Its three floor squares each touch a wall and don't count as free.
    g_currentLevel = walls;
    x = y = -9;
    EXPECT_FALSE(findFreeFloorNear(&x, &y, 2, 1));
    EXPECT_EQ(x, -9);
    EXPECT_EQ(y, -9);
}

// The last four arguments are left, top, right and bottom, with right and bottom not included: 0,
// 4, 1, 5 is the single square (0, 4).
TEST(Level, RandomPickersInRects) {
    LevelFixture world;
    world.add({".....", ".....", "..~..", ".....", "....."});
    int x = -9, y = -9;
    // A one-square rect tries just that square.
    ASSERT_TRUE(findRandomFreeFloorInRect(&x, &y, 0, 0, 0, 4, 1, 5));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 4);
    // Next to water is not free.
    EXPECT_FALSE(findRandomFreeFloorInRect(&x, &y, 0, 0, 1, 1, 2, 2));
    // The map's one water square is the whole of this rect, so the search for liquid must find it
    // and the search for floor in the same rect must fail.
    ASSERT_TRUE(findRandomLiquidInRect(&x, &y, 0, 0, 2, 2, 3, 3));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    x = y = -9;
    EXPECT_FALSE(findRandomFreeFloorInRect(&x, &y, 0, 0, 2, 2, 3, 3));
    EXPECT_FALSE(findRandomLiquidInRect(&x, &y, 0, 0, 0, 0, 2, 2));
    // A rect reaching past the map finds nothing there and never reads outside it.
    EXPECT_FALSE(findRandomFreeFloorInRect(&x, &y, 0, 0, 40, 40, 60, 60));
    EXPECT_EQ(x, -9);
    // Part of the rect lies off the map and a search may fail, so only successes are checked. The
    // water at (2, 2) touches the whole block from (1, 1) to (3, 3), which leaves the outer ring.
    for (int i = 0; i < 50; ++i) {
        if (findRandomFreeFloorInRect(&x, &y, 0, 0, -3, -3, 5, 5)) {
            EXPECT_TRUE(x >= 0 && y >= 0 && x < 5 && y < 5);
            EXPECT_TRUE(x == 0 || y == 0 || x == 4 || y == 4) << x << "," << y;
        }
    }
}

// An object is listed both in allObjects and on its square, and removeObject clears just the
// first. The second needs removeObjectFromSquare, which also clears the object's square pointer
// and does nothing when called again.
TEST(Level, RemovingAnObjectFromTheLevelLeavesItOnItsSquareUntilTakenOff) {
    LevelFixture world;
    Level* level = world.add({".."});
    GameObj o;
    o.placeAt(1, 0, level, 0);
    level->removeObject(&o);
    EXPECT_TRUE(level->allObjects.empty());
    EXPECT_EQ(level->squareAt(1, 0)->objects.size(), 1u);
    level->removeObjectFromSquare(&o);
    EXPECT_TRUE(level->squareAt(1, 0)->objects.empty());
    EXPECT_EQ(o.square, nullptr);
    level->removeObjectFromSquare(&o);
    o.level = nullptr;
}

TEST(Level, ScratchMapMarksOnlyWhenItExists) {
    LevelFixture world;
    Level* level = world.add({"...", "..."});
    // While targetMarks is empty, marking and clearing do nothing.
    level->markScratch(1, 1);
    level->clearScratchMap();
    // One entry for each square of the 3 by 2 map, row by row: (1, 1) is 1 * 3 + 1 = 4. The mark
    // at (5, 5) would be entry 20, so it has to be dropped.
    level->targetMarks.assign(6, 0);
    level->markScratch(1, 1);
    level->markScratch(5, 5);
    EXPECT_EQ(level->targetMarks[4], 1);
    level->clearScratchMap();
    EXPECT_EQ(level->targetMarks, std::vector<int>(6, 0));
}

TEST(Level, DeletingALevelFreesWhatItOwnsOnce) {
    CountedBob::deleted = 0;
    CountedObj::deleted = 0;
    Level* level = testsupport::makeLevel({"...", "..."});
    Level* other = testsupport::makeLevel({"..."});
    g_currentLevel = level;
    // A Bob listed twice on one square and once on another is deleted once.
    CountedBob* bob = new CountedBob;
    level->addBobToTile(bob, 0, 0);
    level->addBobToTile(bob, 0, 0);
    level->addBobToTile(bob, 2, 1);
    Square* square = level->squareAt(1, 1);
    // The spell is on the square's list and the level's, and must be freed through just one of
    // them.
    SquareSpell* mine = new SquareSpell;
    mine->square = square;
    square->spells.push_back(mine);
    level->spells.push_back(mine);
    level->roomNodes.push_back(std::make_unique<RoomNode>(0));

    // Three situations: on the level and queued for deletion, on the level and queued for a move,
    // and on another level with entries in both queues.
    CountedObj* queued = new CountedObj;
    queued->placeAt(0, 1, level, 0);
    CountedObj* standing = new CountedObj;
    standing->placeAt(1, 1, level, 0);
    CountedObj* elsewhere = new CountedObj;
    elsewhere->placeAt(0, 0, other, 0);
    queueDestroy(queued);
    queueDestroy(elsewhere);
    queueMove(standing, 2, 0, level);
    queueMove(elsewhere, 1, 0, level);
    queueMove(elsewhere, 2, 0, other);

    delete level;
    g_currentLevel = nullptr;
    EXPECT_EQ(CountedBob::deleted, 1);
    // The two objects on the level are gone, with one deletion each although one was also queued;
    // `elsewhere` lives on.
    EXPECT_EQ(CountedObj::deleted, 2);
    // What another level queued stays queued (mended: it used to be forgotten and leak), and no
    // move of a deleted object or onto the deleted level is left behind.
    EXPECT_EQ(g_pendingDestroy, (std::vector<GameObj*>{elsewhere}));
    // Of the three moves, one went with its object `standing` and one with its target level.
    ASSERT_EQ(g_pendingMoves.size(), 1u);
    EXPECT_EQ(g_pendingMoves.front().level, other);
    // The flush carries out the pending deletion too, so `elsewhere` is freed here, before its
    // level is.
    flushMoves();
    EXPECT_EQ(CountedObj::deleted, 3);
    EXPECT_TRUE(g_pendingMoves.empty());
    delete other;
}

// Deleting an object has to take it out of both queues at once. A stale entry is a bare address,
// and a new object allocated there would be deleted or moved in its place.
TEST(Level, AnObjectFreedWhileQueuedLeavesBothQueuesFaultOfANewObjectAtItsAddressBeingDeleted) {
    Level* level = testsupport::makeLevel({"..."});
    // Freed by its owner while queued, as an item in a pack the hero takes with him.
    GameObj* owned = new GameObj;
    GameObj* standing = new GameObj;
    standing->placeAt(0, 0, level, 0);
    queueDestroy(owned);
    queueMove(owned, 1, 0, level);
    queueDestroy(standing);
    delete owned;
    delete level;
    EXPECT_TRUE(g_pendingDestroy.empty());
    EXPECT_TRUE(g_pendingMoves.empty());
}

TEST(Level, ANewLevelTakesTheFirstBranchWhoseDepthsHoldIt) {
    testsupport::MountedGameData data;
    struct Range {
        int id, minLevel, maxLevel;
    };
    // The ranges overlap, and list order decides: depth 3 fits ids 0 and 6 and goes to 0, depth 4
    // fits 5 and 6 and goes to 5.
    for (const Range& r : {Range{0, 0, 3}, Range{5, 4, 9}, Range{6, 2, 6}}) {
        auto branch = std::make_unique<BranchDef>();
        branch->id = r.id;
        branch->minLevel = r.minLevel;
        branch->maxLevel = r.maxLevel;
        g_branches.push_back(std::move(branch));
    }
    struct Case {
        int depth, branchId;
    };
    ::testing::internal::CaptureStderr();  // these branches name no tile set
    for (const Case& c : {Case{0, 0}, Case{3, 0}, Case{4, 5}, Case{9, 5}}) {
        Level level(7, c.depth);
        EXPECT_EQ(level.branchId, c.branchId) << c.depth;
        // The branch's tile set is loaded by its first level and shared by the later ones.
        ASSERT_NE(level.tileset, nullptr);
        // The image belongs to the branch and the level just points at it, so it outlives the
        // levels of this loop.
        EXPECT_EQ(level.tileset, level.getBranch()->tilesetImage.get());
        EXPECT_EQ(level.depth, c.depth);
        ASSERT_NE(level.getBranch(), nullptr);
        EXPECT_EQ(level.getBranch()->id, c.branchId);
    }
    ::testing::internal::GetCapturedStderr();
    // No range reaches 12, so the id falls back to 0 and no tile set is loaded. An id that no
    // branch has, such as 3 below, makes getBranch return null.
    Level outside(0, 12);
    EXPECT_EQ(outside.branchId, 0);
    EXPECT_EQ(outside.tileset, nullptr);
    outside.branchId = 3;
    EXPECT_EQ(outside.getBranch(), nullptr);
    freeBranchDB();
}

TEST(Level, FindRandomFreeFloorKeepsOutOfRoomsWithoutTreasureAndReportsFailure) {
    LevelFixture world;
    Level* level = world.add({
        ".....#.....",
        ".....#.....",
        ".....#.....",
    });
    RoomDef open("open", 5, 3), closed("closed", 5, 3);
    closed.notreasure = 1;
    level->roomNodes.push_back(std::make_unique<RoomNode>(0));
    level->roomNodes.push_back(std::make_unique<RoomNode>(1));
    level->roomNodes[0]->room = &closed;
    level->roomNodes[1]->room = &open;
    for (int y = 0; y < 3; ++y) {
        for (int x = 6; x < 11; ++x) level->squareAt(x, y)->roomIndex = 1;
    }
    // Only squares of the open room clear of the wall qualify.
    seedRandomMT(3);
    // Both generators are seeded, so the 200 draws repeat from run to run.
    gameSrand(3);
    for (int i = 0; i < 200; ++i) {
        int x = -1, y = -1;
        ASSERT_TRUE(findRandomFreeFloor(&x, &y, level));
        // Column 6 is in the open room but touches the wall at x 5, so 7 is the lowest column that
        // qualifies.
        EXPECT_GE(x, 7) << x << "," << y;
        EXPECT_TRUE(level->isSurroundedByFloor(x, y));
    }
    // This flag shuts a room out just as notreasure does. With both rooms shut nothing qualifies,
    // and the outputs keep their values.
    open.noblockers = 1;
    int x = -9, y = -9;
    EXPECT_FALSE(findRandomFreeFloor(&x, &y, level));
    EXPECT_EQ(x, -9);
    EXPECT_EQ(y, -9);
}

TEST(Level, ABobListedOnSquaresLeavesEveryListingWhenTakenOffOrDeleted) {
    LevelFixture world;
    Level* level = world.add({"..", ".."});
    Bob* bob = new Bob;
    // Listing a bob twice on one square gives two entries, so taking it off must remove all
    // copies, not just the first one found.
    level->addBobToTile(bob, 0, 0);
    level->addBobToTile(bob, 0, 0);
    level->addBobToTile(bob, 1, 1);
    EXPECT_EQ(level->squareAt(0, 0)->bobs.size(), 2u);
    bob->removeFromTiles();
    EXPECT_TRUE(level->squareAt(0, 0)->bobs.empty());
    EXPECT_TRUE(level->squareAt(1, 1)->bobs.empty());
    EXPECT_TRUE(bob->squares.empty());
    level->addBobToTile(bob, 2, 0);  // outside the map: listed nowhere
    EXPECT_TRUE(bob->squares.empty());
    level->addBobToTile(bob, 1, 0);
    // The destructor must unlist the bob too, or the square would keep a pointer to freed memory.
    delete bob;
    EXPECT_TRUE(level->squareAt(1, 0)->bobs.empty());
}

// Objects are freed in list order while destructors go on queueing siblings. `queuer` queues
// `before`, which is already gone; `second` queues `after`, which is still to come. Either entry
// left behind would free its object a second time.
TEST(Level, FaultDeletingALevelLeftASiblingQueuedByADestructorToBeFreedTwice) {
    CountedObj::deleted = 0;
    Level* level = testsupport::makeLevel({"..."});
    // The sibling is freed before the object that queues it, and again after: both orders.
    CountedObj* before = new CountedObj;
    before->placeAt(0, 0, level, 0);
    SiblingQueuer* queuer = new SiblingQueuer;
    queuer->placeAt(1, 0, level, 0);
    CountedObj* after = new CountedObj;
    after->placeAt(2, 0, level, 0);
    queuer->sibling = before;
    SiblingQueuer* second = new SiblingQueuer;
    second->placeAt(2, 0, level, 0);
    second->sibling = after;
    // Reorder so that `after` is deleted after `second` queued it.
    level->allObjects = {before, queuer, second, after};

    delete level;
    EXPECT_EQ(CountedObj::deleted, 4);
    // An ASSERT, because flushing a queue that still held one of these addresses would delete
    // freed memory.
    ASSERT_TRUE(g_pendingDestroy.empty());
    flushMoves();
    EXPECT_EQ(CountedObj::deleted, 4);
}
