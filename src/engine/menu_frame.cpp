/*
 * Builds menu backgrounds and keeps the screen repaired from the one installed. The build
 * functions return a surface for installMenuBackground, which converts it to the display format as
 * g_menuBackground. Later changes, such as a button's hover picture, are drawn into
 * g_menuBackground and their area queued; presentMenuFrame then copies the queued areas to the
 * screen. g_screen must exist before a background is installed, because the display format is read
 * from it.
 */
#include "engine/menu_frame.h"

#include "engine/sprite.h"
#include "engine/ui_resources.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "engine/screen.h"

#include <string>

SDL_Surface* g_menuBackground = nullptr;
SDL_Surface* g_menuCanvas = nullptr;
std::vector<SDL_Rect> g_dirtyRects;
int g_dirtyRectFrames = 0;
CursorHistory g_cursorHistory;

namespace {

constexpr int kStoneGrid = 256;
// Half of this lies on each side of a recorded mouse position, so cursor pixels farther out than
// 32 would not be erased.
constexpr int kCursorBox = 64;
constexpr Uint32 kMenuFrameDelayMs = 10;

// The extra pass of the loop covers the remainder: a 300-pixel bar on a 1024-pixel target gives
// 1024 / 300 = 3, and four copies reach 1200.
void tileTopBar(SDL_Surface* target, SDL_Surface* bar) {
    if (!bar || bar->w <= 0) return;
    for (int i = 0; i <= target->w / bar->w; ++i) {
        blitImageAt(bar, target, bar->w * i, 0);
    }
}

}  // namespace

SDL_Surface* toDisplayFormat(SDL_Surface* surface) {
    if (!surface || !g_screen) return nullptr;
    return SDL_ConvertSurface(surface, g_screen->format, SDL_HWSURFACE | SDL_HWACCEL);
}

SDL_Surface* createDisplaySurface(int width, int height) {
    if (!g_screen || width <= 0 || height <= 0) return nullptr;
    const SDL_PixelFormat* f = g_screen->format;
    return SDL_CreateRGBSurface(SDL_HWSURFACE | SDL_HWACCEL, width, height, f->BitsPerPixel, f->Rmask, f->Gmask,
                                f->Bmask, f->Amask);
}

SDL_Surface* cutArea(SDL_Surface* from, int x, int y, int w, int h) {
    SDL_Surface* piece = createDisplaySurface(w, h);
    // Without a source the new surface comes back unfilled; null means only that no surface could
    // be created.
    if (!piece || !from) return piece;
    SDL_Rect src = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_Rect dst = {0, 0, 0, 0};
    blitSurface(from, &src, piece, &dst);
    return piece;
}

SDL_Surface* loadInterfaceImage(const char* path) {
    if (!path) return nullptr;
    SDL_Surface* image = loadImage(dataPath(path).c_str());
    if (!image) messageBox("Some Art is Horribly Broken", std::string("Missing picture: ") + path);
    return image;
}

void blitImageCentred(SDL_Surface* image, SDL_Surface* target, int centreX, int centreY) {
    if (!image) return;
    blitImageAt(image, target, centreX - image->w / 2, centreY - image->h / 2);
}

void copyArea(SDL_Surface* from, SDL_Surface* to, int x, int y, int w, int h) {
    if (!from || !to || w <= 0 || h <= 0) return;
    SDL_Rect src = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
    SDL_Rect dst = src;
    blitSurface(from, &src, to, &dst);
}

void queueDirtyRect(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    g_dirtyRects.push_back({static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)});
}

