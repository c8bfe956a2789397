#include "support/stair_walk.h"

#include "creatures/player.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "levels/game_obj.h"
#include "levels/level.h"
#include "platform/input.h"
#include "things/breakable.h"
#include "things/door.h"
#include "things/teleporter.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace testsupport {

namespace {

// The bottom bar covers the lowest 200 pixels.
bool onMapPart(int sx, int sy) { return sx >= 0 && sy >= 0 && sx < g_screenWidth && sy < g_screenHeight - 200; }

void squareCentre(int x, int y, int* sx, int* sy) {
    *sx = (x - g_cameraX) * g_tileWidth - g_scrollPixelX + g_tileWidth / 2;
    *sy = (y - g_cameraY) * g_tileHeight - g_scrollPixelY + g_tileHeight / 2;
}

}  // namespace

bool clickOnSquare(int x, int y) {
    int sx, sy;
    squareCentre(x, y, &sx, &sy);
    if (!onMapPart(sx, sy)) return false;
    script::click(sx, sy);
    return true;
}

namespace {

// Ground he may enter where nothing stands in the way that a click cannot clear: a door opens or
// breaks, a breakable breaks, a monster is fought or moves on; anything else stays (a lever a
// click only pulls, a chest, a shrine or a dispenser that asks or shows a window, the furniture
// that is read, a villain's statue whose breaking may bring a level-up notice that waits for a
// click). A glyph is gone round: it would send him elsewhere.
bool clearable(Level* level, int x, int y) {
    if (!level->canEnterSquare(g_player, x, y, true, false)) return false;
    for (GameObj* object : level->squareAt(x, y)->objects) {
        if (dynamic_cast<Teleporter*>(object)) return false;
        if (!object->blocksMovement || object == g_player || object->isMonster()) continue;
        const bool breaksOrOpens = dynamic_cast<Door*>(object) || dynamic_cast<Breakable*>(object);
        if (!object->getActionName() || !breaksOrOpens) return false;
    }
    return true;
}

// The shortest way by side steps from the hero to (x, y) over clearable ground, start and end
// included; empty for none.
// The game's own search has a budget that a far square behind closed doors exceeds.
std::vector<std::pair<int, int>> wayTo(Level* level, int x, int y) {
    const int width = level->width;
    std::vector<int> cameFrom(static_cast<size_t>(width) * level->height, -2);
    std::vector<int> queue{g_player->y * width + g_player->x};
    cameFrom[static_cast<size_t>(queue[0])] = -1;
    const int goal = y * width + x;
    const int dx[4] = {0, 0, 1, -1}, dy[4] = {-1, 1, 0, 0};
    for (size_t head = 0; head < queue.size() && cameFrom[static_cast<size_t>(goal)] == -2; ++head) {
        const int cx = queue[head] % width, cy = queue[head] / width;
        for (int k = 0; k < 4; ++k) {
            const int nx = cx + dx[k], ny = cy + dy[k];
            if (!clearable(level, nx, ny)) continue;
            const size_t index = static_cast<size_t>(ny * width + nx);
            if (cameFrom[index] != -2) continue;
            cameFrom[index] = queue[head];
            queue.push_back(static_cast<int>(index));
        }
    }
    std::vector<std::pair<int, int>> way;
    if (cameFrom[static_cast<size_t>(goal)] == -2) return way;
    for (int at = goal; at != -1; at = cameFrom[static_cast<size_t>(at)]) way.push_back({at % width, at / width});
    std::reverse(way.begin(), way.end());
    return way;
}

}  // namespace

bool clickTowardSquare(int x, int y) {
    Level* level = g_currentLevel;
    if (!level || !g_player || !level->inMap(x, y)) return false;
    const std::vector<std::pair<int, int>> way = wayTo(level, x, y);
    if (way.size() < 2) return false;
    const auto [nextX, nextY] = way[1];
    // What stands in the way beside him is clicked: a door opens or is kicked, a breakable
    // breaks, a monster is struck.
    if (level->isSquareOccupied(nextX, nextY, false)) return clickOnSquare(nextX, nextY);
    const int dx = nextX - g_player->x, dy = nextY - g_player->y;
    const SDLKey key = dx < 0 ? SDLK_LEFT : dx > 0 ? SDLK_RIGHT : dy < 0 ? SDLK_UP : SDLK_DOWN;
    script::keyDown(key);
    script::waitFrames(1);
    script::keyUp(key);
    return true;
}

bool clickTowardStaircase(uint8_t terrain, int* headingX, int* headingY) {
    Level* level = g_currentLevel;
    if (!level || !g_player) return false;
    std::vector<std::pair<int, std::pair<int, int>>> staircases;
    for (int x = 0; x < level->width; ++x) {
        for (int y = 0; y < level->height; ++y) {
            if (level->squareAt(x, y)->terrain != terrain) continue;
            staircases.push_back({std::abs(x - g_player->x) + std::abs(y - g_player->y), {x, y}});
        }
    }
    std::sort(staircases.begin(), staircases.end());
    // The staircase he is heading for stays his goal while a way leads there: a nearer one by
    // squares may lie farther by the way, and switching would walk him to and fro.
    if (level->inMap(*headingX, *headingY) && level->squareAt(*headingX, *headingY)->terrain == terrain) {
        staircases.insert(staircases.begin(), {0, {*headingX, *headingY}});
    }
    for (const auto& staircase : staircases) {
        if (!clickTowardSquare(staircase.second.first, staircase.second.second)) continue;
        *headingX = staircase.second.first;
        *headingY = staircase.second.second;
        return true;
    }
    return false;
}

}  // namespace testsupport
