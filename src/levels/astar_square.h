#pragma once
// Paths over the squares of the current level: four-way steps, the Manhattan estimate, and step
// costs that make occupied squares very dear and stairs dear. Every square embeds its node.

#include "levels/astar.h"

#include <cstdint>
#include <vector>

class GameObj;

class AStarSquare : public aiNode {
public:
    AStarSquare() = default;
    AStarSquare(int nx, int ny) : x(nx), y(ny) {}
    double leastCostEstimate(aiNode* goal) override;
    // Leaving a square: 1 000 000 when occupied (the hero aside), 5 000 on stairs, else 1.
    float stepCost() override;
    // The squares north, south, east and west that the running search's mover may enter.
    int neighbourCount() override;
    aiNode* neighbour(int i) override;

    int x = 0;
    int y = 0;
};

// The records of the path searches on one level, one per square in flat arrays sized with the
// level; each is stamped with the search that wrote it, so that no search has to clear them.
struct SquarePathRecords {
    std::vector<SearchNode<int>> nodes;
    std::vector<unsigned> stamps;
    // Each square's coordinates, by index.
    std::vector<int16_t> xs;
    std::vector<int16_t> ys;
    unsigned lastSearch = 0;
};

// The mover of the running search (null for monsters, the hero for his walks); left set after.
extern GameObj* g_pathMover;

// A path on the current level from (x0, y0) to (x1, y1) for `mover`: a new array of its nodes,
// start first and goal last, that the caller frees with delete[]; `outLength` receives the count.
// Null when there is no path or the search ran out of steps (then `outLength` is not written).
// The three unnamed arguments play no part.
AStarSquare** findPath(int x0, int y0, int x1, int y1, int* outLength, int, int, int, GameObj* mover);
// Gives every enterable square of the current level its node's coordinates.
void initPathGrid();
