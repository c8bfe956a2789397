/*
 * Gives drawing tests a screen to draw on and ways to read back what was drawn. The HeadlessScreen
 * constructor brings up SDL video, the screen globals, SDL_ttf and the fonts in that order, so
 * drawing belongs between it and the destructor. Searching and comparing go through pixelRgb,
 * which turns raw values into plain colours, so two surfaces with different channel layouts can
 * still match. The click and pointer helpers work through the scripted input.
 */
#include "support/screen_support.h"

#include "engine/eye_candy.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/dialog_images.h"
#include "engine/modal_dialog.h"
#include "engine/screen_layout.h"
#include "platform/input.h"

#include <SDL_ttf.h>

namespace testsupport {

HeadlessScreen::HeadlessScreen(int width, int height) {
    // A step that fails returns with ok_ still false, so check ok() before drawing.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    g_screenWidth = width;
    g_screenHeight = height;
    g_screen = SDL_SetVideoMode(width, height, 32, 0);
    if (g_screen == nullptr) return;
    if (!TTF_WasInit() && TTF_Init() != 0) return;
    ok_ = loadFonts();
}

HeadlessScreen::~HeadlessScreen() {
    // Pop-ups drawn with these fonts, and the glints of what was drawn, go with them.
    clearEyeCandy();
    clearGlints();
    closeFonts();
    if (TTF_WasInit()) TTF_Quit();
    g_screen = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Uint32 pixelRgb(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    // The pitch is in bytes, so it is divided by 4 to step in pixels: with a pitch of 4096, (5, 2)
    // is element 2053.
    Uint32 raw = static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    SDL_UnlockSurface(surface);
    Uint8 r, g, b;
    SDL_GetRGB(raw, surface->format, &r, &g, &b);
    return (Uint32(r) << 16) | (Uint32(g) << 8) | b;
}

void fillRgb(SDL_Surface* surface, Uint32 rgb) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff));
}

SDL_Rect inkBounds(SDL_Surface* surface, Uint32 background) {
    int minX = surface->w, minY = surface->h, maxX = -1, maxY = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (pixelRgb(surface, x, y) == background) continue;
            if (x < minX) minX = x;
            if (x > maxX) maxX = x;
            if (y < minY) minY = y;
            if (y > maxY) maxY = y;
        }
    }
    SDL_Rect r = {0, 0, 0, 0};
    // maxX keeps its -1 only when every pixel matched the background. Both edges are inclusive,
    // hence the + 1 below: columns 3 to 7 give a width of 5.
    if (maxX < 0) return r;
    r.x = static_cast<Sint16>(minX);
    r.y = static_cast<Sint16>(minY);
    r.w = static_cast<Uint16>(maxX - minX + 1);
    r.h = static_cast<Uint16>(maxY - minY + 1);
    return r;
}

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return false;
    for (int y = 0; y < a->h; ++y) {
        for (int x = 0; x < a->w; ++x) {
            if (pixelRgb(a, x, y) != pixelRgb(b, x, y)) return false;
        }
    }
    return true;
}

SDL_Surface* makeSurface(int width, int height) {
    // Without an alpha mask, a raw pixel here reads as 0xRRGGBB. The caller frees the surface.
    return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xff0000, 0xff00, 0xff, 0);
}

}  // namespace testsupport

namespace testsupport {

void clickMessageDialogButton(const char* firstButtonBase, bool left) {
    ImageButton first;
    first.load(firstButtonBase);
    const int alertHeight = g_dialogAlertSurface ? g_dialogAlertSurface->h : 0;
    // The button is loaded only for its height. With the centre at 384, an alert 200 high and a
    // button 30 high, the click lands at y = 454.
    const int bandY = g_screenCentreY + alertHeight / 2 - first.height();
    first.release();
    script::click(left ? g_screenCentreX - 100 : g_screenCentreX + 50, bandY);
}

PointerAt::PointerAt(int x, int y) {
    script::begin(0);
    script::mouseMove(x, y);
    flipScreen(nullptr);
    discardPendingEvents();
}

PointerAt::~PointerAt() { script::end(); }

}  // namespace testsupport
