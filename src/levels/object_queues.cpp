#include "levels/object_queues.h"

#include <unordered_set>

#include "levels/game_obj.h"
#include "levels/level.h"

#include <algorithm>

std::vector<GameObj*> g_pendingDestroy;
std::list<PendingMove> g_pendingMoves;

void queueDestroy(GameObj* object) {
    if (std::find(g_pendingDestroy.begin(), g_pendingDestroy.end(), object) == g_pendingDestroy.end()) {
        g_pendingDestroy.push_back(object);
    }
}

void flushDestroyed() {
    // Work on a batch taken off the queue, so that a destructor that queues another object
    // neither disturbs the walk nor is mistaken for a duplicate of an object already freed.
    while (!g_pendingDestroy.empty()) {
        std::vector<GameObj*> batch;
        batch.swap(g_pendingDestroy);
        for (GameObj* object : batch) {
            g_pendingMoves.remove_if([object](const PendingMove& move) { return move.object == object; });
            auto requeued = std::find(g_pendingDestroy.begin(), g_pendingDestroy.end(), object);
            if (requeued != g_pendingDestroy.end()) g_pendingDestroy.erase(requeued);
            if (object->square && object->level) object->level->removeObjectFromSquare(object);
            // Its own level, which need not be the current one.
            if (object->level) object->level->removeObject(object);
            delete object;
        }
    }
}

void forgetQueuedObject(GameObj* object) {
    auto queued = std::find(g_pendingDestroy.begin(), g_pendingDestroy.end(), object);
    if (queued != g_pendingDestroy.end()) g_pendingDestroy.erase(queued);
    g_pendingMoves.remove_if([object](const PendingMove& move) { return move.object == object; });
}

void queueMove(GameObj* object, int x, int y, Level* level) { g_pendingMoves.push_back(PendingMove{object, x, y, level}); }

void applyPendingMoves() {
    std::list<PendingMove> moves;
    moves.swap(g_pendingMoves);
    for (const PendingMove& move : moves) move.object->placeAt(move.x, move.y, move.level, 1);
}

void flushMoves() {
    flushDestroyed();
    applyPendingMoves();
}

void clearPendingMoves() {
    // An object made to arrive somewhere (a splat of a blow) stands nowhere yet: the queue alone
    // holds it.
    std::unordered_set<GameObj*> unplaced;
    for (const PendingMove& move : g_pendingMoves) {
        if (move.object && !move.object->level) unplaced.insert(move.object);
    }
    g_pendingMoves.clear();
    for (GameObj* object : unplaced) delete object;
}
