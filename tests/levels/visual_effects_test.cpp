/*
 * Checks the effects that play on the map: missiles, explosion lines, cones, bursts, beams and
 * single animations. The usual test builds a floor level, caches a solid sprite under the key that
 * the effect call names, plays the effect on the scripted clock, and compares squares, frame
 * counts or milliseconds taken before and after. Pixels are read from g_screen once the call has
 * returned, so they show the last frame drawn. A sprite looked up by key has to be in the cache
 * before its effect is played.
 */
#include "levels/visual_effects.h"

#include "creatures/hittable.h"
#include "creatures/player.h"
#include "engine/animation_queue.h"
#include "engine/bob.h"
#include "engine/message_log.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/game_obj.h"
#include "levels/level.h"
#include "platform/input.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"
#include "support/level_fixture.h"
#include "support/picture_fixtures.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// A 20 x 12 floor level under a 1024 x 768 screen with the camera on its corner; 20 ms frames of
// the virtual clock.
class VisualEffects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        script::begin(1000);
        script::setFrameMs(20);
        // With camera and scroll at 0, square (x, y) has its centre at pixel (x * 64 + 32, y * 64
        // + 32), which drawnOn relies on.
        g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
        // At speed 1 the frame delays in these tests count as plain milliseconds; one test changes
        // it, so TearDown sets it back.
        g_animationSpeed = 1;
        // The frames here are the whole game screen, whose top band shows the message log and
        // whose bottom bar an earlier test may have left loaded.
        clearMessageLog();
        freeHudImages();
    }
    void TearDown() override {
        g_animationSpeed = 1;
        // The queue is emptied before the sprites are freed, because a queued animation may still
        // point to one of them.
        clearAnimationQueue();
        script::end();
        freeEverySprite();
    }
    // By default 12 rows of 20 dots, so columns 0 to 19 and rows 0 to 11 are inside. The tests
    // borrow the returned pointer and never delete it.
    Level* floorLevel(std::vector<std::string> rows = std::vector<std::string>(12, std::string(20, '.'))) {
        return levels.add(rows);
    }
    // A solid sprite of square frames cached under `key`, as if loaded from the data.
    Sprite* cached(const char* key, std::vector<Uint16> delays, int size = 64) {
        // One frame is made per entry of `delays`. release() gives up the unique_ptr's ownership
        // because the cache keeps the sprite from here on; the returned pointer is good until
        // TearDown.
        Sprite* sprite = testsupport::makeSolidSprite(delays, false, size, size).release();
        cacheSprite(key, sprite);
        return sprite;
    }
    // Whether the last frame shows an effect on square (x, y): the level itself draws nothing
    // here (it has no tiles), so any colour at the square's centre is the effect's.
    bool drawnOn(int x, int y) { return testsupport::pixelRgb(g_screen, x * 64 + 32, y * 64 + 32) != 0; }

    // Members are destroyed in reverse order after TearDown: the levels first, then the screen,
    // then the working folder.
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    testsupport::LevelFixture levels;
};

}  // namespace

TEST_F(VisualEffects, MissileStepsAlongTheLongerAxisAndStopsOnAnOccupiedSquare) {
    Level* level = floorLevel();
    level->squareAt(7, 5)->blocked = 1;
    Sprite* bolt = cached("bolt", {100, 100});
    // No flight can write -1, so a result left at -1 would show that nothing was written.
    int x = -1, y = -1;
    const int before = script::framesSeen();
    // The second step ends at (7, 5.5) and is expected on row 5, so the fraction is cut off, not
    // rounded up.
    playMissileEffect(5, 5, 9, 6, &x, &y, bolt);
    // Two steps of 1 east and 0.25 south (still row 5), two frames each.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(7, 5));
    EXPECT_EQ(script::framesSeen() - before, 4);

    // With the square free again the flight runs its whole length and writes the target itself.
    // The wall at (3, 7) lies off this path and waits for the diagonal flight below.
    level->squareAt(7, 5)->blocked = 0;
    level->squareAt(3, 7)->terrain = kTerrainWall;
    playMissileEffect(5, 5, 9, 6, &x, &y, bolt);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(9, 6));
    // A diagonal: (4, 6), (3, 7), ...
    playMissileEffect(5, 5, 1, 9, &x, &y, bolt);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(3, 7)) << "a wall stops it";
}

