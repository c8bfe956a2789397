#include "shell/game_screen.h"

#include "engine/bob.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "shell/game_flow.h"
#include "shell/game_obj.h"
#include "shell/input.h"
#include "shell/platform.h"
#include "shell/screen.h"
#include "shell/screen_layout.h"
#include "shell/ui_resources.h"

Uint32 g_lastFrameTicks = 0;
int g_frameDeltaMs = 0;
int g_idleMs = 0;
int g_discoveryPictureMs = 0;
SDL_Surface* g_discoveryPicture = nullptr;
int g_tooltipAllowed = 1;
Uint8 g_windowActive = 1;

Uint8 g_inventoryOpen = 0;
Uint8 g_charPanelOpen = 0;
int g_inventoryWindowX = 750;
int g_inventoryWindowY = 20;

SDL_Surface* g_bottomBarImage = nullptr;
SDL_Surface* g_quickbarSelectImage = nullptr;
SDL_Surface* g_lifeBarImage = nullptr;
SDL_Surface* g_expBarImage = nullptr;
SDL_Surface* g_manaBarImages[2] = {nullptr, nullptr};

namespace {

void blitAt(SDL_Surface* image, int x, int y) {
    if (image == nullptr || g_screen == nullptr) return;
    SDL_Rect dst;
    dst.x = static_cast<Sint16>(x);
    dst.y = static_cast<Sint16>(y);
    dst.w = 0;
    dst.h = 0;
    blitSurface(image, nullptr, g_screen, &dst);
}

// The black band behind the message log.
void drawTopBand() {
    SDL_Rect band;
    band.x = 0;
    band.y = 0;
    band.w = static_cast<Uint16>(g_screenWidth);
    band.h = g_screenHeight >= 768 ? 64 : 32;
    SDL_FillRect(g_screen, &band, SDL_MapRGB(g_screen->format, 0, 0, 0));
}

// Square animations are advanced only on and around the screen; off-screen squares keep
// theirs (finished ones included) until they come into view.
void advanceSquareAnimations(Level* level, int ms) {
    const int t = g_tileWidth;
    for (int y = g_cameraY - 1; y <= g_cameraY + g_screenHeight / t + 1; ++y) {
        for (int x = g_cameraX - 1; x <= g_cameraX + g_screenWidth / t; ++x) {
            if (!level->inMap(x, y)) continue;
            Square* square = level->squareAt(x, y);
            for (Bob* bob : square->bobs) bob->animate(ms);
            for (auto it = square->bobs.begin(); it != square->bobs.end();) {
                if ((*it)->finished && (*it)->deleteWhenFinished) {
                    delete *it;  // leaves every square list it is on
                    it = square->bobs.begin();
                } else {
                    ++it;
                }
            }
        }
    }
}

}  // namespace

void loadHudImages() {
    g_bottomBarImage = loadImage(dataPath("ui/gameplay/bottombar_bg.png").c_str());
    g_quickbarSelectImage = loadImage(dataPath("ui/ability_quickbar_select.png").c_str());
    if (g_bottomBarImage) SDL_SetAlpha(g_bottomBarImage, SDL_SRCALPHA | SDL_RLEACCEL, 0);
    g_lifeBarImage = loadImage(dataPath("ui/gameplay/lifebar0.png").c_str());
    g_expBarImage = loadImage(dataPath("ui/gameplay/expbar0.png").c_str());
    g_manaBarImages[0] = loadImage(dataPath("ui/gameplay/manabar0.png").c_str());
    g_manaBarImages[1] = loadImage(dataPath("ui/gameplay/manabar1.png").c_str());
}

int hudBarTop() { return g_screenHeight - (g_bottomBarImage ? g_bottomBarImage->h : 0); }

void drawGameScreen() {
    g_lastFrameTicks = getTicksLogged();
    if (g_screen == nullptr) return;
    SDL_FillRect(g_screen, nullptr, SDL_MapRGB(g_screen->format, 0, 0, 0));

    if (Level* level = g_currentLevel) {
        level->drawFluids(g_cameraX, g_cameraY, g_scrollPixelX, g_scrollPixelY);
        level->drawOverlayAndFog(g_cameraX, g_cameraY, g_scrollPixelX, g_scrollPixelY);
    }
    drawTopBand();
    const int barTop = hudBarTop();
    blitAt(g_bottomBarImage, g_hudX, barTop);

    if (g_discoveryPictureMs > 0 && g_discoveryPicture) {
        blitAt(g_discoveryPicture, g_screenCentreX - g_discoveryPicture->w / 2, 300 - g_discoveryPicture->h / 2);
    }
    if (g_windowActive && g_heldItem == nullptr) drawMouseCursor();
}

void drawMouseCursor() {
    SDL_PumpEvents();
    int mx = 0, my = 0;
    getMouseStateLogged(&mx, &my);
    g_cursorBob.x = mx;
    g_cursorBob.y = my;
    g_cursorBob.draw();
}

void endFrame() {
    flipScreen(g_screen);
    Uint32 now = getTicksLogged();
    g_frameDeltaMs = static_cast<int>(now - g_lastFrameTicks);
    g_idleMs += g_frameDeltaMs;
    g_discoveryPictureMs -= g_frameDeltaMs;
    if (g_discoveryPictureMs < 0) g_discoveryPictureMs = 0;
    g_cursorBob.animate(g_frameDeltaMs);
    for (int i = 0; i < kOverlayBobCount; ++i) {
        // Oiled creatures show the first frame of the oil only.
        if (i != kBobOil) g_overlayBobs[i].animate(g_frameDeltaMs);
    }
    if (Level* level = g_currentLevel) {
        for (size_t i = 0; i < level->allObjects.size(); ++i) level->allObjects[i]->animate(g_frameDeltaMs);
        advanceSquareAnimations(level, g_frameDeltaMs);
        if (BranchDef* branch = level->getBranch()) branch->updateTileAnimations(g_frameDeltaMs);
    }
    g_tooltipAllowed = 1;
}
