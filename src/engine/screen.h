#pragma once
// The game window, its size and the timing of its frames.

#include <SDL.h>

extern SDL_Surface* g_screen;
extern int g_screenWidth;
extern int g_screenHeight;
extern int g_fullscreen;

// Frame timing of the game screen, kept by its frame (endFrame).
extern Uint32 g_lastFrameTicks;  // when the frame being composed began
extern int g_frameDeltaMs;       // from the start of the last frame to the end of this one
extern int g_idleMs;             // since the last mouse or key event
