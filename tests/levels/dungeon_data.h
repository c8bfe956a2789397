#pragma once
// The default dungeon databases (branches, rooms, tuning values and the words rooms are named
// with, or the branches alone) read from the source tree for the dungeon tests, and released
// again afterwards.

#include "levels/branch_db.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "world/tweak_db.h"
#include "support/test_support.h"
#include "world/text_db.h"

#include <gtest/gtest.h>

#include <string>

struct DefaultDungeonData {
    // New levels load their branch's tile set from the game's data.
    testsupport::MountedGameData mounted;
    DefaultDungeonData() {
        std::string game = testsupport::sourceFolder() + "/data/game/";
        std::string branches = testsupport::readFile(game + "branchDB.xml");
        std::string rooms = testsupport::readFile(game + "rooms.xml");
        std::string tweaks = testsupport::readFile(game + "tweakDB.xml");
        std::string text = testsupport::readFile(game + "text.xml");
        ok = parseBranchDB("branchDB.xml", branches.data(), branches.size()) &&
             parseRooms("rooms.xml", rooms.data(), rooms.size()) &&
             parseTweakDB("tweakDB.xml", tweaks.data(), tweaks.size()) && parseTextDB("text.xml", text.data(), text.size());
    }
    ~DefaultDungeonData() {
        freeTextDB();
        freeRooms();
        freeBranchDB();
        clearTweakDB();
    }
    bool ok = false;
};

// The default branches alone, read from the source tree, released again afterwards.
struct DefaultBranches {
    // New levels load their branch's tile set from the game's data.
    testsupport::MountedGameData mounted;
    DefaultBranches() {
        std::string xml = testsupport::readFile(testsupport::sourceFolder() + "/data/game/branchDB.xml");
        ok = parseBranchDB("branchDB.xml", xml.data(), xml.size());
    }
    ~DefaultBranches() { freeBranchDB(); }
    bool ok = false;
};

// Both random generators from one seed.
inline void seedBoth(uint32_t seed) {
    gameSrand(seed);
    seedRandomMT(seed);
}
