#pragma once
// What the engine asks of the floors above it besides a frame (frame_port.h): the squares Bobs
// are listed on belong to the levels. Installed at start-up (installGameHooks); until then the
// default does nothing.

#include <list>

class Bob;

struct EngineHooks {
    // The Bob list of square (x, y) of the current level; null without a level or outside it.
    std::list<Bob*>* (*currentSquareBobs)(int x, int y);
};

extern EngineHooks g_engineHooks;
