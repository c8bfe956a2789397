/*
 * Hands the music back by dropping the override flag and refreshing the background tune, unless a
 * dead hero, alarm, shop visit or unfinished zoo still claims it.
 */
#include "creatures/event_music.h"

#include "creatures/player.h"
#include "engine/dungeon_music.h"
#include "levels/level.h"

namespace {

bool anotherCauseHolds() {
    if (g_player && g_player->dead) return true;
    if (g_currentLevel && g_currentLevel->shopAlarm) return true;
    if (g_heroInShop) return true;
    return g_monsterZooActive && g_player && g_player->zooMonstersLeft > 0;
}

}  // namespace

void endEventTune() {
    if (anotherCauseHolds()) return;
    g_musicOverride = false;
    updateBackgroundMusic(true);
}
