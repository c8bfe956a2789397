// The rooms and monsters the game ships people every depth: the monsters the room templates name
// exist, every depth has monsters to draw and hordes to make, and the villain is there.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "creatures/monster_db.h"
#include "creatures/population.h"
#include "levels/room_db.h"
#include "support/test_support.h"
#include "world/spell_db.h"

namespace {

struct ShippedPopulation : testing::Test {
    void SetUp() override {
        const std::string game = testsupport::sourceFolder() + "/data/game/";
        const std::string rooms = testsupport::readFile(game + "rooms.xml");
        const std::string spells = testsupport::readFile(game + "spellDB.xml");
        const std::string monsters = testsupport::readFile(game + "monDB.xml");
        ASSERT_TRUE(parseRooms("rooms.xml", rooms.data(), rooms.size()));
        // The spells first, as at start-up: the monsters name them.
        ASSERT_TRUE(parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip));
        ASSERT_TRUE(parseMonDB("monDB.xml", monsters.data(), monsters.size()));
        buildMonsterDefsByLevel();
    }
    void TearDown() override {
        freeRooms();
        freeMonDB();
        buildMonsterDefsByLevel();
        freeSpellDB();
    }
};

}  // namespace

TEST_F(ShippedPopulation, TheRoomsNameOnlyMonstersThatExist) {
    std::set<std::string> missing;
    for (const auto& room : g_roomDefs) {
        for (const RoomMonsterRecord& record : room->monsters) {
            if (!record.name.empty() && !findMonsterDefByDisplayName(record.name.c_str())) missing.insert(record.name);
        }
        for (const RoomHordeRecord& record : room->hordes) {
            if (!record.name.empty() && !findMonsterDefByDisplayName(record.name.c_str())) missing.insert(record.name);
        }
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " unknown, the first \"" << (missing.empty() ? "" : *missing.begin()) << "\"";
}

TEST_F(ShippedPopulation, EveryDepthHasWalkersForHordesAndTheVillainWaitsAtTheBottom) {
    for (int level = 0; level < kMonsterLevelCount; ++level) {
        int walkers = 0;
        for (MonsterDef* def : g_monsterDefsByLevel[static_cast<size_t>(level)]) walkers += def->terrain != kMonsterSwims;
        EXPECT_GE(walkers, 2) << "monster level " << level;
    }
    MonsterDef* villain = findMonsterDefByDisplayName("Lord Vashkel");
    ASSERT_NE(villain, nullptr);
    EXPECT_NE(villain->special, 0);  // never drawn at random
}
