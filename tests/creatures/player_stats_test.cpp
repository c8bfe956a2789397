/*
 * Checks how a hero's skill levels, bonuses, percentages, buffs and learned abilities become his
 * primary and secondary totals. The tests get a hero from newHero, set his inputs where needed,
 * and read the totals that recomputeStats or applyBuff has worked out. The inputs are plain
 * fields, so a change shows in the totals only after such a call. The skill table is global, so
 * the ability test loads and frees it around the two recomputes it compares.
 */
#include "creatures/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

#include "creatures/hero_test_fixture.h"
#include "creatures/skill_db.h"

namespace {

struct HeroStats : HeroFixture {};

// All seven count toward groupF and none toward groupW or groupR, so the expected totals come from
// one group alone.
const std::initializer_list<int> kSevenFighterSkills = {kSkillSwords, kSkillAxes, kSkillMaces, kSkillStaves,
                                                         kSkillUnarmedCombat, 7, kSkillShieldBearer};

}  // namespace

TEST_F(HeroStats, SevenFighterSkillsGiveTheWholeVector) {
    Player* hero = newHero(kSevenFighterSkills);
    // Without the five points of life and mana every new hero has beyond his formulas.
    hero->secondaryBonus[kStatLife] = 0;
    hero->secondaryBonus[kStatMana] = 0;
    hero->recomputeStats();
    EXPECT_EQ(hero->groupF, 7);
    EXPECT_EQ(hero->groupW, 0);
    EXPECT_EQ(hero->groupR, 0);
    // Each level in this group is worth 2, 1, 1, 0, 2 and 0 in index order, so seven levels give
    // 14, 7, 7, 0, 14 and 0.
    const int primary[kPrimaryStatCount] = {14, 7, 7, 0, 14, 0};
    for (int i = 0; i < kPrimaryStatCount; ++i) EXPECT_EQ(hero->primaryTotal[i], primary[i]) << "primary " << i;
    // Starts at zero, so a statistic not named below is expected to stay at zero too.
    int secondary[kSecondaryStatCount] = {};
    secondary[kStatLife] = 14;
    secondary[kStatMana] = 14;
    secondary[kStatMeleePower] = 3;
    secondary[kStatMagicPower] = 3;
    secondary[kStatDodge] = 3;
    secondary[kStatBlock] = 4;
    secondary[kStatCounter] = 1;
    secondary[kStatEnemyDodgeReduction] = 2;
    secondary[kStatMagicResistance] = 7;
    secondary[kStatSneakiness] = 5;
    secondary[kStatTrapSense] = 1;
    for (int j = 0; j < kSecondaryStatCount; ++j) EXPECT_EQ(hero->secondaryTotal[j], secondary[j]) << "secondary " << j;
}

TEST_F(HeroStats, ChosenSkillsStartTheHeroAtFullLifeAndMana) {
    // Numeromancy (W) and Perception (R): brawn 2, acumen 3, guile 4, so life 6 and mana 6,
    // each with the new hero's five beyond.
    Player* hero = newHero({16, kSkillPerception});
    EXPECT_EQ(hero->secondaryTotal[kStatLife], 11);
    EXPECT_EQ(hero->secondaryTotal[kStatMana], 11);
    // No recompute is called here, and a recompute never raises hp or mp, so newHero itself must
    // have filled them to the totals.
    EXPECT_EQ(hero->hp, 11);
    EXPECT_EQ(hero->mp, 11);
}

TEST_F(HeroStats, EffectiveSkillLevelsAndPercentagesFeedTheTotals) {
    Player* hero = newHero({kSkillSwords});
    // A level the tome added counts like a chosen one.
    hero->skillLevel[kSkillSwords] = 3;
    hero->primaryBonus[kStatBrawn] = 4;
    // A percentage scales the whole total: 50 halves it and 200 doubles it.
    hero->primaryPercent[kStatBrawn] = 50;
    hero->secondaryPercent[kStatMagicResistance] = 200;
    hero->recomputeStats();
    EXPECT_EQ(hero->groupF, 3);
    // The bonus goes in before the percentage: three levels give 6, plus 4 is 10, halved is 5.
    // Scaling first would give 7.
    EXPECT_EQ(hero->primaryTotal[kStatBrawn], (6 + 4) * 50 / 100);
    EXPECT_EQ(hero->primaryTotal[kStatGrit], 6);
    // Three levels give 3, doubled to 6.
    EXPECT_EQ(hero->secondaryTotal[kStatMagicResistance], 6);
}

