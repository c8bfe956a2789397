#include "creatures/world_tick.h"

#include "creatures/player.h"
#include "creatures/population.h"
#include "creatures/spawner.h"
#include "engine/animation_queue.h"
#include "engine/message_log.h"
#include "levels/level.h"
#include "levels/game_obj.h"
#include "platform/platform_client.h"
#include "platform/random.h"
#include "things/tutorial_steps.h"
#include "world/spell_db.h"

int g_tutorialMode = 0;
bool g_victory = false;
std::vector<std::string> g_ambientMessages;

namespace {

// Every timed spell effect on the level's squares loses a turn; those that run out are removed.
// The level lists them all, so the squares without any are never visited.
void ageSquareSpells(Level* level) {
    std::vector<SquareSpell*> expired;
    for (SquareSpell* spell : level->spells) {
        if (spell->turnsLeft == -1) continue;
        --spell->turnsLeft;
        if (spell->turnsLeft == 0) expired.push_back(spell);
    }
    for (SquareSpell* spell : expired) level->deleteSquareSpell(spell);
}

// What the hero sees from where he stands, when he stands on the current level.
void recomputeHeroView() {
    Player* hero = g_player;
    if (hero && hero->GameObj::level == g_currentLevel && g_currentLevel->inMap(hero->x, hero->y)) {
        hero->lookAround();
    }
}

// Outside the tutorial, one monster comes to a random place every 100 of the hero's turns.
void bringWanderingMonster() {
    if (g_tutorialMode || !g_player) return;
    if (++g_player->wandererTurnCounter <= 100) return;
    g_player->wandererTurnCounter -= 100;
    spawnMonsterAt(g_currentLevel, -1, -1, true);
}

}  // namespace

void addAmbientMessage(const std::string& text) { g_ambientMessages.push_back(text); }

void endTurn() {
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
    spawnMonstersOverTime();
    ageSquareSpells(g_currentLevel);
    bringWanderingMonster();
    recomputeHeroView();

    // One chance in 500, drawn every turn, the tutorial's too.
    if (oneChanceIn(500) && !g_tutorialMode && !g_ambientMessages.empty()) {
        addMessage(g_ambientMessages[randomBelow(static_cast<int>(g_ambientMessages.size()))]);
    }
    g_ambientMessages.clear();

    finishAnimationQueue();
    clearAnimationQueue();
    level = g_currentLevel;
    for (size_t i = 0; i < level->allObjects.size(); ++i) level->allObjects[i]->endAttackAnimation();

    countSpellDowntimesDown();
    applyPendingMoves();
    if (g_tutorialMode) runTutorialSteps();
    platformClient().runCallbacks();
}
