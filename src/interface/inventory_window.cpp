/*
 * Draws the inventory window, lets it be dragged, and moves items between its grid and the hand,
 * g_heldItem. Mouse points arrive in screen pixels and are made relative to the window's corner
 * before a cell is looked up. The window's position and open flag are shared by drawing, dragging
 * and clicking, and drawing first pulls the window back onto the screen. A drag starts by
 * recording the mouse point, then moves the window by the difference at each later point.
 */
#include "interface/inventory_window.h"

#include "interface/item_tooltips.h"

#include "creatures/hero_hand.h"
#include "creatures/world_tick.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/ui_resources.h"
#include "interface/item_tooltips.h"
#include "levels/game_obj.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/inventory.h"
#include "things/item.h"
#include "things/tutorial_steps.h"

#include <algorithm>
#include <string>

Uint8 g_inventoryOpen = 0;
int g_inventoryWindowX = 750;
int g_inventoryWindowY = 20;
Uint8 g_draggingInventory = 0;
// The last mouse point the drag has already applied, in screen pixels.
int g_inventoryDragLastX = 0;
int g_inventoryDragLastY = 0;

namespace {

// Its title band and its bottom band take a press as the start of a drag.
constexpr int kInventoryTitleRows = 25;
constexpr int kInventoryBottomRows = 37;
constexpr int kInventoryCloseSize = 20;

// The sort button's place is counted from the window's top left corner, so it moves with the
// window.
constexpr int kSortButtonX = 205;
constexpr int kSortButtonY = 252;
constexpr int kSortButtonWidth = 52;
constexpr int kSortButtonHeight = 22;
constexpr int kCtrlCloseCorner = 20;
const SDL_Color kCountColour = {255, 255, 255, 0};

// A missing panel picture counts as size zero, so pointInsideInventoryWindow is then false for
// every point.
int inventoryWidth() { return g_inventoryPanelImage ? g_inventoryPanelImage->w : 0; }
int inventoryHeight() { return g_inventoryPanelImage ? g_inventoryPanelImage->h : 0; }

// Used for both the highlight and the click, so the area that lights up is the area that sorts.
bool onSortButton(int x, int y) {
    const int left = g_inventoryWindowX + kSortButtonX, top = g_inventoryWindowY + kSortButtonY;
    return pointInRect(x, y, left, top, left + kSortButtonWidth, top + kSortButtonHeight);
}

bool insideWindow(int x, int y) {
    const int left = g_inventoryWindowX, top = g_inventoryWindowY;
    return pointInRect(x, y, left, top, left + inventoryWidth(), top + inventoryHeight());
}

// The held item put into the cell under the window point: onto a like stack, into a free cell,
// or in place of the item there, which comes into the hand.
void putHeldItemInGrid(int x, int y) {
    // Tried before the swap below, which would otherwise exchange two like stacks instead of
    // joining them.
    if (mergeHeldStackAt(x, y)) return;
    int cx, cy;
    if (!inventoryCellAt(x, y, &cx, &cy)) return;
    // Remembered here because picking up the other item replaces g_heldItem.
    Item* held = g_heldItem;
    Item* there = getInventoryItemAt(x, y);
    if (there) {
        // The old item leaves the cell before the held one is placed there, so neither overwrites
        // the other.
        pickUpInventoryItemAt(x, y);
    } else {
        playSound(held->dropSound.c_str());
        g_heldItem = nullptr;
    }
    placeItemInInventoryAt(cx, cy, held);
    if (g_tutorialMode) tutorialTrigger(kTutorialPutItemInInventory, held->getDisplayName().c_str());
}

}  // namespace

void drawInventoryGrid(int panelX, int panelY) {
    for (int i = 0; i < kInventoryCells; ++i) {
        Item* item = g_inventoryGrid[i];
        if (!item) continue;
        // Cells are stored row by row, 34 pixels apart. Column 2 of row 1 draws its icon at panelX
        // + 94, panelY + 71, and its count 24 pixels right and 22 down from there.
        const int c = i % kInventoryColumns, r = i / kInventoryColumns;
        if (item->cursorIcon) item->cursorIcon->blitFrame(panelX + 26 + 34 * c, panelY + 37 + 34 * r, item->bob.frame);
        // Equipment marks its level over the icon.
        item->drawIcon(panelX + 26 + 34 * c, panelY + 37 + 34 * r);
        if (item->count > 1 && g_fontTiny) {
            drawText(panelX + 50 + 34 * c, panelY + 59 + 34 * r, std::to_string(item->count).c_str(), kCountColour,
                     nullptr, g_fontTiny);
        }
    }
}

void drawInventoryWindow() {
    // Done before the position is read, so the picture, grid, buttons and tooltip of this frame
    // all use the corrected corner.
    keepInventoryWindowOnScreen();
    SDL_Surface* panel = g_inventoryPanelImage;
    const int x = g_inventoryWindowX, y = g_inventoryWindowY;
    blitImageAt(panel, g_screen, x, y);
    drawInventoryGrid(x, y);
    int mx = 0, my = 0;
    const Uint8 buttons = getMouseStateLogged(&mx, &my);
    // Index into the sort button's pictures: 0 at rest, 1 under the mouse, 2 with the left button
    // down.
    int sortState = 0;
    if (onSortButton(mx, my)) {
        sortState = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? 2 : 1;
    }
    blitImageAt(g_inventorySortImages[sortState], g_screen, x + kSortButtonX, y + kSortButtonY);
    showInventoryItemTooltip(x, y);
    drawCloseButton(x + (panel ? panel->w : 0) - 20, y);
}

