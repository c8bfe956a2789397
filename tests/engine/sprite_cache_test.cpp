/*
 * Checks the global sprite cache, which maps a text key to a loaded Sprite. The getOrLoad
 * functions return the sprite already held under a key or load and store a new one,
 * purgeSpriteCache drops the entries marked for a level change, and freeEverySprite empties it.
 * Because the cache outlives a test, the fixture empties it before and after each one.
 */
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "support/picture_fixtures.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using testsupport::makeSpr;
using testsupport::PictureFolder;
using testsupport::writeSpr;

namespace {

// A sprite folder with "monster.spr", "ui.spr", a picture "icon.png" and a two-picture series
// "fx/spark0000.png", "fx/spark0001.png".
struct CacheFixture : testing::Test {
    void SetUp() override {
        // Counts of the cache start from an empty one, whatever ran before.
        freeEverySprite();
        writeSpr(folder.file("monster.spr"), makeSpr(1, 1, {{1}}));
        writeSpr(folder.file("ui.spr"), makeSpr(2, 1, {{1, 2}}));
        testsupport::writePng(folder.file("icon.png"), 1, 1, 4, {1, 2, 3, 255});
        folder.makeFolder("fx");
        testsupport::writePng(folder.file("fx/spark0000.png"), 1, 1, 4, {1, 2, 3, 255});
        testsupport::writePng(folder.file("fx/spark0001.png"), 1, 1, 4, {4, 5, 6, 255});
        testing::internal::CaptureStdout();
    }
    void TearDown() override {
        // The sprites are freed before the capture ends, so anything printed while freeing stays
        // out of the test output too.
        freeEverySprite();
        testing::internal::GetCapturedStdout();
    }
    PictureFolder folder;
};

}  // namespace

TEST_F(CacheFixture, TheFirstLoadOfAKeyDecidesTheSpriteAndItsPurgeMark) {
    // The last argument is the purge mark: false here leaves purgeOnLevelChange at 0, true further
    // down sets it to 1.
    Sprite* kept = getOrLoadSprSprite("ui", "ui.spr", nullptr, false, false, false);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->frameCount, 1);
    // Same key, other arguments: the same sprite, still unmarked.
    EXPECT_EQ(getOrLoadSprSprite("ui", "monster.spr", "x.pal", true, true, true), kept);
    EXPECT_EQ(kept->purgeOnLevelChange, 0);
    // The picture of ui.spr is 2 wide and doubled to 4. Had the second request reloaded from
    // monster.spr, which is 1 wide, the width would differ.
    EXPECT_EQ(kept->width, 4);
    EXPECT_EQ(findCachedSprite("ui"), kept);
    EXPECT_EQ(findCachedSprite("UI"), nullptr);

    Sprite* marked = getOrLoadSprSprite("monster.spr_40", "monster.spr", "", false, false, true);
    EXPECT_EQ(marked->purgeOnLevelChange, 1);

    purgeSpriteCache();
    EXPECT_EQ(findCachedSprite("monster.spr_40"), nullptr);
    EXPECT_EQ(findCachedSprite("ui"), kept);
    // The next request loads the purged sprite again.
    testsupport::ScopedEnv debug("MURK_DEBUG_LOG", "1");
    testing::internal::CaptureStderr();
    Sprite* again = getOrLoadSprSprite("monster.spr_40", "monster.spr", "", false, false, true);
    // The log line proves that the file was read again. Comparing pointers would not, since a new
    // sprite may get the address of the freed one.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("monster.spr : numFrames=1"), std::string::npos);
    EXPECT_EQ(findCachedSprite("monster.spr_40"), again);
    EXPECT_EQ(g_spriteCache.size(), 2u);
}

TEST_F(CacheFixture, CachingUnderATakenKeyLeavesTheCallerOwningItsSprite) {
    // Allocated with new because the cache takes ownership of a sprite it accepts and frees it in
    // freeEverySprite.
    Sprite* first = new Sprite();
    cacheSprite("k", first);
    EXPECT_EQ(findCachedSprite("k"), first);
    Sprite second;  // the caller's own; the cache must not take or free it
    second.loadSpr("ui.spr", nullptr, -1, false, false);
    cacheSprite("k", &second);
    EXPECT_EQ(findCachedSprite("k"), first);
    EXPECT_EQ(g_spriteCache.size(), 1u);
    EXPECT_EQ(second.frameCount, 1);
}

TEST_F(CacheFixture, AnimationsPickAPictureOrASeriesByTheExactExtension) {
    struct Case {
        const char* key;
        const char* path;
        int frames;
        bool outlined;
    } cases[] = {
        {"icon", "icon.png", 1, true},            // one picture, with its outline
        {"spark", "fx/spark", 2, false},          // no extension: a series
        {"upper", "fx/spark.PNG", 2, false},      // not ".png": a series base
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        testing::internal::CaptureStderr();
        // Asks for 2 pictures, numbered from 0, each shown for 70 ms. A path ending in ".png"
        // ignores the count. The base "fx/spark.PNG" has no numbered files in the folder, so its
        // two frames are placeholders and the messages about them are swallowed.
        Sprite* sprite = getOrLoadAnimation(c.key, c.path, 2, 0, 70, true);
        testing::internal::GetCapturedStderr();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(findCachedSprite(c.key), sprite);
        EXPECT_EQ(sprite->frameCount, c.frames);
        EXPECT_EQ(!sprite->outlines().empty(), c.outlined);
        EXPECT_EQ(sprite->purgeOnLevelChange, 0);
    }
    EXPECT_EQ(findCachedSprite("spark")->frameDelays, (std::vector<Uint16>{70, 70}));
    // The key was filled by getOrLoadAnimation, yet the PNG loader finds it: the loaders share one
    // cache, and the absent other.png is not needed.
    EXPECT_EQ(getOrLoadPngSprite("icon", "other.png", false), findCachedSprite("icon"));
}

TEST_F(CacheFixture, AnEmptyCachePurgesAndFreesWithoutEffect) {
    purgeSpriteCache();
    freeEverySprite();
    EXPECT_TRUE(g_spriteCache.empty());
    getOrLoadPngSprite("icon", "icon.png", true);
    freeEverySprite();
    EXPECT_EQ(findCachedSprite("icon"), nullptr);
}
