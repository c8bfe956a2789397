#pragma once
// The end-of-turn world tick: every object of the current level takes its turn, the per-turn
// timers advance and the deferred queues (levels/object_queues.h) are applied at fixed points.
// Also the turn's ambient messages.

#include "levels/object_queues.h"

#include <string>
#include <vector>

// 1 while a tutorial lesson runs.
extern int g_tutorialMode;
// The final boss has died; the game screen then ends the game.
extern bool g_victory;
// The ambient-message candidates of the current turn.
extern std::vector<std::string> g_ambientMessages;

void addAmbientMessage(const std::string& text);

// The world tick: every hero action that takes time ends with one call.
void endTurn();
