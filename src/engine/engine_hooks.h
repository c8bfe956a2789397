#pragma once
// What the engine's users below the shell ask of it. The game screen's frame and the input
// handler belong to the shell, and the squares Bobs are listed on to the levels; these floors
// install the answers at start-up (installGameHooks). Until then each default does nothing, so
// a program that links only the lower floors runs as if no game screen were shown.

#include <list>

class Bob;

struct EngineHooks {
    // Composes the game screen without showing it: modal windows and blocking animations draw
    // it under their own pictures, so the world keeps animating behind them.
    void (*drawGameScreen)();
    // Shows the frame and advances everything that runs on wall-clock time.
    void (*endFrame)();
    // Forgets all pending input: held keys, steps under way and queued events.
    void (*flushInput)();
    // The Bob list of square (x, y) of the current level; null without a level or outside it.
    std::list<Bob*>* (*currentSquareBobs)(int x, int y);
    // Shows the picture at `path` in the middle of the game screen for `ms` milliseconds (a
    // monster zoo found); the first picture asked for stays loaded for the run.
    void (*showDiscoveryPicture)(const char* path, int ms);
};

extern EngineHooks g_engineHooks;
