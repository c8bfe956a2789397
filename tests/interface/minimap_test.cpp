// The minimap: its zoom buttons, the colours of what has been seen, the map image kept inside
// itself, and the room name and zoo count beneath it.
#include "interface/minimap.h"

#include "creatures/player.h"
#include "engine/fonts.h"
#include "engine/message_log.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "engine/text.h"
#include "levels/level.h"
#include "platform/input.h"
#include "support/level_fixture.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

TEST(Minimap, TheZoomButtonsAtTheTopRightCorner) {
    const int keptWidth = g_screenWidth;
    g_screenWidth = 1024;
    const struct {
        int zoom, x, y, after;
        bool hit;
    } cases[] = {
        {0, 1024 - 14, 5, 1, true},   // the column both share raises it
        {0, 1024 - 7, 5, 0, true},    // already the smallest
        {1, 1024 - 7, 5, 0, true},
        {2, 1024, 14, 1, true},       // the right edge
        {2, 1024 - 28, 0, 3, true},   // the left edge
        {3, 1024 - 20, 10, 3, true},  // already the largest
        {2, 1024 - 29, 5, 2, false},
        {2, 1024 - 20, 15, 2, false},
    };
    for (const auto& c : cases) {
        g_minimapZoom = c.zoom;
        EXPECT_EQ(clickMinimapZoom(c.x, c.y), c.hit) << c.x << ", " << c.y;
        EXPECT_EQ(g_minimapZoom, c.after) << c.x << ", " << c.y << " from " << c.zoom;
    }
    g_minimapZoom = 0;
    g_screenWidth = keptWidth;
}

TEST(Minimap, SeenFloorWallShopAndZooAreColouredAndNothingElse) {
    testsupport::LevelFixture levels;
    Level* level = levels.add({".#sz<>,DL~gi "});
    const Uint8 colours[] = {2, 4, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int x = 0; x < level->width; ++x) {
        Square& square = *level->squareAt(x, 0);
        EXPECT_EQ(minimapColourIndex(square), 0) << "unseen terrain " << int(square.terrain);
        square.explored = x % 2;
        square.mapped = 1 - x % 2;
        EXPECT_EQ(minimapColourIndex(square), colours[x]) << "terrain " << int(square.terrain);
    }
}

TEST(Minimap, ASquareSeenOnceStaysOnTheMap) {
    testsupport::LevelFixture levels;
    Level* level = levels.add(std::vector<std::string>(5, std::string(40, '.')));
    std::vector<Uint8> image(100 * 100, 9);
    auto shown = [&](int x, int y) { return image[static_cast<size_t>(y) * 100 + x] != 0; };
    level->computeFov(2, 2, 5);
    paintMinimap(*level, 1, image.data(), 100, 100);
    EXPECT_TRUE(shown(2, 2));
    EXPECT_FALSE(shown(30, 2));
    level->computeFov(30, 2, 5);
    paintMinimap(*level, 1, image.data(), 100, 100);
    EXPECT_TRUE(shown(2, 2));
    EXPECT_TRUE(shown(30, 2));
    EXPECT_FALSE(shown(16, 2));
    EXPECT_FALSE(shown(2, 50)) << "past the level the image is cleared";
}

// Mended: the map images hold 100 x 100 squares and a larger level was written past their end.
// Only what lies inside both the level and the image is written, at every zoom.
TEST(Minimap, FaultALevelLargerThanTheMapWroteOutsideItsImage) {
    testsupport::LevelFixture levels;
    Level* level = levels.add(std::vector<std::string>(130, std::string(150, '.')));
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) level->squareAt(x, y)->mapped = 1;
    }
    for (int scale = 1; scale <= 4; ++scale) {
        const int size = 100 * scale, pitch = size + 8, guard = 64;
        std::vector<Uint8> memory(static_cast<size_t>(guard + pitch * size + guard), 7);
        Uint8* image = memory.data() + guard;
        paintMinimap(*level, scale, image, pitch, size);
        for (int i = 0; i < guard; ++i) {
            ASSERT_EQ(memory[static_cast<size_t>(i)], 7) << "before the image, scale " << scale;
            ASSERT_EQ(memory[memory.size() - 1 - static_cast<size_t>(i)], 7) << "after the image, scale " << scale;
        }
        for (int y = 0; y < size; ++y) {
            ASSERT_EQ(image[static_cast<size_t>(y) * pitch + size - 1], 2) << "row " << y << ", scale " << scale;
            ASSERT_EQ(image[static_cast<size_t>(y) * pitch + size], 7) << "padding of row " << y << ", scale " << scale;
        }
    }
}

