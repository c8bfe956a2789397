#include "levels/visual_effects.h"

#include "creatures/hittable.h"
#include "creatures/player.h"
#include "engine/animation_queue.h"
#include "engine/bob.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "levels/game_obj.h"
#include "levels/level.h"
#include "levels/level_hooks.h"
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

struct Applied {
    SpellDef* spell;
    int x, y;
    Hittable* caster;
};
std::vector<Applied> g_applied;

void recordSpell(SpellDef* spell, int x, int y, Hittable* caster, bool, Item*, const char*) {
    g_applied.push_back({spell, x, y, caster});
}

std::vector<std::pair<int, int>> appliedSquares() {
    std::vector<std::pair<int, int>> squares;
    for (const Applied& a : g_applied) squares.emplace_back(a.x, a.y);
    return squares;
}

// A 20 x 12 floor level under a 1024 x 768 screen with the camera on its corner; 20 ms frames of
// the virtual clock; spells applied by the areas are recorded.
class VisualEffects : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        script::begin(1000);
        script::setFrameMs(20);
        g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
        g_animationSpeed = 1;
        savedHooks = g_levelHooks;
        g_levelHooks.applySpellEffect = recordSpell;
    }
    void TearDown() override {
        g_levelHooks = savedHooks;
        g_applied.clear();
        clearAnimationQueue();
        script::end();
        freeAllSprites();
    }
    Level* floorLevel(std::vector<std::string> rows = std::vector<std::string>(12, std::string(20, '.'))) {
        return levels.add(rows);
    }
    // A solid sprite of square frames cached under `key`, as if loaded from the data.
    Sprite* cached(const char* key, std::vector<Uint16> delays, int size = 64) {
        Sprite* sprite = testsupport::makeSolidSprite(delays, false, size, size).release();
        cacheSprite(key, sprite);
        return sprite;
    }
    // Whether the last frame shows an effect on square (x, y): the level itself draws nothing
    // here (it has no tiles), so any colour at the square's centre is the effect's.
    bool drawnOn(int x, int y) { return testsupport::pixelRgb(g_screen, x * 64 + 32, y * 64 + 32) != 0; }

    testsupport::GameWorkingFolder folder;
    LevelHooks savedHooks = g_levelHooks;
    testsupport::HeadlessScreen screen{1024, 768};
    testsupport::LevelFixture levels;
    // The areas hand the spell on without reading it.
    char spellMarker = 0;
    SpellDef* const spell = reinterpret_cast<SpellDef*>(&spellMarker);
    Hittable casterCreature;
    Hittable* const caster = &casterCreature;
};

}  // namespace

TEST_F(VisualEffects, MissileStepsAlongTheLongerAxisAndStopsOnAnOccupiedSquare) {
    Level* level = floorLevel();
    level->squareAt(7, 5)->blocked = 1;
    Sprite* bolt = cached("bolt", {100, 100});
    int x = -1, y = -1;
    const int before = script::framesSeen();
    playMissileEffect(5, 5, 9, 6, &x, &y, bolt);
    // Two steps of 1 east and 0.25 south (still row 5), two frames each.
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(7, 5));
    EXPECT_EQ(script::framesSeen() - before, 4);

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
    g_player->placeAt(6, 5, level, 0);
    int x = -1, y = -1;
    playMissileEffect(5, 5, 9, 5, &x, &y, cached("bolt", {100}));
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(9, 5));
    level->removeObjectFromSquare(g_player);
    level->removeObject(g_player);
    delete g_player;
    g_player = nullptr;
}

