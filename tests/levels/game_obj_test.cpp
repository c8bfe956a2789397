/*
 * Checks how a GameObj sits in a level, in a save stream and on the screen. Placing one updates
 * two lists, its square's and its level's, so the placement test compares both after each move.
 * The save tests write an object, compare the bytes or read them back, and expect the reader to
 * put the result onto the level matching the stored branch and depth. The drawing test sets the
 * camera globals, then reads the Bob's position after a highlight call.
 */
#include "levels/game_obj.h"

#include "engine/sprite.h"
#include "levels/level.h"
#include "engine/screen_layout.h"
#include "support/level_fixture.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using testsupport::LevelFixture;

namespace {

// Copied into a vector so that a single comparison checks both the members and their order on the
// square.
std::vector<GameObj*> listOf(Square* square) { return {square->objects.begin(), square->objects.end()}; }

// Counts instead of searching, so an object listed twice shows up as 2 and does not pass for one
// that is merely present.
long countIn(const std::vector<GameObj*>& v, GameObj* o) { return std::count(v.begin(), v.end(), o); }

}  // namespace

TEST(GameObj, StartsUnplacedWithItsDefaults) {
    GameObj o;
    EXPECT_EQ(o.drawLayer, 1);
    EXPECT_EQ(o.blocksMovement, 1);
    EXPECT_EQ(o.blocksSight, 1);
    EXPECT_EQ(o.allied, 0);
    EXPECT_EQ(o.tall, 0);
    EXPECT_EQ(o.anchorMode, 0);
    EXPECT_EQ(o.x, -1);
    EXPECT_EQ(o.y, -1);
    EXPECT_EQ(o.square, nullptr);
    EXPECT_EQ(o.level, nullptr);
    EXPECT_EQ(o.bob.sprite, nullptr);
    EXPECT_EQ(o.getTypeId(), 22);
    EXPECT_EQ(o.getName(), "GameObj");
    EXPECT_TRUE(o.isSpellTarget());
    EXPECT_EQ(o.getActionName(), nullptr);
}

TEST(GameObj, PlaceAtKeepsSquareAndLevelListsInStep) {
    LevelFixture world;
    Level* a = world.add({"....", "...."});
    Level* b = world.add({"...", "..."}, 1);
    GameObj* o = new GameObj;
    GameObj* other = new GameObj;
    other->placeAt(1, 1, a, 0);
    o->placeAt(1, 1, a, 0);
    EXPECT_EQ(listOf(a->squareAt(1, 1)), (std::vector<GameObj*>{other, o}));

    // Onto the same square again: taken off and appended at the end, never twice anywhere.
    other->placeAt(1, 1, a, 0);
    EXPECT_EQ(listOf(a->squareAt(1, 1)), (std::vector<GameObj*>{o, other}));
    EXPECT_EQ(countIn(a->allObjects, other), 1);

    // Outside the map: still on the level, on no square.
    o->placeAt(7, -2, a, 0);
    EXPECT_EQ(o->square, nullptr);
    EXPECT_EQ(countIn(a->allObjects, o), 1);
    EXPECT_EQ(listOf(a->squareAt(1, 1)), (std::vector<GameObj*>{other}));
    EXPECT_EQ(o->x, 7);
    EXPECT_EQ(o->y, -2);

    // Onto another level: leaves the old one's vector.
    o->placeAt(2, 0, b, 1);
    EXPECT_EQ(countIn(a->allObjects, o), 0);
    EXPECT_EQ(countIn(b->allObjects, o), 1);
    EXPECT_EQ(o->level, b);
    EXPECT_EQ(o->square, b->squareAt(2, 0));
    EXPECT_EQ(listOf(b->squareAt(2, 0)), (std::vector<GameObj*>{o}));

    // Deleting it takes it off its square and its level.
    delete o;
    EXPECT_TRUE(b->squareAt(2, 0)->objects.empty());
    EXPECT_TRUE(b->allObjects.empty());
}

