#include "creatures/level_change.h"

#include "creatures/kind_sprites.h"
#include "creatures/level_building.h"
#include "creatures/monster.h"
#include "creatures/player.h"
#include "creatures/world_tick.h"
#include "engine/dungeon_music.h"
#include "engine/frame_port.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "levels/astar_square.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/map_picture.h"
#include "platform/input.h"
#include "platform/random.h"

namespace {

// Random draws before the warp falls back to a search of the whole level.
const int kWarpDraws = 10000;

// The monsters' sprites are dropped at every level change, but for the kinds living at the depth
// arrived at. Every monster of the game lets go of its own first, so none keeps a freed one;
// those of a level the hero enters fetch theirs again.
void purgeMonsterSprites(int depth) {
    for (Level* level : g_levels) {
        for (Monster* monster : level->monsters) monster->forgetSprites();
    }
    stockKindSpritesFor(depth);
}

void fetchMonsterSprites(Level* level) {
    if (!level) return;
    for (Monster* monster : level->monsters) monster->loadSprites();
}


// The hero arrives on (x, y) of the level and it becomes the current one.
void arriveOn(Level* level, int x, int y, int branch) {
    g_monsterZooActive = 0;
    // A level read from a save is tiled when the hero first comes back to it.
    level->ensureTileGraphics();
    // Current before he looks round, so the rooms he sees on arrival are discovered.
    g_currentLevel = level;
    // Only the level shown keeps a picture of its map (megabytes at a large screen).
    for (Level* other : g_levels) {
        if (other != level) other->mapPicture.reset();
    }
    if (g_player) g_player->placeAt(x, y, level, 0);
    initPathGrid();
    g_framePort.flushInput();
    resumeLevelMusic(branch);
}

// Every level change stops the hero's walk, takes his walk marker off the map and forgets
// what he counted on the level he leaves.
void resetHeroForLevelChange() {
    Player* hero = g_player;
    if (!hero) return;
    hero->interrupted = true;
    hero->destinationMarker.removeFromTiles();
    hero->zooMonstersLeft = 0;
    hero->levelVisitCounter = 0;
}

// Arriving by the stairs of a descent puts the hero in the stair square's room.
void enterStairRoom(Level* level, int x, int y) {
    if (g_player) g_player->roomIndex = level->squareAt(x, y)->roomIndex;
}

void setHeroIdle() {
    if (g_player) g_player->setIdleSprite();
}

bool heroHasRoomAt(Level* level, int x, int y, bool avoidShopFloor) {
    if (avoidShopFloor && level->inMap(x, y) && level->squareAt(x, y)->terrain == kTerrainShopFloor) return false;
    // Objects never stop the hero's own steps, but he must not land on a creature.
    if (level->inMap(x, y) && level->isSquareOccupied(x, y, false)) return false;
    const int around[5][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& d : around) {
        if (!level->canEnterSquare(g_player, x + d[0], y + d[1], true, false)) return false;
    }
    return true;
}

// A level not visited before: built, tiled and kept for the rest of the game. Null, with the
// reason in the log, when the databases cannot make it.
Level* buildNewLevel(int depth) {
    purgeMonsterSprites(depth);
    std::unique_ptr<Level> level = buildLevel(depth, 100, 100);
    if (!level) return nullptr;
    level->buildTileGraphics(0, 0, 100, 100);
    level->clearScratchMap();
    g_levels.push_back(level.get());
    return level.release();
}

// The hero arrives at the stairs of that kind on the first level of that depth built so far
// that has such stairs; false when none has. Going down also enters the stair square's room and
// rests the hero; going up does neither.
bool arriveOnBuiltLevel(uint8_t stairs, int stairId, int branch, int depth) {
    const bool descending = stairs == kTerrainStairsUp;
    for (Level* level : g_levels) {
        if (level->depth != depth) continue;
        restockMonsterSprites(level);
        int x, y;
        if (!findStairSquare(level, stairs, stairId, &x, &y)) continue;
        if (descending) {
            enterStairRoom(level, x, y);
            setHeroIdle();
        }
        arriveOn(level, x, y, branch);
        return true;
    }
    return false;
}

}  // namespace

