// The hero's action on a map square the player chose with a click: what stands there answers
// being activated, a closed door far off lets him through, or he walks there.
#include "creatures/player.h"

#include <cstdlib>
#include <vector>

#include "creatures/hero_hand.h"
#include "creatures/world_tick.h"
#include "levels/game_obj.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "engine/sound.h"
#include "things/inventory.h"
#include "things/item.h"
#include "things/trap.h"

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

// The held item offered to the square's objects, back to front; those in nobody's way only when
// they want it. True when one took it, which ends the turn.
bool offerHeldItem(Square* square, Player* hero) {
    const std::vector<GameObj*> objects(square->objects.rbegin(), square->objects.rend());
    for (GameObj* object : objects) {
        Item* item = g_heldItem;
        if (!item) return false;
        if (!object->blocksMovement && !object->canUseItemOn(item)) continue;
        if (object->useItemOn(item) || !g_heldItem || item->useOn(object, hero)) {
            endTurn();
            return true;
        }
    }
    return false;
}

// One trap of a held stack of trap kits set on (x, y), armed; the rest stays in the hand.
void setOneTrapFromStack(Level* map, int x, int y) {
    Item* stack = g_heldItem;
    Trap* trap = new Trap(stack->def);
    trap->stackable = 1;
    trap->count = 1;
    trap->disarmed = 1;
    trap->placeAt(x, y, map, 0);
    --stack->count;
}

// The held item set down on (x, y): onto a like stack lying there, or on its own.
void setDownHeldItem(Level* map, int x, int y) {
    Item* item = g_heldItem;
    if (item->type == kItemTrap && item->count > 1 && item->def) {
        setOneTrapFromStack(map, x, y);
        return;
    }
    g_heldItem = nullptr;
    playSound(item->dropSound.c_str());
    for (GameObj* object : map->squareAt(x, y)->objects) {
        Item* lying = object->isItem() ? static_cast<Item*>(object) : nullptr;
        if (lying && canMergeStacks(lying, item)) {
            lying->count += item->count;
            queueDestroy(item);
            return;
        }
    }
    item->inInventory = 0;
    item->placeAt(x, y, map, 0);
}

}  // namespace

void Player::dropHeldItemOn(int squareX, int squareY) {
    Level* map = g_currentLevel;
    Item* item = g_heldItem;
    if (!map || !item || !map->inMap(squareX, squareY)) return;
    if (squareX == x && squareY == y) {
        // Into the pack, without losing a turn.
        if (addItemToInventory(item, 0)) g_heldItem = nullptr;
        return;
    }
    if (offerHeldItem(map->squareAt(squareX, squareY), this)) return;
    if (isSightBlockingTerrain(map->squareAt(squareX, squareY)->terrain)) return;
    if (item->isSkillItem()) {
        g_heldItem = nullptr;
        queueDestroy(item);
        endTurn();
        return;
    }
    // The square beside him toward the click, along the longer way (down or up on a tie).
    const int dx = squareX - x, dy = squareY - y;
    int dropX = x, dropY = y;
    if (std::abs(dx) > std::abs(dy)) {
        dropX += dx > 0 ? 1 : -1;
    } else {
        dropY += dy > 0 ? 1 : -1;
    }
    if (map->inMap(dropX, dropY) && !map->isSquareOccupied(dropX, dropY, false) &&
        isFloorLikeTerrain(map->squareAt(dropX, dropY)->terrain)) {
        setDownHeldItem(map, dropX, dropY);
    }
    endTurn();
}

bool Player::isBeside(int squareX, int squareY) const {
    return std::abs(squareX - x) <= 1 && std::abs(squareY - y) <= 1;
}

void Player::actOnClickedSquare(int squareX, int squareY) {
    Level* map = g_currentLevel;
    if (!map || !map->inMap(squareX, squareY)) return;
    if (isBeside(squareX, squareY)) {
        if (g_heldItem) {
            dropHeldItemOn(squareX, squareY);
        } else {
            actOnSquareBeside(squareX, squareY);
        }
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
