// What a monster is at exact values: its life at the first depths, the place of its insolence and
// awareness in its save record, and the distance at which an invisible one shows.

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/level.h"
#include "platform/save_io.h"
#include "support/level_fixture.h"
#include "support/test_support.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using testsupport::LevelFixture;

namespace {

struct MonsterRecord : ::testing::Test {
    void SetUp() override {
        ::testing::internal::CaptureStdout();
        clearTweakDB();
    }
    void TearDown() override {
        delete g_player;
        g_player = nullptr;
        freeMonDB();
        clearTweakDB();
        // The hero's sprites.
        freeEverySprite();
        const std::string output = ::testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    MonsterDef* define(const std::string& xml) {
        const std::string all = "<monsters>" + xml + "</monsters>";
        EXPECT_TRUE(parseMonDB("monsters", all.data(), all.size()));
        return g_monsterDefs.empty() ? nullptr : g_monsterDefs.back().get();
    }
};

}  // namespace

TEST_F(MonsterRecord, LifeGrowsByTheScaleThePercentAndTheAdditionFromTheFirstDepth) {
    const std::string tweaks = R"(<t><tweak name="monster HP global scale" fval="1.5"/>
        <tweak name="monster additional HP percent per level" fval="0.1"/>
        <tweak name="monster additional HP per level" ival="3"/></t>)";
    ASSERT_TRUE(parseTweakDB("tweaks", tweaks.data(), tweaks.size()));
    // A life of 10 before the depth counts.
    MonsterDef* def = define(R"(<monster name="M"><stats numFig="3" numWiz="1"/><secondarybuff id="0" amount="1"/></monster>)");
    // 10 x 1.5 = 15; x (1 + 0.1 depth), truncated; + 3 depth.
    const std::pair<int, int> cases[] = {{0, 10}, {1, 19}, {2, 24}};
    for (auto [depth, life] : cases) {
        LevelFixture world;
        world.add({"..."}, depth);
        EXPECT_EQ(Monster(def).secondaryTotal[kStatLife], life) << "depth " << depth;
    }
}

TEST_F(MonsterRecord, InsolenceAndAwarenessAreTheFirstTwoWordsAfterTheKindAndTheQuestByte) {
    MonsterDef* def = define(R"(<monster name="M"/>)");
    for (auto [insolent, aware] : {std::pair<int, int>{1, 0}, {0, 1}}) {
        Monster m(def);
        m.insolent = insolent;
        m.aware = aware;
        SaveWriter base, whole;
        m.Hittable::save(base);
        m.save(whole);
        ASSERT_EQ(whole.bytes().compare(0, base.bytes().size(), base.bytes()), 0);
        const std::string own = whole.bytes().substr(base.bytes().size());
        SaveReader record(own);
        EXPECT_EQ(record.readInt(), def->index);
        EXPECT_EQ(record.readByte(), 0);
        EXPECT_EQ(record.readInt(), insolent);
        EXPECT_EQ(record.readInt(), aware);
        // Read back, each comes from its own place.
        SaveReader in(whole.bytes());
        Monster loaded(in);
        EXPECT_EQ(loaded.insolent, insolent);
        EXPECT_EQ(loaded.aware, aware);
    }
}

TEST_F(MonsterRecord, AnInvisibleMonsterShowsUpToExactlyTheHerosTrapSenseAway) {
    MonsterDef* def = define(R"(<monster name="Unseen"><ai invisible="1"/></monster>)");
    LevelFixture world;
    Level* level = world.add({"........"});
    g_player = new Player();
    g_player->placeAt(0, 0, level, 1);
    g_player->secondaryTotal[kStatTrapSense] = 3;
    // Squares counted along the row and column together.
    const std::pair<int, bool> cases[] = {{2, true}, {3, true}, {4, false}};
    for (auto [distance, shown] : cases) {
        Monster m(def);
        m.x = distance;
        m.y = 0;
        EXPECT_EQ(m.getName(), shown ? "Unseen" : "") << distance;
    }
    // The hero goes while his level still stands.
    delete g_player;
    g_player = nullptr;
}
