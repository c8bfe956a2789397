#pragma once
// A small level (the first a test draws is the current one) of the built data's working folder for the effects of spells: a hero of the skill
// screen's making, monsters of one hand-written definition with no magic resistance, haywire or
// armour (so no roll keeps a spell off them), furniture that records being shattered, and one
// spell whose single effect a test sets up and runs on a square. Lines on standard output are
// kept out unless the test fails.

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "magic/spell_effects.h"
#include "engine/eye_candy.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/level_fixture.h"
#include "support/test_support.h"
#include "things/item.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace effects_test {

// Furniture that cannot be hit: a spell shatters it.
struct Breakable : GameObj {
    void shatter() override { ++shattered; }
    int shattered = 0;
};

// Creatures that never resist, dodge or strike back: the rolls then decide nothing.
inline void makeDefenceless(Hittable* creature) {
    for (int stat : {kStatMagicResistance, kStatHaywire, kStatArmourAbsorption, kStatDodge, kStatBlock, kStatCounter,
                     kStatCrit}) {
        creature->secondaryBase[stat] = 0;
        creature->secondaryBonus[stat] = 0;
        creature->secondaryTotal[stat] = 0;
    }
}

// A monster that loses the life it is dealt, whatever its own damage handling does besides.
struct Victim : Monster {
    explicit Victim(MonsterDef* definition) : Monster(definition) {}
    bool takeDamage2(Hittable*, int amount, std::string, int, int) override {
        hp -= amount;
        return false;
    }
};

class SpellEffects : public ::testing::Test {
protected:
    void SetUp() override {
        ::testing::internal::CaptureStdout();
        script::begin();
        gameSrand(1);
        seedRandomMT(1);
        const std::string monsters = R"(<monsters><monster name="Mote" level="0"/></monsters>)";
        ASSERT_TRUE(parseMonDB("monsters", monsters.data(), monsters.size()));
        effect.code = kEffectDamage;
        spell.name = "Test Spell";
    }
    void TearDown() override {
        // What a conjuring spell put in his hand is nobody's but the hand's.
        delete g_heldItem;
        g_heldItem = nullptr;
        if (g_player) {
            // Levels delete the objects on them; the hero is taken off first.
            if (g_player->GameObj::level) {
                g_player->GameObj::level->removeObjectFromSquare(g_player);
                g_player->GameObj::level->removeObject(g_player);
            }
            delete g_player;
            g_player = nullptr;
        }
        levels.reset();
        clearEyeCandy();
        scriptGameRand({});
        freeSpellDB();
        freeMonDB();
        freeEverySprite();
        script::end();
        const std::string output = ::testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }

    Level* map(const std::vector<std::string>& rows) {
        level = levels->add(rows);
        return level;
    }
    Player* hero(int x, int y) {
        ::testing::internal::CaptureStderr();
        g_player = new Player();
        g_player->skillLevel[0] = 1;
        g_player->chooseSkill();
        ::testing::internal::GetCapturedStderr();
        makeDefenceless(g_player);
        g_player->placeAt(x, y, level, 0);
        return g_player;
    }
    Monster* monster(int x, int y) {
        Monster* m = new Victim(g_monsterDefs.front().get());
        makeDefenceless(m);
        m->secondaryTotal[kStatLife] = 50;
        m->hp = 50;
        m->placeAt(x, y, level, 0);
        return m;
    }
    Breakable* breakable(int x, int y) {
        Breakable* b = new Breakable();
        b->placeAt(x, y, level, 0);
        return b;
    }
    // A spell of the database by that name, with one effect of the given code.
    SpellDef* namedSpell(const std::string& name, int code) {
        g_spellDefs.push_back(std::make_unique<SpellDef>());
        SpellDef* s = g_spellDefs.back().get();
        s->name = name;
        s->effects.emplace_back();
        s->effects.back().code = code;
        return s;
    }
    EffectOutcome run(int x, int y, Hittable* caster, const char* cause = nullptr) {
        EffectCall call;
        call.spell = &spell;
        call.effect = &effect;
        call.x = x;
        call.y = y;
        call.caster = caster;
        call.cause = cause;
        return runSpellEffect(call);
    }
    // Animations playing on the square (impacts, explosions).
    size_t animationsOn(int x, int y) { return level->squareAt(x, y)->bobs.size(); }

    testsupport::GameWorkingFolder folder;
    std::unique_ptr<testsupport::LevelFixture> levels = std::make_unique<testsupport::LevelFixture>();
    Level* level = nullptr;
    SpellDef spell;
    SpellEffect effect;
};

}  // namespace effects_test