// Returns 1 when an item lay under the mouse and its tooltip was asked for, 0 over an empty cell
// or outside the grid.
int showInventoryItemTooltip(int panelX, int panelY) {
    int mouseX = 0, mouseY = 0;
    getMouseStateLogged(&mouseX, &mouseY);
    Item* item = getInventoryItemAt(mouseX - panelX, mouseY - panelY);
    if (item == nullptr) return 0;
    showItemTooltip(item, "", 1);
    return 1;
}

void keepInventoryWindowOnScreen() {
    const SDL_Surface* panel = g_inventoryPanelImage;
    const int right = g_screenWidth - (panel ? panel->w : 0);
    const int bottom = g_screenHeight - (panel ? panel->h : 0);
    // On a screen 1000 wide, a panel 300 wide stops at x = 700. If the panel is larger than the
    // screen the limit is negative and the outer max wins, keeping the top left corner visible.
    g_inventoryWindowX = std::max(0, std::min(g_inventoryWindowX, right));
    g_inventoryWindowY = std::max(0, std::min(g_inventoryWindowY, bottom));
}

bool pointOnInventoryWindow(int x, int y) { return g_inventoryOpen && insideWindow(x, y); }

bool startInventoryDrag(int x, int y) {
    if (!g_inventoryOpen) return false;
    const int left = g_inventoryWindowX, top = g_inventoryWindowY;
    if (x < left || x > left + inventoryWidth()) return false;
    // With top at 20 and a height of 300, the title band is y 20 to 44 and the bottom band y 284
    // to 320.
    const bool title = y >= top && y < top + kInventoryTitleRows;
    const int bottom = top + inventoryHeight();
    const bool bottomBand = y > bottom - kInventoryBottomRows && y <= bottom;
    if (!title && !bottomBand) return false;
    g_draggingInventory = 1;
    g_inventoryDragLastX = x;
    g_inventoryDragLastY = y;
    // True for the bottom band only: a title press also starts a drag but returns false, so
    // g_draggingInventory tells whether one began.
    return bottomBand;
}

void dragInventoryWindow(int x, int y) {
    if (!g_draggingInventory) return;
    g_inventoryWindowX += x - g_inventoryDragLastX;
    g_inventoryWindowY += y - g_inventoryDragLastY;
    if (g_inventoryWindowY < 0) g_inventoryWindowY = 0;
    keepInventoryWindowOnScreen();
    // Stored even when the screen edge stopped the window, so it moves back as soon as the mouse
    // turns round, without first making up the overshoot.
    g_inventoryDragLastX = x;
    g_inventoryDragLastY = y;
}

bool clickInventoryWindow(int x, int y) {
    if (!g_inventoryOpen) return false;
    const int left = g_inventoryWindowX, top = g_inventoryWindowY;
    const int right = left + inventoryWidth();
    // The close and sort buttons are tested before the general window test, which would take the
    // same click for the grid. Both work with an item in the hand, which stays there.
    if (pointInRect(x, y, right - kInventoryCloseSize, top, right, top + kInventoryCloseSize)) {
        g_inventoryOpen = 0;
        return true;
    }
    if (onSortButton(x, y)) {
        sortInventory();
        return true;
    }
    if (!insideWindow(x, y)) return false;
    if (g_heldItem) {
        putHeldItemInGrid(x - left, y - top);
    } else {
        pickUpInventoryItemAt(x - left, y - top);
    }
    // A click inside the window counts as handled even when it hits no cell.
    return true;
}

bool ctrlClickInventoryWindow(int x, int y) {
    if (!g_inventoryOpen || !insideWindow(x, y)) return false;
    const int panelX = x - g_inventoryWindowX, panelY = y - g_inventoryWindowY;
    // Here the closing corner is the top left one, unlike the close button at the top right.
    if (panelX < kCtrlCloseCorner && panelY < kCtrlCloseCorner) {
        g_inventoryOpen = 0;
    } else if (!g_heldItem) {
        pickUpInventoryItemAt(panelX, panelY);
    }
    return true;
}

bool pointInsideInventoryWindow(int x, int y) {
    if (!g_inventoryOpen) return false;
    const int left = g_inventoryWindowX, top = g_inventoryWindowY;
    // Strictly inside: the frame's edge is not the window's.
    return x > left && x < left + inventoryWidth() && y > top && y < top + inventoryHeight();
}

// Null means either a point off the window or an empty cell; a caller that must tell them apart
// tests the point first, as useInventoryItemAtPoint does.
Item* inventoryItemAtPoint(int x, int y) {
    if (!pointInsideInventoryWindow(x, y)) return nullptr;
    return getInventoryItemAt(x - g_inventoryWindowX, y - g_inventoryWindowY);
}

bool useInventoryItemAtPoint(int x, int y) {
    if (!pointInsideInventoryWindow(x, y)) return false;
    Item* item = inventoryItemAtPoint(x, y);
    // The turn is spent only when use() reports true; an empty cell or a refused use costs none,
    // but the click is still handled.
    if (item && item->use()) endTurn();
    return true;
}
