#include "engine/screen.h"

SDL_Surface* g_screen = nullptr;
// The smallest mode the game accepts, until the start-up configuration picks one.
int g_screenWidth = 1024;
int g_screenHeight = 768;
int g_fullscreen = 0;

Uint32 g_lastFrameTicks = 0;
int g_frameDeltaMs = 0;
int g_idleMs = 0;
