#include "creatures/level_building.h"

#include "creatures/population.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "things/consumables.h"
#include "things/door.h"
#include "things/item_factory.h"
#include "things/level_dressing.h"
#include "things/money.h"
#include "things/quest.h"
#include "things/shop.h"
#include "things/stairs.h"
#include "world/tweak_db.h"

namespace {

// A few more each level down, each on plain floor.
void placeFood(Level& level) {
    for (int i = 0; i < getTweakInt("minimum food per level") + 4 * level.depth; ++i) {
        int x, y;
        if (!findRandomFreeFloor(&x, &y, &level) || level.squareAt(x, y)->terrain != kTerrainFloor) continue;
        if (ItemDef* food = pickRandomFoodOrDrinkDef()) (new Food(food))->placeAt(x, y, &level, 0);
    }
}

}  // namespace

std::unique_ptr<Level> buildLevel(int depth, int width, int height) {
    auto level = std::make_unique<Level>(0, depth);
    if (!level->generateRooms(width, height)) return nullptr;
    placeDoors(*level);
    furnishPlacedRooms(*level);
    flushMoves();
    placeLeverVaults(*level);
    if (!level->addStaircases()) return nullptr;
    placeStairObjects(*level);
    placeTreasures(*level);
    scatterGeneratorFurniture(*level);
    level->listWaterSquares();
    placeQuestBlocker(*level);
    flushMoves();
    placeBranchBlockers(*level);
    placeTeleporterPairs(*level);
    scatterGroats(*level, getTweakInt("groats per level") * (depth + 1), 30);
    placeFood(*level);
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
    for (const PlacedRoom& placed : level.placedRooms) {
        placeRoomBlockersAndEngravings(level, placed);
        placeRoomTraps(level, placed);
        furnishRoomCreatures(&level, placed);
        placeRoomPedestals(level, placed);
        placeRoomElements(level, placed);
        // The loot comes here once items exist.
        placeRoomDecorations(level, placed);
        furnishShop(level, placed);
    }
}