void restockMonsterSprites(Level* level) {
    purgeMonsterSprites(level->depth);
    fetchMonsterSprites(level);
}

bool findStairSquare(Level* level, uint8_t terrain, int stairId, int* outX, int* outY, bool* exactIndex) {
    if (exactIndex) *exactIndex = false;
    int firstX = -1, firstY = -1;
    for (int x = 0; x < level->width; ++x) {
        for (int y = 0; y < level->height; ++y) {
            Square* s = level->squareAt(x, y);
            if (s->terrain != terrain) continue;
            if (s->stairIndex == stairId) {
                *outX = x;
                *outY = y;
                if (exactIndex) *exactIndex = true;
                return true;
            }
            if (firstX < 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    if (firstX < 0) return false;
    *outX = firstX;
    *outY = firstY;
    return true;
}

bool findWarpSquare(Level* level, int span, int* outX, int* outY, bool avoidShopFloor) {
    for (int attempt = 0; attempt < kWarpDraws; ++attempt) {
        int x = randomBelow(span);
        int y = randomBelow(span);
        if (heroHasRoomAt(level, x, y, avoidShopFloor)) {
            *outX = x;
            *outY = y;
            return true;
        }
    }
    for (int x = 0; x < level->width; ++x) {
        for (int y = 0; y < level->height; ++y) {
            if (heroHasRoomAt(level, x, y, avoidShopFloor)) {
                *outX = x;
                *outY = y;
                return true;
            }
        }
    }
    return false;
}

void descendToLevel(int stairId, int branch, int depth) {
    resetHeroForLevelChange();
    if (arriveOnBuiltLevel(kTerrainStairsUp, stairId, branch, depth)) return;
    Level* level = buildNewLevel(depth);
    int x, y;
    bool exactIndex = false;
    if (level && findStairSquare(level, kTerrainStairsUp, stairId, &x, &y, &exactIndex)) {
        // The staircase of the same index is entered without its room; the hero's next step records it.
        if (!exactIndex) enterStairRoom(level, x, y);
        setHeroIdle();
        arriveOn(level, x, y, branch);
        return;
    }
    // He stays where he is: the monsters he sees show their sprites again.
    fetchMonsterSprites(g_currentLevel);
    stopHeroForDialog();
    showMessageDialog(
        "There has been a real sod up while creating your level. As a consequence, you're not going anywhere.",
        "ui/dialog_but_OK", nullptr);
    g_lastFrameTicks = getTicksLogged();
}

void ascendToLevel(int stairId, int branch, int depth) {
    resetHeroForLevelChange();
    if (branch == 0 && depth == -1) return;
    if (!arriveOnBuiltLevel(kTerrainStairsDown, stairId, branch, depth)) fetchMonsterSprites(g_currentLevel);
}

void warpToNextLevel() {
    if (!g_currentLevel) return;
    resetHeroForLevelChange();
    int depth = g_currentLevel->depth + 1;
    for (Level* level : g_levels) {
        if (level->depth != depth) continue;
        restockMonsterSprites(level);
        int x, y;
        if (!findWarpSquare(level, 98, &x, &y)) {
            fetchMonsterSprites(g_currentLevel);
            return;
        }
        g_heroInShop = 0;
        setHeroIdle();
        arriveOn(level, x, y, level->branchId);
        return;
    }
    Level* level = buildNewLevel(depth);
    int x, y;
    if (!level || !findWarpSquare(level, 100, &x, &y, true)) {
        fetchMonsterSprites(g_currentLevel);
        return;
    }
    g_heroInShop = 0;
    setHeroIdle();
    arriveOn(level, x, y, level->branchId);
}

void resumeLevelMusic(int branch) {
    g_monsterZooActive = 0;
    g_heroInShop = 0;
    if (!g_musicOverride) return;
    g_musicOverride = false;
    BranchDef* def = branch == 0 ? nullptr : findBranchById(branch);
    // The dungeon's own rotation also serves a branch the database does not know.
    if (def && !def->music.empty()) {
        playMusic(def->music.c_str(), "");
    } else {
        updateBackgroundMusic(true);
    }
}
