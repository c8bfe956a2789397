#include "shell/game_mouse.h"

#include <cstdlib>
#include <vector>

#include "creatures/player.h"
#include "creatures/world_tick.h"
#include "engine/screen_layout.h"
#include "levels/level.h"
#include "platform/input.h"
#include "shell/game_flow.h"
#include "shell/game_input.h"

namespace {

bool keyboardStepUnderWay() { return g_stepUp || g_stepDown || g_stepLeft || g_stepRight; }

// The first object of the square, back to front, among those `wanted` picks, that answers being
// activated.
template <typename Pick>
bool activateFirst(Square* square, Pick wanted) {
    const std::vector<GameObj*> objects(square->objects.rbegin(), square->objects.rend());
    for (GameObj* object : objects) {
        if (wanted(object) && object->activate()) return true;
    }
    return false;
}

// A click on the map: near the hero (his own square included) it acts on the square; farther
// it walks him there and acts on the square when he ends beside it.
void clickMap(int x, int y) {
    Player* hero = g_player;
    Level* map = g_currentLevel;
    int squareX, squareY;
    squareUnderPoint(x, y, &squareX, &squareY);
    if (!map || !map->inMap(squareX, squareY)) return;
    // An item in the hand is dropped or used here once items exist.
    if (g_heldItem) return;
    if (std::abs(squareX - hero->x) <= 1 && std::abs(squareY - hero->y) <= 1) {
        clickTile(squareX, squareY);
        return;
    }
    if (keyboardStepUnderWay()) {
        g_heldKeys.clear();
        return;
    }
    hero->walkTo(squareX, squareY);
    if (g_player != hero || g_currentLevel != map) return;
    if (std::abs(squareX - hero->x) + std::abs(squareY - hero->y) <= 1) clickTile(squareX, squareY);
}

}  // namespace

void squareUnderPoint(int x, int y, int* squareX, int* squareY) {
    // Floor division, so points left of or above the map's first square fall outside it.
    auto square = [](int pixels, int tile) { return pixels >= 0 ? pixels / tile : (pixels - tile + 1) / tile; };
    *squareX = square(x + g_scrollPixelX, g_tileWidth) + g_cameraX;
    *squareY = square(y + g_scrollPixelY, g_tileHeight) + g_cameraY;
}

void handleMouseButtonDown(int x, int y) {
    (void)x;
    (void)y;
    g_rightButtonHeld = (getMouseStateLogged(nullptr, nullptr) & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
}

void handleMouseButtonUp(int x, int y) {
    g_draggingInventory = 0;
    if (!g_player || g_player->hp < 1) return;
    if (g_currentLevel) g_currentLevel->clearScratchMap();
    g_targetPreviewActive = 0;
    // A right release readies or casts, which comes with spells and items.
    if (g_rightButtonHeld) return;
    if (getModStateLogged() & KMOD_CTRL) {
        int squareX, squareY;
        squareUnderPoint(x, y, &squareX, &squareY);
        g_player->walkTo(squareX, squareY);
        return;
    }
    clickMap(x, y);
}

void clickTile(int x, int y) {
    Level* map = g_currentLevel;
    if (!map || !g_player || !map->inMap(x, y)) return;
    if (keyboardStepUnderWay() || !g_heldKeys.empty()) {
        g_heldKeys.clear();
        return;
    }
    Square* square = map->squareAt(x, y);
    const bool acted =
        activateFirst(square, [](GameObj* o) { return o->blocksMovement && !o->skipsTileClick(); }) ||
        activateFirst(square, [](GameObj* o) { return !o->blocksMovement && !o->skipsTileClick(); }) ||
        activateFirst(square, [](GameObj* o) { return o->skipsTileClick() != 0; });
    if (acted) {
        endTurn();
        return;
    }
    if (x != g_player->x || y != g_player->y) g_player->walkTo(x, y);
}
