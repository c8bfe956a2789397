#include "engine/alpha_blend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A 32-bit surface in the screen's byte order (no alpha), every pixel set from the generator,
// the unused top byte too.
SDL_Surface* makeTarget(int w, int h, Uint32 seed) {
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xff0000, 0xff00, 0xff, 0);
    for (int y = 0; y < h; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
        for (int x = 0; x < w; ++x) row[x] = seed = seed * 1664525u + 1013904223u;
    }
    return target;
}

// A picture with bytes R, G, B, A in memory, as pictures are loaded: every source value of one
// channel against every alpha, the other channels mixed.
SDL_Surface* makeEveryAlphaPicture() {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 256, 32, 0xff, 0xff00, 0xff0000, 0xff000000);
    SDL_SetAlpha(picture, SDL_SRCALPHA, 255);
    for (int a = 0; a < 256; ++a) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + a * picture->pitch);
        for (int s = 0; s < 256; ++s) row[s] = Uint32(s) | Uint32(255 - s) << 8 | Uint32(s ^ 0x5a) << 16 | Uint32(a) << 24;
    }
    return picture;
}

std::vector<Uint32> pixelsOf(SDL_Surface* surface) {
    std::vector<Uint32> pixels;
    for (int y = 0; y < surface->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    return pixels;
}

}  // namespace

// Every source value and alpha over many backgrounds, placed whole, cut by the target's edges and
// cut by its clip rectangle: the pixels are SDL's own.
TEST(BlitBlendedAt, LeavesTheSamePixelsAsSdlsBlit) {
    SDL_Surface* picture = makeEveryAlphaPicture();
    struct Case {
        const char* what;
        int x, y;
        SDL_Rect clip;
    } cases[] = {
        {"whole", 20, 10, {0, 0, 300, 280}},
        {"off the top left", -30, -7, {0, 0, 300, 280}},
        {"off the bottom right", 100, 150, {0, 0, 300, 280}},
        {"clipped", 5, 5, {40, 30, 100, 120}},
        {"outside the clip", 0, 0, {280, 270, 10, 10}},
    };
    for (const Case& c : cases) {
        for (Uint32 seed : {1u, 77u, 4242u}) {
            SCOPED_TRACE(std::string(c.what) + ", background " + std::to_string(seed));
            SDL_Surface* bySdl = makeTarget(300, 280, seed);
            SDL_Surface* blended = makeTarget(300, 280, seed);
            SDL_Rect clip = c.clip;
            SDL_SetClipRect(bySdl, &clip);
            SDL_SetClipRect(blended, &clip);
            SDL_Rect where = {static_cast<Sint16>(c.x), static_cast<Sint16>(c.y), 0, 0};
            SDL_BlitSurface(picture, nullptr, bySdl, &where);
            blitBlendedAt(picture, blended, c.x, c.y);
            EXPECT_TRUE(pixelsOf(blended) == pixelsOf(bySdl));
            SDL_FreeSurface(bySdl);
            SDL_FreeSurface(blended);
        }
    }
    SDL_FreeSurface(picture);
}

// A picture SDL blends by another rule (its bytes in the screen's order) is left to SDL.
TEST(BlitBlendedAt, HandsOtherPicturesToSdl) {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
    SDL_SetAlpha(picture, SDL_SRCALPHA, 255);
    Uint32 seed = 9;
    for (int y = 0; y < 64; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < 64; ++x) row[x] = seed = seed * 1664525u + 1013904223u;
    }
    SDL_Surface* bySdl = makeTarget(80, 80, 3);
    SDL_Surface* blended = makeTarget(80, 80, 3);
    SDL_Rect where = {10, 10, 0, 0};
    SDL_BlitSurface(picture, nullptr, bySdl, &where);
    blitBlendedAt(picture, blended, 10, 10);
    EXPECT_TRUE(pixelsOf(blended) == pixelsOf(bySdl));
    SDL_FreeSurface(bySdl);
    SDL_FreeSurface(blended);
    SDL_FreeSurface(picture);
}

// Blended in spans, the pixels of the spans are those the whole blend leaves and the others are
// left as they were, wherever the picture lies against the target's edges and clip.
TEST(BlitBlendedSpansAt, BlendsTheSpansAsTheWholeBlendDoesAndLeavesTheRest) {
    SDL_Surface* picture = makeEveryAlphaPicture();
    const std::vector<PictureSpan> spans = {{0, 0, 256}, {3, 10, 20}, {3, 40, 41}, {100, 0, 5}, {100, 250, 256},
                                            {200, 128, 300}, {255, 30, 90}, {256, 0, 10}, {-1, 0, 10}};
    struct Case {
        const char* what;
        int x, y;
        SDL_Rect clip;
    } cases[] = {
        {"whole", 20, 10, {0, 0, 300, 280}},
        {"off the top left", -30, -7, {0, 0, 300, 280}},
        {"clipped", 5, 5, {40, 30, 100, 120}},
    };
    for (const Case& c : cases) {
        SDL_Surface* untouched = makeTarget(300, 280, 9);
        SDL_Surface* whole = makeTarget(300, 280, 9);
        SDL_Surface* spanned = makeTarget(300, 280, 9);
        SDL_Rect clip = c.clip;
        SDL_SetClipRect(whole, &clip);
        SDL_SetClipRect(spanned, &clip);
        blitBlendedAt(picture, whole, c.x, c.y);
        blitBlendedSpansAt(picture, spanned, c.x, c.y, spans);
        const std::vector<Uint32> before = pixelsOf(untouched), blended = pixelsOf(whole), got = pixelsOf(spanned);
        for (int ty = 0; ty < 280; ++ty) {
            for (int tx = 0; tx < 300; ++tx) {
                const int row = ty - c.y, column = tx - c.x;
                bool inSpan = false;
                for (const PictureSpan& span : spans) inSpan |= span.row == row && column >= span.from && column < span.to;
                const size_t at = static_cast<size_t>(ty) * 300 + tx;
                ASSERT_EQ(got[at], inSpan ? blended[at] : before[at]) << c.what << " at " << tx << "," << ty;
            }
        }
        SDL_FreeSurface(untouched);
        SDL_FreeSurface(whole);
        SDL_FreeSurface(spanned);
    }
    SDL_FreeSurface(picture);
}
