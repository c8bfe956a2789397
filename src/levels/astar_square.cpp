/*
 * Finds walking paths over the current level, one square at a time in four directions. findPath
 * sets the mover, wraps the level in a LevelGrid and drives the search over square indices; the
 * AStarSquare methods offer the same graph to the search over aiNodes. Both ask canStep, which
 * depends on g_pathMover and g_currentLevel. Step costs use the coordinates held in the squares'
 * nodes, which initPathGrid fills in, so it has to run first.
 */
#include "levels/astar_square.h"

#include "levels/level.h"

#include <algorithm>
#include <cstdlib>

// Not owned. findPath sets it and leaves it set afterwards.
GameObj* g_pathMover = nullptr;

namespace {

// North, south, east, west.
const int kDx[4] = {0, 0, 1, -1};
// The order also settles ties: changing it can change which of several equally cheap paths is
// found.
const int kDy[4] = {-1, 1, 0, 0};

bool canStep(int x, int y) { return g_currentLevel->canEnterSquare(g_pathMover, x, y, false, false); }

}  // namespace

double AStarSquare::leastCostEstimate(aiNode* goal) {
    auto* g = static_cast<AStarSquare*>(goal);
    // From (2, 3) to (5, 1) this is 3 + 2 = 5. A step costs at least 1, so the estimate cannot
    // exceed the true cost.
    return std::abs(x - g->x) + std::abs(y - g->y);
}

float AStarSquare::stepCost() {
    Level* level = g_currentLevel;
    // Dear but not forbidden: a path goes through an occupied square when there is no cheaper way
    // round. The search charges for leaving a square, so an occupied goal adds nothing.
    if (level->isSquareOccupied(x, y, false)) return 1000000.0f;
    int t = level->squareAt(x, y)->terrain;
    if (t == kTerrainStairsUp || t == kTerrainStairsDown) return 5000.0f;
    // Revealed traps cost as much as stairs once traps exist.
    return 1.0f;
}

int AStarSquare::neighbourCount() {
    int n = 0;
    for (int k = 0; k < 4; ++k) n += canStep(x + kDx[k], y + kDy[k]);
    return n;
}

aiNode* AStarSquare::neighbour(int i) {
    for (int k = 0; k < 4; ++k) {
        int nx = x + kDx[k], ny = y + kDy[k];
        // `i` counts down on enterable squares alone: with north blocked, i = 0 gives south. The
        // test must match neighbourCount's, or the last indices would give null.
        if (canStep(nx, ny) && i-- == 0) return &g_currentLevel->squareAt(nx, ny)->pathNode;
    }
    return nullptr;
}

namespace {

// The current level's squares as the search sees them, by index: the same estimate, costs and
// neighbours as AStarSquare's, and the level's own records.
class LevelGrid {
public:
    using State = int;

    LevelGrid(Level* level, int goal) : level_(level), records_(level->pathRecords) {
        // Must come first, since the stamps and coordinates used below are sized here.
        prepareRecords();
        // A new number makes the records of earlier searches stale without clearing them. 0 is
        // skipped because it marks a square not yet met.
        if (++records_.lastSearch == 0) {
            // After four billion searches the stamps start again.
            std::fill(records_.stamps.begin(), records_.stamps.end(), 0u);
            records_.lastSearch = 1;
        }
        search_ = records_.lastSearch;
        goalX_ = records_.xs[static_cast<size_t>(goal)];
        goalY_ = records_.ys[static_cast<size_t>(goal)];
    }

    SearchNode<int>* find(int s) {
        return records_.stamps[static_cast<size_t>(s)] == search_ ? &records_.nodes[static_cast<size_t>(s)] : nullptr;
    }
    // The record may still hold an earlier search's values. The search overwrites them, except the
    // start's parent, which hasParent keeps from being read.
    SearchNode<int>& make(int s) {
        records_.stamps[static_cast<size_t>(s)] = search_;
        return records_.nodes[static_cast<size_t>(s)];
    }
    void neighbours(int s, std::vector<int>& out) {
        const int x = records_.xs[static_cast<size_t>(s)], y = records_.ys[static_cast<size_t>(s)];
        for (int k = 0; k < 4; ++k) {
            // In a level 10 wide, square 23 has 13, 33, 24 and 22 around it. No bounds are tested
            // here, so canStep has to refuse squares off the map.
            if (canStep(x + kDx[k], y + kDy[k])) out.push_back(s + kDy[k] * level_->width + kDx[k]);
        }
    }
    float stepCost(int s) { return level_->squareAt(records_.xs[static_cast<size_t>(s)], records_.ys[static_cast<size_t>(s)])->pathNode.stepCost(); }
    double estimate(int s, int) {
        return std::abs(records_.xs[static_cast<size_t>(s)] - goalX_) + std::abs(records_.ys[static_cast<size_t>(s)] - goalY_);
    }

private:
    void prepareRecords() {
        const size_t cells = static_cast<size_t>(level_->width) * level_->height;
        // The records stay with the level, so later searches skip the filling.
        if (records_.nodes.size() == cells) return;
        records_.nodes.assign(cells, SearchNode<int>{});
        records_.stamps.assign(cells, 0u);
        records_.xs.resize(cells);
        records_.ys.resize(cells);
        for (size_t i = 0; i < cells; ++i) {
            // Row by row: at width 10, index 23 is x = 3, y = 2.
            records_.xs[i] = static_cast<int16_t>(i % static_cast<size_t>(level_->width));
            records_.ys[i] = static_cast<int16_t>(i / static_cast<size_t>(level_->width));
        }
    }

    Level* level_;
    SquarePathRecords& records_;
    unsigned search_ = 0;
    int goalX_ = 0, goalY_ = 0;
};

}  // namespace

// The caller owns the returned array, but not the nodes it points to. It runs from the start to
// the goal, both included.
AStarSquare** findPath(int x0, int y0, int x1, int y1, int* outLength, int, int, int, GameObj* mover) {
    g_pathMover = mover;
    Level* level = g_currentLevel;
    if (!level || !level->inMap(x0, y0) || !level->inMap(x1, y1)) return nullptr;
    const int from = y0 * level->width + x0, to = y1 * level->width + x1;
    LevelGrid grid(level, to);
    AStarSearch<LevelGrid> search(grid);
    search.start(from, to);
    for (int i = 0; i < kSearchStepBudget && search.state == kSearching; ++i) search.step();
    // Out of steps: null, with `outLength` untouched. A search that fails outright sets it to 0
    // before returning null.
    if (search.state == kSearching) return nullptr;
    std::vector<int> path;
    search.path(path);
    if (outLength) *outLength = static_cast<int>(path.size());
    if (path.empty()) return nullptr;
    auto** result = new AStarSquare*[path.size()];
    for (size_t i = 0; i < path.size(); ++i) result[i] = &level->squares[path[i]].pathNode;
    return result;
}

void initPathGrid() {
    Level* level = g_currentLevel;
    if (!level) return;
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            // Squares refused here keep the coordinates they had.
            if (level->canEnterSquare(nullptr, x, y, true, false)) {
                level->squareAt(x, y)->pathNode.x = x;
                level->squareAt(x, y)->pathNode.y = y;
            }
        }
    }
}
