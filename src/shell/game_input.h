#pragma once
// The input step of the game screen: once per frame it drains the event queue, dispatches
// keys and mouse events, and walks the hero square by square while a movement key is held.

#include <SDL.h>

#include <deque>

// Movement keys held down, the most recently pressed first, each at most once.
extern std::deque<SDLKey> g_heldKeys;
// A keyboard step in that direction is under way; at most one is set.
extern Uint8 g_stepUp;
extern Uint8 g_stepDown;
extern Uint8 g_stepLeft;
extern Uint8 g_stepRight;

// Mouse state shared with the game screen's mouse actions (set on a press, read on release).
extern Uint8 g_targetPreviewActive;
extern Uint8 g_rightButtonHeld;
extern Uint8 g_wheelUp;
extern Uint8 g_wheelDown;

// One pass of input handling: the queued events (focus, keys, mouse), then the keyboard step;
// the game events the rules posted are delivered before it and after it, so whatever the pass's
// actions posted opens its window at their end.
void handleGameScreenEvents();
// Forgets all pending input: the step flags, the right button, the held keys and every queued
// event. The hero's pixel offset is left where it is. Windows and dialogs call it when they
// open and close, and every arrival on a level.
void flushInput();
// True for "a", "d", "s", "w" and the arrow keys.
bool isMovementKey(SDLKey key);
