/*
 * Lets the shadow casting and the line test of fov_core.h run over a Level: the view reads
 * blocksSight and writes markVisible through the level's `sight` member, while a missile's path
 * asks LevelLine, which also stops at blocking objects.
 */
#include "levels/fov_core.h"
#include "levels/level.h"

#include <algorithm>

namespace {

// The level as a missile sees it.
struct LevelLine {
    Level* level;
    bool stopsLine(int x, int y) {
        if (!level->inMap(x, y)) return true;
        int t = level->squareAt(x, y)->terrain;
        return t == kTerrainWall || t == kTerrainVoid || level->isSquareOccupied(x, y, false);
    }
};

}  // namespace

bool Level::blocksSight(int x, int y) {
    if (!inMap(x, y)) return true;
    const Square* s = squareAt(x, y);
    // The empty-list test comes first, so a bare square costs no walk over objects.
    return isSightBlockingTerrain(s->terrain) || (!s->objects.empty() && hasSightBlockingObject(x, y));
}

void Level::markVisible(int x, int y) {
    if (!inMap(x, y)) return;
    Square* s = squareAt(x, y);
    s->inView = s->lit = s->explored = 1;
}

void Level::clearVisibility() {
    for (int i = 0; i < width * height; ++i) squares[i].inView = squares[i].shown = squares[i].lit = 0;
    sight.forgetLastView(true);
}

SquareRect Level::computeFov(int ox, int oy, int radius) {
    radius = std::max(radius, 0);
    const bool zoo = g_monsterZooActive != 0;
    sight.compute(*this, ox, oy, radius, zoo);
    if (zoo) return {0, 0, width, height};
    // Right and bottom edges are exclusive: origin 10 with radius 3 gives 7 to 14, seven columns.
    return {ox - radius, oy - radius, ox + radius + 1, oy + radius + 1};
}

void Level::noteObjectsChanged(const Square* square) {
    // The pointer difference is the square's index, so `square` must belong to this level's array.
    sight.noteObjects(static_cast<int>(square - squares.get()), !square->objects.empty());
}

void Level::invalidateSight() {
    sight.invalidate();
    sight.forgetLastView(false);
}

bool hasClearLine(int x0, int y0, int x1, int y1) {
    if (!g_currentLevel) return false;
    LevelLine line{g_currentLevel};
    return clearLine(line, x0, y0, x1, y1);
}
