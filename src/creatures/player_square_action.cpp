// The hero's action on a map square the player chose with a click: what stands there answers
// being activated, a closed door far off lets him through, or he walks there.
#include "creatures/player.h"

#include <cstdlib>
#include <vector>

#include "creatures/hero_hand.h"
#include "creatures/world_tick.h"
#include "levels/game_obj.h"
#include "levels/level.h"

namespace {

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

// The first closed door among the square's objects (front to back): true when it let him
// through, which ends the turn; false when the click goes on to walk him there.
bool passThroughClosedDoor(Square* square) {
    const std::vector<GameObj*> objects(square->objects.begin(), square->objects.end());
    for (GameObj* object : objects) {
        if (!object->getActionName() || !object->isClosed()) continue;
        if (!object->passThrough()) return false;
        endTurn();
        return true;
    }
    return false;
}

}  // namespace

bool Player::isBeside(int squareX, int squareY) const {
    return std::abs(squareX - x) <= 1 && std::abs(squareY - y) <= 1;
}

void Player::actOnClickedSquare(int squareX, int squareY) {
    Level* map = g_currentLevel;
    if (!map || !map->inMap(squareX, squareY)) return;
    // An item in the hand is dropped or used here once items exist.
    if (g_heldItem) return;
    if (isBeside(squareX, squareY)) {
        actOnSquareBeside(squareX, squareY);
        return;
    }
    if (passThroughClosedDoor(map->squareAt(squareX, squareY))) return;
    walkTo(squareX, squareY);
    if (g_player != this || g_currentLevel != map) return;
    if (std::abs(squareX - x) + std::abs(squareY - y) <= 1) actOnSquareBeside(squareX, squareY);
}

void Player::actOnSquareBeside(int squareX, int squareY) {
    Level* map = g_currentLevel;
    if (!map || !map->inMap(squareX, squareY)) return;
    Square* square = map->squareAt(squareX, squareY);
    const bool acted =
        activateFirst(square, [](GameObj* o) { return o->blocksMovement && !o->skipsTileClick(); }) ||
        activateFirst(square, [](GameObj* o) { return !o->blocksMovement && !o->skipsTileClick(); }) ||
        activateFirst(square, [](GameObj* o) { return o->skipsTileClick() != 0; });
    if (acted) {
        endTurn();
        return;
    }
    if (squareX != x || squareY != y) walkTo(squareX, squareY);
}
