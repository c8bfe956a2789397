#pragma once
// The backgrounds of the game's dialogs, loaded at start-up and kept for the whole run. Dialogs
// load their own buttons when they open.

#include <SDL.h>

class Sprite;

extern SDL_Surface* g_dialogAlertSurface;
extern SDL_Surface* g_dialogAlertBiggerSurface;
extern SDL_Surface* g_questCompleteSurface;
extern SDL_Surface* g_questOfferSurface;
extern SDL_Surface* g_vorrunDispleasedSurface;
extern SDL_Surface* g_vorrunPleasedSurface;
extern SDL_Surface* g_herringGodSurface;
extern SDL_Surface* g_herringGodSlotSurface;
// Held by the sprite cache under "levelupbook".
extern Sprite* g_levelUpTomeAnimation;
extern SDL_Surface* g_fountainDrinkSurface;
extern SDL_Surface* g_fountainTextSurface;
extern SDL_Surface* g_tutorialCompleteSurface;
// Indexed by the recipe's number of ingredients minus one.
extern SDL_Surface* g_findRecipeSurfaces[4];

// Fills the globals above; a missing picture leaves its global null. A load before it is freed
// first.
void loadDialogImages();
// Frees the pictures and nulls the globals (the tome's animation stays with the sprite cache).
void freeDialogImages();