TEST(GameObj, SavesTheBaseRecordWordForWord) {
    LevelFixture world;
    Level* level = world.add({"...", "..."}, 4);
    level->branchId = 2;
    // Declared after the world, so it is destroyed first and can still take itself off a level
    // that exists.
    GameObj o;
    o.anchorMode = 3;
    o.pixelOffsetX = 1.5f;
    o.pixelOffsetY = -2.0f;
    o.tall = 1;
    o.blocksMovement = 0;
    o.blocksSight = 0;
    o.allied = 1;
    o.drawLayer = 7;
    o.placeAt(2, 1, level, 0);
    SaveWriter out;
    writeObject(out, &o);
    SaveWriter expected;
    for (int word : {22, 3}) expected.writeInt(word);
    expected.writeFloat(1.5f);
    expected.writeFloat(-2.0f);
    // Branch 2, depth 4, x 2 and y 1, then the four flags and last the draw layer, 7.
    for (int word : {2, 4, 2, 1, 1, 0, 0, 1, 7}) expected.writeInt(word);
    EXPECT_EQ(out.bytes(), expected.bytes());
    // Four bytes of type id, then twelve four-byte words: the anchor mode, two floats and the nine
    // integers above.
    EXPECT_EQ(out.bytes().size(), 4u + 48u);

    SaveWriter withWord;
    o.saveWithStateWord(withWord, 99);
    // This form leaves out the type id, hence the substr(4), and appends the extra word: 99 is
    // 0x63, low byte first. The explicit length 4 keeps the zero bytes, which would otherwise end
    // the string.
    EXPECT_EQ(withWord.bytes(), expected.bytes().substr(4) + std::string("\x63\0\0\0", 4));
    o.placeAt(0, 0, level, 0);
}

TEST(GameObj, LoadsBackOntoItsSavedLevelAndSquare) {
    LevelFixture world;
    world.add({"...", "..."}, 0);
    Level* target = world.add({"...", "..."}, 3);
    target->branchId = 1;
    // Shares depth 3 with the target but not its branch, so the loader has to match both to find
    // the right level.
    Level* sameDepthOtherBranch = world.add({"...", "..."}, 3);
    sameDepthOtherBranch->branchId = 0;

    GameObj saved;
    saved.anchorMode = 4;
    saved.pixelOffsetX = 3.25f;
    saved.allied = 1;
    saved.drawLayer = 2;
    saved.placeAt(1, 1, target, 0);
    GameObj unplaced;
    SaveWriter out;
    writeObject(out, &saved);
    writeObject(out, &unplaced);
    // Moved away once written, so the loaded object's square (1, 1) can only come from the record.
    saved.placeAt(0, 0, target, 0);

    SaveReader in(out.bytes());
    testsupport::ScopedEnv debug("MURK_DEBUG_LOG", "1");
    ::testing::internal::CaptureStderr();
    GameObj* loaded = readObject(in);
    GameObj* loadedUnplaced = readObject(in);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "creating a GameObj\ncreating a GameObj\n");
    ASSERT_FALSE(in.failed()) << in.error();
    EXPECT_TRUE(in.atEnd());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->level, target);
    EXPECT_EQ(loaded->square, target->squareAt(1, 1));
    EXPECT_EQ(loaded->x, 1);
    EXPECT_EQ(loaded->anchorMode, 4);
    EXPECT_EQ(loaded->pixelOffsetX, 3.25f);
    EXPECT_EQ(loaded->allied, 1);
    EXPECT_EQ(loaded->drawLayer, 2);
    EXPECT_EQ(loaded->blocksMovement, 1);

    // Saved without a level (-1, -1): comes back unplaced.
    ASSERT_NE(loadedUnplaced, nullptr);
    EXPECT_EQ(loadedUnplaced->level, nullptr);
    EXPECT_EQ(loadedUnplaced->square, nullptr);
    // On no level's list, unlike the other loaded object, so the test deletes it itself.
    delete loadedUnplaced;
}

TEST(GameObj, ARecordCutShortLoadsNothing) {
    LevelFixture world;
    Level* level = world.add({"..."});
    GameObj o;
    o.placeAt(1, 0, level, 0);
    SaveWriter out;
    writeObject(out, &o);
    o.placeAt(0, 0, level, 0);
    // Tries each length from 0 to one byte short of the whole record, so the cut falls inside the
    // type id, between words and within them.
    for (size_t cut = 0; cut < out.bytes().size(); ++cut) {
        SaveReader in(out.bytes().data(), cut);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(readObject(in), nullptr) << cut;
        ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(in.failed()) << cut;
    }
    // A failed read must leave no half-loaded object behind: o is the only one on the level, and
    // the saved square (1, 0), which o left after saving, stays empty.
    EXPECT_EQ(level->allObjects, (std::vector<GameObj*>{&o}));
    EXPECT_EQ(listOf(level->squareAt(1, 0)), std::vector<GameObj*>{});
}

