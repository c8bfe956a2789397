#include "interface/hud.h"

#include "engine/screen.h"
#include "engine/screen_layout.h"

SDL_Surface* g_bottomBarImage = nullptr;
SDL_Surface* g_quickbarSelectImage = nullptr;
int g_mouseButtonHeld = 0;

namespace {

constexpr int kHudButtonWidth = 56;
constexpr int kHudButtonCount = 5;

}  // namespace

int hudBarTop() { return g_screenHeight - (g_bottomBarImage ? g_bottomBarImage->h : 0); }

bool pointOnHud(int x, int y) {
    if (!g_bottomBarImage) return false;
    return y >= hudBarTop() && y < g_screenHeight && x >= g_hudX && x < g_hudX + g_bottomBarImage->w;
}

void pressHudButton(int x, int y) {
    const int barTop = hudBarTop();
    if (y < barTop + 18 || y > barTop + 42) return;
    if (x < g_hudX || x > g_hudX + kHudButtonWidth * kHudButtonCount - 1) return;
    g_mouseButtonHeld = 1;
}
