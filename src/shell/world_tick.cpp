#include "shell/world_tick.h"

#include "creatures/player.h"
#include "engine/message_log.h"
#include "levels/level.h"
#include "shell/game_flow.h"
#include "shell/game_obj.h"
#include "shell/platform_client.h"
#include "shell/random.h"
#include "shell/tweak_db.h"

#include <algorithm>

std::vector<GameObj*> g_pendingDestroy;
std::list<PendingMove> g_pendingMoves;
std::vector<std::string> g_ambientMessages;
uint8_t g_monsterZooActive = 0;
int g_heroInShop = 0;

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

void queueMove(GameObj* object, int x, int y, Level* level) { g_pendingMoves.push_back(PendingMove{object, x, y, level}); }

namespace {

// Applies the moves queued so far; moves queued while they are applied wait for the next flush.
void applyPendingMoves() {
    std::list<PendingMove> moves;
    moves.swap(g_pendingMoves);
    for (const PendingMove& move : moves) move.object->placeAt(move.x, move.y, move.level, 1);
}

// Every timed spell effect on the level's squares loses a turn; those that run out are removed.
void ageSquareSpells(Level* level) {
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            Square* square = level->squareAt(x, y);
            if (square->spells.empty()) continue;
            std::vector<SquareSpell*> expired;
            for (SquareSpell* spell : square->spells) {
                if (spell->turnsLeft == -1) continue;
                --spell->turnsLeft;
                if (spell->turnsLeft == 0) expired.push_back(spell);
            }
            for (SquareSpell* spell : expired) level->deleteSquareSpell(spell);
        }
    }
}

// What the hero sees from where he stands, when he stands on the current level.
void recomputeHeroView() {
    GameObj* hero = playerObject();
    if (hero && hero->level == g_currentLevel && g_currentLevel->inMap(hero->x, hero->y)) {
        g_currentLevel->computeFov(hero->x, hero->y);
    }
}

}  // namespace

void flushMoves() {
    flushDestroyed();
    applyPendingMoves();
}

void clearPendingMoves() { g_pendingMoves.clear(); }

void addAmbientMessage(const std::string& text) { g_ambientMessages.push_back(text); }

void endTurn() {
    // Steps whose code has not been written yet are marked where they belong.
    flushMoves();
    if (!g_currentLevel) return;
    if (g_player) g_player->levelUpIfDue();
    recomputeHeroView();

    // Every object on the level takes its turn; objects added during the pass (summoned
    // creatures) act in the same pass. The pass stops once the hero is dead.
    Level* level = g_currentLevel;
    for (size_t i = 0; i < level->allObjects.size(); ++i) {
        if (g_player && g_player->dead) break;
        level->allObjects[i]->onTurn();
    }

    if (g_player) {
        g_player->updateBuffs();
        g_player->tickTimedSpells();
    }
    flushDestroyed();
    // [timed monster spawner]
    ageSquareSpells(g_currentLevel);
    // [wandering monster]
    recomputeHeroView();

    // One chance in 500, drawn every turn, the tutorial's too.
    if (oneChanceIn(500) && !g_tutorialMode && !g_ambientMessages.empty()) {
        addMessage(g_ambientMessages[randomBelow(static_cast<int>(g_ambientMessages.size()))]);
    }
    g_ambientMessages.clear();

    // [pending animations finished and cleared]
    level = g_currentLevel;
    for (size_t i = 0; i < level->allObjects.size(); ++i) level->allObjects[i]->endAttackAnimation();

    // [spell downtimes]
    applyPendingMoves();
    // [tutorial steps]
    platformClient().runCallbacks();
}

int Level::rollMonsterLevel() {
    if (!oneChanceIn(static_cast<unsigned>(getTweakInt("monster boost chance")))) return depth;
    return std::min(std::max(depth + 1, 0), 9);
}
