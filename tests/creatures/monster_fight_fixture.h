#pragma once
// Monsters of hand-written definitions on small drawn levels beside a hero of the skill screen's
// making, under the virtual clock and a headless screen. Definitions have no sprites, so nothing
// waits on an animation; "Monster takes" lines and the hero's lines stay out of the output. The
// spells a test makes are markers (magic/cast_marks.h), whose casts leave their marks.

#include "creatures/hero_test_fixture.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "levels/astar_square.h"
#include "levels/level.h"
#include "magic/cast_marks.h"
#include "support/level_fixture.h"
#include "support/screen_support.h"
#include "world/tweak_db.h"

#include <memory>
#include <string>
#include <vector>

struct MonsterFight : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        clearTweakDB();
        world = std::make_unique<testsupport::LevelFixture>();
    }
    void TearDown() override {
        if (g_player && g_player->GameObj::level) {
            g_player->GameObj::level->removeObjectFromSquare(g_player);
            g_player->GameObj::level->removeObject(g_player);
            // The levels go first: he must not reach his own into his destructor.
            g_player->GameObj::level = nullptr;
        }
        world.reset();
        clearEyeCandy();
        freeSpellDB();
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

    // The casts so far: marker spells (magic/cast_marks.h) leave their marks on the current level.
    static std::vector<testsupport::CastMark> casts() { return testsupport::castMarks(*g_currentLevel); }

    testsupport::HeadlessScreen screen{640, 480};
    std::unique_ptr<testsupport::LevelFixture> world;
};
