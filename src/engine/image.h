#pragma once
// Pictures from the virtual file system to SDL surfaces. Map pictures are stored at half size
// and doubled here: plain pixel doubling, or Scale2x while g_smoothScaling is set.

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

// Enlarged graphics are scaled smoothly (Scale2x) while set; 1 at every start, never stored.
extern int g_smoothScaling;

// Largest side of a picture before doubling: SDL 1.2 keeps a surface's row pitch in 16 bits,
// and a doubled 32-bit row of this width still fits.
constexpr int kMaxImageSide = 4096;

// A visible stand-in for a missing or broken picture: a 32 x 32 8-bit magenta and black
// checkerboard with no transparent pixel (colour key 0, which it never uses).
SDL_Surface* makePlaceholderSurface();

// A PNG (any colour type) decoded to RGBA and doubled: a new 32-bit software surface of
// 2W x 2H with bytes R, G, B, A in memory and per-pixel alpha on. Null when the file is
// missing, cannot be decoded, or is larger than kMaxImageSide. The caller owns the surface.
SDL_Surface* loadPngSurface(const char* path);

// A paletted PNG decoded keeping its palette indices.
struct PalettedPicture {
    int width = 0;
    int height = 0;
    std::vector<Uint8> pixels;  // width * height indices, rows from the top
    // The file's palette; entries past its length are zero.
    SDL_Color palette[256] = {};
    int paletteSize = 0;
};

// Decodes a paletted PNG (colour type 3, any bit depth) held in memory. Refused with a message
// naming `name`: anything but a paletted PNG, a side of 0 or above kMaxImageSide, and a palette
// with more than one transparent or any translucent entry (the decoder would expand it to colour).
bool decodePalettedPng(const std::string& name, const void* data, size_t size, PalettedPicture& out,
                       std::string& error);

// A branch's tile set, created on first need and kept for the rest of the run.
struct TilesetImage {
    TilesetImage() = default;
    ~TilesetImage();
    TilesetImage(const TilesetImage&) = delete;
    TilesetImage& operator=(const TilesetImage&) = delete;

    std::string name;  // the path it was loaded from
    SDL_Surface* surface = nullptr;  // owned
};

// Loads a paletted PNG keeping its indices, doubles it by plain doubling, makes index 0
// transparent and converts it to the screen's pixel format (when there is a screen); any other
// palette entry of exactly index 0's colour is transparent too after the conversion. A missing
// or refused file is reported and gets the placeholder; false then.
bool loadPalettedImage(TilesetImage* record, const std::string& path);

// Doubles a width x height picture of T (palette indices or whole 32-bit pixels) into `dst`,
// 2 width x 2 height: each pixel fills a 2 x 2 block, or by Scale2x when `smooth` is set.
// Strides are in pixels.
template <typename T>
void enlarge2x(const T* src, int width, int height, size_t srcStride, T* dst, size_t dstStride, bool smooth) {
    for (int y = 0; y < height; ++y) {
        const T* row = src + y * srcStride;
        const T* above = src + (y > 0 ? y - 1 : y) * srcStride;
        const T* below = src + (y + 1 < height ? y + 1 : y) * srcStride;
        T* out0 = dst + (2 * y) * dstStride;
        T* out1 = out0 + dstStride;
        for (int x = 0; x < width; ++x) {
            const T e = row[x];
            T e0 = e, e1 = e, e2 = e, e3 = e;
            if (smooth) {
                const T b = above[x];
                const T h = below[x];
                const T d = row[x > 0 ? x - 1 : x];
                const T f = row[x + 1 < width ? x + 1 : x];
                if (b != h && d != f) {
                    e0 = d == b ? d : e;
                    e1 = b == f ? f : e;
                    e2 = d == h ? d : e;
                    e3 = h == f ? f : e;
                }
            }
            out0[2 * x] = e0;
            out0[2 * x + 1] = e1;
            out1[2 * x] = e2;
            out1[2 * x + 1] = e3;
        }
    }
}

// Palette indices are doubled sixteen or eight at a time: the same picture, several times faster. Sprite
// files are doubled as they load, and a level's monsters load theirs when their room is seen.
template <>
void enlarge2x<Uint8>(const Uint8* src, int width, int height, size_t srcStride, Uint8* dst, size_t dstStride,
                      bool smooth);
