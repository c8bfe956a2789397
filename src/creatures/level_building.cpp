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

// What is made for a level while it is built (its monsters' life, the items drawn around the
// depth) takes that level's depth, not the one the hero still stands on: the level is current
// while it is built, and the one before is current again afterwards.
class CurrentWhileBuilt {
public:
    explicit CurrentWhileBuilt(Level* level) : previous_(g_currentLevel) { g_currentLevel = level; }
    ~CurrentWhileBuilt() { g_currentLevel = previous_; }
    CurrentWhileBuilt(const CurrentWhileBuilt&) = delete;
    CurrentWhileBuilt& operator=(const CurrentWhileBuilt&) = delete;

private:
    Level* previous_;
};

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
    CurrentWhileBuilt current(level.get());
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
        placeRoomLoot(level, placed);
        placeRoomDecorations(level, placed);
        furnishShop(level, placed);
    }
}
