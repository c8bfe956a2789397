/*
 * Checks how buffs join the hero, change his statistics, run down with his turns and leave him
 * again. A test hands a new Buff to applyBuff, which merges, stacks or refuses it and adds its
 * modifiers, then calls updateBuffs once for each turn that should pass. Removal must take back
 * exactly what was added, whether time, dry mana or a click ends the buff. The last test runs a
 * whole onTurn to see a polymorph wear off.
 */
#include "creatures/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "creatures/hero_test_fixture.h"

namespace {

struct HeroBuffs : HeroFixture {
    // Buffs of one template share its icon.
    static Buff* haste(int turns) {
        // Name and icon are the same for each call, so two of these count as repeats of one buff.
        Buff* buff = new Buff("Haste", "icons/haste.png");
        buff->turnsLeft = turns;
        return buff;
    }
    int countNamed(const std::string& name) const {
        int n = 0;
        for (const Buff* buff : g_player->buffs) n += buff->name == name;
        return n;
    }
};

}  // namespace

TEST_F(HeroBuffs, ANonStackingRepeatRefreshesTheBuffHeCarries) {
    Player* hero = newHero({kSkillSwords});
    Buff* first = haste(5);
    first->allowStacking = 0;
    first->secondary[kStatDodge] = 2;
    hero->applyBuff(first);
    Buff* second = haste(9);
    second->allowStacking = 0;
    second->secondary[kStatDodge] = 2;
    second->attacks = 4;
    second->brittle = 1;
    // The repeat is folded into the buff he carries: turns go from 5 to 9 and the new attacks and
    // brittle values are taken over, while the list still holds the first object. Only `first` is
    // read from here on.
    hero->applyBuff(second);
    ASSERT_EQ(hero->buffs.size(), 1u);
    EXPECT_EQ(hero->buffs[0], first);
    EXPECT_EQ(first->turnsLeft, 9);
    EXPECT_EQ(first->attacks, 4);
    EXPECT_EQ(first->brittle, 1);
    // Its modifiers count once.
    EXPECT_EQ(hero->secondaryBonus[kStatDodge], 2);
}

TEST_F(HeroBuffs, AStackOfTwoRefusesAThirdAndIconlessBuffsAreNeverTheSame) {
    Player* hero = newHero({kSkillSwords});
    for (int i = 0; i < 3; ++i) {
        Buff* buff = haste(5);
        // Each copy carries the limit of two, so the third finds the stack full and is not added.
        buff->stackSize = 2;
        hero->applyBuff(buff);
    }
    EXPECT_EQ(countNamed("Haste"), 2);
    for (int i = 0; i < 2; ++i) {
        Buff* buff = new Buff("Plain", "");
        buff->allowStacking = 0;
        // Stacking is off and the names match, yet both stay in the list.
        hero->applyBuff(buff);
    }
    EXPECT_EQ(countNamed("Plain"), 2);
}

TEST_F(HeroBuffs, ASkillBuffComesOffExactlyAndKeepsTheLevelsTheTomeAdded) {
    // Removing the buff the way its time running out does, and the way a click does.
    for (bool byTime : {true, false}) {
        Player* hero = newHero({kSkillSwords});
        Buff* buff = haste(1);
        buff->skill[kSkillSwords] = 2;
        hero->applyBuff(buff);
        // The bonus is added into skillLevel and also noted in skillBonus. Here 1 + 2 gives 3, the
        // tome makes it 4, and removal subtracts the noted 2 to leave 2. Restoring a remembered
        // level instead would lose what the tome taught.
        EXPECT_EQ(hero->skillLevel[kSkillSwords], 3);
        EXPECT_EQ(hero->skillBonus[kSkillSwords], 2);
        EXPECT_EQ(hero->groupF, 3);  // the statistics already follow
        hero->skillLevel[kSkillSwords] += 1;  // learned in the tome meanwhile
        if (byTime) {
            // The first update uses up the one turn left; the second finds none and removes the
            // buff.
            hero->updateBuffs();
            hero->updateBuffs();
        } else {
            // removeBuff takes back the effects only. Dropping the buff from the list and deleting
            // it is left to the caller.
            hero->removeBuff(buff);
            hero->buffs.clear();
            delete buff;
        }
        EXPECT_TRUE(hero->buffs.empty());
        EXPECT_EQ(hero->skillLevel[kSkillSwords], 2);
        EXPECT_EQ(hero->skillBase[kSkillSwords], 1);
        EXPECT_EQ(hero->skillBonus[kSkillSwords], 0);
        delete g_player;
        g_player = nullptr;
    }
}

