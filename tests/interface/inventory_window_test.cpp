#include "interface/inventory_window.h"

#include <gtest/gtest.h>

TEST(InventoryWindow, TheDragFollowsTheMouseAndKeepsItsTopOnScreen) {
    g_inventoryWindowX = 750;
    g_inventoryWindowY = 20;
    g_draggingInventory = 0;
    dragInventoryWindow(500, 500);
    EXPECT_EQ(g_inventoryWindowX, 750) << "no drag, no move";

    g_draggingInventory = 1;
    g_inventoryDragLastX = 760;
    g_inventoryDragLastY = 30;
    dragInventoryWindow(700, 40);
    EXPECT_EQ(g_inventoryWindowX, 690);
    EXPECT_EQ(g_inventoryWindowY, 30);
    dragInventoryWindow(700, 0);
    EXPECT_EQ(g_inventoryWindowY, 0);
    EXPECT_EQ(g_inventoryDragLastY, 0);
    g_draggingInventory = 0;
    g_inventoryWindowX = 750;
    g_inventoryWindowY = 20;
}
