#include "levels/level.h"

bool Level::build(int newWidth, int newHeight) {
    if (!generate(newWidth, newHeight)) return false;
    waterSquares.clear();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (squareAt(x, y)->terrain == kTerrainWater) waterSquares.emplace_back(x, y);
        }
    }
    // The level-wide population (quest blocker, features, teleporters, money, food, the villain)
    // follows here once its objects exist.
    return true;
}