SDL_Surface* buildMenuBackground(const char* picture, const char* topImage) {
    const int width = g_screenWidth, height = g_screenHeight;
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0, 0, 0, 0);
    if (!surface) return nullptr;
    SDL_Surface* stone = loadInterfaceImage("ui/menus/bg_stonetile.png");
    SDL_Surface* frame = loadInterfaceImage("ui/menus/bg_paintingframe.png");
    SDL_Surface* bar = loadInterfaceImage("ui/menus/topbar_horz_tile_bg.png");
    SDL_Surface* top = topImage ? loadInterfaceImage(topImage) : nullptr;
    SDL_Surface* middle = picture ? loadInterfaceImage(picture) : nullptr;

    // At 1024 x 768 the last column and row start on the far edge and add nothing; at a width of
    // 1366, column 5 starts at 1280 and fills the rest.
    for (int i = 0; i <= width / kStoneGrid; ++i) {
        for (int j = 0; j <= height / kStoneGrid; ++j) {
            blitImageAt(stone, surface, kStoneGrid * i, kStoneGrid * j);
        }
    }
    // Later pictures cover earlier ones, so the order matters: bar over frame, top image over bar,
    // middle picture last.
    blitImageCentred(frame, surface, width / 2, height / 2);
    tileTopBar(surface, bar);
    if (top) blitImageAt(top, surface, width / 2 - top->w / 2, 0);
    blitImageCentred(middle, surface, width / 2, height / 2);

    for (SDL_Surface* image : {stone, frame, bar, top, middle}) SDL_FreeSurface(image);
    return surface;
}

// A painting 1600 wide on a 1024-wide screen gives 800 - 512 = 288; one 800 wide gives 400 - 512 =
// -112.
void paintingOffset(SDL_Surface* painting, int* x, int* y) {
    *x = painting ? painting->w / 2 - g_screenWidth / 2 : 0;
    *y = painting ? painting->h / 2 - g_screenHeight / 2 : 0;
}

SDL_Surface* buildPaintingBackground(SDL_Surface* painting) {
    SDL_Surface* background = createDisplaySurface(g_screenWidth, g_screenHeight);
    if (background && painting) {
        int x, y;
        paintingOffset(painting, &x, &y);
        SDL_Rect src = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(g_screenWidth),
                        static_cast<Uint16>(g_screenHeight)};
        SDL_Rect dst = {0, 0, 0, 0};
        // SDL clips a negative source position and shifts the destination to match, so an offset
        // of -112 puts the painting at x = 112, still centred.
        SDL_BlitSurface(painting, &src, background, &dst);
    }
    return background;
}

SDL_Surface* buildTitledBackground(const char* titleImage) {
    SDL_Surface* surface = buildMenuBackground(nullptr, nullptr);
    if (!surface) return nullptr;
    SDL_Surface* bar = loadInterfaceImage("ui/menus/topbar_horz_tile_bg.png");
    SDL_Surface* title = loadInterfaceImage(titleImage);
    tileTopBar(surface, bar);
    if (title) blitImageAt(title, surface, surface->w / 2 - title->w / 2, 0);
    SDL_FreeSurface(bar);
    SDL_FreeSurface(title);
    return surface;
}

// `built` must not be the surface already installed: the release on entry would free it before it
// is converted.
void installMenuBackground(SDL_Surface* built, bool repaintByDirtyList) {
    releaseMenuBackground();
    // g_menuCanvas holds `built` only until the conversion, then gets its own copy, so drawing
    // into g_menuBackground later leaves the canvas unchanged.
    g_menuCanvas = built;
    g_menuBackground = toDisplayFormat(g_menuCanvas);
    SDL_FreeSurface(g_menuCanvas);
    g_menuCanvas = toDisplayFormat(g_menuBackground);
    copyArea(g_menuBackground, g_menuCanvas, 0, 0, g_screenWidth, g_screenHeight);
    if (repaintByDirtyList) {
        queueDirtyRect(0, 0, g_screenWidth, g_screenHeight);
        // One repair for each buffer of a double-buffered display. Nothing is shown here; that is
        // left to the next presentMenuFrame calls.
        g_dirtyRectFrames = 2;
        return;
    }
    showMenuBackgroundNow();
    delayLogged(kMenuFrameDelayMs);
}

