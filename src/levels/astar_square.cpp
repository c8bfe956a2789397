#include "levels/astar_square.h"

#include "levels/level.h"

#include <cstdlib>

GameObj* g_pathMover = nullptr;

namespace {

// North, south, east, west.
const int kDx[4] = {0, 0, 1, -1};
const int kDy[4] = {-1, 1, 0, 0};

bool canStep(int x, int y) { return g_currentLevel->canEnterSquare(g_pathMover, x, y, false, false); }

}  // namespace

double AStarSquare::leastCostEstimate(aiNode* goal) {
    auto* g = static_cast<AStarSquare*>(goal);
    return std::abs(x - g->x) + std::abs(y - g->y);
}

float AStarSquare::stepCost() {
    Level* level = g_currentLevel;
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
        if (canStep(nx, ny) && i-- == 0) return &g_currentLevel->squareAt(nx, ny)->pathNode;
    }
    return nullptr;
}

AStarSquare** findPath(int x0, int y0, int x1, int y1, int* outLength, int, int, int, GameObj* mover) {
    g_pathMover = mover;
    Level* level = g_currentLevel;
    if (!level || !level->inMap(x0, y0) || !level->inMap(x1, y1)) return nullptr;
    std::vector<aiNode*> path;
    int state = runAStar(&level->squareAt(x0, y0)->pathNode, &level->squareAt(x1, y1)->pathNode, path);
    if (state == kSearching) return nullptr;
    if (outLength) *outLength = static_cast<int>(path.size());
    if (path.empty()) return nullptr;
    auto** result = new AStarSquare*[path.size()];
    for (size_t i = 0; i < path.size(); ++i) result[i] = static_cast<AStarSquare*>(path[i]);
    return result;
}

void initPathGrid() {
    Level* level = g_currentLevel;
    if (!level) return;
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            if (level->canEnterSquare(nullptr, x, y, true, false)) {
                level->squareAt(x, y)->pathNode.x = x;
                level->squareAt(x, y)->pathNode.y = y;
            }
        }
    }
}
