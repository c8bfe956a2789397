#pragma once
// The frame every full-screen menu shares: a background composed once from tiles and pictures,
// kept in the display format; each frame only the areas that changed are repaired from it (the
// dirty rectangles and the box under the mouse cursor) before the game's own cursor is drawn
// and the frame is flipped.

#include "platform/platform.h"

#include <SDL.h>

#include <vector>

class Sprite;

// The current screen's background in the display format: the source of every repair.
extern SDL_Surface* g_menuBackground;
// A second surface of the same size and format: a clean copy of the background as installed.
extern SDL_Surface* g_menuCanvas;
// Areas to repair from g_menuBackground, and on how many more frames.
extern std::vector<SDL_Rect> g_dirtyRects;
extern int g_dirtyRectFrames;

// The mouse position of the previous menu frame and of the frame before it.
struct CursorHistory {
    int previousX = 0;
    int previousY = 0;
    int olderX = 0;
    int olderY = 0;
};
extern CursorHistory g_cursorHistory;

// An interface picture through dataPath and loadImage. A missing one is reported as broken art
// and gives null, which every drawing and freeing here tolerates.
SDL_Surface* loadInterfaceImage(const char* path);
// A copy of the surface in the display's format (null without a display).
SDL_Surface* toDisplayFormat(SDL_Surface* surface);
// A new surface in the display's format.
SDL_Surface* createDisplaySurface(int width, int height);
// A new display-format surface holding the area (x, y, w, h) of `from`.
SDL_Surface* cutArea(SDL_Surface* from, int x, int y, int w, int h);
// blitImageAt (platform.h) with the picture centred on (centreX, centreY) (integer halves).
void blitImageCentred(SDL_Surface* image, SDL_Surface* target, int centreX, int centreY);
// Copies the area (x, y, w, h) of `from` to the same place on `to`.
void copyArea(SDL_Surface* from, SDL_Surface* to, int x, int y, int w, int h);
void queueDirtyRect(int x, int y, int w, int h);

// The Back and Done buttons in the top corners of the difficulty, name and skill screens, drawn
// onto g_menuBackground: each shows its hover picture while the mouse is over it.
constexpr int kCornerButtonWidth = 128;
constexpr int kCornerButtonHeight = 64;
struct CornerButtons {
    SDL_Surface* back[2] = {nullptr, nullptr};
    SDL_Surface* done[2] = {nullptr, nullptr};
    int backShown = -1;  // which picture each shows now; -1 before the first draw
    int doneShown = -1;

    void load();
    void release();
    // Both buttons in their normal state.
    void drawNormal();
    // Redraws a button whose hover state changed for the mouse at (x, y).
    void update(int mouseX, int mouseY);

private:
    void show(SDL_Surface* const images[2], int& shown, int state, int x);
};

// A new screen-sized surface: stone tiles on a 256-pixel grid, the painting frame centred, the
// top bar along the top edge, then the top image (centred at the top) and the picture
// (centred), each when named. The caller owns it.
SDL_Surface* buildMenuBackground(const char* picture, const char* topImage);
// A screen-sized display surface holding the part of the painting centred on its centre (a
// painting smaller than the screen leaves the rest black). The caller owns it.
SDL_Surface* buildPaintingBackground(SDL_Surface* painting);
// Where that part starts on the painting.
void paintingOffset(SDL_Surface* painting, int* x, int* y);
// The background of the name, difficulty and skill screens: the plain background, the top bar
// once more, and the title image centred at the top.
SDL_Surface* buildTitledBackground(const char* titleImage);
// Makes a built surface the current background (it is consumed). Shown at once (blitted and
// flipped twice), or, with `repaintByDirtyList`, by queueing the whole screen for the next
// two frames. Any background still installed is released first.
void installMenuBackground(SDL_Surface* built, bool repaintByDirtyList = false);
// Frees g_menuBackground and g_menuCanvas.
void releaseMenuBackground();
// Shows g_menuBackground at once: blitted and flipped twice, so both buffers of a
// double-buffered display show it.
void showMenuBackgroundNow();

// Repairs the dirty areas, draws the cursor, flips and waits 10 ms; once per menu frame.
void presentMenuFrame();
// Repairs the cursor box of two frames ago and draws the cursor at the mouse.
void drawCursor();
void resetCursorHistory();
