#pragma once
// The game window and its size.

#include <SDL.h>

extern SDL_Surface* g_screen;
extern int g_screenWidth;
extern int g_screenHeight;
extern int g_fullscreen;
