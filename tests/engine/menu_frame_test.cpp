#include "engine/menu_frame.h"

#include "platform/input.h"
#include "engine/screen.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using testsupport::pixelRgb;
using testsupport::writeFixturePicture;

namespace {

constexpr Uint32 kStone = 0x804020;
constexpr Uint32 kBar = 0x20a040;
constexpr Uint32 kFrame = 0x3030c0;

// A working folder with fixture menu art, and a headless screen of the given size.
struct MenuFixture {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    explicit MenuFixture(int width = 1024, int height = 768) : screen(width, height) {
        testsupport::useFixtureUi(folder);
        writeFixturePicture("ui/menus/bg_stonetile.png", 100, 100, kStone);
        writeFixturePicture("ui/menus/topbar_horz_tile_bg.png", 50, 20, kBar);
        writeFixturePicture("ui/menus/bg_paintingframe.png", 40, 30, kFrame);
    }
    ~MenuFixture() {
        releaseMenuBackground();
        g_dirtyRects.clear();
        g_dirtyRectFrames = 0;
    }
};

}  // namespace

TEST(MenuBackground, TilesStoneOnA256GridAndCentresTheRest) {
    MenuFixture fixture(1000, 600);
    ASSERT_TRUE(fixture.screen.ok());
    writeFixturePicture("ui/wide_top.png", 1200, 10, 0xffffff, 100, 0x0000ff);
    writeFixturePicture("ui/picture.png", 20, 20, 0xffff00);
    SDL_Surface* built = buildMenuBackground("ui/picture.png", "ui/wide_top.png");
    ASSERT_NE(built, nullptr);
    ASSERT_EQ(built->w, 1000);
    ASSERT_EQ(built->h, 600);

    // Columns at 0, 256, 512 and 768 (1000 / 256 = 3 is the last), rows at 0, 256 and 512.
    for (int column : {0, 256, 512, 768}) {
        EXPECT_EQ(pixelRgb(built, column + 50, 300), kStone) << column;
        EXPECT_EQ(pixelRgb(built, column + 150, 300), 0u) << column;
    }
    EXPECT_EQ(pixelRgb(built, 800, 530), kStone);
    // The top bar along the whole top edge, under the top image's 10 rows.
    EXPECT_EQ(pixelRgb(built, 999, 15), kBar);
    EXPECT_EQ(pixelRgb(built, 0, 15), kBar);
    // The top image, wider than the screen, is centred and cut on both sides.
    EXPECT_EQ(pixelRgb(built, 0, 5), 0xffffffu);
    EXPECT_EQ(pixelRgb(built, 999, 5), 0xffffffu);
    // The frame centred, and the picture centred over it.
    EXPECT_EQ(pixelRgb(built, 500 - 15, 300), kFrame);
    EXPECT_EQ(pixelRgb(built, 500 - 21, 300), 0u);
    EXPECT_EQ(pixelRgb(built, 500, 300), 0xffff00u);
    EXPECT_EQ(pixelRgb(built, 490, 290), 0xffff00u);
    EXPECT_EQ(pixelRgb(built, 489, 290), kFrame);
    SDL_FreeSurface(built);

    // Missing pictures are left out; the background is still built.
    SDL_Surface* plain = buildMenuBackground("ui/not_there.png", nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(pixelRgb(plain, 500, 300), kFrame);
    SDL_FreeSurface(plain);
}

TEST(MenuFrame, DirtyAreasAreRepairedForTheQueuedNumberOfFrames) {
    MenuFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    script::begin();
    installMenuBackground(buildMenuBackground(nullptr, nullptr));
    ASSERT_EQ(pixelRgb(g_screen, 300, 300), kStone);

    auto scribble = [] {
        SDL_Rect r = {300, 300, 10, 10};
        SDL_FillRect(g_screen, &r, SDL_MapRGB(g_screen->format, 255, 0, 255));
    };
    struct Case {
        int frames;
        int repairedFrames;
    };
    for (Case c : {Case{2, 2}, Case{0, 1}, Case{1, 1}}) {
        queueDirtyRect(295, 295, 20, 20);
        g_dirtyRectFrames = c.frames;
        for (int frame = 0; frame < 3; ++frame) {
            scribble();
            presentMenuFrame();
            EXPECT_EQ(pixelRgb(g_screen, 305, 305), frame < c.repairedFrames ? kStone : 0xff00ffu)
                << c.frames << " frames, frame " << frame;
        }
        EXPECT_TRUE(g_dirtyRects.empty());
        EXPECT_EQ(g_dirtyRectFrames, 0);
    }
}

TEST(MenuFrame, TheCursorBoxOfTwoFramesAgoIsRepaired) {
    MenuFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    script::begin();
    resetCursorHistory();
    installMenuBackground(buildMenuBackground(nullptr, nullptr));
    // The first frame repairs the box around (0, 0), partly off the screen.
    presentMenuFrame();
    script::mouseMove(300, 300);
    SDL_Rect mark = {290, 290, 20, 20};
    SDL_FillRect(g_screen, &mark, SDL_MapRGB(g_screen->format, 255, 0, 255));
    presentMenuFrame();  // releases the move: the cursor is at (300, 300) from the next frame
    presentMenuFrame();
    EXPECT_EQ(pixelRgb(g_screen, 300, 300), 0xff00ffu);
    EXPECT_EQ(g_cursorHistory.previousX, 300);
    presentMenuFrame();
    EXPECT_EQ(pixelRgb(g_screen, 300, 300), 0xff00ffu);
    presentMenuFrame();  // two frames after the first at (300, 300)
    EXPECT_EQ(pixelRgb(g_screen, 300, 300), kStone);
}