void showMenuBackgroundNow() {
    for (int i = 0; i < 2; ++i) {
        blitImageAt(g_menuBackground, g_screen, 0, 0);
        flipScreen(g_screen);
    }
}

void CornerButtons::load() {
    back[0] = loadInterfaceImage("ui/skillselect_back0.png");
    back[1] = loadInterfaceImage("ui/skillselect_back1.png");
    done[0] = loadInterfaceImage("ui/skillselect_done0.png");
    done[1] = loadInterfaceImage("ui/skillselect_done1.png");
}

void CornerButtons::release() {
    for (SDL_Surface** image : {&back[0], &back[1], &done[0], &done[1]}) {
        SDL_FreeSurface(*image);
        *image = nullptr;
    }
}

void CornerButtons::show(SDL_Surface* const images[2], int& shown, int state, int x) {
    shown = state;
    blitImageAt(images[state], g_menuBackground, x, 0);
    queueDirtyRect(x, 0, kCornerButtonWidth, kCornerButtonHeight);
}

// Draws without looking at the shown state, since a newly installed background has no buttons on
// it yet.
void CornerButtons::drawNormal() {
    show(back, backShown, 0, 0);
    show(done, doneShown, 0, g_screenWidth - kCornerButtonWidth);
}

// On a 1024-wide screen Back reacts to x from 1 to 127 and Done to x from 897 to 1023, both for y
// from 1 to 63. A shown state of -1 matches neither 0 nor 1, so a first call draws both buttons.
void CornerButtons::update(int x, int y) {
    const int inRow = y >= 1 && y <= kCornerButtonHeight - 1;
    const int backHover = inRow && x >= 1 && x <= kCornerButtonWidth - 1;
    const int doneHover = inRow && x > g_screenWidth - kCornerButtonWidth && x < g_screenWidth;
    if (backHover != backShown) show(back, backShown, backHover, 0);
    if (doneHover != doneShown) show(done, doneShown, doneHover, g_screenWidth - kCornerButtonWidth);
}

void releaseMenuBackground() {
    SDL_FreeSurface(g_menuBackground);
    SDL_FreeSurface(g_menuCanvas);
    g_menuBackground = nullptr;
    g_menuCanvas = nullptr;
}

void presentMenuFrame() {
    if (!g_dirtyRects.empty()) {
        for (const SDL_Rect& rect : g_dirtyRects) {
            copyArea(g_menuBackground, g_screen, rect.x, rect.y, rect.w, rect.h);
        }
        // One count serves the whole list: set to 2, it repairs on this frame and the next, then
        // the list is cleared.
        if (--g_dirtyRectFrames <= 0) {
            g_dirtyRectFrames = 0;
            g_dirtyRects.clear();
        }
    }
    // The cursor comes after the repairs, or a dirty rectangle under the mouse would wipe it out.
    drawCursor();
    flipScreen(g_screen);
    delayLogged(kMenuFrameDelayMs);
}

void drawCursor() {
    int x = 0, y = 0;
    getMouseStateLogged(&x, &y);
    // With double buffering, the buffer shown two frames ago is where the cursor was drawn there.
    copyArea(g_menuBackground, g_screen, g_cursorHistory.olderX - kCursorBox / 2, g_cursorHistory.olderY - kCursorBox / 2,
             kCursorBox, kCursorBox);
    if (g_menuCursorSprite && g_screen) g_menuCursorSprite->blitFrame(static_cast<Sint16>(x), static_cast<Sint16>(y), 0);
    // The older position must be taken before the previous one is overwritten. After frames at A,
    // B and C it holds B, which the next frame repairs.
    g_cursorHistory.olderX = g_cursorHistory.previousX;
    g_cursorHistory.olderY = g_cursorHistory.previousY;
    g_cursorHistory.previousX = x;
    g_cursorHistory.previousY = y;
}

// The next two frames then repair the box around (0, 0).
void resetCursorHistory() { g_cursorHistory = CursorHistory{}; }
