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
#include "support/level_fixture.h"
#include "support/level_up_notices.h"
#include "support/screen_support.h"
#include "support/test_support.h"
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

struct ShippedAreaSpells : testing::Test {
    void SetUp() override {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        script::begin();
        // Casting draws frames with no input to wait for.
        script::setExhaustedHandler([] {}, 1 << 30);
        gameSrand(3);
        seedRandomMT(3);
        clearEyeCandy();
        ASSERT_TRUE(screen.ok());
        ASSERT_TRUE(loadTweakDB() && loadSpellDB() && loadManTemplateDB());
        // Much life and no magic resistance: every spell that reaches it hurts it.
        const std::string target = R"(<monsters><monster name="Target"><secondarybuff id="0" amount="1000"/>
            <secondarybuff id="11" amount="-1000"/></monster></monsters>)";
        ASSERT_TRUE(parseMonDB("monsters", target.data(), target.size()));
    }
    void TearDown() override {
        deleteHero();
        levels.reset();
        freeMonDB();
        freeManTemplateDB();
        freeSpellDB();
        clearTweakDB();
        clearMessageLog();
        clearEyeCandy();
        script::end();
        freeEverySprite();
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs((output + errors).substr(0, 20000).c_str(), stderr);
    }
    static void deleteHero() {
        if (Level* on = g_player ? static_cast<GameObj*>(g_player)->level : nullptr) {
            on->removeObjectFromSquare(g_player);
            on->removeObject(g_player);
        }
        delete g_player;
        g_player = nullptr;
    }
    // A fresh open level, every square in view, with the hero on (2, 2).
    Level* freshLevel() {
        deleteHero();
        Level* level = levels->add({".........", ".........", ".........", ".........", "........."});
        g_currentLevel = level;
        level->buildTileGraphics(0, 0, level->width, level->height);
        for (int y = 0; y < level->height; ++y)
            for (int x = 0; x < level->width; ++x) level->squareAt(x, y)->shown = 1;
        g_player = new Player();
        g_player->skillLevel[kSkillNumeromancy] = 1;
        g_player->chooseSkill();
        g_player->placeAt(2, 2, level, 1);
        // He stands inside some of the bursts he aims.
        g_player->hp = 100000;
        return level;
    }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    testsupport::LevelUpNotices levelUpNotices;
    std::unique_ptr<testsupport::LevelFixture> levels = std::make_unique<testsupport::LevelFixture>();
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
