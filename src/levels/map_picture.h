#pragma once
// What the level drawing keeps of the map between frames: two pictures of the squares around the
// camera, one of the terrain alone and one with the wall tops and the fog over it, and for each of
// their cells a digest of what it was drawn from, so only cells whose inputs changed are drawn
// again. Cells are kept by map square, wrapping around the pictures, so a camera that moves keeps
// the squares it still shows.

#include <SDL.h>

#include <cstdint>
#include <vector>

struct MapPicture {
    MapPicture() = default;
    ~MapPicture();
    MapPicture(const MapPicture&) = delete;
    MapPicture& operator=(const MapPicture&) = delete;

    SDL_Surface* terrain = nullptr;
    SDL_Surface* finished = nullptr;
    // Cells across and down; a square (x, y) lives in cell (x mod columns, y mod rows).
    int columns = 0;
    int rows = 0;
    std::vector<uint64_t> terrainDigests;
    std::vector<uint64_t> finishedDigests;
    // Screen cells (one per visible square) whose picture is made live this frame, because
    // something that moves or plays is drawn over them.
    std::vector<uint8_t> live;
};
