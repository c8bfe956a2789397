/*
 * Checks the layout numbers derived from the screen size, and the camera that turns a map square
 * into a first visible tile plus a pixel scroll. No window is opened: each test writes
 * g_screenWidth and g_screenHeight and then calls computeScreenLayout, which has to come before
 * centreCameraOn because the camera works from its results.
 */
#include "engine/screen_layout.h"

#include "engine/screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(ScreenLayout, FollowsTheVideoMode) {
    struct Case {
        int w, h;
        int tilesAcross, half, centreX, centreY, hudX;
    };
    // Tiles are 64 wide, so 1920 gives 30 across. The HUD keeps a width of 1024 and is centred:
    // (1920 - 1024) / 2 = 448.
    const Case cases[] = {
        {1024, 768, 16, 8, 512, 384, 0},
        {1920, 1080, 30, 15, 960, 540, 448},
        {1280, 720, 20, 10, 640, 360, 128},
    };
    for (const Case& c : cases) {
        g_screenWidth = c.w;
        g_screenHeight = c.h;
        computeScreenLayout();
        EXPECT_EQ(g_tilesAcross, c.tilesAcross) << c.w;
        EXPECT_EQ(g_halfTilesAcross, c.half) << c.w;
        EXPECT_EQ(g_screenCentreX, c.centreX) << c.w;
        EXPECT_EQ(g_screenCentreY, c.centreY) << c.w;
        EXPECT_EQ(g_hudX, c.hudX) << c.w;
    }
}

TEST(Camera, CentresOnTheSquareClampedOnlyAtTheLeftAndTop) {
    g_screenWidth = 1024;
    g_screenHeight = 768;
    computeScreenLayout();
    // The map's rows at 1024 x 768: below a band of 64, above a bar of 120.
    const int viewTop = 64, viewBottom = 648;
    struct Case {
        const char* name;
        int x, y;
        float ox, oy;
        int camX, scrollX, camY, scrollY;
    };
    // Square 50 has its middle at 50 * 64 + 32 = 3232; less 512 that is 2720, or 42 tiles and 32
    // pixels. Down the screen the view's middle is (64 + 648) / 2 = 356, so row 40 gives 2592 -
    // 356 = 2236, or 34 tiles and 60 pixels. Offsets are cut to whole pixels and added before the
    // clamp: row 5 gives -4, and a slide of 10.6 makes it 6.
    const Case cases[] = {
        {"map corner", 0, 0, 0.0f, 0.0f, 0, 0, 0, 0},
        {"middle of the map", 50, 40, 0.0f, 0.0f, 42, 32, 34, 60},
        {"left edge clamps", 7, 40, 0.0f, 0.0f, 0, 0, 34, 60},
        {"just past the left edge", 8, 40, 0.0f, 0.0f, 0, 32, 34, 60},
        {"top edge clamps", 50, 5, 0.0f, 0.0f, 42, 32, 0, 0},
        {"first row below the top edge", 50, 7, 0.0f, 0.0f, 42, 32, 1, 60},
        {"top edge with a slide down", 50, 5, 0.0f, 10.6f, 42, 32, 0, 6},
        {"odd scroll made even", 50, 40, 13.7f, -5.9f, 42, 44, 34, 54},
        {"negative offsets truncate toward zero", 50, 40, -0.9f, 0.9f, 42, 32, 34, 60},
        {"slide back past the left edge clamps", 7, 40, 31.0f, 0.0f, 0, 0, 34, 60},
        {"right and bottom edges scroll past the map", 99, 99, 0.0f, 0.0f, 91, 32, 93, 60},
    };
    for (const Case& c : cases) {
        // A value no case expects, so a result left unwritten shows up.
        g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = -77;
        centreCameraOn(c.x, c.y, c.ox, c.oy, viewTop, viewBottom);
        EXPECT_EQ(g_cameraX, c.camX) << c.name;
        EXPECT_EQ(g_scrollPixelX, c.scrollX) << c.name;
        EXPECT_EQ(g_cameraY, c.camY) << c.name;
        EXPECT_EQ(g_scrollPixelY, c.scrollY) << c.name;
    }
}

// Mended: the hero's square stood one square right of the middle of the screen in every mode,
// and well below the middle of what the bottom bar leaves of the map.
TEST(Camera, FaultTheHeroStoodOffTheMiddleOfTheMap) {
    struct Mode {
        int width, height, viewTop, viewBottom;
    };
    const Mode modes[] = {{1024, 768, 64, 648}, {1280, 720, 32, 600}, {1366, 768, 64, 648},
                          {1600, 900, 64, 780}, {1920, 1080, 64, 960}};
    for (const Mode& m : modes) {
        g_screenWidth = m.width;
        g_screenHeight = m.height;
        computeScreenLayout();
        centreCameraOn(50, 40, 0.0f, 0.0f, m.viewTop, m.viewBottom);
        // Turns the camera back into the screen position of the square's middle.
        const int middleX = (50 - g_cameraX) * g_tileWidth - g_scrollPixelX + g_tileWidth / 2;
        const int middleY = (40 - g_cameraY) * g_tileWidth - g_scrollPixelY + g_tileWidth / 2;
        // Scrolls are kept even.
        EXPECT_LE(std::abs(middleX - m.width / 2), 1) << m.width;
        EXPECT_LE(std::abs(middleY - (m.viewTop + m.viewBottom) / 2), 1) << m.width;
    }
}
