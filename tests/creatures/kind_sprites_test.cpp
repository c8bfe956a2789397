// Which monster kinds keep their sprites across a level change, and that a sprite freed with the
// kinds of another depth is held by no monster.

#include "creatures/kind_sprites.h"

#include "creatures/level_change.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/population.h"
#include "engine/animation_queue.h"
#include "engine/eye_candy.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/level.h"
#include "support/level_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using testsupport::LevelFixture;

namespace {

const std::string kFolder = "sprites/monsters/burrowling/";
const std::string kShallow = kFolder + "burrowling_idle_down.spr";
const std::string kMiddle = kFolder + "burrowling_idle_up.spr";
const std::string kDeep = kFolder + "burrowling_idle_left.spr";
const std::string kPalette = kFolder + "burrowling_sickly.pal";

// "Shallow" (level 0, through a palette file), "Middle" (level 2, a fixed hue) and "Deep"
// (level 5, a hue per monster), each with one sprite file of its own.
std::string threeKinds() {
    auto kind = [](const char* name, int level, const std::string& file, const std::string& colours) {
        return std::string("<monster name=\"") + name + "\" level=\"" + std::to_string(level) + "\"><idleSprite down=\"" +
               file + "\"/>" + colours + "</monster>";
    };
    return "<monsters>" + kind("Shallow", 0, kShallow, "<palette name=\"" + kPalette + "\"/>") +
           kind("Middle", 2, kMiddle, "<palette tint=\"90\"/>") + kind("Deep", 5, kDeep, "<palette tint=\"-1\"/>") +
           "</monsters>";
}

struct KindSprites : testing::Test {
    void SetUp() override {
        clearEyeCandy();
        clearAnimationQueue();
        const std::string xml = threeKinds();
        testing::internal::CaptureStdout();
        parsed = parseMonDB("monsters", xml.data(), xml.size());
        buildMonsterDefsByLevel();
    }
    void TearDown() override {
        world.reset();
        clearEyeCandy();
        clearAnimationQueue();
        freeMonDB();
        freeEverySprite();
        testing::internal::GetCapturedStdout();
    }
    testsupport::GameWorkingFolder folder;
    std::unique_ptr<LevelFixture> world = std::make_unique<LevelFixture>();
    bool parsed = false;
};

}  // namespace

TEST_F(KindSprites, ADepthKeepsTheKindsFromTheLevelAboveToThreeBelowAndFreesTheOthers) {
    ASSERT_TRUE(parsed);
    const std::string shallowShown = kShallow + kPalette, middleShown = kMiddle + "_90";
    struct Case {
        int depth;
        bool shallow, middle, deep;
    } cases[] = {{0, true, true, false}, {1, true, true, false}, {2, false, true, true},
                 {3, false, true, true}, {6, false, false, true}, {7, false, false, false}};
    for (const Case& c : cases) {
        stockKindSpritesFor(c.depth);
        const std::string label = "depth " + std::to_string(c.depth);
        EXPECT_EQ(findCachedSprite(kShallow.c_str()) != nullptr, c.shallow) << label;
        EXPECT_EQ(findCachedSprite(shallowShown.c_str()) != nullptr, c.shallow) << label;
        EXPECT_EQ(findCachedSprite(kMiddle.c_str()) != nullptr, c.middle) << label;
        EXPECT_EQ(findCachedSprite(middleShown.c_str()) != nullptr, c.middle) << label;
        // A hue per monster is made with the monster; its file's own colours are ready.
        EXPECT_EQ(findCachedSprite(kDeep.c_str()) != nullptr, c.deep) << label;
    }
    // A sprite kept is the same sprite: whoever held it may go on showing it.
    stockKindSpritesFor(0);
    Sprite* kept = findCachedSprite(shallowShown.c_str());
    stockKindSpritesFor(1);
    EXPECT_EQ(findCachedSprite(shallowShown.c_str()), kept);
}

// A monster of a kind that does not live at the depth arrived at still shows its sprites, made
// again, while the one left behind above holds none of the freed ones.
TEST_F(KindSprites, AMonsterOfAKindFreedAtTheNewDepthShowsItsSpritesMadeAgain) {
    ASSERT_TRUE(parsed);
    MonsterDef* shallow = findMonsterDefByName("Shallow");
    ASSERT_NE(shallow, nullptr);
    Level* levels[3];
    Monster* monsters[3];
    for (int depth = 0; depth < 3; ++depth) {
        levels[depth] = world->add({".....", ".....", "....."}, depth);
        monsters[depth] = new Monster(shallow);
        monsters[depth]->placeAt(depth, 0, levels[depth], 0);
    }
    g_currentLevel = levels[0];
    warpToNextLevel();
    ASSERT_EQ(g_currentLevel, levels[1]);
    Sprite* shared = monsters[1]->bob.sprite;
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, findCachedSprite((kShallow + kPalette).c_str()));

    warpToNextLevel();
    ASSERT_EQ(g_currentLevel, levels[2]);
    EXPECT_EQ(monsters[1]->bob.sprite, nullptr);
    EXPECT_EQ(monsters[1]->idleSprites[kLrudDown], nullptr);
    Sprite* again = monsters[2]->bob.sprite;
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, findCachedSprite((kShallow + kPalette).c_str()));
    EXPECT_GT(again->frameCount, 0);
    EXPECT_GT(again->width, 0);
}

// Mended: a monster whose hue was drawn for it came back from a level change in another colour.
TEST_F(KindSprites, FaultAHueDrawnForAMonsterWasDrawnAgainWhenItsSpritesWereMadeAgain) {
    ASSERT_TRUE(parsed);
    Level* level = world->add({"....."}, 5);
    g_currentLevel = level;
    auto* deep = new Monster(findMonsterDefByName("Deep"));
    deep->placeAt(1, 0, level, 0);
    auto* leader = new Monster(findMonsterDefByName("Middle"));
    leader->placeAt(3, 0, level, 0);
    leader->loadPalettedSprites(-1);  // as a horde's leader gets his
    for (Monster* monster : {deep, leader}) {
        Sprite* before = monster->bob.sprite;
        ASSERT_NE(before, nullptr);
        for (int change = 0; change < 3; ++change) {
            monster->forgetSprites();
            monster->loadSprites();
            EXPECT_EQ(monster->bob.sprite, before) << monster->def->name << ", change " << change;
        }
    }
}

// Mended: freeing the monster database left the lists by level pointing at the freed kinds, and
// the next level change read them.
TEST_F(KindSprites, FaultFreeingTheDatabaseLeftTheListsByLevelPointingAtFreedKinds) {
    ASSERT_TRUE(parsed);
    ASSERT_FALSE(kindsLivingAt(0).empty());
    freeMonDB();
    for (int depth : {0, 4, 9}) EXPECT_TRUE(kindsLivingAt(depth).empty()) << depth;
    stockKindSpritesFor(0);
    EXPECT_EQ(findCachedSprite(kShallow.c_str()), nullptr);
}
