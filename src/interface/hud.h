#pragma once
// What the bottom bar shares with the windows drawn over the game screen: its pictures and its
// top edge and the bottom-bar button held down from inside a modal window.

#include <SDL.h>

// Loaded at start-up (null when missing: nothing is drawn).
extern SDL_Surface* g_bottomBarImage;
extern SDL_Surface* g_quickbarSelectImage;
// A bottom-bar button was pressed while a modal window was open: that window closes.
extern int g_mouseButtonHeld;

// The top of the bottom bar: the screen height minus the bar image's height.
int hudBarTop();
// True when (x, y) lies on the bottom bar's picture, which covers the map there.
bool pointOnHud(int x, int y);
// Marks a bottom-bar button as held when (x, y) lies on the row of the five buttons.
void pressHudButton(int x, int y);
