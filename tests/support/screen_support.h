#pragma once
// A headless game window for drawing tests: SDL video on the dummy driver, a 32-bit screen of
// the given size in g_screen (and g_screenWidth/Height), and the five fonts opened from the
// built data folder. Construct it after a GameWorkingFolder.

#include <SDL.h>

#include <string>

namespace testsupport {

class HeadlessScreen {
public:
    HeadlessScreen(int width = 1024, int height = 768);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// The pixel at (x, y) of a 32-bit surface, as 0xRRGGBB.
Uint32 pixelRgb(SDL_Surface* surface, int x, int y);
void fillRgb(SDL_Surface* surface, Uint32 rgb);
// The smallest rectangle holding every pixel that differs from `background` (w = 0 when none).
SDL_Rect inkBounds(SDL_Surface* surface, Uint32 background);
// True when both 32-bit surfaces have the same size and pixels.
bool samePixels(SDL_Surface* a, SDL_Surface* b);
SDL_Surface* makeSurface(int width, int height);
// A scripted release on a two-button message dialog's left or right button, inside the hit band
// its first button (`firstButtonBase`) and the alert picture, as loaded now, fix.
void clickMessageDialogButton(const char* firstButtonBase, bool left);

// The pointer at (x, y) for the life of the object, through the scripted input.
struct PointerAt {
    PointerAt(int x, int y);
    ~PointerAt();
    PointerAt(const PointerAt&) = delete;
    PointerAt& operator=(const PointerAt&) = delete;
};

}  // namespace testsupport
