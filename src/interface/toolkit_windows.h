#pragma once
// The toolkits' crafting windows over the game screen: their pictures, where they stand, which
// are open, their front-to-back order (the last drawn is in front), the drag by a 20-pixel title
// strip and the routing of clicks to the window's own handling (things/toolkit). The windows are
// placed once, the first time they are drawn; afterwards only dragging moves them.

#include <string>

struct ItemDef;

// A window is being dragged: it is the frontmost, and the next release only ends the drag.
extern int g_draggingToolkitWindow;
extern int g_dragLastX;
extern int g_dragLastY;
extern int g_toolkitWindowsPlaced;

// Loads every window's pictures and sets its sizes (the windows exist already). False, with the
// missing picture in `missing`, when a background or a craft button picture is not there.
bool loadToolkitWindowImages(std::string& missing);
// Frees the pictures and forgets the screen state (places, order, open flags).
void freeToolkitWindowImages();

// Placed on the first call; then every open window, back to front.
void drawToolkitWindows();
// A press on the title strip of an open window brings it to the front and starts dragging it.
int beginToolkitWindowDrag(int x, int y);
// Moves the dragged window by the mouse movement since the last step.
void dragToolkitWindow(int x, int y);
// A release: the end of a drag is taken and does nothing else; otherwise it is offered to the
// open windows, front first. 1 when a window took it.
int handleToolkitWindowClick(int x, int y);

// The window at `index` of g_toolkitWindows.
void toggleToolkitWindow(int index);
void closeToolkitWindow(int index);
bool isToolkitWindowOpen(int index);
// Closes the open window in front; false when none is open.
bool closeFrontmostToolkitWindow();
// Every window closes and the selected recipe is forgotten (a new or loaded hero).
void closeAllToolkitWindows();
// Where the window stands on the screen.
void toolkitWindowPosition(int index, int* x, int* y);

// Frame 0 of a definition's icon, as the items made from it show it in a hand or a slot.
void drawDefinitionIcon(const ItemDef* def, int x, int y);
