#include "engine/screen_layout.h"

#include "engine/screen.h"

int g_tileWidth = 64;
int g_tileHeight = 64;
int g_tilesAcross = 0;
int g_halfTilesAcross = 0;
int g_screenCentreX = 0;
int g_screenCentreY = 0;
int g_hudX = 0;
int g_cameraX = 0;
int g_cameraY = 0;
int g_scrollPixelX = 0;
int g_scrollPixelY = 0;

void computeScreenLayout() {
    g_tilesAcross = g_screenWidth / g_tileWidth;
    g_halfTilesAcross = g_tilesAcross / 2;
    g_screenCentreX = g_screenWidth / 2;
    g_screenCentreY = g_screenHeight / 2;
    g_hudX = g_screenWidth / 2 - 512;
}

namespace {

// Splits a pixel position into a square and an even remainder, the way the camera keeps it.
void splitCamera(int pixels, int tile, int* square, int* remainder) {
    if (pixels < 0) {
        *square = 0;
        *remainder = 0;
        return;
    }
    *square = pixels / tile;
    *remainder = pixels % tile;
    // Odd scroll offsets would put sprites between screen pixels of the doubled art.
    if (*remainder % 2 == 1) --*remainder;
}

}  // namespace

void centreCameraOn(int squareX, int squareY, float offsetX, float offsetY, int viewTop, int viewBottom) {
    const int t = g_tileWidth;
    // The middle of the square at the middle of the map's part of the screen.
    int px = squareX * t + static_cast<int>(offsetX) + t / 2 - g_screenCentreX;
    int py = squareY * t + static_cast<int>(offsetY) + t / 2 - (viewTop + viewBottom) / 2;
    splitCamera(px, t, &g_cameraX, &g_scrollPixelX);
    splitCamera(py, t, &g_cameraY, &g_scrollPixelY);
}
