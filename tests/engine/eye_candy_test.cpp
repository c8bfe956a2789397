/*
 * Checks the short animations shown over the map: eye candy, placed at a point or following a Bob,
 * and glints, tied to map squares. updateEyeCandy and updateGlints pass time and release what has
 * finished; drawGlints also works out each glint's place from the camera. Eye candy lives in
 * g_eyeCandy and glints in the fixed slots of g_glints, both global, so the fixture empties them
 * after each test.
 */
#include "engine/eye_candy.h"

#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "platform/random.h"
#include "support/picture_fixtures.h"
#include "support/screen_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 640 x 480 screen surface, no window; eye candy and glints start empty and end empty.
class EyeCandyTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        g_screenWidth = 640;
        g_screenHeight = 480;
        g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
    }
    void TearDown() override {
        // Cleared while popUp still exists, since a fixture's members are destroyed after
        // TearDown.
        clearEyeCandy();
        clearGlints();
        SDL_FreeSurface(g_screen);
        g_screen = nullptr;
    }
    std::unique_ptr<Sprite> popUp = testsupport::makeSolidSprite({1000}, false, 10, 10);
};

}  // namespace

// The first pixel comes only when 20 ms have been exceeded: 20 ms rise 0, 21 ms rise 1 and 41 ms
// rise 2. The fourth argument turns rising on.
TEST_F(EyeCandyTest, RisesOnePixelPerTwentyMillisecondsStartedNotReached) {
    EyeCandy* candy = spawnEyeCandyAt(100, 200, popUp.get(), 1, 0);
    ASSERT_NE(candy, nullptr);
    updateEyeCandy(20);
    EXPECT_EQ(candy->y, 200);
    updateEyeCandy(1);
    EXPECT_EQ(candy->y, 199);
    updateEyeCandy(20);
    EXPECT_EQ(candy->y, 198);  // 41 ms

    EyeCandy* still = spawnEyeCandyAt(100, 200, popUp.get(), 0, 0);
    updateEyeCandy(100);
    EXPECT_EQ(still->y, 200);
}

TEST_F(EyeCandyTest, FinishedEyeCandyIsReleasedAfterItsLastFrameIsEntered) {
    auto twoFrames = testsupport::makeSolidSprite({100, 100});
    spawnEyeCandyAt(0, 0, twoFrames.get(), 0, 0);
    updateEyeCandy(99);
    EXPECT_EQ(g_eyeCandy.size(), 1u);
    updateEyeCandy(1);
    EXPECT_TRUE(g_eyeCandy.empty());
}

TEST_F(EyeCandyTest, FollowerWaitsForItsTargetOnScreenAndDiesWithIt) {
    auto creature = std::make_unique<Bob>();
    auto body = testsupport::makeSolidSprite({100}, false, 40, 60);
    creature->setSprite(body.get());
    creature->x = 0;  // not strictly inside the screen
    creature->y = 100;
    // The follower is centred on its target: 0 + (40 - 10) / 2 = 15 across and 100 + (60 - 10) / 2
    // = 125 down.
    EyeCandy* candy = spawnEyeCandyOn(creature.get(), popUp.get(), 0, 1);
    ASSERT_NE(candy, nullptr);
    EXPECT_EQ(candy->x, 15);
    EXPECT_EQ(candy->y, 125);

    updateEyeCandy(10);
    drawEyeCandy();
    EXPECT_EQ(candy->placed, 0);
    EXPECT_EQ(testsupport::pixelAt(g_screen, 15, 125), 0u);

    creature->x = 300;
    updateEyeCandy(10);
    drawEyeCandy();
    EXPECT_EQ(candy->placed, 1);
    EXPECT_EQ(candy->x, 315);
    EXPECT_EQ(testsupport::pixelAt(g_screen, 315, 125), 0x10u);

    // Destroying the Bob removes its followers too, so candy must not be used from here on.
    creature.reset();
    EXPECT_TRUE(g_eyeCandy.empty());
}

