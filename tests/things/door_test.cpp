/*
 * Builds small maps with doorways, lets placeDoors turn them into rows of three linked pieces, and
 * checks how these open, lock, break and close. The state that lasts is the doorFlags of the
 * doorway square: tests set it before placeDoors, which reads it, and activating a piece writes it
 * back. A middle piece reaches its ends through prevPiece and nextPiece, and working one piece
 * moves the whole door. What activate does depends on where the hero stands and what his belt
 * holds, so heroAt comes before it.
 */
#include "things/door.h"

#include "engine/message_log.h"
#include "engine/sprite_cache.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "support/silent_sounds.h"
#include "things/furniture_fixture.h"
#include "things/item.h"

#include <gtest/gtest.h>

#include <algorithm>

using furniture_test::FurnitureTest;

namespace {

// Bits of a square's doorFlags, combined with or: kOriented | kOpen is 5, a doorway with its
// pieces side by side and standing open.
constexpr int kOriented = 1, kLocked = 2, kOpen = 4;

// The pieces standing on (x, y), front to back.
std::vector<Door*> doorsOn(Level* level, int x, int y) {
    std::vector<Door*> doors;
    for (GameObj* object : level->squareAt(x, y)->objects) {
        if (Door* door = dynamic_cast<Door*>(object)) doors.push_back(door);
    }
    return doors;
}

// Null stands for no piece as well as for two or more, so a square with stacked pieces fails the
// tests in the same way as an empty one.
Door* doorOn(Level* level, int x, int y) {
    std::vector<Door*> doors = doorsOn(level, x, y);
    return doors.size() == 1 ? doors[0] : nullptr;
}

// Puts a picked door back to locked and shut for another attempt. The flags are set along with the
// pieces, since picking clears kLocked on the square too. Both ends must exist: a door that shares
// an end with its neighbour has a null nextPiece and cannot be passed here.
void relock(Door* middle) {
    for (Door* piece : {middle->prevPiece, middle, middle->nextPiece}) {
        piece->locked = 1;
        piece->close();
        piece->square->doorFlags |= kLocked;
    }
}

// A stack the door accepts as lockpicks. The caller owns it until it is put in a belt slot.
Item* lockpicks(int count) {
    Item* picks = new Item();
    picks->type = kItemMisc;
    picks->kind = 0;
    picks->count = count;
    return picks;
}

// The whole text must match, but the message may stand anywhere in the log, so a match does not
// show that it was the latest one.
bool hasMessage(const std::string& text) {
    return std::any_of(g_messageLog.begin(), g_messageLog.end(), [&](const auto& m) { return m.text == text; });
}

// A doorway at (2, 1) through a wall running north-south: the pieces stand above one another.
const std::vector<std::string> kWall = {"..#..", "..D..", "..#.."};

}  // namespace

TEST_F(FurnitureTest, DoorsComeBackFromTheSquareFlagsAlone) {
    // The doorways are at (5, 0), (1, 2) and (9, 2). The flags must be set before placeDoors,
    // which makes the pieces from them.
    Level* level = map({".....D.....", "...........", ".D.......D.", "..........."});
    level->squareAt(5, 0)->doorFlags = kOriented | kOpen;
    level->squareAt(1, 2)->doorFlags = kLocked;
    level->squareAt(9, 2)->doorFlags = kLocked | kOpen;
    placeDoors(*level);
    // The top doorway sits on the first row, which the placement leaves out.
    EXPECT_TRUE(doorsOn(level, 5, 0).empty());

    Door* middle = doorOn(level, 1, 2);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->kind, Door::kMiddle);
    EXPECT_EQ(middle->orientation, 0);
    // Orientation 0 stacks the pieces north to south: the middle at (1, 2) has its previous piece
    // at (1, 1) and its next at (1, 3).
    EXPECT_EQ(middle->prevPiece, doorOn(level, 1, 1));
    EXPECT_EQ(middle->nextPiece, doorOn(level, 1, 3));
    for (Door* piece : {middle->prevPiece, middle, middle->nextPiece}) {
        EXPECT_TRUE(piece->locked && piece->isClosed());
    }
    // A locked door stays closed whatever its open flag says.
    Door* lockedOpen = doorOn(level, 9, 2);
    ASSERT_NE(lockedOpen, nullptr);
    EXPECT_TRUE(lockedOpen->isClosed());

    // Opened by the hero: the flags change, and the doors made again from them are open.
    Level* second = map({"..#..", "..D..", "..#.."});
    second->squareAt(2, 1)->doorFlags = kOriented;
    placeDoors(*second);
    heroAt(second, 2, 2);
    ASSERT_EQ(doorOn(second, 2, 1)->orientation, 1);
    // Side by side: the first end west, the second east.
    ASSERT_NE(doorOn(second, 1, 1), nullptr);
    EXPECT_EQ(doorOn(second, 1, 1)->kind, Door::kFirstEnd);
    EXPECT_EQ(doorOn(second, 1, 1)->anchorMode, 4);
    EXPECT_EQ(doorOn(second, 3, 1)->anchorMode, 5);
    EXPECT_EQ(doorOn(second, 2, 1)->activate(), 1);
    // Opening adds its bit and leaves the others alone: the flags go from 1 to 5.
    EXPECT_EQ(second->squareAt(2, 1)->doorFlags, kOriented | kOpen);
    // The old pieces are removed first, so whatever stands there after the second placement can
    // come from the flags alone.
    for (int x = 1; x <= 3; ++x) delete doorOn(second, x, 1);
    placeDoors(*second);
    for (int x = 1; x <= 3; ++x) {
        ASSERT_NE(doorOn(second, x, 1), nullptr);
        EXPECT_FALSE(doorOn(second, x, 1)->isClosed());
    }
}

