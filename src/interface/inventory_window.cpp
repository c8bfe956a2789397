#include "interface/inventory_window.h"

#include "engine/screen.h"
#include "engine/ui_resources.h"
#include "levels/game_obj.h"
#include "platform/input.h"
#include "platform/platform.h"

#include <algorithm>

Uint8 g_inventoryOpen = 0;
int g_inventoryWindowX = 750;
int g_inventoryWindowY = 20;
Uint8 g_draggingInventory = 0;
int g_inventoryDragLastX = 0;
int g_inventoryDragLastY = 0;

namespace {

// Its title band and its bottom band take a press as the start of a drag.
constexpr int kInventoryTitleRows = 25;
constexpr int kInventoryBottomRows = 37;
constexpr int kInventoryCloseSize = 20;

int inventoryWidth() { return g_inventoryPanelImage ? g_inventoryPanelImage->w : 0; }
int inventoryHeight() { return g_inventoryPanelImage ? g_inventoryPanelImage->h : 0; }

}  // namespace

void drawInventoryWindow() {
    keepInventoryWindowOnScreen();
    SDL_Surface* panel = g_inventoryPanelImage;
    const int x = g_inventoryWindowX, y = g_inventoryWindowY;
    blitImageAt(panel, g_screen, x, y);
    int mx = 0, my = 0;
    const Uint8 buttons = getMouseStateLogged(&mx, &my);
    int sortState = 0;
    if (mx >= x + 205 && mx <= x + 205 + 52 && my >= y + 252 && my <= y + 252 + 22) {
        sortState = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? 2 : 1;
    }
    blitImageAt(g_inventorySortImages[sortState], g_screen, x + 205, y + 252);
    drawCloseButton(x + (panel ? panel->w : 0) - 20, y);
}

void keepInventoryWindowOnScreen() {
    const SDL_Surface* panel = g_inventoryPanelImage;
    const int right = g_screenWidth - (panel ? panel->w : 0);
    const int bottom = g_screenHeight - (panel ? panel->h : 0);
    g_inventoryWindowX = std::max(0, std::min(g_inventoryWindowX, right));
    g_inventoryWindowY = std::max(0, std::min(g_inventoryWindowY, bottom));
}

bool startInventoryDrag(int x, int y) {
    if (!g_inventoryOpen) return false;
    const int left = g_inventoryWindowX, top = g_inventoryWindowY;
    if (x < left || x > left + inventoryWidth()) return false;
    const bool title = y >= top && y < top + kInventoryTitleRows;
    const int bottom = top + inventoryHeight();
    const bool bottomBand = y > bottom - kInventoryBottomRows && y <= bottom;
    if (!title && !bottomBand) return false;
    g_draggingInventory = 1;
    g_inventoryDragLastX = x;
    g_inventoryDragLastY = y;
    return bottomBand;
}

void dragInventoryWindow(int x, int y) {
    if (!g_draggingInventory) return;
    g_inventoryWindowX += x - g_inventoryDragLastX;
    g_inventoryWindowY += y - g_inventoryDragLastY;
    if (g_inventoryWindowY < 0) g_inventoryWindowY = 0;
    keepInventoryWindowOnScreen();
    g_inventoryDragLastX = x;
    g_inventoryDragLastY = y;
}

bool clickInventoryWindow(int x, int y) {
    if (!g_inventoryOpen) return false;
    const int left = g_inventoryWindowX, top = g_inventoryWindowY;
    const int right = left + inventoryWidth();
    if (pointInRect(x, y, right - kInventoryCloseSize, top, right, top + kInventoryCloseSize)) {
        g_inventoryOpen = 0;
        return true;
    }
    return pointInRect(x, y, left, top, right, top + inventoryHeight());
}
