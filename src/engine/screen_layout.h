#pragma once
// Where things go on the game screen: the tile size, the layout derived from the video mode,
// and the camera. Map square (x, y) is drawn at
//   ((x - g_cameraX) * g_tileWidth - g_scrollPixelX, (y - g_cameraY) * g_tileWidth - g_scrollPixelY).

extern int g_tileWidth;   // 64, never changed; the map code uses it for both axes
extern int g_tileHeight;  // 64
extern int g_tilesAcross;      // g_screenWidth / g_tileWidth
extern int g_halfTilesAcross;  // g_tilesAcross / 2
extern int g_screenCentreX;
extern int g_screenCentreY;
// Left edge of the 1024-pixel bottom bar, centred on the screen.
extern int g_hudX;

// The map column and row at the screen's top-left, and how many pixels of that square lie
// left of and above the screen.
extern int g_cameraX;
extern int g_cameraY;
extern int g_scrollPixelX;
extern int g_scrollPixelY;

// From g_screenWidth, g_screenHeight and the tile size; called once the video mode is set.
void computeScreenLayout();
// Puts the camera so that square (x, y), shifted by the pixel offsets, sits in the middle of
// the map's part of the screen: across the whole width, and down between the screen rows
// viewTop and viewBottom (what the bands and bars over the map leave). Clamped at the left and
// top of the map only; positive scrolls are kept even.
void centreCameraOn(int squareX, int squareY, float offsetX, float offsetY, int viewTop, int viewBottom);
