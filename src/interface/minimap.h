#pragma once
// The minimap in the top-right corner of the game screen: the current level as far as it has been
// seen, at one to four pixels a square, with markers for the hero and the stairs, the level
// number, two buttons that change its size, and beneath it the message log, the name of the room
// the hero stands in and, during a monster-zoo fight, how many zoo monsters are left.

#include <SDL.h>

class Level;
struct Square;

// 0 to 3: the map shows zoom + 1 pixels a square. Kept across games for the run.
extern int g_minimapZoom;

// The side of the map image in squares: a level is shown up to this far right and down.
constexpr int kMinimapSquares = 100;

// The palette entry a square shows in: floor, wall, shop floor and zoo floor once seen (mapped
// or explored); 0, transparent, for everything else.
Uint8 minimapColourIndex(const Square& square);
// Clears the 8-bit image of side `size` (rows `pitch` bytes apart) and fills a block of
// scale x scale pixels for each seen square, writing only inside the level and the image.
void paintMinimap(Level& level, int scale, Uint8* pixels, int pitch, int size);

// A release on the zoom buttons at the screen's top-right corner changes the zoom (up on the
// left button, down on the right one, within 0 to 3); true when the point was on either.
bool clickMinimapZoom(int x, int y);

// The minimap of the current level, then the message log, the room name and the zoo count.
void drawMinimap();
// Its pictures and map images are made on first use; this lets them go (they come back on the
// next drawing).
void freeMinimapResources();
