#include "shell/game_input.h"

#include "shell/game_screen.h"
#include "shell/input.h"

std::deque<SDLKey> g_heldKeys;
Uint8 g_stepUp = 0;
Uint8 g_stepDown = 0;
Uint8 g_stepLeft = 0;
Uint8 g_stepRight = 0;
int g_animationSpeed = 1;

Uint8 g_draggingInventory = 0;
Uint8 g_targetPreviewActive = 0;
Uint8 g_rightButtonHeld = 0;
Uint8 g_wheelUp = 0;
Uint8 g_wheelDown = 0;
Uint8 g_draggingToolkitWindow = 0;
int g_inventoryDragLastX = 0;
int g_inventoryDragLastY = 0;

bool isMovementKey(SDLKey key) {
    switch (key) {
    case SDLK_a:
    case SDLK_d:
    case SDLK_s:
    case SDLK_w:
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_LEFT:
    case SDLK_RIGHT:
        return true;
    default:
        return false;
    }
}

void flushInput() {
    g_stepUp = g_stepDown = g_stepLeft = g_stepRight = 0;
    g_rightButtonHeld = 0;
    g_heldKeys.clear();
    discardPendingEvents();
}

void dragInventoryWindow(int x, int y) {
    if (!g_draggingInventory) return;
    g_inventoryWindowX += x - g_inventoryDragLastX;
    g_inventoryWindowY += y - g_inventoryDragLastY;
    if (g_inventoryWindowY < 0) g_inventoryWindowY = 0;
    g_inventoryDragLastX = x;
    g_inventoryDragLastY = y;
}
