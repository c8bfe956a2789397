#pragma once
// One frame of the game screen: drawGameScreen() composes it without showing it, endFrame()
// shows it and advances everything that runs on wall-clock time. The in-game loop and every
// modal window of the game screen call the pair once per pass, so the world keeps animating
// behind them.

#include <SDL.h>

#include "interface/hud.h"

// A picture shown in the middle of the screen for a while (a monster zoo found).
extern int g_discoveryPictureMs;
extern SDL_Surface* g_discoveryPicture;
// Shows the picture at `path` there for `ms` milliseconds; the first picture asked for stays
// loaded for the run.
void showDiscoveryPicture(const char* path, int ms);
// The window has the focus; the cursor is drawn only then.
extern Uint8 g_windowActive;

// Images of the bottom bar's gauges, loaded at start-up (null when missing: nothing is drawn);
// the bar itself and the quick bar's frame are in interface/hud.h.
extern SDL_Surface* g_lifeBarImage;
extern SDL_Surface* g_expBarImage;
extern SDL_Surface* g_manaBarImages[2];  // the mana, the mana a spell would cost

// Loads the bottom bar's images and its buttons', in the start-up order; a load before it is freed
// first.
void loadHudImages();
// Frees them (null again: nothing is drawn).
void freeHudImages();

// The rows of the screen the map shows through: below the black band at the top, above the
// bottom bar. The map is drawn full width; what the map puts on screen after the bar (pop-ups)
// stays inside this area.
SDL_Rect mapViewArea();
// Puts the camera so that the hero sits in the middle of the map's area (no hero: unchanged).
void centreCameraOnHero();
void drawGameScreen();
void endFrame();
