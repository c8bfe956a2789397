#pragma once
// What the rules want the screen to show. An action of the rules never opens a window itself: it
// posts a game event, a small value (its kind, and the object or numbers the kind needs), and the
// shell, which delivers the queue after each action, opens the window or notice for it.
//
// Where the player must see a notice before the turn goes on (the level-up's, which comes before
// life and mana fill and before the monsters act), the rules deliver the queue at that point
// themselves; a walk, many turns in one action, delivers after each of its squares as the keys'
// steps are delivered after each.

#include <vector>

enum class GameEventKind {
    // The hero has just gained a level: the level-up notice, then the skill tome.
    kLevelUp,
    // A monster zoo was found: its picture over the game screen for a while.
    kMonsterZooFound,
    // A new hero was made: the panels the last one left open close.
    kNewHero,
    // Harm left the hero alive: his portrait winces.
    kHeroHurt,
    // The tutorial lesson's last step is done: the lesson-complete dialog, whose answer ends it.
    kTutorialComplete,
};

struct GameEvent {
    GameEventKind kind;
};

// Who opens the window for an event: the shell installs its answer at start-up
// (installGameHooks); until then a delivered event is dropped, as if no screen were shown.
using GameEventHandler = void (*)(const GameEvent& event);
extern GameEventHandler g_gameEventHandler;

// Queues the event behind those not yet delivered.
void postGameEvent(const GameEvent& event);
// Hands every queued event to the handler, oldest first, those posted meanwhile included, and
// leaves the queue empty.
void deliverGameEvents();
// Drops every queued event undelivered: a game that ends takes its events with it.
void clearGameEvents();
// The events queued and not yet delivered, oldest first.
const std::vector<GameEvent>& pendingGameEvents();
