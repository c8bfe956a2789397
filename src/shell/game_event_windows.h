#pragma once
// The shell's answer to the game events the rules post (creatures/game_events.h): the window or
// notice each opens. Installed as the queue's handler at start-up (installGameHooks); the in-game
// loop delivers the queue before and after each pass of input, and a new game once its hero
// stands on the first level.

struct GameEvent;

// A level-up: the notice, then the skill tome. A monster zoo found: its picture over the game
// screen for two seconds. A new hero: the inventory and the character panel close. A dispenser:
// its vending window. A fountain: the question, and for a drink what it did. The herring god's
// tithe count and gift, and the anvil's verdict: their notices.
void openWindowForGameEvent(const GameEvent& event);