namespace {

// The minimap drawn over a headless screen of 1024 x 768 with the shipped art, a hero on a level
// of two rooms at zoom 0.
class MinimapDrawing : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        testing::internal::CaptureStdout();
        computeScreenLayout();
        script::begin(1000);
        freeMinimapResources();
        clearMessageLog();
        g_minimapZoom = 0;
        std::vector<std::string> rows(12, std::string(30, '.'));
        level = levels.add(rows);
        level->roomNames = {"the Hall of Echoes", "a Closet"};
        for (int y = 0; y < level->height; ++y) {
            for (int x = 15; x < level->width; ++x) level->squareAt(x, y)->roomIndex = 1;
        }
        g_player = new Player();
        g_player->placeAt(4, 6, level, 0);
    }
    void TearDown() override {
        delete g_player;
        g_player = nullptr;
        freeMinimapResources();
        clearMessageLog();
        freeEverySprite();
        script::end();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }

    // The screen's pixels from x 624 to the right edge, rows top to top + 17, after `draw` on black.
    static std::vector<Uint32> band(int top, const std::function<void()>& draw) {
        SDL_FillRect(g_screen, nullptr, 0);
        draw();
        std::vector<Uint32> pixels;
        for (int y = top; y < top + 18; ++y) {
            for (int x = 624; x < 1024; ++x) pixels.push_back(testsupport::pixelRgb(g_screen, x, y));
        }
        return pixels;
    }
    // A line as the minimap writes it beneath itself: white, small, ending 16 from the right.
    static std::vector<Uint32> line(int top, const std::string& text) {
        return band(top, [&] {
            const SDL_Color white = {255, 255, 255, 0};
            drawText(1024 - textWidth(text.c_str(), g_fontSmall) - 16, top, text.c_str(), white, nullptr, g_fontSmall);
        });
    }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    testsupport::LevelFixture levels;
    Level* level = nullptr;
};

}  // namespace

TEST_F(MinimapDrawing, TheRoomNameFollowsTheHerosSquare) {
    ASSERT_NE(line(116, "a Closet"), band(116, [] {}));
    EXPECT_EQ(band(116, drawMinimap), line(116, "the Hall of Echoes"));
    g_player->placeAt(15, 6, level, 0);
    EXPECT_EQ(band(116, drawMinimap), line(116, "a Closet"));
}

TEST_F(MinimapDrawing, TheZooLineShowsOnlyWhileZooMonstersAreLeft) {
    g_player->zooMonstersLeft = 3;
    EXPECT_EQ(band(134, drawMinimap), line(134, "3 monsters left in zoo"));
    g_player->zooMonstersLeft = 0;
    EXPECT_EQ(band(134, drawMinimap), band(134, [] {}));
}

TEST_F(MinimapDrawing, TheMapSitsInItsFrameAtEachZoomWithTheHerosMarkerOnHisSquare) {
    Square& wall = *level->squareAt(20, 10);
    wall.terrain = kTerrainWall;
    wall.mapped = 1;
    for (int zoom = 0; zoom < 4; ++zoom) {
        g_minimapZoom = zoom;
        const int scale = zoom + 1, left = 1024 - (100 * scale + 5);
        SDL_FillRect(g_screen, nullptr, 0);
        drawMinimap();
        const int wallX = left + 20 * scale, wallY = 5 + 10 * scale;
        EXPECT_EQ(testsupport::pixelRgb(g_screen, wallX, wallY), 0x202020u) << zoom;
        EXPECT_EQ(testsupport::pixelRgb(g_screen, wallX + scale - 1, wallY + scale - 1), 0x202020u) << zoom;
        // The marker covers the hero's block and a pixel around it.
        EXPECT_EQ(testsupport::pixelRgb(g_screen, left + 4 * scale, 5 + 6 * scale), 0xffffffu) << zoom;
        EXPECT_EQ(testsupport::pixelRgb(g_screen, left + 4 * scale - 1, 5 + 6 * scale - 1), 0xffffffu) << zoom;
    }
    g_minimapZoom = 0;
}

// The map image is repainted only where a square's colour changed since the last frame: after
// squares are seen, after a wall is dug, and on another level of the same size, each zoom shows
// what a first paint of the same level shows.
TEST_F(MinimapDrawing, ARepaintedMapShowsWhatAFirstPaintShows) {
    auto wholeMap = [] {
        SDL_FillRect(g_screen, nullptr, 0);
        drawMinimap();
        std::vector<Uint32> pixels;
        for (int y = 0; y < 420; ++y) {
            for (int x = 600; x < 1024; ++x) pixels.push_back(testsupport::pixelRgb(g_screen, x, y));
        }
        return pixels;
    };
    auto firstPaint = [&] {
        freeMinimapResources();
        return wholeMap();
    };
    Level* other = levels.add(std::vector<std::string>(12, std::string(30, '#')));
    for (int zoom = 0; zoom < 4; ++zoom) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        g_minimapZoom = zoom;
        freeMinimapResources();
        wholeMap();
        for (int x = 3; x < 12; ++x) level->squareAt(x, 4)->mapped = 1;
        const std::vector<Uint32> repainted = wholeMap();
        EXPECT_EQ(repainted, firstPaint());
        level->squareAt(10, 4)->terrain = kTerrainWall;
        EXPECT_EQ(wholeMap(), firstPaint());
        EXPECT_NE(wholeMap(), repainted);
        g_player->placeAt(4, 6, other, 0);
        g_currentLevel = other;
        for (int x = 0; x < 20; ++x) other->squareAt(x, 2)->explored = 1;
        EXPECT_EQ(wholeMap(), firstPaint());
        g_player->placeAt(4, 6, level, 0);
        g_currentLevel = level;
        level->squareAt(10, 4)->terrain = kTerrainFloor;
        for (int y = 0; y < level->height; ++y) {
            for (int x = 0; x < level->width; ++x) level->squareAt(x, y)->mapped = 0;
        }
    }
    g_minimapZoom = 0;
}
