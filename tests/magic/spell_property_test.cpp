// Every spell of the shipped database, cast by the hero (selected, as a click would) and by a
// monster at random squares of small fixture levels: afterwards no square holds two objects that
// block, and every object stands in its own square's list.
#include "magic/hero_casting.h"
#include "creatures/man_template_db.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "magic/spell_casting.h"
#include "magic/spell_fixture.h"
#include "engine/animation_queue.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/screen.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/level_fixture.h"
#include "support/level_up_notices.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<std::vector<std::string>> kFixtureLevels = {
    {"##########", "#........#", "#..~~....#", "#........#", "#....#...#", "#........#", "##########"},
    {"#######", "#.....#", "#.#.#.#", "#.....#", "###D###", "#.....#", "#######"},
    {"....", "...."},
};

// What goes wrong on the level, as text; empty when nothing does.
std::string faultsOf(Level* level) {
    std::string faults;
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            const auto& objects = level->squareAt(x, y)->objects;
            const auto blockers = std::count_if(objects.begin(), objects.end(), [](GameObj* o) { return o->blocksMovement; });
            if (blockers > 1) faults += "two blockers on " + std::to_string(x) + "," + std::to_string(y) + "; ";
        }
    }
    for (GameObj* object : level->allObjects) {
        if (!object->square) continue;
        const auto& list = object->square->objects;
        const bool listed = std::find(list.begin(), list.end(), object) != list.end();
        if (!listed || !level->inMap(object->x, object->y) || object->square != level->squareAt(object->x, object->y)) {
            faults += object->getName() + " is not on its square's list; ";
        }
    }
    return faults;
}

struct SpellProperty : testing::Test {
    void SetUp() override {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        script::begin();
        clearEyeCandy();
        // Casting draws thousands of frames with no input to wait for.
        script::setExhaustedHandler([] {}, 1 << 30);
        gameSrand(7);
        seedRandomMT(7);
        ASSERT_TRUE(screen.ok());
        ASSERT_TRUE(loadTweakDB() && loadSpellDB() && loadMonDB() && loadManTemplateDB());
    }
    void TearDown() override {
        deleteHero();
        levels.reset();
        freeManTemplateDB();
        freeMonDB();
        freeSpellDB();
        clearTweakDB();
        clearMessageLog();
        clearEyeCandy();
        // The hit animations a cast asked for last would start on whatever takes their Bobs'
        // place in a later test.
        clearAnimationQueue();
        // Its thousands of frames pass without input: a later test's hero would strike his
        // long-idle pose at his first frame.
        g_idleMs = 0;
        g_selectedSpell = nullptr;
        script::end();
        freeEverySprite();
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string output = testing::internal::GetCapturedStdout();
        const std::string all = output + errors;
        if (HasFailure()) std::fputs(all.substr(all.size() > 20000 ? all.size() - 20000 : 0).c_str(), stderr);
    }
    // A spell of experience may level the hero up: its notice would wait for input forever.
    testsupport::LevelUpNotices levelUpNotices;
    std::pair<int, int> randomSquare(Level* level) {
        return {static_cast<int>(pick() % level->width), static_cast<int>(pick() % level->height)};
    }
    std::pair<int, int> randomFreeFloor(Level* level) {
        for (;;) {
            auto [x, y] = randomSquare(level);
            if (level->squareAt(x, y)->terrain == kTerrainFloor && !level->isSquareOccupied(x, y, true)) return {x, y};
        }
    }
    // A fresh level of the fixtures with the hero (of a fighter's skill and three wizards') and
    // two monsters on free floor.
    Level* freshLevel(size_t which) {
        deleteHero();
        Level* level = levels->add(kFixtureLevels[which % kFixtureLevels.size()]);
        g_currentLevel = level;
        level->buildTileGraphics(0, 0, level->width, level->height);
        g_player = new Player();
        for (int skill : {kSkillSwords, kSkillBloodMage, kSkillAstrology, kSkillGolemancy}) g_player->skillLevel[skill] = 1;
        g_player->chooseSkill();
        auto [hx, hy] = randomFreeFloor(level);
        g_player->placeAt(hx, hy, level, 1);
        for (int i = 0; i < 2; ++i) {
            auto [mx, my] = randomFreeFloor(level);
            (new Monster(g_monsterDefs[pick() % g_monsterDefs.size()].get()))->placeAt(mx, my, level, 1);
        }
        return level;
    }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    std::unique_ptr<testsupport::LevelFixture> levels = std::make_unique<testsupport::LevelFixture>();
    std::mt19937 pick{2024};
};

}  // namespace

TEST_F(SpellProperty, EveryDefaultSpellCastByTheHeroAndByAMonsterLeavesTheLevelWhole) {
    ASSERT_FALSE(g_spellDefs.empty());
    for (size_t i = 0; i < g_spellDefs.size(); ++i) {
        SpellDef* spell = g_spellDefs[i].get();
        SCOPED_TRACE(spell->name);
        Level* level = freshLevel(i);

        g_player->mp = 1000;
        spell->downtimeLeft = 0;
        const auto [heroTargetX, heroTargetY] = randomSquare(level);
        playerCastSpell(spell, heroTargetX, heroTargetY);
        flushMoves();
        EXPECT_EQ(faultsOf(level), "") << "cast by the hero";

        Monster* caster = nullptr;
        for (Monster* monster : level->monsters) {
            if (monster->hp > 0 && !monster->dead) caster = monster;
        }
        if (!caster || g_currentLevel != level) continue;
        const auto [tx, ty] = pick() % 2 ? randomSquare(level) : std::pair<int, int>(g_player->x, g_player->y);
        castSpell(spell, caster->x, caster->y, tx, ty, caster, nullptr);
        flushMoves();
        EXPECT_EQ(faultsOf(level), "") << "cast by a monster";
    }
}