TEST_F(VisualEffects, MissilePassesOverTheHero) {
    Level* level = floorLevel();
    g_player = new Player();
    // The hero stands on the second square of the line from (5, 5) to (9, 5), yet the flight is
    // expected to end at its target.
    g_player->placeAt(6, 5, level, 0);
    int x = -1, y = -1;
    playMissileEffect(5, 5, 9, 5, &x, &y, cached("bolt", {100}));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(9, 5));
    // The hero has to leave both the square and the level's objects before he is deleted, or the
    // level would keep pointers to freed memory. g_player is cleared last so that later tests find
    // no hero.
    level->removeObjectFromSquare(g_player);
    level->removeObject(g_player);
    delete g_player;
    g_player = nullptr;
}

TEST_F(VisualEffects, MissileNeverLeavesTheLevelAndSameSquaresWriteNothing) {
    floorLevel();
    Sprite* bolt = cached("bolt", {100});
    int x = -1, y = -1;
    // The flight crosses (1, 3) and (0, 3); the next square, (-1, 3), is outside, so the last one
    // inside is written.
    playMissileEffect(2, 3, -4, 3, &x, &y, bolt);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 3));
    // The first step already leaves the level, so the starting square is written. y still holds 3
    // from the flight before, which shows that it really is overwritten.
    playMissileEffect(0, 0, 0, -2, &x, &y, bolt);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0)) << "no square of the flight lies inside";

    // 77 lies outside this level, so finding it afterwards proves that the outputs were left
    // alone.
    x = y = 77;
    const int before = script::framesSeen();
    playMissileEffect(4, 4, 4, 4, &x, &y, bolt);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(77, 77));
    EXPECT_EQ(script::framesSeen(), before);
}

TEST_F(VisualEffects, ExplosionLineIsDrawnUpToTheFirstWallOrOccupiedSquare) {
    Level* level = floorLevel();
    level->squareAt(6, 3)->terrain = kTerrainWall;
    level->squareAt(2, 8)->blocked = 1;
    cached("explode", {60, 60, 60});
    const Uint32 before = getTicksLogged();
    playExplosionEffect(2, 3, 10, 3);
    // Three frames of 60 ms: the last one is entered after 2 x 60 = 120 ms, and its own 60 ms are
    // not waited for.
    EXPECT_GE(getTicksLogged() - before, 120u) << "it plays until its last frame is entered";
    std::vector<int> drawn;
    for (int x = 0; x < 12; ++x) {
        if (drawnOn(x, 3)) drawn.push_back(x);
    }
    // The start, column 2, stays bare, while the wall in column 6 still gets its explosion;
    // nothing is drawn from column 7 on.
    EXPECT_EQ(drawn, (std::vector<int>{3, 4, 5, 6}));

    playExplosionEffect(2, 3, 2, 11);
    drawn.clear();
    for (int y = 0; y < 12; ++y) {
        if (drawnOn(2, y)) drawn.push_back(y);
    }
    // The same rule downwards: row 3 is the start, and the occupied square in row 8 is the last
    // one drawn.
    EXPECT_EQ(drawn, (std::vector<int>{4, 5, 6, 7, 8}));
}

TEST_F(VisualEffects, ConeOfRadiusThreeEastHoldsTheSquaresAheadOnly) {
    floorLevel();
    cached("sfx/cone", {40, 40});
    const auto squares = playConeSpellEffect(8, 6, 12, 6, 3.0f, 0.5f, "sfx/cone", 2, 40);
    auto holds = [&](int x, int y) { return std::find(squares.begin(), squares.end(), std::make_pair(x, y)) != squares.end(); };
    // (11, 6) lies exactly 3 squares away, so the radius is inclusive. (8, 3) and (8, 9) are just
    // as near but straight to the side, and (7, 6) is behind.
    EXPECT_TRUE(holds(11, 6));
    EXPECT_TRUE(holds(9, 6));
    EXPECT_FALSE(holds(8, 6)) << "the caster's square";
    EXPECT_FALSE(holds(8, 3));
    EXPECT_FALSE(holds(8, 9));
    EXPECT_FALSE(holds(7, 6));
    for (const auto& square : squares) EXPECT_GT(square.first, 8);
    // i outer, j inner, both increasing.
    EXPECT_TRUE(std::is_sorted(squares.begin(), squares.end()));
    EXPECT_TRUE(drawnOn(11, 6));
}

