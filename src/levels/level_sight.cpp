#include "levels/level_sight.h"

#include "levels/branch_db.h"
#include "levels/fov_core.h"
#include "levels/level.h"

#include <algorithm>
#include <cstring>

namespace {

// One byte per cell of the view's square, as the cast reads and marks it. Blocks and objects are
// the bits of the level's flags of the same names, so copying a flag is masking it.
enum ViewCellBit : uint8_t { kCellBlocks = 1, kCellObjects = 2, kCellMarked = 4, kCellOutside = 8 };
constexpr uint8_t kCopiedBits = kCellBlocks | kCellObjects;
using ViewCell = LevelSight::Cell;

bool has(ViewCell c, uint8_t bits) { return static_cast<uint8_t>(c) & bits; }
ViewCell with(ViewCell c, uint8_t bits) { return ViewCell(static_cast<uint8_t>(c) | bits); }
ViewCell without(ViewCell c, uint8_t bits) { return ViewCell(static_cast<uint8_t>(c) & ~bits); }

// The square of the view's radius around the origin. A cell with objects on it is asked of the
// level when the cast first looks at it. The cast lists each cell as it first marks it, by its
// square's index; cells outside the map are never listed.
struct ViewGrid {
    Level* level;
    // The cell of (x, y) is origin[y * size + x]: the grid's pointer moved back by its corner.
    ViewCell* origin;
    int* markedEnd;
    // Not int, so that storing into the list of ints cannot be taken to change them.
    std::ptrdiff_t size, levelWidth;

    bool blocksSight(int x, int y) {
        ViewCell& c = origin[y * size + x];
        if (has(c, kCellObjects)) {
            c = without(c, kCellObjects);
            if (level->hasSightBlockingObject(x, y)) c = with(c, kCellBlocks);
        }
        return has(c, kCellBlocks);
    }
    void markVisible(int x, int y) {
        ViewCell& c = origin[y * size + x];
        if (has(c, kCellMarked | kCellOutside)) return;
        c = with(c, kCellMarked);
        *markedEnd++ = static_cast<int>(y * levelWidth + x);
    }
};

// Eight squares at a time; a row's last eight may overlap the eight before them.
void copyMaskedRow(ViewCell* to, const uint8_t* from, int count) {
    constexpr uint64_t kMask = 0x0101010101010101ull * kCopiedBits;
    auto copyEight = [&](int at) {
        uint64_t eight;
        std::memcpy(&eight, from + at, 8);
        eight &= kMask;
        std::memcpy(to + at, &eight, 8);
    };
    if (count < 8) {
        for (int i = 0; i < count; ++i) to[i] = ViewCell(from[i] & kCopiedBits);
        return;
    }
    for (int at = 0; at + 8 < count; at += 8) copyEight(at);
    copyEight(count - 8);
}

bool spansRows(const TileAnim* t) { return t && t->endY > t->startY; }

TileAnim* tileAt(const Level& level, const std::vector<TileAnim*>& map, int x, int y) {
    size_t i = static_cast<size_t>(y) * level.width + x;
    return i < map.size() ? map[i] : nullptr;
}

}  // namespace

void LevelSight::buildFlags(Level& level) {
    static_assert(int(kBlocks) == int(kCellBlocks) && int(kObjects) == int(kCellObjects), "copied as they stand");
    const int w = level.width, h = level.height;
    flags_.assign(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Square* s = level.squareAt(x, y);
            const int below = y + 1 < h ? level.squareAt(x, y + 1)->terrain : -1;
            const TileAnim* top = tileAt(level, level.topTiles, x, y);
            uint8_t f = 0;
            if (isSightBlockingTerrain(s->terrain)) f |= kBlocks;
            if (!s->objects.empty()) f |= kObjects;
            // The wall top lights the square above it, and so does a tall wall or base tile
            // under another wall top.
            if ((top && y > 0) || (y > 1 && tileAt(level, level.topTiles, x, y - 1) &&
                                   (spansRows(tileAt(level, level.wallTiles, x, y)) ||
                                    spansRows(tileAt(level, level.baseTiles, x, y)))))
                f |= kLightsAbove;
            if (top && below == kTerrainVoid) f |= kHidden;
            // A wall lights the wall or void below it; the last row has nothing below.
            if (s->terrain == kTerrainWall && (below == kTerrainWall || below == kTerrainVoid)) f |= kLightsBelow;
            flags_[static_cast<size_t>(y) * w + x] = f;
        }
    }
    flagsValid_ = true;
}

