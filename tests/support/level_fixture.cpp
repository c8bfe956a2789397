/*
 * Builds levels from rows of characters and registers them in the game's globals. Drawn and
 * ready-made levels pass through the same step, so both end up in g_levels, and the fixture's
 * destructor deletes whatever that list holds by then. A separate helper sends one object through
 * the save writer and reader.
 */
#include "support/level_fixture.h"

#include "creatures/world_tick.h"
#include "levels/game_obj.h"
#include "platform/save_io.h"

#include <cstdlib>

namespace testsupport {

namespace {

// Sets `blocked` on every call, so the caller may pass it uninitialised. An unknown character
// aborts the run instead of becoming some default terrain.
uint8_t terrainOf(char c, bool& blocked) {
    blocked = false;
    switch (c) {
        case ' ': return kTerrainVoid;
        case '.': return kTerrainFloor;
        case '#': return kTerrainWall;
        case '<': return kTerrainStairsUp;
        case '>': return kTerrainStairsDown;
        case ',': return kTerrainFloorVariant;
        case 'D': return kTerrainDoorway;
        case '~': return kTerrainWater;
        case 'L': return kTerrainLava;
        case 'g': return kTerrainGoo;
        case 'i': return kTerrainIce;
        case 's': return kTerrainShopFloor;
        case 'z': return kTerrainZooFloor;
        case 'X': blocked = true; return kTerrainFloor;
        default: std::abort();
    }
}

}  // namespace

Level* makeLevel(const std::vector<std::string>& rows, int depth) {
    Level* level = new Level(0, depth);
    int height = static_cast<int>(rows.size());
    // The first row sets the width for all; no rows at all give a level of 0 by 0.
    int width = height ? static_cast<int>(rows[0].size()) : 0;
    level->allocateSquares(width, height);
    for (int y = 0; y < height; ++y) {
        if (static_cast<int>(rows[y].size()) != width) std::abort();
        for (int x = 0; x < width; ++x) {
            bool blocked;
            Square* square = level->squareAt(x, y);
            square->terrain = terrainOf(rows[y][x], blocked);
            square->blocked = blocked ? 1 : 0;
        }
    }
    return level;
}

Level* LevelFixture::add(const std::vector<std::string>& rows, int depth) { return keep(std::unique_ptr<Level>(makeLevel(rows, depth))); }

Level* LevelFixture::keep(std::unique_ptr<Level> level) {
    if (!level) return nullptr;
    // Ownership is released only after the list has the pointer, so a push_back that throws still
    // frees the level.
    g_levels.push_back(level.get());
    if (!g_currentLevel) g_currentLevel = level.get();
    return level.release();
}

LevelFixture::~LevelFixture() {
    flushDestroyed();
    // Cleared before the deletes, so it never points to a freed level.
    g_currentLevel = nullptr;
    // The levels first: each takes with it what was queued to arrive on it.
    for (Level* level : g_levels) delete level;
    g_levels.clear();
    clearPendingMoves();
    g_ambientMessages.clear();
}

std::unique_ptr<GameObj> reloadObject(GameObj* object, std::string* error) {
    SaveWriter out;
    writeObject(out, object);
    SaveReader in(out.bytes());
    std::unique_ptr<GameObj> loaded(readObject(in));
    if (error) *error = in.error();
    return loaded;
}

}  // namespace testsupport