TEST(GameObj, OptionalHeldObjectIsAPresenceByteThenTheObject) {
    SaveWriter out;
    GameObj held;
    writeOptionalObject(out, nullptr);
    writeOptionalObject(out, &held);
    // The null pointer costs one byte; the held object costs its presence byte, the type id and
    // the 48-byte record, 54 bytes in total.
    EXPECT_EQ(out.bytes().size(), 1u + 1u + 4u + 48u);
    SaveReader in(out.bytes());
    ::testing::internal::CaptureStdout();
    // Null is a valid result here, so only failed() tells an absent object from a broken stream.
    EXPECT_EQ(readOptionalObject(in), nullptr);
    GameObj* loaded = readOptionalObject(in);
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(in.failed());
    ASSERT_NE(loaded, nullptr);
    delete loaded;
}

TEST(GameObj, PlacesItsSpriteOnTheScreenByAnchorMode) {
    LevelFixture world;
    Level* level = world.add({"......", "......", "......", "......"});
    Sprite sprite;
    sprite.width = 40;
    sprite.height = 30;
    g_cameraX = 1;
    g_cameraY = 2;
    g_scrollPixelX = 6;
    g_scrollPixelY = 4;
    // Square (3, 3) with offsets (5.9, -3.9): sx = 2 * 64 + 5 - 6 = 127, sy = 64 - 3 - 4 = 57.
    struct Case {
        int mode;
        int left, top;
    };
    // With the 40 by 30 sprite, mode 1 gives left 127 + 32 - 20 = 139 and top 57 + 64 - 30 = 91,
    // centred on the square's bottom edge. Mode 0 shifts by half a square and a whole one whatever
    // the sprite's size, and modes 2 and 5 give the same place.
    const Case cases[] = {
        {0, 127 - 32, 57 - 64},      {1, 127 + 32 - 20, 57 + 64 - 30}, {2, 127 + 64 - 40, 57 + 64 - 30},
        {3, 127, 57},                {4, 127, 57 + 64 - 30},           {5, 127 + 64 - 40, 57 + 64 - 30},
    };
    for (const Case& c : cases) {
        GameObj o;
        o.placeAt(3, 3, level, 0);
        // The fractions show that offsets are cut towards zero: 5.9 counts as 5 and -3.9 as -3,
        // where rounding down would give -4.
        o.pixelOffsetX = 5.9f;
        o.pixelOffsetY = -3.9f;
        o.anchorMode = c.mode;
        o.bob.setSprite(&sprite);
        o.highlight();
        EXPECT_EQ(o.bob.x, c.left) << c.mode;
        EXPECT_EQ(o.bob.y, c.top) << c.mode;
        EXPECT_EQ(o.bob.highlightOnce, 1) << c.mode;
    }
    // Another mode leaves the Bob where it was; no sprite places nothing.
    GameObj odd;
    odd.placeAt(3, 3, level, 0);
    odd.anchorMode = 6;
    odd.bob.setSprite(&sprite);
    // Values that no anchor formula here yields, so any placement would show.
    odd.bob.x = 11;
    odd.bob.y = 12;
    odd.highlight();
    EXPECT_EQ(odd.bob.x, 11);
    EXPECT_EQ(odd.bob.y, 12);
    GameObj bare;
    bare.placeAt(3, 3, level, 0);
    bare.anchorMode = 3;
    bare.draw();
    bare.highlight();
    EXPECT_EQ(bare.bob.x, -1);
    EXPECT_EQ(bare.bob.highlightOnce, 0);
}

TEST(GameObj, PointInRectIncludesBothEdges) {
    struct Case {
        int x, y, x1, y1, x2, y2;
        bool in;
    };
    // The first rectangle is a single point and contains it. The last has its x edges reversed, 6
    // to 4, and contains nothing, not even x = 5 between them.
    const Case cases[] = {
        {5, 5, 5, 5, 5, 5, true},    {0, 0, 0, 0, 10, 10, true}, {10, 10, 0, 0, 10, 10, true},
        {11, 5, 0, 0, 10, 10, false}, {5, -1, 0, 0, 10, 10, false}, {5, 5, 6, 0, 4, 10, false},
    };
    for (const Case& c : cases) EXPECT_EQ(pointInRect(c.x, c.y, c.x1, c.y1, c.x2, c.y2), c.in) << c.x << "," << c.y;
}
