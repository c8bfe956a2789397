#pragma once
// The game's own animation file (".spr") and its 768-byte palette file, in both directions:
// the game reads them, the asset generator writes them with the same code.
//
// ".spr", little-endian, no padding: 3 header bytes (not interpreted), u16 frame count N,
// u16 frame width W, u16 frame height H, then N frames of: u16 display time in ms,
// 256 x (R, G, B) palette, W*H palette indices row by row. Index 0 is transparent.
// Bytes after the last frame are ignored.
//
// The header is outside input: the reader bounds it and checks the file is long enough before
// it allocates anything, so a short or absurd file is a clear message, never a huge
// allocation or a short read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Largest frame side and frame count a sprite file may declare. Frames are doubled and
// converted to 32 bits when drawn, and SDL 1.2 keeps a surface's row pitch in 16 bits.
constexpr int kMaxSprSide = 4096;
constexpr int kMaxSprFrames = 4096;
constexpr size_t kSprHeaderSize = 9;
constexpr size_t kPaletteBytes = 768;

struct SprFrame {
    uint16_t delayMs = 0;
    uint8_t palette[kPaletteBytes] = {};
    std::vector<uint8_t> pixels;  // width * height palette indices
};

struct SprFile {
    uint8_t header[3] = {'S', 'P', 'R'};
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<SprFrame> frames;
};

// The u16 at `bytes`, first byte low.
uint16_t readU16LE(const uint8_t* bytes);

// Decodes a whole ".spr" image held in memory; false with a message naming `name` when the
// header is out of bounds or the data is shorter than the header says.
bool decodeSprFile(const std::string& name, const uint8_t* data, size_t size, SprFile& out, std::string& error);
// Reads a ".spr" file by its path on disk.
bool readSprFile(const std::string& path, SprFile& out, std::string& error);

// The bytes of a ".spr" file; false with a message when the sprite breaks the format's bounds
// (no frames, a side of 0 or above kMaxSprSide, too many frames, a frame of the wrong size).
bool encodeSprFile(const SprFile& sprite, std::string& bytes, std::string& error);
bool writeSprFile(const std::string& path, const SprFile& sprite, std::string& error);

// A palette file is exactly 768 bytes of (R, G, B).
bool readPaletteFile(const std::string& path, uint8_t out[kPaletteBytes], std::string& error);
bool writePaletteFile(const std::string& path, const uint8_t palette[kPaletteBytes], std::string& error);
