/*
 * Loads the dialog pictures into global pointers and frees them again. The surfaces are owned here
 * and released through one table of pointer addresses, while the tome animation comes from the
 * sprite cache's loader and is only forgotten. Loading frees first, so it can be repeated, but a
 * surface pointer copied elsewhere before that dangles afterwards.
 */
#include "engine/dialog_images.h"

#include "engine/sprite_cache.h"
#include "engine/menu_frame.h"

#include <cstdio>

SDL_Surface* g_dialogAlertSurface = nullptr;
SDL_Surface* g_dialogAlertBiggerSurface = nullptr;
SDL_Surface* g_questCompleteSurface = nullptr;
SDL_Surface* g_questOfferSurface = nullptr;
SDL_Surface* g_vorrunDispleasedSurface = nullptr;
SDL_Surface* g_vorrunPleasedSurface = nullptr;
SDL_Surface* g_herringGodSurface = nullptr;
SDL_Surface* g_herringGodSlotSurface = nullptr;
Sprite* g_levelUpTomeAnimation = nullptr;
SDL_Surface* g_fountainDrinkSurface = nullptr;
SDL_Surface* g_fountainTextSurface = nullptr;
SDL_Surface* g_tutorialCompleteSurface = nullptr;
SDL_Surface* g_findRecipeSurfaces[4] = {nullptr, nullptr, nullptr, nullptr};

namespace {

// Holds the addresses of the globals, not their values, so freeing can also null them. A surface
// loaded below but not listed here would leak at the next load.
SDL_Surface** const kOwnedSurfaces[] = {
    &g_dialogAlertSurface,      &g_dialogAlertBiggerSurface, &g_questCompleteSurface,  &g_questOfferSurface,
    &g_vorrunDispleasedSurface, &g_vorrunPleasedSurface,     &g_herringGodSurface,     &g_herringGodSlotSurface,
    &g_fountainDrinkSurface,    &g_fountainTextSurface,      &g_tutorialCompleteSurface, &g_findRecipeSurfaces[0],
    &g_findRecipeSurfaces[1],   &g_findRecipeSurfaces[2],    &g_findRecipeSurfaces[3],
};

}  // namespace

void freeDialogImages() {
    for (SDL_Surface** surface : kOwnedSurfaces) {
        // SDL_FreeSurface ignores null, so this also works before the first load and when called
        // twice.
        SDL_FreeSurface(*surface);
        *surface = nullptr;
    }
    // Not freed, since the surfaces' table covers only what this code owns.
    g_levelUpTomeAnimation = nullptr;
}

void loadDialogImages() {
    freeDialogImages();
    g_dialogAlertSurface = loadInterfaceImage("ui/dialog_alert.png");
    g_dialogAlertBiggerSurface = loadInterfaceImage("ui/dialog_alert_bigger.png");
    g_questCompleteSurface = loadInterfaceImage("ui/gameplay/questcomplete_bg.png");
    g_questOfferSurface = loadInterfaceImage("ui/gameplay/questoffer_bg.png");
    g_vorrunDispleasedSurface = loadInterfaceImage("ui/gameplay/vorrun_displeased.png");
    g_vorrunPleasedSurface = loadInterfaceImage("ui/gameplay/vorrun_pleased.png");
    g_herringGodSurface = loadInterfaceImage("ui/gameplay/herring_god_bg.png");
    g_herringGodSlotSurface = loadInterfaceImage("ui/gameplay/herring_god_bg_slot.png");
    // An interface animation: shown at its stored size.
    g_levelUpTomeAnimation = getOrLoadAnimation("levelupbook", "ui/gameplay/levelup_tome", 4, 0, 200, false);
    g_fountainDrinkSurface = loadInterfaceImage("ui/fountain_bg_drink.png");
    g_fountainTextSurface = loadInterfaceImage("ui/fountain_bg_text.png");
    g_tutorialCompleteSurface = loadInterfaceImage("ui/tutorial/tutorial_complete_bg.png");
    for (int i = 0; i < 4; ++i) {
        char path[64];
        // The file number is one above the index: slot 0 takes findrecipe_1ingredient.png and slot
        // 3 findrecipe_4ingredient.png. The path is 38 characters long, so it fits the buffer with
        // its terminator.
        std::snprintf(path, sizeof path, "ui/crafting/findrecipe_%iingredient.png", i + 1);
        g_findRecipeSurfaces[i] = loadInterfaceImage(path);
    }
}
