#include "levels/autotile.h"

#include "levels/branch_db.h"
#include "levels/level.h"
#include "platform/random.h"

#include <algorithm>
#include <vector>

namespace {

bool isFloorKind(int t) {
    return t == kTerrainFloor || t == kTerrainFloorVariant || t == kTerrainDoorway || t == kTerrainShopFloor ||
           t == kTerrainZooFloor;
}

bool isFluidKind(int t) { return t >= kTerrainWater && t <= kTerrainIce; }

// A wall face, or with one chance in four one of the branch's wall decorations.
TileAnim* faceOrDecoration(BranchDef& branch, TileAnim* face) {
    if (oneChanceIn(4) && !branch.wallDecor.empty()) {
        return &branch.wallDecor[static_cast<size_t>(randomBelow(static_cast<int>(branch.wallDecor.size())))];
    }
    return face;
}

// The branch's tiles by name, each name looked up once a build: a level asks for the same few
// dozen names ten thousand times, and the branch's table compares whole strings.
class TileNames {
public:
    explicit TileNames(BranchDef& branch) : branch_(branch) {}

    TileAnim* named(const char* name) {
        for (const Known& known : known_) {
            if (known.name == name) return known.tile;
        }
        known_.push_back({name, branch_.findTileAnimation(name)});
        return known_.back().tile;
    }

private:
    // The names are the rules' own constants, so their addresses tell them apart.
    struct Known {
        const char* name;
        TileAnim* tile;
    };
    BranchDef& branch_;
    std::vector<Known> known_;
};

}  // namespace

void Level::buildTileGraphics(int x0, int y0, int x1, int y1) {
    // A level's first tiling covers all of it: a part alone would leave the rest blank for good.
    if (baseTiles.size() != static_cast<size_t>(width) * height) {
        x0 = y0 = 0;
        x1 = width;
        y1 = height;
    }
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    const size_t cells = static_cast<size_t>(width) * height;
    invalidateSight();
    if (shownMap.size() != cells) shownMap.assign(cells, 0);
    if (tileDrawnMap.size() != cells) tileDrawnMap.assign(cells, 0);
    if (baseTiles.size() != cells) baseTiles.assign(cells, nullptr);
    if (wallTiles.size() != cells) wallTiles.assign(cells, nullptr);
    if (topTiles.size() != cells) topTiles.assign(cells, nullptr);
    if (targetMarks.size() != cells) targetMarks.assign(cells, 0);

    auto at = [this](int x, int y) { return static_cast<size_t>(y) * width + x; };
    auto terrain = [this](int x, int y) { return squareAt(x, y)->terrain; };
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) baseTiles[at(x, y)] = wallTiles[at(x, y)] = topTiles[at(x, y)] = nullptr;
    }
    BranchDef* branch = getBranch();
    if (!branch) return;
    TileNames tiles(*branch);
    TileAnim* wall = tiles.named("wall");

    // Terrain: floors, walls seen from above, stairs, and water for every fluid.
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            int t = terrain(x, y);
            size_t i = at(x, y);
            if (isFloorKind(t)) {
                if (!branch->floor.empty()) {
                    baseTiles[i] = &branch->floor[static_cast<size_t>(randomBelow(static_cast<int>(branch->floor.size())))];
                }
            } else if (t == kTerrainWall) {
                wallTiles[i] = faceOrDecoration(*branch, wall);
            } else if (t == kTerrainStairsUp) {
                baseTiles[i] = tiles.named("stairsup");
            } else if (t == kTerrainStairsDown) {
                baseTiles[i] = tiles.named("stairsdown");
            } else if (isFluidKind(t)) {
                baseTiles[i] = tiles.named("water");
            }
        }
    }

    // Wall faces, bottom to top: a wall under floor keeps its top-down look; a wall with something
    // walkable below shows its face, shaped by the walls beside it.
    for (int x = x0; x < x1; ++x) {
        for (int y = y1 - 1; y >= y0; --y) {
            size_t i = at(x, y);
            if (!wallTiles[i]) continue;
            if (y == 0) {
                wallTiles[i] = wall;
                continue;
            }
            if (baseTiles[at(x, y - 1)]) continue;
            wallTiles[i] = nullptr;
            if (y < height - 2 && (terrain(x, y + 1) == kTerrainWall || terrain(x, y + 1) == kTerrainVoid)) continue;
            baseTiles[i] = faceOrDecoration(*branch, wall);
            // The right neighbour of the last column lies outside the map: it counts as wall.
            bool leftOpen = x > 0 && terrain(x - 1, y) != kTerrainWall;
            bool rightOpen = x + 1 < width && terrain(x + 1, y) != kTerrainWall;
            if (x > 0 && leftOpen && rightOpen) {
                baseTiles[i] = tiles.named("wall_lr");
            } else if (x > 0 && leftOpen) {
                baseTiles[i] = tiles.named("wall_l");
            } else if (rightOpen) {
                baseTiles[i] = tiles.named("wall_r");
            }
        }
    }

    // Everything without a base tile is solid rock seen from above.
    TileAnim* centre = tiles.named("top_c");
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            if (!baseTiles[at(x, y)]) topTiles[at(x, y)] = centre;
        }
    }

    // Tops take their shape from the open squares around them (inside the map, without a top).
    static const int kDx[8] = {0, 0, -1, 1, -1, 1, -1, 1};
    static const int kDy[8] = {-1, 1, 0, 0, -1, -1, 1, 1};
    static const unsigned kBits[8] = {kNbU, kNbD, kNbL, kNbR, kNbUL, kNbUR, kNbDL, kNbDR};
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            if (!topTiles[at(x, y)]) continue;
            unsigned open = 0;
            for (int k = 0; k < 8; ++k) {
                int nx = x + kDx[k], ny = y + kDy[k];
                if (inMap(nx, ny) && !topTiles[at(nx, ny)]) open |= kBits[k];
            }
            topTiles[at(x, y)] = tiles.named(wallTopTileName(open));
        }
    }

    // Fluids take their edges from the fluid squares around them.
    for (int x = x0; x < x1; ++x) {
        for (int y = y0; y < y1; ++y) {
            if (!isFluidKind(terrain(x, y))) continue;
            unsigned fluid = 0;
            for (int k = 0; k < 8; ++k) {
                int nx = x + kDx[k], ny = y + kDy[k];
                if (inMap(nx, ny) && isFluidKind(terrain(nx, ny))) fluid |= kBits[k];
            }
            WaterTiles edge = waterTileNames(fluid);
            baseTiles[at(x, y)] = tiles.named(edge.base);
            if (edge.overlay) wallTiles[at(x, y)] = tiles.named(edge.overlay);
        }
    }
}

void Level::ensureTileGraphics() {
    if (baseTiles.size() != static_cast<size_t>(width) * height) buildTileGraphics(0, 0, width, height);
}
