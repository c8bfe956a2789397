// The area spells the game ships that are aimed at a square (bursts, cones, beams and the
// templates laid on the target) strike a monster standing on that square.

#include "creatures/man_template_db.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "magic/spell_casting.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/casting_hero_fixture.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Spells centred on their caster (areas, templates anchored on him) strike round him wherever he
// aims; these strike where he aims.
bool aimedAtTheTarget(const SpellDef& spell) {
    switch (spell.targetType) {
        case kTargetFireball:
        case kTargetCone:
        case kTargetBeam:
        case kTargetDiggingBeam:
        case kTargetBeamMissile:
            return true;
        case kTargetTemplate:
            return spell.anchored == 0;
        default:
            return false;
    }
}

bool dealsDamage(const SpellDef& spell) {
    for (const SpellEffect& effect : spell.effects) {
        if (effect.code != kEffectDamage) continue;
        for (int type = 0; type < kDamageTypeCount; ++type) {
            if (effect.amounts[type] > 0) return true;
        }
    }
    return false;
}

struct ShippedAreaSpells : testsupport::CastingHeroTest {
    void SetUp() override {
        ASSERT_TRUE(startCasting(3));
        ASSERT_TRUE(loadTweakDB() && loadSpellDB() && loadManTemplateDB());
        // Much life and no magic resistance: every spell that reaches it hurts it.
        const std::string target = R"(<monsters><monster name="Target"><secondarybuff id="0" amount="1000"/>
            <secondarybuff id="11" amount="-1000"/></monster></monsters>)";
        ASSERT_TRUE(parseMonDB("monsters", target.data(), target.size()));
    }
    // A fresh open level, every square in view, with the hero on (2, 2).
    Level* freshLevel() {
        return freshLevelWithHero({".........", ".........", ".........", ".........", "........."});
    }
};

}  // namespace

TEST_F(ShippedAreaSpells, EverySpellAimedAtASquareStrikesTheMonsterStandingOnIt) {
    int checked = 0;
    for (const auto& owned : g_spellDefs) {
        SpellDef* spell = owned.get();
        if (!aimedAtTheTarget(*spell) || !dealsDamage(*spell)) continue;
        SCOPED_TRACE(spell->name);
        Level* level = freshLevel();
        Monster* monster = new Monster(g_monsterDefs[0].get());
        monster->placeAt(4, 2, level, 1);
        const int before = monster->hp;
        ASSERT_GT(before, 0);
        castSpell(spell, 2, 2, 4, 2, g_player, nullptr);
        EXPECT_LT(monster->hp, before);
        flushDestroyed();
        ++checked;
    }
    // The bursts, cones, beams and free templates of the database.
    EXPECT_GE(checked, 20);
}