TEST_F(HeroBuffs, DamageAndResistanceOfARemovedBuffGoAtOnce) {
    Player* hero = newHero({kSkillSwords});
    // With no turns left, the very first update removes it.
    Buff* buff = haste(0);
    buff->damage[kSlashing] = 3;
    buff->resistance[kToxic] = 2;
    hero->applyBuff(buff);
    hero->updateBuffs();
    EXPECT_TRUE(hero->buffs.empty());
    EXPECT_EQ(hero->damage[kSlashing], 0);
    EXPECT_EQ(hero->resistance[kToxic], 0);
}

TEST_F(HeroBuffs, ManaUpkeepTakesAPointEveryThirdTurnAndEndsTheBuffWhenManaRunsDry) {
    Player* hero = newHero({kSkillSwords});
    Buff* buff = haste(100);
    buff->manaUpkeep = 3;
    // Counts down to the next payment: two updates are free, the third takes the only point of
    // mana, and the count starts again.
    buff->manaUpkeepLeft = 3;
    hero->applyBuff(buff);
    hero->mp = 1;
    const int manaAfter[] = {1, 1, 0, 0, 0};
    for (int turn = 1; turn <= 5; ++turn) {
        hero->updateBuffs();
        EXPECT_EQ(hero->mp, manaAfter[turn - 1]) << "turn " << turn;
        EXPECT_EQ(countNamed("Haste"), 1) << "turn " << turn;
    }
    // The sixth update asks for a second point, finds no mana and ends the buff.
    hero->updateBuffs();
    EXPECT_EQ(countNamed("Haste"), 0);
}

TEST_F(HeroBuffs, BuffsStaySortedByNameAndPendingRegenerationShowsAsAStatusOnce) {
    Player* hero = newHero({kSkillSwords});
    for (const char* name : {"Zeal", "Aegis"}) {
        Buff* buff = new Buff(name, "");
        buff->turnsLeft = 10;
        hero->applyBuff(buff);
    }
    // Each pending regeneration appears in the buff list as a status. Three updates must still
    // leave one status of each kind, so two buffs and two statuses make four.
    hero->pendingHpRegen = 4;
    hero->pendingMpRegen = 2;
    for (int turn = 0; turn < 3; ++turn) hero->updateBuffs();
    ASSERT_EQ(hero->buffs.size(), 4u);
    const char* order[] = {"Aegis", "Fuelled by Booze", "Well Fed", "Zeal"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(hero->buffs[i]->name, order[i]);
    const Buff* fed = hero->buffs[2];
    // The count mirrors pendingHpRegen, which updateBuffs itself does not use up.
    EXPECT_EQ(fed->statusCount, 4);
    EXPECT_EQ(fed->description, "You have eaten food and will regenerate HP. (4 turns remaining)");
    EXPECT_NE(fed->iconSprite, nullptr);
    // A status goes at the next update once nothing is pending, leaving the two real buffs.
    hero->pendingHpRegen = 0;
    hero->pendingMpRegen = 0;
    hero->updateBuffs();
    EXPECT_EQ(hero->buffs.size(), 2u);
}

TEST(BuffRemoval, OnlyARemovableBuffNoItemHoldsIsRemovableByAClick) {
    struct Case {
        int removable, fromItem;
        bool expected;
    };
    // The full truth table: only removable without an item passes.
    const Case cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}, {0, 1, false}};
    for (const Case& c : cases) {
        Buff buff("Ward", "");
        buff.removable = c.removable;
        buff.fromItem = c.fromItem;
        EXPECT_EQ(buff.isRemovableByPlayer(), c.expected) << c.removable << " " << c.fromItem;
    }
}

// Mended: the end of a polymorph wrote nothing to the log.
TEST_F(HeroBuffs, FaultTheEndOfAPolymorphWasNotLoggedAndOnlyHisOwnFourSetsComeBack) {
    Player* hero = newHero({kSkillSwords});
    Sprite shape;
    Sprite* own[kHeroAnimationCount];
    std::copy(std::begin(hero->sprites), std::end(hero->sprites), own);
    // One foreign sprite fills the whole table, so a restored entry can be told from an untouched
    // one.
    std::fill(std::begin(hero->sprites), std::end(hero->sprites), &shape);
    hero->polymorphTurns = 1;
    testing::internal::CaptureStderr();
    hero->onTurn();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Player restored from polymorph"), std::string::npos) << log;
    EXPECT_EQ(hero->polymorphTurns, 0);
    // Each of these is the first index of a set of four directions. Sets outside them, such as the
    // axe swing, keep the shape.
    for (int first : {kHeroIdleLeft, kHeroHitLeft, kHeroWalkLeft, kHeroAttackSword}) {
        for (int i = first; i < first + 4; ++i) EXPECT_EQ(hero->sprites[i], own[i]) << i;
    }
    EXPECT_EQ(hero->sprites[kHeroAttackAxe], &shape);
    EXPECT_EQ(hero->sprites[kHeroLevelUp], &shape);
}
