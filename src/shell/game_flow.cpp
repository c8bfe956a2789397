#include "shell/game_flow.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/kind_sprites.h"
#include "creatures/level_change.h"
#include "creatures/level_building.h"
#include "creatures/player.h"
#include "creatures/saved_game.h"
#include "creatures/spawner.h"
#include "engine/dungeon_music.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/modal_dialog.h"
#include "levels/astar_square.h"
#include "engine/sound.h"
#include "engine/sprite_purge.h"
#include "interface/end_screens.h"
#include "things/craft_db.h"
#include "levels/level.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "creatures/world_tick.h"
#include "things/item.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"
#include "things/quest.h"

bool g_endSession = false;

namespace {

// The hand is the held item's only place: it goes with the game.
void deleteHeldItem() {
    Item* held = g_heldItem;
    g_heldItem = nullptr;
    delete held;
}

constexpr int kLevelSize = 100;

// The first level, made current, tiled and kept; false (and no level) when none was made.
bool enterFirstLevel(std::unique_ptr<Level> level) {
    if (!level) return false;
    level->buildTileGraphics(0, 0, kLevelSize, kLevelSize);
    level->clearScratchMap();
    g_currentLevel = level.get();
    g_levels.push_back(level.release());
    return true;
}

// The game's difficulty is its hero's, for every tuning value read from now on.
void fixDifficultyOfHero() { setTweakDifficulty(g_player ? g_player->difficulty : 0); }

// The hero on the current level's start square, shown idle, with paths ready around him.
void placeHeroAtStart() {
    g_player->setIdleSprite();
    g_player->placeAt(g_currentLevel->playerStartX, g_currentLevel->playerStartY, g_currentLevel, 0);
    initPathGrid();
}

}  // namespace

bool startNewGame() {
    resetGameState();
    resetIdentification();
    fixDifficultyOfHero();
    g_musicOverride = false;
    // As every level change does: the first rooms' monsters find their sprites made.
    stockKindSpritesFor(0);
    if (!enterFirstLevel(buildLevel(0, kLevelSize, kLevelSize))) return false;
    placeHeroAtStart();
    learnStandardRecipes(*g_player);
    flushInput();
    deliverGameEvents();
    stopHeroForDialog();
    showMessageDialog("Welcome to the Murkdelve! Please enjoy your stay.", "ui/dialog_but_OK", nullptr);
    showMessageDialog("If you have not played the Tutorial, we strongly encourage you to work your way through it. It "
                      "contains many interesting facts of information about the Dungeon that will help you on your way.",
                      "ui/dialog_but_OK", nullptr);
    addMessage("Welcome to Murkdelve!");
    return true;
}

bool startTutorial(const char* roomName, int startDX, int startDY) {
    stopMusic();
    playMusic("tunes/tutorial-repeat.ogg", "");
    resetGameState();
    resetIdentification();
    fixDifficultyOfHero();
    g_musicOverride = true;
    if (!enterFirstLevel(buildTutorialLevel(roomName, startDX, startDY))) return false;
    placeHeroAtStart();
    deliverGameEvents();
    return true;
}

void resetGameState() {
    resetSpellDowntimes();
    g_victory = false;
    clearMessageLog();
    clearPendingMoves();
    g_selectedSpell = nullptr;
    g_targetingItem = nullptr;
    deleteHeldItem();
    g_monsterZooActive = 0;
    g_heroInShop = 0;
    clearQuests();
    resetSpawner();
    g_heroSaveFile.clear();
}

void runGameSession() {
    g_lastMusicChange = getTicksLogged();
    g_endSession = false;
    while (!g_endSession) {
        drawGameScreen();
        endFrame();
        handleGameScreenEvents();
        updateBackgroundMusic(false);
    }
    // The flag outlives the game that set it; a lesson's hero is never a saved game.
    if (g_player && !g_player->dead && g_saveOnExit && !g_tutorialMode) saveGameTellingPlayer(false);
    endGameSession();
}

bool saveGameTellingPlayer(bool overGameScreen) {
    const SaveOutcome outcome = saveGame();
    if (!outcome.message.empty()) {
        if (overGameScreen) {
            showMessageDialog(outcome.message.c_str(), "ui/dialog_but_OK", nullptr);
        } else {
            messageBox("Murkdelve", outcome.message.c_str());
        }
    }
    return outcome.ok;
}

bool playSavedGame(const std::string& fileName) {
    g_tutorialMode = 0;
    resetGameState();
    g_musicOverride = false;
    const SaveOutcome outcome = loadGame(fileName);
    if (!outcome.ok) {
        messageBox("Murkdelve", outcome.message.c_str());
        return false;
    }
    if (!outcome.message.empty()) messageBox("Murkdelve", outcome.message.c_str());
    // As an arrival does: the rooms still to be discovered find their kinds' sprites made.
    restockMonsterSprites(g_currentLevel);
    updateBackgroundMusic(true);
    runGameSession();
    playMusic(kTitleTune, "");
    return true;
}

void endGameOfDeadHero() {
    if (!g_tutorialMode) showDeath();
    g_endSession = true;
}

void endGameInVictory() {
    showVictory();
    g_endSession = true;
}

void endGameSession() {
    deleteHeldItem();
    releaseGame();
    purgeLevelSprites();
    // The glints of the items that lay about go with them.
    clearGlints();
    setTweakDifficulty(0);
    // What the hero learnt of potions and wands is not saved: it must not reach a loaded game.
    resetIdentification();
    clearGameEvents();
    // The spell readied last belongs to the game that ended.
    g_selectedSpell = nullptr;
}
