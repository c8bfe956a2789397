#include "levels/level.h"
#include "levels/level_generator.h"
#include "levels/level_hooks.h"

namespace {

// Every doorway gets open floor on all eight sides; void left under new floor becomes wall, so
// the floor has a wall face above it.
void openAroundDoorways(Level& level) {
    for (int x = 0; x < level.width; ++x) {
        for (int y = 0; y < level.height; ++y) {
            if (level.squareAt(x, y)->terrain != kTerrainDoorway) continue;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if ((dx != 0 || dy != 0) && level.inMap(x + dx, y + dy)) {
                        level.squareAt(x + dx, y + dy)->terrain = kTerrainFloor;
                    }
                }
            }
        }
    }
    for (int x = 0; x < level.width; ++x) {
        for (int y = 0; y + 1 < level.height; ++y) {
            Square* s = level.squareAt(x, y);
            if (s->terrain == kTerrainVoid && level.squareAt(x, y + 1)->terrain == kTerrainFloor) s->terrain = kTerrainWall;
        }
    }
}

}  // namespace

void Level::furnishPlacedRooms() {
    openAroundDoorways(*this);
    invalidateSight();
    for (const PlacedRoom& placed : g_placedRooms) g_levelHooks.furnishRoom(this, placed);
}
