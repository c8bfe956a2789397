#pragma once
// Small pictures made on the spot for sprite and image tests: a temporary working folder that is
// also the virtual file system's root, PNG and sprite files written into it.

#include "engine/sprite.h"
#include "engine/sprite_file.h"
#include "support/test_support.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder that is the current folder (sprite files are read from there) and is mounted
// at "/" of the virtual file system (PNGs are read from there), for the life of the object.
class PictureFolder {
public:
    PictureFolder();
    ~PictureFolder();
    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    // Makes a sub-folder (one level).
    void makeFolder(const std::string& name) const;

private:
    TempDir dir_;
    ScopedCwd cwd_;
    bool startedPhysfs_;
};

// A PNG of 1 (grey), 2 (grey, alpha), 3 (RGB) or 4 (RGBA) channels, rows from the top.
void writePng(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels);

// A paletted PNG (colour type 3) of bit depth 1, 2, 4 or 8 with the given palette entries and,
// when `alpha` is not empty, a transparency chunk of those alphas.
void writePalettedPng(const std::string& path, int width, int height, int bitDepth, const std::vector<uint8_t>& indices,
                      const std::vector<SDL_Color>& palette, const std::vector<uint8_t>& alpha = {});

// The colour of palette entry i in the sprites of makeSpr: distinct for every index.
SDL_Color fixtureColour(int index);
// A sprite file image of frames of width x height (`frames` holds each frame's indices); frame f
// shows for 100 + f ms, and its palette is fixtureColour with the red channel raised by f.
SprFile makeSpr(int width, int height, const std::vector<std::vector<uint8_t>>& frames);
void writeSpr(const std::string& path, const SprFile& sprite);

// A sprite made in memory: one solid 32-bit frame of width x height per delay, frame i filled
// with 0x10 * (i + 1); with `outlines`, a red ring two pixels larger around each frame.
std::unique_ptr<Sprite> makeSolidSprite(std::vector<Uint16> delays, bool outlines = false, int width = 2, int height = 2);

// The palette index at (x, y) of an 8-bit surface.
Uint8 indexAt(SDL_Surface* surface, int x, int y);
// The raw 32-bit value at (x, y) of a 32-bit surface.
Uint32 pixelAt(SDL_Surface* surface, int x, int y);

}  // namespace testsupport
