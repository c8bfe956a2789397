#include "shell/game_screen.h"

#include "shell/input.h"
#include "shell/screen.h"
#include "shell/screen_layout.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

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
