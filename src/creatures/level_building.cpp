#include "creatures/level_building.h"

#include "creatures/population.h"
#include "levels/level.h"

std::unique_ptr<Level> buildLevel(int depth, int width, int height) {
    auto level = std::make_unique<Level>(0, depth);
    if (!level->generateRooms(width, height)) return nullptr;
    furnishPlacedRooms(*level);
    // The lever vaults come here once the levers exist.
    if (!level->addStaircases()) return nullptr;
    level->listWaterSquares();
    // The quest blocker, features, teleporters, money and food come here once their objects exist.
    populateNewLevel(level.get());
    return level;
}

std::unique_ptr<Level> buildTutorialLevel(const char* roomName, int startDX, int startDY) {
    auto level = std::make_unique<Level>(0, 0);
    if (!level->generateFromRoom(roomName, startDX, startDY)) return nullptr;
    furnishPlacedRooms(*level);
    return level;
}

void furnishPlacedRooms(Level& level) {
    level.openAroundDoorways();
    for (const PlacedRoom& placed : level.placedRooms) furnishRoomCreatures(&level, placed);
}
