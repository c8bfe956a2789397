#include "magic/hero_casting.h"

#include "magic/spell_fixture.h"
#include "creatures/world_tick.h"
#include "engine/sound.h"
#include "support/silent_sounds.h"

#include <functional>
#include <optional>

namespace {

// The hero casts on a small level; a resting spell of its own counts the turns that pass, and
// marker spells leave a mine on their square for every cast.
struct HeroCasting : SpellFixture {
    void SetUp() override {
        SpellFixture::SetUp();
        map({"...#.", ".....", "....."});
        // No life or mana comes back by itself during these turns.
        const std::string tweaks = R"(<t><tweak name="hpregenturns" ival="1000"/><tweak name="spregenturns" ival="1000"/></t>)";
        ASSERT_TRUE(parseTweakDB("tweaks", tweaks.data(), tweaks.size()));
        hero(2, 1, {kSkillBloodMage});
        clock = spells(R"(<spell name="Clock" downtime="100"/>)");
        clock->downtimeLeft = 100;
        sounds.emplace(std::vector<const char*>{"manalow1", "manalow2", "manalow3", "manalow4", "manalow5", "combo", "zap", "swing"});
    }
    void TearDown() override {
        sounds.reset();
        g_selectedSpell = nullptr;
        clearTweakDB();
        SpellFixture::TearDown();
    }
    int turnsPassed() const { return 100 - clock->downtimeLeft; }
    int castsOn(int x, int y) const { return static_cast<int>(level->squareAt(x, y)->spells.size()); }
    // The sounds played while `act` runs.
    int soundsDuring(const std::function<void()>& act) const {
        const int before = sounds->plays();
        act();
        return (sounds->plays() - before + 8) % 8;
    }
    void castAt(SpellDef* spell, int x, int y) { playerCastSpell(spell, x, y); }
    // Every cast of it lays one more mine on the square it strikes.
    SpellDef* marker(const std::string& attributes, const std::string& children = "") {
        return spells(R"(<spell name="Marker" mine="1" minePermanent="1" mineRadius="1" )" + attributes + ">" + children +
                      "</spell>");
    }

    SpellDef* clock = nullptr;
    std::optional<testsupport::SilentSoundEffects> sounds;
};

}  // namespace

TEST_F(HeroCasting, TooLittleManaOnlySaysSoAndExactlyEnoughLeavesNone) {
    SpellDef* spell = marker(R"(type="targetfloor")", R"(<requirements mp="7"/>)");
    g_player->mp = 6;
    EXPECT_EQ(soundsDuring([&] { castAt(spell, 3, 1); }), 1);
    ASSERT_FALSE(g_messageLog.empty());
    EXPECT_EQ(g_messageLog.back().text, "You have insufficient magic to cast that spell!");
    EXPECT_EQ(castsOn(3, 1), 0);
    EXPECT_EQ(g_player->mp, 6);
    EXPECT_EQ(turnsPassed(), 0);

    g_player->mp = 7;
    castAt(spell, 3, 1);
    EXPECT_EQ(castsOn(3, 1), 1);
    EXPECT_EQ(g_player->mp, 0);
    EXPECT_EQ(turnsPassed(), 1);
}

TEST_F(HeroCasting, CastingEndsEveryInvisibilityFirst) {
    SpellDef* spell = marker(R"(type="targetfloor")");
    for (int i = 0; i < 2; ++i) {
        Buff* hidden = new Buff("Veil", "");
        hidden->invisible = 1;
        // It would outlast the cast's turn: only the cast can end it.
        hidden->permanent = 1;
        hidden->secondary[kStatDodge] = 5;
        g_player->applyBuff(hidden);
    }
    Buff* other = new Buff("Other", "");
    other->permanent = 1;
    g_player->applyBuff(other);
    const int dodge = g_player->secondaryBonus[kStatDodge];
    castAt(spell, 3, 1);
    ASSERT_EQ(g_player->buffs.size(), 1u);
    EXPECT_EQ(g_player->buffs[0]->name, "Other");
    EXPECT_EQ(g_player->secondaryBonus[kStatDodge], dodge - 10);
}

TEST_F(HeroCasting, HeTurnsTowardsHisTargetButNotForASelfSpell) {
    SpellDef* aimed = marker(R"(type="targetfloor")");
    const struct {
        int dx, dy, facing;
    } cases[] = {{-1, 1, kFacingLeft}, {1, -1, kFacingRight}, {0, 1, kFacingDown}, {1, -2, kFacingUp}, {0, 0, kFacingRight},
                 {2, 1, kFacingRight}, {-2, 0, kFacingLeft}};
    for (const auto& c : cases) {
        g_player->facing = -1;
        castAt(aimed, 2 + c.dx, 1 + c.dy);
        EXPECT_EQ(g_player->facing, c.facing) << c.dx << "," << c.dy;
    }
    g_player->facing = kFacingUp;
    castAt(marker(R"(type="self")"), 0, 0);
    EXPECT_EQ(g_player->facing, kFacingUp);
}

TEST_F(HeroCasting, RepeatsCastEachTimeWithOneComboSoundInOneTurn) {
    SpellDef* triple = marker(R"(type="targetfloor" multiAttack="3")", R"(<anim sfx="zap"/>)");
    EXPECT_EQ(soundsDuring([&] { castAt(triple, 3, 1); }), 1 + 3);
    EXPECT_EQ(castsOn(3, 1), 3);
    EXPECT_EQ(turnsPassed(), 1);

    // Below 0 nothing is cast, yet the turn passes.
    castAt(marker(R"(type="targetfloor" multiAttack="-1")"), 1, 1);
    EXPECT_EQ(castsOn(1, 1), 0);
    EXPECT_EQ(turnsPassed(), 2);
}

TEST_F(HeroCasting, ARestingSpellCostsNoManaAndRestsItsTurnsOnlyAfterACastThatCameOff) {
    SpellDef* resting = marker(R"(type="targetfloor" downtime="5")", R"(<requirements mp="50"/>)");
    g_player->mp = 3;
    castAt(resting, 1, 1);
    EXPECT_EQ(g_player->mp, 3);
    EXPECT_EQ(castsOn(1, 1), 1);
    EXPECT_EQ(resting->downtimeLeft, 5);
    for (int turn = 0; turn < 5; ++turn) endTurn();
    EXPECT_EQ(resting->downtimeLeft, 0);

    // A beam missile that meets a wall (row 0 holds one) did not come off.
    SpellDef* beam = marker(R"(type="beammissile" downtime="5")");
    castAt(beam, 4, 0);
    EXPECT_EQ(beam->downtimeLeft, 0);
    EXPECT_EQ(turnsPassed(), 7);
}

TEST_F(HeroCasting, AnAttackSkillRepeatedThreeTimesIsThreeBlowsEachFollowedByItsCastInOneTurn) {
    SpellDef* flurry = marker(R"(type="targetfloor" multiAttack="3" attack="1")");
    // He faces the target, one square to his right, and swings at it: "combo", then three blows.
    EXPECT_EQ(soundsDuring([&] { castAt(flurry, 3, 1); }), 1 + 3);
    EXPECT_EQ(g_player->facing, kFacingRight);
    EXPECT_EQ(castsOn(3, 1), 3);
    EXPECT_EQ(turnsPassed(), 1);
}
