#include "levels/branch_db.h"
#include "levels/fov_core.h"
#include "levels/level.h"
#include "levels/level_hooks.h"

namespace {

// The level as the shadow casting sees it.
struct LevelSight {
    Level* level;
    bool blocksSight(int x, int y) { return level->blocksSight(x, y); }
    void markVisible(int x, int y) { level->markVisible(x, y); }
};

// The level as a missile sees it.
struct LevelLine {
    Level* level;
    bool stopsLine(int x, int y) {
        if (!level->inMap(x, y)) return true;
        int t = level->squareAt(x, y)->terrain;
        return t == kTerrainWall || t == kTerrainVoid || level->isSquareOccupied(x, y, false);
    }
};

bool spansRows(const TileAnim* t) { return t && t->endY > t->startY; }

}  // namespace

bool Level::blocksSight(int x, int y) {
    if (!inMap(x, y)) return true;
    int t = squareAt(x, y)->terrain;
    return t == kTerrainVoid || t == kTerrainWall || hasSightBlockingObject(x, y);
}

void Level::markVisible(int x, int y) {
    if (!inMap(x, y)) return;
    Square* s = squareAt(x, y);
    s->inView = s->lit = s->explored = 1;
}

void Level::clearVisibility() {
    for (int i = 0; i < width * height; ++i) squares[i].inView = squares[i].shown = squares[i].lit = 0;
    fovRectValid = false;
}

void Level::computeFov(int ox, int oy) {
    // Only the squares the last view could touch carry view words; a level fresh from its save
    // or from a zoo's full pass is cleared whole.
    if (fovRectValid) {
        for (int y = lastFovRect.y0; y < lastFovRect.y1; ++y)
            for (int x = lastFovRect.x0; x < lastFovRect.x1; ++x) {
                Square* s = squareAt(x, y);
                s->inView = s->shown = s->lit = 0;
            }
    } else {
        clearVisibility();
    }
    int radius = g_levelHooks.heroSightRadius();
    LevelSight sight{this};
    castFieldOfView(sight, ox, oy, radius);

    FovRect rect = fovRect(ox, oy, radius, width, height);
    const bool zoo = g_monsterZooActive != 0;
    if (zoo) rect = FovRect{0, 0, width, height};
    auto tileAt = [this](const std::vector<TileAnim*>& map, int x, int y) -> TileAnim* {
        size_t i = static_cast<size_t>(y) * width + x;
        return i < map.size() ? map[i] : nullptr;
    };
    for (int x = rect.x0; x < rect.x1; ++x) {
        for (int y = rect.y0; y < rect.y1; ++y) {
            Square* s = squareAt(x, y);
            if (zoo && s->terrain == kTerrainZooFloor) s->mapped = s->shown = 1;
            if (s->inView) {
                s->mapped = s->shown = 1;
                TileAnim* top = tileAt(topTiles, x, y);
                if (top && y > 0) {
                    Square* above = squareAt(x, y - 1);
                    above->lit = above->explored = 1;
                }
                if (top && y < height - 1 && squareAt(x, y + 1)->terrain == kTerrainVoid) s->shown = s->mapped = 0;
                if ((spansRows(tileAt(wallTiles, x, y)) || spansRows(tileAt(baseTiles, x, y))) && y > 1 &&
                    tileAt(topTiles, x, y - 1)) {
                    Square* above = squareAt(x, y - 1);
                    above->lit = above->explored = 1;
                }
            }
            // The last row has no square below to light.
            if (s->terrain == kTerrainWall && s->shown && y + 1 < height) {
                Square* below = squareAt(x, y + 1);
                if (below->terrain == kTerrainWall || below->terrain == kTerrainVoid) below->explored = below->lit = 1;
            }
        }
    }
    lastFovRect = zoo ? FovRect{0, 0, width, height} : rect;
    fovRectValid = true;
}

bool hasClearLine(int x0, int y0, int x1, int y1) {
    if (!g_currentLevel) return false;
    LevelLine line{g_currentLevel};
    return clearLine(line, x0, y0, x1, y1);
}
