#include "shell/game_screen.h"

#include "engine/bob.h"
#include "levels/level.h"
#include "shell/game_obj.h"
#include "shell/input.h"
#include "shell/screen.h"
#include "shell/screen_layout.h"
#include "shell/ui_resources.h"
#include "support/level_fixture.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GameScreenFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        script::begin(5000);
        script::setFrameMs(25);
    }
    void TearDown() override { script::end(); }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
};

}  // namespace

TEST_F(GameScreenFrame, EndFrameMeasuresTheFrameAndCountsIdleTime) {
    g_idleMs = 100;
    g_tooltipAllowed = 0;
    drawGameScreen();
    EXPECT_EQ(g_lastFrameTicks, 5000u);
    // Time spent between frames (a modal window) counts toward the next delta.
    delayLogged(40);
    endFrame();
    EXPECT_EQ(g_frameDeltaMs, 65);
    EXPECT_EQ(g_idleMs, 165);
    EXPECT_EQ(g_tooltipAllowed, 1);
}

TEST_F(GameScreenFrame, DiscoveryPictureCountsDownToZero) {
    g_discoveryPictureMs = 60;
    for (int i = 0; i < 3; ++i) {
        drawGameScreen();
        endFrame();
    }
    EXPECT_EQ(g_discoveryPictureMs, 0);
}

TEST_F(GameScreenFrame, CursorFollowsTheMouseOnlyWhileTheWindowHasTheFocus) {
    SDL_Surface* red = testsupport::makeSurface(8, 8);
    testsupport::fillRgb(red, 0xff0000);
    Sprite cursor;
    cursor.fromSurface(red);
    g_cursorBob.setSprite(&cursor);

    script::mouseMove(300, 200);
    flipScreen(nullptr);
    g_windowActive = 1;
    drawGameScreen();
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 300, 200), 0xff0000u);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 307, 207), 0xff0000u);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 308, 200), 0x000000u);

    g_windowActive = 0;
    drawGameScreen();
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 300, 200), 0x000000u);
    g_cursorBob.sprite = nullptr;
}

TEST_F(GameScreenFrame, EndFrameAdvancesAnimationsOnAndAroundTheScreenOnly) {
    testsupport::LevelFixture levels;
    Level* level = levels.add(std::vector<std::string>(30, std::string(40, '.')));
    g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
    Sprite quick;
    quick.fromSurface(testsupport::makeSurface(8, 8));
    quick.frameDelays[0] = 10;
    auto listed = [&](int x, int y) {
        Bob* bob = new Bob();
        bob->setSprite(&quick);
        bob->loop = 0;
        bob->deleteWhenFinished = 1;
        bob->addToTile(x, y);
        return bob;
    };
    listed(3, 3);
    listed(16, 13);  // the margin of one square right and below
    Bob* farAway = listed(30, 20);
    GameObj* object = new GameObj();
    object->bob.setSprite(&quick);
    object->bob.loop = 0;
    object->placeAt(30, 25, level, 0);

    drawGameScreen();
    endFrame();
    EXPECT_TRUE(level->squareAt(3, 3)->bobs.empty());
    EXPECT_TRUE(level->squareAt(16, 13)->bobs.empty());
    ASSERT_EQ(level->squareAt(30, 20)->bobs.size(), 1u);
    EXPECT_EQ(farAway->finished, 0);
    EXPECT_EQ(object->bob.finished, 1) << "every object of the level animates";
}
