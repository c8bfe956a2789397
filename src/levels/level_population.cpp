#include "levels/level.h"
#include "levels/level_hooks.h"

bool Level::build(int newWidth, int newHeight) {
    if (!generate(newWidth, newHeight)) return false;
    waterSquares.clear();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (squareAt(x, y)->terrain == kTerrainWater) waterSquares.emplace_back(x, y);
        }
    }
    // The quest blocker, features, teleporters, money and food come here once their objects exist.
    g_levelHooks.populateLevel(this);
    return true;
}