TEST_F(FurnitureTest, DoorActivationByDistanceStateAndTools) {
    struct Case {
        const char* what;
        int heroX, heroY;
        bool locked;
        int result;
        bool opens;
        int lockedSounds;
    };
    // The middle piece is at (2, 1), so a hero at (0, 1) is two squares off, one at (1, 0) or (1,
    // 2) is diagonal and one at (1, 1) is beside it. Out of reach activate returns 0 and the door
    // stays shut, but a locked door still plays its sound once.
    const Case cases[] = {
        {"two squares off", 0, 1, false, 0, false, 0},
        {"diagonal", 1, 0, false, 0, false, 0},
        {"two squares off, locked", 0, 1, true, 0, false, 1},
        {"diagonal, locked", 1, 2, true, 0, false, 1},
        {"beside", 1, 1, false, 1, true, 0},
    };
    for (const Case& c : cases) {
        Level* level = map(kWall);
        if (c.locked) level->squareAt(2, 1)->doorFlags = kLocked;
        placeDoors(*level);
        heroAt(level, c.heroX, c.heroY);
        // A new counter for each case, so that one case's sound is not counted in the next.
        testsupport::SilentSoundEffects counted({"locked"});
        Door* middle = doorOn(level, 2, 1);
        EXPECT_EQ(middle->activate(), c.result) << c.what;
        EXPECT_EQ(!middle->isClosed(), c.opens) << c.what;
        EXPECT_EQ(counted.plays(), c.lockedSounds) << c.what;
    }
}

TEST_F(FurnitureTest, ALockpickBreaksTenTimesInAHundredAtBurglaryNoughtAndNeverAbove) {
    setTweak("lockpick exp", 10);
    // Depth 2 matters for the experience below: 10 * (2 + 1) = 30 for a picked lock.
    Level* level = map(kWall, 2);
    level->squareAt(2, 1)->doorFlags = kLocked;
    placeDoors(*level);
    Player* hero = heroAt(level, 1, 1);
    Door* middle = doorOn(level, 2, 1);
    hero->belt[4] = lockpicks(250);
    EXPECT_STREQ(middle->getActionName(), "Pick Lock");

    int breaks = 0;
    // Going through the draws 0 to 99 once each makes the number of breaks the exact chance in a
    // hundred, with no luck involved. For example draw 7 is scripted as 2296, and 2296 / 328 gives
    // 7 again.
    for (int draw = 0; draw < 100; ++draw) {
        relock(middle);
        // randomBelow(100) divides the draw by 328.
        scriptGameRand({draw * 328});
        const int experience = hero->lifetimeExperience;
        EXPECT_EQ(middle->activate(), 1);
        if (middle->locked) {
            ++breaks;
            EXPECT_TRUE(middle->isClosed());
            EXPECT_EQ(hero->lifetimeExperience, experience);
        } else {
            EXPECT_FALSE(middle->isClosed());
            EXPECT_FALSE(middle->prevPiece->locked || middle->nextPiece->locked);
            EXPECT_EQ(level->squareAt(2, 1)->doorFlags & kLocked, 0);
            // The lockpick experience times the depth plus one.
            EXPECT_EQ(hero->lifetimeExperience - experience, 30);
        }
    }
    EXPECT_EQ(breaks, 10);
    // A pick is spent on success as well as on a break: 250 less 100 attempts leaves 150.
    EXPECT_EQ(hero->belt[4]->count, 150);
    EXPECT_TRUE(hasMessage("The lockpick breaks when you attempt to use it!"));

    hero->skillBase[kSkillBurglary] = 1;
    for (int attempt = 0; attempt < 20; ++attempt) {
        relock(middle);
        // A draw is scripted though none is wanted: finding it still there after activate proves
        // that with burglary 1 no roll is made at all.
        scriptGameRand({99 * 328});
        middle->activate();
        EXPECT_FALSE(middle->locked);
        EXPECT_EQ(scriptedGameRandLeft(), 1u);
    }
    // The draw left over from the last attempt is dropped, so it cannot feed a later random
    // choice.
    scriptGameRand({});

    // The last pick of a slot is spent with the slot.
    delete hero->belt[4];
    hero->belt[4] = lockpicks(1);
    hero->skillBase[kSkillBurglary] = 1;
    relock(middle);
    middle->activate();
    // The slot must become null and not keep a stack of zero, because the action name looks for a
    // pick there.
    EXPECT_EQ(hero->belt[4], nullptr);
    // An open middle piece offers no action, since closing is done from the ends. Locked again
    // with no pick left, it offers the kick instead.
    EXPECT_STREQ(middle->getActionName(), nullptr);
    relock(middle);
    EXPECT_STREQ(middle->getActionName(), "Kick Locked Door");
}