TEST_F(VisualEffects, ConeAimedAtItsOwnSquareHoldsNothing) {
    floorLevel();
    const int before = script::framesSeen();
    // No sprite is cached under this key: the call has to return before it would play anything, so
    // no frame passes.
    EXPECT_TRUE(playConeSpellEffect(8, 6, 8, 6, 3.0f, 0.5f, "sfx/cone", 2, 40).empty());
    EXPECT_EQ(script::framesSeen(), before);
}

TEST_F(VisualEffects, BurstOfOneAndAHalfHoldsTheCentreAndItsEightNeighbours) {
    floorLevel();
    Sprite* burst = cached("sfx/burst", {40, 40});
    const std::vector<std::pair<int, int>> nine = {{4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 5},
                                                    {5, 6}, {6, 4}, {6, 5}, {6, 6}};
    // A diagonal neighbour is about 1.41 away and fits within 1.5; the next square along a row is
    // 2 away and does not.
    EXPECT_EQ(playFireballSpellEffect(5, 5, 1.5f, "sfx/burst", 2, 40), nine);
    EXPECT_TRUE(drawnOn(6, 6));

    const std::vector<std::pair<int, int>> corner = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(playFireballSpellEffect(0, 0, 1.5f, "sfx/burst", 2, 40), corner) << "squares outside the level are left out";
    // The cached sprite must outlive both bursts with its two frames intact, since the cache still
    // owns it.
    EXPECT_EQ(burst->frameCount, 2);
}

TEST_F(VisualEffects, AnimationForTimeWaitsTheTimeDividedByTheSpeed) {
    floorLevel();
    auto cast = testsupport::makeSolidSprite({100, 100});
    Bob bob;
    g_animationSpeed = 2;
    script::setFrameMs(7);
    const Uint32 before = getTicksLogged();
    // 250 ms at speed 2 is 125 ms. Frames of 7 ms do not divide that evenly, so the wait may run
    // over, but by less than one frame.
    playAnimationForTime(&bob, cast.get(), 250);
    const Uint32 waited = getTicksLogged() - before;
    EXPECT_GE(waited, 125u);
    EXPECT_LT(waited, 125u + 7u);
    EXPECT_EQ(bob.sprite, cast.get());
    EXPECT_EQ(bob.loop, 1);
}

TEST_F(VisualEffects, BlockingWaitEndsWhenTheBobFinishesOrAfterItsLength) {
    Level* level = floorLevel();
    auto threeFrames = testsupport::makeSolidSprite({100, 100, 100});
    // An object of the level: the frame end advances its Bob, which finishes on entering its last
    // frame, before the animation's whole length.
    GameObj* object = new GameObj();
    object->placeAt(3, 3, level, 0);
    Uint32 before = getTicksLogged();
    playAnimationBlocking(&object->bob, threeFrames.get());
    // The last of three 100 ms frames is entered at 200 ms, and the whole animation would take 300
    // ms.
    EXPECT_GE(getTicksLogged() - before, 200u);
    EXPECT_LT(getTicksLogged() - before, 300u);
    EXPECT_EQ(object->bob.loop, 1);

    // Fault: a Bob that nothing advances would have held the game for ever.
    Bob loose;
    before = getTicksLogged();
    playAnimationBlocking(&loose, threeFrames.get());
    EXPECT_GE(getTicksLogged() - before, 300u);
    // The length is 300 ms, and a wait that ends on a frame may overrun it by less than one 20 ms
    // frame.
    EXPECT_LT(getTicksLogged() - before, 320u);

    // Fault: so would a sprite without frames.
    Sprite empty;
    const int frames = script::framesSeen();
    playAnimationBlocking(&loose, &empty);
    EXPECT_EQ(script::framesSeen(), frames);
}

