#include "shell/game_flow.h"

#include "creatures/player.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "shell/game_screen.h"
#include "shell/input.h"
#include "shell/random.h"
#include "shell/world_tick.h"

int g_tutorialMode = 0;
bool g_endSession = false;
bool g_saveOnExit = false;
bool g_musicOverride = false;
Uint32 g_lastMusicChange = 0;
int g_currentTune = 0;
bool g_victory = false;
SpellDef* g_selectedSpell = nullptr;
Item* g_targetingItem = nullptr;
Item* g_heldItem = nullptr;

const DungeonTune kDungeonTunes[kDungeonTuneCount] = {
    {"tunes/chilled-repeat.ogg", nullptr},
    {"tunes/dervish-repeat.ogg", "tunes/dervish-open.ogg"},
    {"tunes/elegy-repeat.ogg", nullptr},
    {"tunes/ghosts-repeat.ogg", "tunes/ghosts-open.ogg"},
    {"tunes/heck-repeat.ogg", nullptr},
    {"tunes/house-repeat.ogg", "tunes/house-open.ogg"},
    {"tunes/icebattle-repeat.ogg", nullptr},
    {"tunes/icecave-repeat.ogg", nullptr},
    {"tunes/mining-repeat.ogg", "tunes/mining-open.ogg"},
    {"tunes/pits-repeat.ogg", "tunes/pits-open.ogg"},
    {"tunes/spelunk-repeat.ogg", nullptr},
    {"tunes/subter-repeat.ogg", "tunes/subter-open.ogg"},
    {"tunes/stygian-repeat.ogg", "tunes/stygian-open.ogg"},
    {"tunes/swamp-repeat.ogg", nullptr},
    {"tunes/temple-repeat.ogg", nullptr},
    {"tunes/veil-repeat.ogg", nullptr},
};

namespace {

constexpr size_t kSaveNameLength = 6;

bool allowedInFileName(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

std::string saveFileNameForHero(const std::string& heroName) {
    std::string base;
    for (char c : heroName.substr(0, heroName.find(' '))) {
        if (base.size() == kSaveNameLength) break;
        if (allowedInFileName(c)) base += c;
    }
    if (base.empty()) base = "hero";
    return base + ".sav";
}

void updateBackgroundMusic(bool force) {
    Uint32 now = getTicksLogged();
    if (!force && (g_musicOverride || now - g_lastMusicChange <= kMusicRotationMs)) return;
    int index = randomBelow(kDungeonTuneCount);
    if (force || index != g_currentTune) {
        const DungeonTune& tune = kDungeonTunes[index];
        if (tune.opening) {
            playMusic(tune.opening, tune.loop);
        } else {
            playMusic(tune.loop, "");
        }
        g_currentTune = index;
    }
    g_lastMusicChange = now;
}

void resetGameState() {
    g_victory = false;
    clearMessageLog();
    clearPendingMoves();
    g_selectedSpell = nullptr;
    g_targetingItem = nullptr;
    g_heldItem = nullptr;
    g_monsterZooActive = 0;
    g_heroInShop = 0;
}

void runGameSession() {
    g_lastMusicChange = getTicksLogged();
    g_endSession = false;
    while (!g_endSession) {
        drawGameScreen();
        endFrame();
        updateBackgroundMusic(false);
    }
    endGameSession();
}

void endGameSession() {
    // The hero leaves his level's lists before the levels go.
    delete g_player;
    g_player = nullptr;
    flushDestroyed();
    clearPendingMoves();
    g_currentLevel = nullptr;
    for (Level* level : g_levels) delete level;
    g_levels.clear();
    purgeSpriteCache();
}
