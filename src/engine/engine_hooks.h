#pragma once
// What the engine asks of the floors above it besides a frame (frame_port.h): the squares Bobs
// are listed on belong to the levels, the game screen's discovery picture to the shell. Installed
// at start-up (installGameHooks); until then each default does nothing.

#include <list>

class Bob;

struct EngineHooks {
    // The Bob list of square (x, y) of the current level; null without a level or outside it.
    std::list<Bob*>* (*currentSquareBobs)(int x, int y);
    // Shows the picture at `path` in the middle of the game screen for `ms` milliseconds (a
    // monster zoo found); the first picture asked for stays loaded for the run.
    void (*showDiscoveryPicture)(const char* path, int ms);
};

extern EngineHooks g_engineHooks;
