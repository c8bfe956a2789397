#pragma once
// Monsters of hand-written definitions on small drawn levels beside a hero of the skill screen's
// making, under the virtual clock and a headless screen. Definitions have no sprites, so nothing
// waits on an animation; "Monster takes" lines and the hero's lines stay out of the output.

#include "creatures/creature_hooks.h"
#include "creatures/hero_test_fixture.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "levels/astar_square.h"
#include "levels/level.h"
#include "support/level_fixture.h"
#include "support/screen_support.h"
#include "world/tweak_db.h"

#include <memory>
#include <string>
#include <vector>

struct RecordedCast {
    SpellDef* spell;
    int fromX, fromY, toX, toY;
    Hittable* caster;
};
inline std::vector<RecordedCast> g_recordedCasts;

// Records the casts, whatever the hook's result and last argument are.
template <class Hook>
struct CastRecorder;
template <class Result, class Last>
struct CastRecorder<Result (*)(SpellDef*, int, int, int, int, Hittable*, Last)> {
    static Result record(SpellDef* spell, int fromX, int fromY, int toX, int toY, Hittable* caster, Last) {
        g_recordedCasts.push_back({spell, fromX, fromY, toX, toY, caster});
        return Result();
    }
};

struct MonsterFight : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        clearTweakDB();
        world = std::make_unique<testsupport::LevelFixture>();
        savedHooks = g_creatureHooks;
        g_creatureHooks.castSpell = CastRecorder<decltype(CreatureHooks::castSpell)>::record;
        g_recordedCasts.clear();
    }
    void TearDown() override {
        if (g_player && g_player->GameObj::level) {
            g_player->GameObj::level->removeObjectFromSquare(g_player);
            g_player->GameObj::level->removeObject(g_player);
            // The levels go first: he must not reach his own into his destructor.
            g_player->GameObj::level = nullptr;
        }
        world.reset();
        g_creatureHooks = savedHooks;
        clearEyeCandy();
        freeMonDB();
        clearTweakDB();
        HeroFixture::TearDown();
    }
    // A fresh fixture for the next case of a table.
    void restart() {
        TearDown();
        SetUp();
    }
    Level* levelOf(const std::vector<std::string>& rows) {
        Level* level = world->add(rows);
        for (int y = 0; y < level->height; ++y)
            for (int x = 0; x < level->width; ++x) level->squareAt(x, y)->shown = 1;
        return level;
    }
    // A Swords hero on (x, y) of the current level, its paths ready.
    Player* heroAt(int x, int y) {
        Player* hero = newHero({kSkillSwords});
        hero->placeAt(x, y, g_currentLevel, 0);
        initPathGrid();
        return hero;
    }
    // `body` goes inside a <monster name="..."> of no stat groups and 20 life.
    MonsterDef* define(const std::string& name, const std::string& body = "") {
        const std::string xml = "<m><monster name=\"" + name + "\"><secondarybuff id=\"0\" amount=\"20\"/>" + body +
                                "</monster></m>";
        EXPECT_TRUE(parseMonDB("monsters", xml.data(), xml.size()));
        return g_monsterDefs.back().get();
    }
    Monster* monsterAt(MonsterDef* def, int x, int y) {
        Monster* monster = new Monster(def);
        monster->placeAt(x, y, g_currentLevel, 0);
        return monster;
    }

    CreatureHooks savedHooks = g_creatureHooks;
    testsupport::HeadlessScreen screen{640, 480};
    std::unique_ptr<testsupport::LevelFixture> world;
};
