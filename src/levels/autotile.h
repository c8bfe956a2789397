#pragma once
// The rules that pick a square's tiles by name from its neighbours: the shape of a wall top from
// its open neighbours, and a fluid's edge and corner overlay from its fluid neighbours.
// Level::buildTileGraphics applies them over a rectangle of a level.

// Neighbour bits of a mask.
enum NeighbourBit : unsigned {
    kNbU = 1,
    kNbD = 2,
    kNbL = 4,
    kNbR = 8,
    kNbUL = 16,
    kNbUR = 32,
    kNbDL = 64,
    kNbDR = 128,
};

// The wall-top tile name for the neighbours that are open (inside the map, without a top tile).
const char* wallTopTileName(unsigned openMask);

struct WaterTiles {
    const char* base;
    const char* overlay;  // null: no overlay in the wall map
};

// The base tile and overlay of a fluid square whose fluid neighbours are `fluidMask`.
WaterTiles waterTileNames(unsigned fluidMask);
