#pragma once
// The inventory window over the game screen: whether it is open, where it stands, its drawing,
// the drag by its title or bottom band, and the clicks it takes. The game screen's key and mouse
// routing opens it and feeds it. The grid it shows is the hero's backpack (things/inventory).

#include <SDL.h>

class Item;

extern Uint8 g_inventoryOpen;
// Its top-left corner: (750, 20) at start.
extern int g_inventoryWindowX;
extern int g_inventoryWindowY;
// It is being dragged, and the mouse position the drag last saw.
extern Uint8 g_draggingInventory;
extern int g_inventoryDragLastX;
extern int g_inventoryDragLastY;

// The panel at its place, the sort button showing the mouse over it (pressed with the left button
// down) and the close button.
void drawInventoryWindow();
// Moves it back inside the screen, whatever the mode or a drag did; its start place suits only
// the widest modes.
void keepInventoryWindowOnScreen();
// True when (x, y) lies on the open window, its frame included.
bool pointOnInventoryWindow(int x, int y);
// A press at (x, y) on the open window's title or bottom band starts dragging it; true for the
// bottom band, which takes the press.
bool startInventoryDrag(int x, int y);
// While it is being dragged, moves it by the mouse movement since the last call, its top kept at
// or below 0.
void dragInventoryWindow(int x, int y);
// A release at (x, y) on the open window: its close button closes it, its sort button sorts the
// pack; on the grid an empty hand takes the item there, a held item joins a like stack, fills the
// cell or changes places with the item there. Anywhere else on it the click stays with the
// window. False when the release is not on it.
bool clickInventoryWindow(int x, int y);
// With Ctrl: the window's top-left corner closes it, elsewhere on it an empty hand takes the
// item under the point. False when the release is not on the open window.
bool ctrlClickInventoryWindow(int x, int y);
// Whether the point lies strictly inside the open window (its frame's edge is not inside).
bool pointInsideInventoryWindow(int x, int y);
// The grid item under a point strictly inside the open window; null elsewhere.
Item* inventoryItemAtPoint(int x, int y);
// A right release strictly inside the open window uses the item under it; the world moves on
// when that took his turn. False when the release is not inside it.
bool useInventoryItemAtPoint(int x, int y);
// The grid's items at the window corner (panelX, panelY), with the count of each stack.
void drawInventoryGrid(int panelX, int panelY);
// The tooltip of the grid item under the mouse, the window's corner at (panelX, panelY); 1 when
// one was shown.
int showInventoryItemTooltip(int panelX, int panelY);
