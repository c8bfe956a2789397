#pragma once
// A hero on small fixture levels with the default branches, for the furniture's tests: the levels,
// the branches and the tuning values set go again at the end, queued deletions are made.

#include "creatures/hero_skills.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "levels/dungeon_data.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "support/hero_test_base.h"
#include "support/level_fixture.h"
#include "support/level_up_notices.h"
#include "world/tweak_db.h"

#include <algorithm>
#include <string>
#include <vector>

namespace furniture_test {

struct FurnitureTest : testsupport::HeroTestBase {
    void SetUp() override {
        HeroTestBase::SetUp();
        // The experience the furniture gives never levels the hero up here.
        std::copy(std::begin(g_experienceTable), std::end(g_experienceTable), savedExperienceTable);
        std::fill(std::begin(g_experienceTable), std::end(g_experienceTable), 1 << 30);
        ASSERT_TRUE(branches.ok);
        g_player = new Player();
    }
    void TearDown() override {
        // The pop-ups of a lockpick or a smashed statue show cached sprites, which go next.
        clearEyeCandy();
        HeroTestBase::TearDown();
        clearTweakDB();
        std::copy(std::begin(savedExperienceTable), std::end(savedExperienceTable), g_experienceTable);
    }
    Level* map(const std::vector<std::string>& rows, int depth = 0) { return world.add(rows, depth); }
    Player* heroAt(Level* level, int x, int y) {
        g_player->placeAt(x, y, level, 0);
        return g_player;
    }
    static void setTweak(const char* name, int value) {
        for (auto& table : g_tweakInts) table[name] = value;
    }

    int savedExperienceTable[kExperienceTableSize] = {};
    testsupport::LevelUpNotices notices;
    DefaultBranches branches;
    testsupport::LevelFixture world;
};

}  // namespace furniture_test