TEST_F(VisualEffects, EffectOnASquareIsDeletedByTheDrawingAfterItsLastFrame) {
    Level* level = floorLevel();
    cached("sfx/puff", {30, 30});
    // The last two arguments are the vertical centring, checked below, and whether the call waits;
    // with 0 it returns at once and leaves the effect on the square.
    spawnEffectAt(4, 4, "sfx/puff", 2, 30, 1, 0);
    ASSERT_EQ(level->squareAt(4, 4)->bobs.size(), 1u);
    EXPECT_EQ(level->squareAt(4, 4)->bobs.front()->centreVertically, 1);
    // Both calls are needed in a round: the frame end moves the animation on and the drawing
    // deletes it once finished. The limit of three rounds keeps a failure from looping for ever.
    for (int i = 0; i < 3 && !level->squareAt(4, 4)->bobs.empty(); ++i) {
        drawGameScreen();
        endFrame();
    }
    EXPECT_TRUE(level->squareAt(4, 4)->bobs.empty());

    spawnEffectAt(4, 4, "", 2, 30, 0, 0);
    // Column 40 is beyond the level's 20 columns, so there is no square to put the effect on.
    spawnEffectAt(40, 4, "sfx/puff", 2, 30, 0, 0);
    EXPECT_TRUE(level->squareAt(4, 4)->bobs.empty());
}

TEST_F(VisualEffects, BlockingEffectOffScreenEndsAfterItsLength) {
    Level* level = levels.add(std::vector<std::string>(40, std::string(40, '.')));
    cached("sfx/puff", {30, 30});
    // Square animations far off screen are not advanced by the frame end.
    const Uint32 before = getTicksLogged();
    // Square (35, 35) starts at pixel 2240, well off the 1024 x 768 screen. The final 1 makes the
    // call wait, for 2 x 30 = 60 ms here, and the effect is gone from the square when it returns.
    spawnEffectAt(35, 35, "sfx/puff", 2, 30, 0, 1);
    EXPECT_GE(getTicksLogged() - before, 60u);
    EXPECT_TRUE(level->squareAt(35, 35)->bobs.empty());
}

TEST_F(VisualEffects, BeamStopsAtAWallAndIncludesItButADiggingBeamGoesOn) {
    Level* level = floorLevel();
    level->squareAt(6, 3)->terrain = kTerrainWall;
    level->squareAt(4, 3)->blocked = 1;  // creatures do not stop a beam
    cached("sfx/beam", {40, 40});
    SpellDef beam;
    beam.targetType = kTargetBeam;
    const int frames = script::framesSeen();
    EXPECT_EQ(playBeamSpellEffect(2, 3, 10, 3, "sfx/beam", 2, 40, &beam),
              (std::vector<std::pair<int, int>>{{3, 3}, {4, 3}, {5, 3}, {6, 3}}));
    EXPECT_GT(script::framesSeen(), frames) << "the beam's animation plays before the squares come back";
    EXPECT_TRUE(drawnOn(5, 3));
    EXPECT_FALSE(drawnOn(7, 3));

    SpellDef digger;
    digger.targetType = kTargetDiggingBeam;
    const auto dug = playBeamSpellEffect(2, 3, 10, 3, "sfx/beam", 2, 40, &digger);
    // Columns 3 to 10 make 8 squares: the start is left out, and the wall in column 6 is passed
    // through.
    EXPECT_EQ(dug.size(), 8u);
    EXPECT_EQ(dug.back(), std::make_pair(10, 3));
}

TEST_F(VisualEffects, BeamAimedAtItsOwnSquareIsThatSquareWithoutWaiting) {
    Level* level = floorLevel();
    cached("sfx/beam", {40, 40});
    SpellDef beam;
    const int frames = script::framesSeen();
    EXPECT_EQ(playBeamSpellEffect(5, 5, 5, 5, "sfx/beam", 2, 40, &beam), (std::vector<std::pair<int, int>>{{5, 5}}));
    EXPECT_EQ(script::framesSeen(), frames);
    // Since no frame has passed, the animation is still on the square, left for later frames to
    // play.
    EXPECT_EQ(level->squareAt(5, 5)->bobs.size(), 1u);
}