TEST_F(VisualEffects, MissileNeverLeavesTheLevelAndSameSquaresWriteNothing) {
    floorLevel();
    Sprite* bolt = cached("bolt", {100});
    int x = -1, y = -1;
    playMissileEffect(2, 3, -4, 3, &x, &y, bolt);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 3));
    playMissileEffect(0, 0, 0, -2, &x, &y, bolt);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0)) << "no square of the flight lies inside";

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
    EXPECT_GE(getTicksLogged() - before, 120u) << "it plays until its last frame is entered";
    std::vector<int> drawn;
    for (int x = 0; x < 12; ++x) {
        if (drawnOn(x, 3)) drawn.push_back(x);
    }
    EXPECT_EQ(drawn, (std::vector<int>{3, 4, 5, 6}));

    playExplosionEffect(2, 3, 2, 11);
    drawn.clear();
    for (int y = 0; y < 12; ++y) {
        if (drawnOn(2, y)) drawn.push_back(y);
    }
    EXPECT_EQ(drawn, (std::vector<int>{4, 5, 6, 7, 8}));
}

TEST_F(VisualEffects, ConeOfRadiusThreeEastHoldsTheSquaresAheadOnly) {
    floorLevel();
    cached("sfx/cone", {40, 40});
    playConeSpellEffect(8, 6, 12, 6, 3.0f, 0.5f, "sfx/cone", 2, 40, spell, caster);
    const auto squares = appliedSquares();
    auto holds = [&](int x, int y) { return std::find(squares.begin(), squares.end(), std::make_pair(x, y)) != squares.end(); };
    EXPECT_TRUE(holds(11, 6));
    EXPECT_TRUE(holds(9, 6));
    EXPECT_FALSE(holds(8, 6)) << "the caster's square";
    EXPECT_FALSE(holds(8, 3));
    EXPECT_FALSE(holds(8, 9));
    EXPECT_FALSE(holds(7, 6));
    for (const Applied& a : g_applied) {
        EXPECT_GT(a.x, 8);
        EXPECT_EQ(a.spell, spell);
        EXPECT_EQ(a.caster, caster);
    }
    // i outer, j inner, both increasing.
    EXPECT_TRUE(std::is_sorted(squares.begin(), squares.end()));
    EXPECT_TRUE(drawnOn(11, 6));
}

TEST_F(VisualEffects, ConeAimedAtItsOwnSquareHoldsNothing) {
    floorLevel();
    const int before = script::framesSeen();
    playConeSpellEffect(8, 6, 8, 6, 3.0f, 0.5f, "sfx/cone", 2, 40, spell, caster);
    EXPECT_TRUE(g_applied.empty());
    EXPECT_EQ(script::framesSeen(), before);
}

TEST_F(VisualEffects, BurstOfOneAndAHalfHoldsTheCentreAndItsEightNeighbours) {
    floorLevel();
    Sprite* burst = cached("sfx/burst", {40, 40});
    playFireballSpellEffect(5, 5, 1.5f, "sfx/burst", 2, 40, spell, caster);
    const std::vector<std::pair<int, int>> nine = {{4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 5},
                                                    {5, 6}, {6, 4}, {6, 5}, {6, 6}};
    EXPECT_EQ(appliedSquares(), nine);

    g_applied.clear();
    playFireballSpellEffect(0, 0, 1.5f, "sfx/burst", 2, 40, spell, caster);
    const std::vector<std::pair<int, int>> corner = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    EXPECT_EQ(appliedSquares(), corner) << "squares outside the level are left out";
    EXPECT_EQ(burst->frameCount, 2);
}

TEST_F(VisualEffects, AreaStartsTheAnimationsAskedForByItsSpells) {
    floorLevel();
    auto hit = testsupport::makeSolidSprite({100, 100});
    Bob struck;
    g_levelHooks.applySpellEffect = [](SpellDef*, int x, int y, Hittable*, bool, Item*, const char*) {
        g_applied.push_back({nullptr, x, y, nullptr});
    };
    queueAnimation(&struck, hit.get());
    playFireballSpellEffect(5, 5, 0.0f, "", 0, 0, spell, caster);
    EXPECT_EQ(appliedSquares(), (std::vector<std::pair<int, int>>{{5, 5}}));
    EXPECT_EQ(struck.sprite, hit.get());
    EXPECT_TRUE(g_pendingAnimations.empty());
}