void LevelSight::noteObjects(int index, bool any) {
    if (!flagsValid_) return;
    uint8_t& f = flags_[static_cast<size_t>(index)];
    f = any ? f | kObjects : f & ~kObjects;
}

void LevelSight::forgetLastView(bool cleared) {
    markedCount_ = litCount_ = 0;
    lastViewKnown_ = cleared;
}

void LevelSight::copyViewSquare(const Level& level, int x0, int y0, int size) {
    const size_t cells = static_cast<size_t>(size) * size;
    if (cells_.size() < cells) {
        cells_.resize(cells);
        marked_.resize(cells);
        lit_.resize(2 * cells);
    }
    ViewCell* grid = cells_.data();
    const int w = level.width, h = level.height;
    const int inX0 = std::max(x0, 0), inX1 = std::min(x0 + size, w);
    const int inY0 = std::max(y0, 0), inY1 = std::min(y0 + size, h);
    if (inX0 != x0 || inY0 != y0 || inX1 != x0 + size || inY1 != y0 + size) {
        std::fill(grid, grid + cells, ViewCell(kCellOutside | kCellBlocks));
    }
    for (int y = inY0; y < inY1; ++y) {
        copyMaskedRow(grid + (y - y0) * size + (inX0 - x0), flags_.data() + static_cast<size_t>(y) * w + inX0, inX1 - inX0);
    }
}

void LevelSight::clearLastView(Level& level) {
    // Locals: the stores into the squares' words could otherwise be taken to change the counts.
    Square* all = level.squares.get();
    const int* marked = marked_.data();
    const int* lit = lit_.data();
    for (int k = 0, n = markedCount_; k < n; ++k) {
        Square& s = all[marked[k]];
        s.inView = s.shown = s.lit = 0;
    }
    for (int k = 0, n = litCount_; k < n; ++k) all[lit[k]].lit = 0;
    markedCount_ = litCount_ = 0;
}

// A square's outcome depends on its own marking and on terrain and tiles alone, so the order of
// the marked squares does not matter.
void LevelSight::showMarked(Level& level) {
    Square* all = level.squares.get();
    const uint8_t* flags = flags_.data();
    const int* marked = marked_.data();
    int* lit = lit_.data();
    const int w = level.width;
    int litCount = 0;
    for (int k = 0, n = markedCount_; k < n; ++k) {
        const int i = marked[k];
        Square& s = all[i];
        s.inView = s.lit = s.explored = s.mapped = s.shown = 1;
        const uint8_t f = flags[i];
        if (!(f & (kLightsAbove | kHidden | kLightsBelow))) continue;
        if (f & kLightsAbove) {
            all[i - w].lit = all[i - w].explored = 1;
            lit[litCount++] = i - w;
        }
        if (f & kHidden) s.shown = s.mapped = 0;
        if ((f & kLightsBelow) && s.shown) {
            all[i + w].lit = all[i + w].explored = 1;
            lit[litCount++] = i + w;
        }
    }
    litCount_ = litCount;
}

void LevelSight::compute(Level& level, int ox, int oy, int radius, bool zoo) {
    if (lastViewKnown_) {
        clearLastView(level);
    } else {
        level.clearVisibility();
    }
    if (!flagsValid_) buildFlags(level);
    radius = std::max(radius, 0);
    const int x0 = ox - radius, y0 = oy - radius, size = 2 * radius + 1;
    copyViewSquare(level, x0, y0, size);
    ViewGrid grid{&level, cells_.data() - (static_cast<std::ptrdiff_t>(y0) * size + x0), marked_.data(), size, level.width};
    castFieldOfView(grid, ox, oy, radius);
    markedCount_ = static_cast<int>(grid.markedEnd - marked_.data());

    if (zoo) {
        for (int i = 0; i < level.width * level.height; ++i) {
            Square& s = level.squares[i];
            if (s.terrain == kTerrainZooFloor) s.mapped = s.shown = 1;
        }
    }
    showMarked(level);
    lastViewKnown_ = !zoo;
}
