#pragma once
// The deferred deletion and move queues. Objects are never deleted or moved between levels in
// the middle of a pass over a level: they are queued, and the world tick applies the queues at
// fixed points.

#include <list>
#include <vector>

class GameObj;
class Level;

struct PendingMove {
    GameObj* object = nullptr;
    int x = 0;
    int y = 0;
    Level* level = nullptr;
};

// Objects queued for deletion, in queue order, each at most once.
extern std::vector<GameObj*> g_pendingDestroy;
// Moves queued for the end of the tick, in queue order; an object may have several.
extern std::list<PendingMove> g_pendingMoves;

void queueDestroy(GameObj* object);
// Deletes every queued object: its moves are dropped, it leaves its square and level, then it
// is deleted. Objects queued by those deletions are deleted too.
void flushDestroyed();
// Drops the object from both queues: an object freed any other way than by the flush (its level
// or its owner deleting it) must leave no pointer behind, which a new object at the same address
// would inherit.
void forgetQueuedObject(GameObj* object);
void queueMove(GameObj* object, int x, int y, Level* level);
// flushDestroyed(), then every queued move (the object's placeAt with flag 1), in order.
void flushMoves();
// The moves queued so far, without a deletion flush first; moves queued while they are applied
// wait for the next call.
void applyPendingMoves();
// Drops every queued move; the objects queued that stand on no level (made to arrive, such as a
// splat) are deleted with their moves, since nothing else holds them.
void clearPendingMoves();
