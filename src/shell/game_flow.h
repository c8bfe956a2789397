#pragma once
// The game-state machine between start-up and shut-down: the state of the running game, the
// in-game loop, the end of a game and the save-file name of a hero.

#include <SDL.h>

#include "creatures/saved_game.h"
#include "creatures/world_tick.h"

#include <string>

#include "magic/hero_casting.h"

class Item;
struct SpellDef;

// Ends the in-game loop after its current pass.
extern bool g_endSession;

// The first level of a new game, built and entered by the hero (who must exist); the game's
// tuning values are those of the hero's difficulty; the game events posted so far (the new
// hero's) are delivered, then the welcome dialogs. False, with the reason in the log, when no
// level could be built; the hero is left for the caller to release with endGameSession.
bool startNewGame();
// The one-room level of a tutorial lesson from the named room, the hero (who must exist) at
// its corner plus (startDX, startDY), under the tutorial tune, at the hero's difficulty, the
// events posted so far delivered. False as startNewGame.
bool startTutorial(const char* roomName, int startDX, int startDY);

// Clears the per-game state before a new game, a loaded game or a tutorial lesson.
void resetGameState();
// The in-game loop: runs until g_endSession is set; then, with g_saveOnExit set and the hero
// alive outside the tutorial, saves the game (a failure is told in a message box), and ends the
// game.
void runGameSession();
// Saves the running game and tells the player when that failed or went only half-way: in a
// message dialog over the game screen while it is shown, else in a message box. True when the
// game was saved.
bool saveGameTellingPlayer(bool overGameScreen);
// A saved game from the title: the per-game state cleared, the game loaded and played from where
// it was saved, the title music again at its end. False, the player told why, when it cannot be
// loaded (no game is left).
bool playSavedGame(const std::string& fileName);
// The dead hero's game ends: outside the tutorial his grave and the high scores come first.
void endGameOfDeadHero();
// The won game ends: the victory, the epilogue and the high scores first.
void endGameInVictory();
// Deletes the game's hero and levels and drops the game events not delivered; the tuning values
// are the easy ones again and no item kind is identified.
void endGameSession();
