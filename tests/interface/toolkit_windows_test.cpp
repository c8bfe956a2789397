// The toolkits' windows on the screen: their first placement, the drag by the title strip, the
// front-to-back order, the release that ends a drag, and opening and closing from the toolkit.

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "engine/screen.h"
#include "interface/toolkit_windows.h"
#include "levels/object_queues.h"
#include "shell/game_event_windows.h"
#include "support/level_fixture.h"
#include "support/picture_fixtures.h"
#include "things/item_db.h"
#include "things/toolkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string toolkitItem(const char* name, const char* tag) {
    return std::string("<item name='") + name + "'><toolkit tag='" + tag +
           "' numslots='1' bg='bg.png' craftbutton='craft' closex='200' closey='2'/></item>";
}

// SetUp builds item definitions, then windows, then images, and TearDown frees them in reverse.
// The screen size and the event handler are globals, so both are saved and put back for later
// tests.
struct ToolkitWindows : testing::Test {
    void SetUp() override {
        for (const char* name : {"bg.png", "craft0.png", "craft1.png", "craft2.png"}) {
            // Only bg.png begins with 'b' and gets 224 x 180; the expected positions in the
            // placement and drag tests are worked out from that size.
            const int w = name[0] == 'b' ? 224 : 96, h = name[0] == 'b' ? 180 : 32;
            testsupport::writePng(folder.file(name), w, h, 3, std::vector<uint8_t>(w * h * 3, 90));
        }
        std::string items = "<items><item name='Rock'/>";
        for (const char* tag : {"smithing", "alchemy", "still", "ingot", "tinkerer", "grinder"}) items += toolkitItem(tag, tag);
        items += toolkitItem("Hermetic Herring Cube", "herring") + "</items>";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        createToolkitWindows();
        std::string missing;
        ASSERT_TRUE(loadToolkitWindowImages(missing)) << missing;
        savedWidth = g_screenWidth;
        savedHeight = g_screenHeight;
        savedHandler = g_gameEventHandler;
        g_gameEventHandler = openWindowForGameEvent;
    }
    void TearDown() override {
        g_gameEventHandler = savedHandler;
        g_screenWidth = savedWidth;
        g_screenHeight = savedHeight;
        clearGameEvents();
        freeToolkitWindowImages();
        freeToolkitWindows();
        freeItemDB();
    }
    // Sets only the size globals, then draws; the first drawing is what gives the windows the
    // positions that at() reads.
    static void place(int width, int height) {
        g_screenWidth = width;
        g_screenHeight = height;
        drawToolkitWindows();
    }
    static std::pair<int, int> at(int index) {
        int x, y;
        toolkitWindowPosition(index, &x, &y);
        return {x, y};
    }
    testsupport::PictureFolder folder;
    int savedWidth = 0, savedHeight = 0;
    GameEventHandler savedHandler = nullptr;
};

using Point = std::pair<int, int>;

}  // namespace

TEST_F(ToolkitWindows, TheFirstDrawingPlacesTwoRowsOfThreeAndCentresTheCube) {
    place(1280, 720);
    // The first corner lies two window widths left of the screen's middle and one height above it:
    // 640 - 2 * 224 = 192, 360 - 180 = 180. Columns follow every 224 pixels, and the second row
    // starts at 360. Window 6 is centred: 640 - 112 = 528, 360 - 90 = 270.
    const std::vector<Point> expected = {{192, 180}, {416, 180}, {640, 180}, {192, 360}, {416, 360}, {640, 360}, {528, 270}};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(at(i), expected[i]) << i;
    // Placed once: later drawings on another screen leave them.
    place(800, 600);
    EXPECT_EQ(at(0), expected[0]);
}

TEST_F(ToolkitWindows, ATitleStripPressBringsTheBackmostWindowUnderItToTheFrontAndDragsIt) {
    place(1280, 720);
    toggleToolkitWindow(0);
    toggleToolkitWindow(1);
    // x is 397, inside window 0 (192 to 415) but too near its right edge to count as the strip.
    EXPECT_EQ(beginToolkitWindowDrag(192 + 224 - 19, 185), 0);
    // Window 1 moved so its strip overlaps window 0's.
    ASSERT_EQ(beginToolkitWindowDrag(420, 185), 1);
    // The press lay (4, 5) inside window 1's corner, and the drag keeps that offset, so x becomes
    // 320 - 4 = 316.
    dragToolkitWindow(320, 185);
    handleToolkitWindowClick(320, 185);
    EXPECT_EQ(at(1), (Point{316, 180}));
    // Both strips contain x 330, and window 1 is in front after its drag. The 1 returned means
    // that a drag began, not which window: window 0 is the one that moves, by (10, 10).
    ASSERT_EQ(beginToolkitWindowDrag(330, 185), 1);
    EXPECT_EQ(g_draggingToolkitWindow, 1);
    dragToolkitWindow(340, 195);
    EXPECT_EQ(at(0), (Point{202, 190}));
    EXPECT_EQ(at(1), (Point{316, 180}));
    // The release that ends the drag does nothing else.
    EXPECT_EQ(handleToolkitWindowClick(340, 195), 1);
    EXPECT_EQ(g_draggingToolkitWindow, 0);
    EXPECT_TRUE(isToolkitWindowOpen(0));
    // A press off every strip starts nothing.
    EXPECT_EQ(beginToolkitWindowDrag(5, 5), 0);
    EXPECT_TRUE(closeFrontmostToolkitWindow());
    EXPECT_FALSE(isToolkitWindowOpen(0));
    EXPECT_TRUE(isToolkitWindowOpen(1));
}

TEST_F(ToolkitWindows, UsingAToolkitTogglesItsWindowAndPuttingItDownClosesIt) {
    testsupport::LevelFixture levels;
    Level* level = levels.add({"...", "...", "..."});
    auto* first = new Toolkit(g_toolkitDefs[1]);
    auto second = std::make_unique<Toolkit>(g_toolkitDefs[1]);
    EXPECT_EQ(first->use(), 0);
    deliverGameEvents();
    EXPECT_TRUE(isToolkitWindowOpen(1));
    // The window goes with the toolkit's definition, not with the item: second shares definition
    // 1, so using it closes what first opened.
    second->use();
    deliverGameEvents();
    EXPECT_FALSE(isToolkitWindowOpen(1));
    first->use();
    deliverGameEvents();
    // Placing also acts through an event, so the window's state is checked only after delivery.
    g_heldItem = first;
    first->placeAt(1, 1, level, 0);
    g_heldItem = nullptr;
    deliverGameEvents();
    EXPECT_FALSE(isToolkitWindowOpen(1));
    closeAllToolkitWindows();
}
