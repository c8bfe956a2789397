#pragma once
// Paths over the squares of the current level: four-way steps, the Manhattan estimate, and step
// costs that make occupied squares very dear and stairs dear. Every square embeds its node.

#include "levels/astar.h"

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

// The mover of the running search (null for monsters, the hero for his walks); left set after.
extern GameObj* g_pathMover;

// A path on the current level from (x0, y0) to (x1, y1) for `mover`: a new array of its nodes,
// start first and goal last, that the caller frees with delete[]; `outLength` receives the count.
// Null when there is no path or the search ran out of steps (then `outLength` is not written).
// The three unnamed arguments play no part.
AStarSquare** findPath(int x0, int y0, int x1, int y1, int* outLength, int, int, int, GameObj* mover);
// Gives every enterable square of the current level its node's coordinates.
void initPathGrid();