TEST_F(EyeCandyTest, OwnedSpriteIsReleasedWithItsEyeCandyAndOthersAreLeft) {
    SDL_Surface* text = testsupport::makeSurface(4, 4);
    ++text->refcount;  // keeps the surface alive to watch the sprite let go of it
    Sprite* owned = new Sprite();
    // The sprite takes over one of the two references and gives it up when the eye candy deletes
    // it, so a count of 1 shows the release.
    owned->fromSurface(text);
    spawnEyeCandyAt(0, 0, owned, 1, 1);
    spawnEyeCandyAt(0, 0, popUp.get(), 1, 0);
    updateEyeCandy(1000);
    EXPECT_TRUE(g_eyeCandy.empty());
    EXPECT_EQ(text->refcount, 1);
    EXPECT_EQ(popUp->frameCount, 1);
    SDL_FreeSurface(text);
}

TEST_F(EyeCandyTest, AnimationThatCouldNeverFinishIsNotSpawned) {
    Sprite empty;
    EXPECT_EQ(spawnEyeCandyAt(0, 0, nullptr, 1, 0), nullptr);
    EXPECT_EQ(spawnEyeCandyAt(0, 0, &empty, 1, 0), nullptr);
    Bob target;
    EXPECT_EQ(spawnEyeCandyOn(&target, &empty, 1, 0), nullptr);
    EXPECT_EQ(spawnEyeCandyOn(nullptr, popUp.get(), 1, 0), nullptr);
    EXPECT_TRUE(g_eyeCandy.empty());
}

TEST_F(EyeCandyTest, SixtyFifthGlintIsIgnoredAndFinishedGlintsFreeTheirSlots) {
    auto sparkle = testsupport::makeSolidSprite({100, 100});
    for (int i = 0; i < kGlintSlots + 1; ++i) spawnGlint(i, 0, sparkle.get());
    int active = 0;
    for (const Glint& glint : g_glints) active += glint.active;
    EXPECT_EQ(active, kGlintSlots);
    // The last slot still holds the 64th glint, on square 63, so the one too many did not replace
    // it.
    EXPECT_EQ(g_glints[kGlintSlots - 1].squareX, kGlintSlots - 1);

    updateGlints(100);
    for (const Glint& glint : g_glints) EXPECT_EQ(glint.active, 0);
}

TEST_F(EyeCandyTest, GlintKeepsItsOffsetAndShowsOnlyInsideTheMapWindow) {
    auto sparkle = testsupport::makeSolidSprite({100, 100});
    gameSrand(1);  // offsets 41 / 512 = 0 and 18467 / 512 = 36
    spawnGlint(10, 7, sparkle.get());
    ASSERT_EQ(g_glints[0].offsetX, 0);
    ASSERT_EQ(g_glints[0].offsetY, 36);

    struct Case {
        int cameraX, cameraY;
        bool drawn;
    } cases[] = {{0, 0, true}, {10, 7, true}, {11, 7, false}, {10, 8, false}, {0, 0, true}};
    // 640 / 64 = 10 and 480 / 64 = 7 squares: column 10 and row 7 are the window's far edges.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.cameraX << ", " << c.cameraY);
        g_cameraX = c.cameraX;
        g_cameraY = c.cameraY;
        SDL_FillRect(g_screen, nullptr, 0);
        drawGlints();
        const int x = (10 - c.cameraX) * 64;
        const int y = (7 - c.cameraY) * 64 + 36;
        // A glint at the window's far edge counts as drawn yet lies off the surface: camera 0, 0
        // puts it at 640, 484, where no pixel can be read.
        if (c.drawn && x < 640 && y < 480) {
            EXPECT_EQ(testsupport::pixelAt(g_screen, x, y), 0x10u);
        }
        // A glint outside the window keeps the place of its last draw. With the camera at 11, 7
        // its square would be at x = -64, but the bob stays at 0, 36 from the case before.
        EXPECT_EQ(g_glints[0].bob.x == x && g_glints[0].bob.y == y, c.drawn);
    }
}
