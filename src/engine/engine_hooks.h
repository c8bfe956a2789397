#pragma once
// What the engine asks of the floors above it besides a frame (frame_port.h): the game screen's
// discovery picture belongs to the shell. Installed at start-up (installGameHooks); until then
// the default does nothing.

struct EngineHooks {
    // Shows the picture at `path` in the middle of the game screen for `ms` milliseconds (a
    // monster zoo found); the first picture asked for stays loaded for the run.
    void (*showDiscoveryPicture)(const char* path, int ms);
};

extern EngineHooks g_engineHooks;
