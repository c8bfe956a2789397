/*
 * Checks that a drag moves the inventory window by the mouse's change since its last position, and
 * only while the drag flag is set. The state is global, so the test sets it by hand and puts the
 * screen size and panel image back.
 */
#include "interface/inventory_window.h"

#include "engine/screen.h"
#include "engine/ui_resources.h"

#include <gtest/gtest.h>

TEST(InventoryWindow, TheDragFollowsTheMouseAndKeepsItsTopOnScreen) {
    // The window is kept on a screen of this size, whatever size the tests before left.
    const int keptWidth = g_screenWidth, keptHeight = g_screenHeight;
    g_screenWidth = 1024;
    g_screenHeight = 768;
    SDL_Surface* keptPanel = g_inventoryPanelImage;
    g_inventoryPanelImage = nullptr;
    g_inventoryWindowX = 750;
    g_inventoryWindowY = 20;
    g_draggingInventory = 0;
    dragInventoryWindow(500, 500);
    EXPECT_EQ(g_inventoryWindowX, 750) << "no drag, no move";

    g_draggingInventory = 1;
    g_inventoryDragLastX = 760;
    g_inventoryDragLastY = 30;
    // The mouse went from (760, 30) to (700, 40), so the window moves by -60 and +10.
    dragInventoryWindow(700, 40);
    EXPECT_EQ(g_inventoryWindowX, 690);
    EXPECT_EQ(g_inventoryWindowY, 30);
    // Moving up 40 would put the top at -10, so it is held at 0.
    dragInventoryWindow(700, 0);
    EXPECT_EQ(g_inventoryWindowY, 0);
    EXPECT_EQ(g_inventoryDragLastY, 0);
    g_draggingInventory = 0;
    g_inventoryWindowX = 750;
    g_inventoryWindowY = 20;
    g_inventoryPanelImage = keptPanel;
    g_screenWidth = keptWidth;
    g_screenHeight = keptHeight;
}
