// Objects read from arbitrary bytes, as a container reads them from a save file: every read
// either yields a placed or unplaced object or fails the load cleanly, never a crash or a leak.
// Furniture among them checks its branch entries, splat kinds, contents and picture paths.
#include "creatures/monster_db.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/game_obj.h"
#include "levels/object_queues.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Each object read announces itself on standard output.
    std::freopen("/dev/null", "w", stdout);
    // Two kinds of monster (indexes 0 and 1), without sprites to look for.
    const std::string monsters = R"(<monsters><monster name="A"><monster name="B"/></monster></monsters>)";
    parseMonDB("monsters", monsters.data(), monsters.size());
    // A branch of one breakable and two blockers, so the furniture's saved indices are checked
    // against something.
    const std::string branches = R"(<b><branch id="0" name="A"><leveldata min="0" max="9"/>
        <breakable name="crate" sprite="dungeon/breakables/urn.spr"/><blocker png="dungeon/blockers/barrel.png"/>
        <blocker png="dungeon/blockers/moss.png" passable="1"/></branch></b>)";
    parseBranchDB("branches", branches.data(), branches.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Level* level = new Level(0, 0);
    level->allocateSquares(4, 3);
    level->branchId = 0;
    g_levels.push_back(level);
    g_currentLevel = level;

    SaveReader in(reinterpret_cast<const char*>(data), size);
    std::vector<GameObj*> unplaced;
    while (!in.failed() && !in.atEnd()) {
        GameObj* object = readOptionalObject(in);
        if (object && !object->level) unplaced.push_back(object);
    }
    for (GameObj* object : unplaced) delete object;
    g_currentLevel = nullptr;
    g_levels.clear();
    delete level;
    flushDestroyed();
    return 0;
}
