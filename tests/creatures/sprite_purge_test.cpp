// What holds a monster's sprite when a level change purges it: the eye candy over the monster or
// showing its sprite, its pending animations, and the monster itself on the level left behind.

#include "creatures/level_change.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "engine/animation_queue.h"
#include "engine/eye_candy.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/level.h"
#include "support/level_fixture.h"
#include "support/picture_fixtures.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using testsupport::LevelFixture;

namespace {

const char* const kIdleDown = "sprites/monsters/burrowling/burrowling_idle_down.spr";

struct SpritePurge : testing::Test {
    void SetUp() override {
        clearEyeCandy();
        clearGlints();
        clearAnimationQueue();
    }
    void TearDown() override {
        clearEyeCandy();
        clearGlints();
        clearAnimationQueue();
        freeMonDB();
        freeEverySprite();
    }
    testsupport::GameWorkingFolder folder;
    std::unique_ptr<Sprite> popUp = testsupport::makeSolidSprite({1000});
};

}  // namespace

// Mended: a warp purged the monsters' sprites while a pop-up over a monster still followed it,
// and the next frame's eye candy read the freed sprite.
TEST_F(SpritePurge, FaultAPopUpOverAMonsterReadItsFreedSpriteAfterAWarp) {
    const std::string xml = std::string(R"(<monsters><monster name="M"><stats numFig="1"/><idleSprite down=")") +
                            kIdleDown + R"("/></monster></monsters>)";
    ASSERT_TRUE(parseMonDB("monsters", xml.data(), xml.size()));
    LevelFixture world;
    Level* top = world.add({".....", "..>..", "....."}, 0);
    Level* next = world.add({"....", "....", "...."}, 1);
    Monster* monster = new Monster(g_monsterDefs[0].get());
    monster->placeAt(0, 0, top, 0);
    Sprite* idle = monster->bob.sprite;
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(idle->purgeOnLevelChange);
    monster->bob.x = 100;
    monster->bob.y = 100;

    spawnEyeCandyOn(&monster->bob, popUp.get(), 1, 0);  // the alert over it
    spawnEyeCandyAt(50, 50, idle, 0, 0);                 // an animation of its own sprite
    EyeCandy* number = spawnEyeCandyAt(10, 10, popUp.get(), 1, 0);
    queueAnimation(&monster->bob, idle);
    warpToNextLevel();
    ASSERT_EQ(g_currentLevel, next);
    updateEyeCandy(16);
    finishAnimationQueue();
    // Only what shows no purged sprite lives on.
    ASSERT_EQ(g_eyeCandy.size(), 1u);
    EXPECT_EQ(g_eyeCandy.front().get(), number);
    // Left behind, the monster holds no freed sprite; back on its level it shows its own again.
    EXPECT_EQ(monster->bob.sprite, nullptr);
    EXPECT_EQ(monster->idleSprites[kLrudDown], nullptr);
    ascendToLevel(0, 0, 0);
    ASSERT_EQ(g_currentLevel, top);
    EXPECT_EQ(monster->bob.sprite, findCachedSprite(kIdleDown));
    EXPECT_NE(monster->bob.sprite, nullptr);
}

// Mended with it: a level change that leaves the hero where he is (no room on the next level)
// left the monsters around him without their sprites.
TEST_F(SpritePurge, FaultAFailedWarpLeftTheMonstersAroundTheHeroWithoutTheirSprites) {
    const std::string xml = std::string(R"(<monsters><monster name="M"><idleSprite down=")") + kIdleDown +
                            R"("/></monster></monsters>)";
    ASSERT_TRUE(parseMonDB("monsters", xml.data(), xml.size()));
    LevelFixture world;
    Level* top = world.add({"....."}, 0);
    world.add({"#"}, 1);  // no room to land
    Monster* monster = new Monster(g_monsterDefs[0].get());
    monster->placeAt(0, 0, top, 0);
    warpToNextLevel();
    ASSERT_EQ(g_currentLevel, top);
    EXPECT_EQ(monster->bob.sprite, findCachedSprite(kIdleDown));
    EXPECT_NE(monster->bob.sprite, nullptr);
}

// The purge of a level change and of a game's end lets go of every engine holder of a purged
// sprite, and of nothing else.
TEST_F(SpritePurge, TheEngineLetsGoOfPurgedSpritesOnlyAndTheCacheDropsThem) {
    Sprite* purged = new Sprite();
    purged->fromSurface(SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0));
    purged->purgeOnLevelChange = 1;
    cacheSprite("purged", purged);
    Bob showsPurged, showsKept;
    showsPurged.setSprite(purged);
    showsKept.setSprite(popUp.get());
    showsPurged.x = showsKept.x = 100;
    showsPurged.y = showsKept.y = 100;

    spawnEyeCandyAt(0, 0, purged, 0, 0);
    spawnEyeCandyOn(&showsPurged, popUp.get(), 0, 0);
    EyeCandy* keptAt = spawnEyeCandyAt(0, 0, popUp.get(), 0, 0);
    EyeCandy* keptOn = spawnEyeCandyOn(&showsKept, popUp.get(), 0, 0);
    spawnGlint(1, 1, purged);
    spawnGlint(2, 2, popUp.get());
    queueAnimation(&showsKept, purged);
    queueAnimation(&showsPurged, popUp.get());
    queueAnimation(&showsKept, popUp.get());

    purgeLevelSprites();
    EXPECT_EQ(findCachedSprite("purged"), nullptr);
    ASSERT_EQ(g_eyeCandy.size(), 2u);
    EXPECT_EQ(g_eyeCandy.front().get(), keptAt);
    EXPECT_EQ(g_eyeCandy.back().get(), keptOn);
    EXPECT_FALSE(g_glints[0].active);
    EXPECT_EQ(g_glints[0].bob.sprite, nullptr);
    EXPECT_TRUE(g_glints[1].active);
    ASSERT_EQ(g_pendingAnimations.size(), 1u);
    EXPECT_EQ(g_pendingAnimations.front().bob, &showsKept);
    EXPECT_EQ(g_pendingAnimations.front().sprite, popUp.get());
    showsPurged.sprite = nullptr;  // freed with the cache entry
}