TEST_F(FurnitureTest, TheFourthKickBreaksTheDoorAndLeavesFloor) {
    Level* level = map(kWall);
    level->squareAt(2, 1)->doorFlags = kLocked;
    placeDoors(*level);
    heroAt(level, 1, 1);
    Door* middle = doorOn(level, 2, 1);
    // Three earlier kicks are filled in by hand, so the one activate below is the fourth. The hero
    // carries no lockpick, which is what makes activate kick.
    middle->kickCount = 3;
    EXPECT_EQ(middle->activate(), 1);
    EXPECT_TRUE(hasMessage("You shatter the door with your magnificent foot."));
    // The broken pieces are only queued for deletion, so the queue has to be emptied before the
    // squares are searched for doors.
    flushDestroyed();
    for (int y = 0; y <= 2; ++y) {
        EXPECT_TRUE(doorsOn(level, 2, y).empty());
        // The squares of both ends were wall on this map; they become floor together with the
        // doorway.
        EXPECT_EQ(level->squareAt(2, y)->terrain, kTerrainFloor);
    }
    // Nothing is made there again.
    placeDoors(*level);
    EXPECT_TRUE(doorsOn(level, 2, 1).empty());
}

TEST_F(FurnitureTest, ClosingIsRefusedWhileTheDoorwayIsTaken) {
    Level* level = map(kWall);
    level->squareAt(2, 1)->doorFlags = kOpen;
    placeDoors(*level);
    Door* top = doorOn(level, 2, 0);
    ASSERT_FALSE(top->isClosed());
    heroAt(level, 2, 1);
    EXPECT_STREQ(top->getActionName(), "Close Door");
    // The result is 1 even though the door is refused, so isClosed has to be asked whether
    // anything moved.
    EXPECT_EQ(top->activate(), 1);
    EXPECT_TRUE(hasMessage("The doorway is blocked!"));
    EXPECT_FALSE(top->isClosed());
    // The middle piece never closes.
    EXPECT_EQ(doorOn(level, 2, 1)->activate(), 0);
    // The hero steps out of the doorway to (1, 0), still beside the top piece. Closing from that
    // end shuts the far end as well and clears kOpen, so doors made again from the flags would be
    // shut too.
    heroAt(level, 1, 0);
    EXPECT_EQ(top->activate(), 1);
    EXPECT_TRUE(top->isClosed() && doorOn(level, 2, 2)->isClosed());
    EXPECT_EQ(level->squareAt(2, 1)->doorFlags & kOpen, 0);
}

TEST_F(FurnitureTest, DoorsShowTheBranchPicturesOfTheirDepthElseWood) {
    struct Case {
        int depth;
        const char* top;
    };
    // Depths 3 and 8 have pictures of their own, while 0 and 4 use wood.
    const Case cases[] = {{0, "dungeon/door_wood3x3_ew_top.spr"},
                          {3, "dungeon/door_iron3x3_ew_top.spr"},
                          {4, "dungeon/door_wood3x3_ew_top.spr"},
                          {8, "dungeon/door_black3x3_ew_top.spr"}};
    for (const Case& c : cases) {
        Door piece(0, c.depth, Door::kFirstEnd);
        // Checked first because two null pointers would pass the comparison below without showing
        // any picture.
        EXPECT_NE(piece.bob.sprite, nullptr) << c.depth;
        EXPECT_EQ(piece.bob.sprite, findCachedSprite(dataPath(c.top).c_str())) << c.depth;
    }
}

// Mended: two doorways two squares apart stacked two door pieces on the square between them,
// which the soak run found as two blockers on one square.
TEST_F(FurnitureTest, FaultTwoDoorwaysTwoSquaresApartStackedTwoPiecesOnOneSquare) {
    // The doorways at (2, 1) and (2, 3) both want an end piece on (2, 2).
    Level* level = map({"..#..", "..D..", "..#..", "..D..", "..#.."});
    placeDoors(*level);
    EXPECT_EQ(doorsOn(level, 2, 2).size(), 1u);
    Door* upper = doorOn(level, 2, 1);
    ASSERT_NE(upper, nullptr);
    // The door below is made first (each column from the bottom up) and keeps the shared end;
    // the upper one has no second end of its own, and still opens and closes whole.
    EXPECT_EQ(upper->nextPiece, nullptr);
    heroAt(level, 1, 1);
    EXPECT_EQ(upper->activate(), 1);
    EXPECT_FALSE(upper->isClosed() || upper->prevPiece->isClosed());
    // The shared piece belongs to the lower door, so opening the upper one must leave it shut.
    EXPECT_TRUE(doorOn(level, 2, 2)->isClosed());
    // The upper door is closed from its first end, as a middle piece does not close, and the hero
    // has to stand beside that end to do it.
    heroAt(level, 1, 0);
    EXPECT_EQ(upper->prevPiece->activate(), 1);
    EXPECT_TRUE(upper->isClosed());
}