TEST_F(VisualEffects, AnimationForTimeWaitsTheTimeDividedByTheSpeed) {
    floorLevel();
    auto cast = testsupport::makeSolidSprite({100, 100});
    Bob bob;
    g_animationSpeed = 2;
    script::setFrameMs(7);
    const Uint32 before = getTicksLogged();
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
    EXPECT_GE(getTicksLogged() - before, 200u);
    EXPECT_LT(getTicksLogged() - before, 300u);
    EXPECT_EQ(object->bob.loop, 1);

    // Fault: a Bob that nothing advances would have held the game for ever.
    Bob loose;
    before = getTicksLogged();
    playAnimationBlocking(&loose, threeFrames.get());
    EXPECT_GE(getTicksLogged() - before, 300u);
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
    spawnEffectAt(4, 4, "sfx/puff", 2, 30, 1, 0);
    ASSERT_EQ(level->squareAt(4, 4)->bobs.size(), 1u);
    EXPECT_EQ(level->squareAt(4, 4)->bobs.front()->centreVertically, 1);
    for (int i = 0; i < 3 && !level->squareAt(4, 4)->bobs.empty(); ++i) {
        drawGameScreen();
        endFrame();
    }
    EXPECT_TRUE(level->squareAt(4, 4)->bobs.empty());

    spawnEffectAt(4, 4, "", 2, 30, 0, 0);
    spawnEffectAt(40, 4, "sfx/puff", 2, 30, 0, 0);
    EXPECT_TRUE(level->squareAt(4, 4)->bobs.empty());
}

TEST_F(VisualEffects, BlockingEffectOffScreenEndsAfterItsLength) {
    Level* level = levels.add(std::vector<std::string>(40, std::string(40, '.')));
    cached("sfx/puff", {30, 30});
    // Square animations far off screen are not advanced by the frame end.
    const Uint32 before = getTicksLogged();
    spawnEffectAt(35, 35, "sfx/puff", 2, 30, 0, 1);
    EXPECT_GE(getTicksLogged() - before, 60u);
    EXPECT_TRUE(level->squareAt(35, 35)->bobs.empty());
}

TEST_F(VisualEffects, BeamStopsAtAWallAndStrikesItButADiggingBeamGoesOn) {
    Level* level = floorLevel();
    level->squareAt(6, 3)->terrain = kTerrainWall;
    level->squareAt(4, 3)->blocked = 1;  // creatures do not stop a beam
    cached("sfx/beam", {40, 40});
    SpellDef beam;
    beam.targetType = kTargetBeam;
    playBeamSpellEffect(2, 3, 10, 3, "sfx/beam", 2, 40, &beam, caster);
    EXPECT_EQ(appliedSquares(), (std::vector<std::pair<int, int>>{{3, 3}, {4, 3}, {5, 3}, {6, 3}}));
    EXPECT_EQ(g_applied[0].spell, &beam);
    EXPECT_EQ(g_applied[0].caster, caster);
    EXPECT_TRUE(level->baseTiles.empty()) << "an ordinary beam leaves the tiles alone";

    g_applied.clear();
    SpellDef digger;
    digger.targetType = kTargetDiggingBeam;
    playBeamSpellEffect(2, 3, 10, 3, "sfx/beam", 2, 40, &digger, caster);
    EXPECT_EQ(g_applied.size(), 8u);
    EXPECT_EQ(g_applied.back().x, 10);
    EXPECT_EQ(level->baseTiles.size(), 20u * 12u) << "the tiles around the line are rebuilt";
}

TEST_F(VisualEffects, BeamAimedAtItsOwnSquareStrikesItWithoutWaiting) {
    Level* level = floorLevel();
    cached("sfx/beam", {40, 40});
    SpellDef beam;
    const int frames = script::framesSeen();
    playBeamSpellEffect(5, 5, 5, 5, "sfx/beam", 2, 40, &beam, caster);
    EXPECT_EQ(script::framesSeen(), frames);
    EXPECT_EQ(appliedSquares(), (std::vector<std::pair<int, int>>{{5, 5}}));
    EXPECT_EQ(level->squareAt(5, 5)->bobs.size(), 1u);
}
