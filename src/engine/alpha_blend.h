#pragma once
// Pictures with an alpha channel drawn onto the 32-bit screen. SDL blends a picture whose colour
// bytes lie in another order than the screen's (a PNG's R, G, B, A) through its generic blitter,
// which takes each pixel apart and together again: for a large translucent picture drawn every
// frame, such as the minimap's background, that costs more than copying the whole screen.

#include <SDL.h>

// Draws the picture at (x, y) on the target, clipped by the target's clip rectangle, leaving
// exactly the pixels SDL_BlitSurface leaves. A picture as pictures are loaded (bytes R, G, B, A,
// the alpha flag, no colour key) onto a target of the screen's words (X, R, G, B) is blended here,
// as SDL's generic blend does, several times faster; anything else is handed to SDL.
void blitBlendedAt(SDL_Surface* picture, SDL_Surface* target, int x, int y);

#include <vector>

// A run of one of a picture's rows: columns [from, to) of row `row`.
struct PictureSpan {
    int row;
    int from;
    int to;
};

// As blitBlendedAt, but only the picture's pixels in the spans (rows in order), for a picture
// much of which something opaque is drawn over right after. A picture SDL would blend gets the
// whole blit from SDL.
void blitBlendedSpansAt(SDL_Surface* picture, SDL_Surface* target, int x, int y, const std::vector<PictureSpan>& spans);