TEST_F(HeroStats, NegativeRegenerationStaysWhileOtherNegativeTotalsBecomeZero) {
    Player* hero = newHero({kSkillSwords});
    Buff* curse = new Buff("Sapped", "");
    curse->secondary[kStatLifeRegen] = -3;
    curse->secondary[kStatManaRegen] = -2;
    curse->secondary[kStatDodge] = -10;
    curse->primary[kStatAgility] = -10;
    // applyBuff brings the totals up to date itself, so the checks follow without a recompute.
    hero->applyBuff(curse);
    EXPECT_EQ(hero->secondaryTotal[kStatLifeRegen], -3);
    EXPECT_EQ(hero->secondaryTotal[kStatManaRegen], -2);
    // The penalty of 10 is far more than one skill level gives, so the sum is below zero and is
    // raised to it.
    EXPECT_EQ(hero->secondaryTotal[kStatDodge], 0);
    EXPECT_EQ(hero->primaryTotal[kStatAgility], 0);
}

TEST_F(HeroStats, BuffDamageAndResistanceCountOnceHoweverOftenRecomputed) {
    Player* hero = newHero({kSkillSwords});
    Buff* ward = new Buff("Ward", "");
    ward->damage[kSlashing] = 2;
    ward->resistance[kToxic] = 3;
    hero->applyBuff(ward);
    // The first pass sees the totals applyBuff left, the second those of one more recompute.
    // Adding the buff again without clearing first would show 4 and 6 there.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(hero->damage[kSlashing], 2);
        EXPECT_EQ(hero->resistance[kToxic], 3);
        hero->recomputeStats();
    }
}

TEST_F(HeroStats, LifeAndManaAreCutToTheirMaximaButNeverRaised) {
    Player* hero = newHero(kSevenFighterSkills);  // maxima 19 and 19
    struct Case {
        int hp, mp, hpAfter, mpAfter;
    };
    // Below the maximum, above it and exactly on it: only the middle case may change.
    const Case cases[] = {{3, 0, 3, 0}, {50, 40, 19, 19}, {19, 19, 19, 19}};
    for (const Case& c : cases) {
        hero->hp = c.hp;
        hero->mp = c.mp;
        hero->recomputeStats();
        EXPECT_EQ(hero->hp, c.hpAfter);
        EXPECT_EQ(hero->mp, c.mpAfter);
    }
}

TEST_F(HeroStats, LearnedAbilitiesAddAfterTheFormulasAndWeaponSkillsAddNothingHere) {
    // An id is an index into the statistics: secondary 13 is life regeneration, 2 is melee power,
    // primary 0 is brawn. Ability levels count from zero, so one point in skill 26 learns its
    // level 0 ability but not its level 1 one.
    const std::string xml = R"(<skills>
        <ability name="Thick Hide" skill="26" level="0">
          <secondarybuff id="13" amount="2"/><primarybuff id="0" amount="3"/>
          <resistbuff toxic="4"/><damagebuff slashing="1"/>
        </ability>
        <ability name="Iron Fist" skill="6" level="0"><secondarybuff id="2" amount="5"/></ability>
        <ability name="Not Yet" skill="26" level="1"><secondarybuff id="4" amount="100"/></ability>
        <ability name="Sword Lore" skill="0" level="0"><secondarybuff id="7" amount="50"/></ability>
        <ability name="Two Hands" skill="7" level="0"><secondarybuff id="8" amount="50"/></ability>
      </skills>)";
    ASSERT_TRUE(parseSkillDB("test", xml.data(), xml.size(), AbilityPictures::Skip));
    Player* hero = newHero({kSkillSwords, kSkillUnarmedCombat, 7, kSkillBurglary});
    // With the table gone, the next recompute gives the baseline without abilities.
    freeSkillDB();
    hero->recomputeStats();
    int without[kSecondaryStatCount];
    std::copy(std::begin(hero->secondaryTotal), std::end(hero->secondaryTotal), without);
    const int brawn = hero->primaryTotal[kStatBrawn];

    // The same table again: it is the only thing that differs between the two recomputes.
    ASSERT_TRUE(parseSkillDB("test", xml.data(), xml.size(), AbilityPictures::Skip));
    hero->recomputeStats();
    freeSkillDB();
    EXPECT_EQ(hero->secondaryTotal[kStatLifeRegen], without[kStatLifeRegen] + 2);
    EXPECT_EQ(hero->primaryTotal[kStatBrawn], brawn + 3);
    // The extra brawn does not reach life or melee power; the unarmed ability does, hands empty.
    EXPECT_EQ(hero->secondaryTotal[kStatLife], without[kStatLife]);
    EXPECT_EQ(hero->secondaryTotal[kStatMeleePower], without[kStatMeleePower] + 5);
    EXPECT_EQ(hero->resistance[kToxic], 4);
    EXPECT_EQ(hero->damage[kSlashing], 1);
    // Not yet learned, or of a tree that does not count here.
    EXPECT_EQ(hero->secondaryTotal[kStatCrit], without[kStatCrit]);
    // Both skills are at level 1, so these abilities are learned; if their trees counted here,
    // each would add 50.
    EXPECT_EQ(hero->secondaryTotal[kStatBlock], without[kStatBlock]);
    EXPECT_EQ(hero->secondaryTotal[kStatCounter], without[kStatCounter]);
}
