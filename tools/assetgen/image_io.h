#pragma once
// Encoding pictures: PNG (RGBA, or 8-bit paletted with index 0 transparent), JPG, and the
// reduction of a picture to a palette for paletted files and sprite files.

#include "canvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gen {

using Bytes = std::vector<uint8_t>;

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
};

// A picture reduced to palette indices: index 0 is transparent, 1..255 are colours.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;   // width * height indices, rows from the top
    std::array<Rgb8, 256> palette{};  // entry 0 is unused colour (black)
    int colours = 1;               // entries in use, index 0 included
};

// RGBA, 8 bits per channel.
Bytes encodePng(const Image& img);
// 8-bit paletted PNG whose tRNS chunk makes index 0 (and only it) transparent.
Bytes encodePalettedPng(const IndexedImage& img);
Bytes encodeJpg(const Image& img, int quality);

// Pixels with alpha below `alphaThreshold` become index 0; the others are reduced (median cut)
// to at most `maxColours` opaque colours, numbered from 1.
IndexedImage quantize(const Image& img, int maxColours = 255, float alphaThreshold = 0.5f);
// Reduces several pictures to one shared palette (the frames of one sprite file).
std::vector<IndexedImage> quantizeFrames(const std::vector<Image>& frames, int maxColours = 255,
                                         float alphaThreshold = 0.5f);

}  // namespace gen
