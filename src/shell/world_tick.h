#pragma once
// The end-of-turn world tick and the deferred queues. Objects are never deleted or moved
// between levels in the middle of a pass over a level: they are queued, and the tick applies
// the queues at fixed points. Also the hero's level changes and the turn's ambient messages.

#include <cstdint>
#include <list>
#include <string>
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
// The ambient-message candidates of the current turn.
extern std::vector<std::string> g_ambientMessages;
// A discovered monster zoo plays its tune; the hero stands in a shop. Cleared on every arrival.
extern uint8_t g_monsterZooActive;
extern int g_heroInShop;

void queueDestroy(GameObj* object);
// Deletes every queued object: its moves are dropped, it leaves its square and level, then it
// is deleted. Objects queued by those deletions are deleted too.
void flushDestroyed();
void queueMove(GameObj* object, int x, int y, Level* level);
// flushDestroyed(), then every queued move (the object's placeAt with flag 1), in order.
void flushMoves();
void clearPendingMoves();
void addAmbientMessage(const std::string& text);

// The world tick: every hero action that takes time ends with one call.
void endTurn();
