/*
 * Runs one effect at a time on a chosen square and checks the life, mana, oil, timed spells or
 * cast marks it leaves. The tests share the fixture's effect and keep changing its fields, so a
 * value set for one run still holds in the next unless it is reset. Monsters start at 50 life and
 * lose exactly what they are dealt, which makes the expected numbers plain subtraction. Where
 * several things share a square, the order in which they were placed matters, because the effects
 * meet them in that order.
 */
#include "magic/spell_effects.h"

#include "magic/cast_marks.h"
#include "magic/spell_effects_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using effects_test::Breakable;
using effects_test::SpellEffects;

TEST_F(SpellEffects, DamageShattersFurnitureBeforeTheFirstCreatureAndHurtsOneCreatureASquare) {
    map({"....."});
    Monster* caster = monster(0, 0);
    // SetUp has already chosen kEffectDamage, so only an amount is missing: 4 points take a
    // monster from 50 to 46.
    effect.amounts[kConflagratory] = 4;

    Breakable* first = breakable(2, 0);
    Monster* hurt = monster(2, 0);
    Monster* spared = monster(2, 0);
    run(2, 0, caster);
    EXPECT_EQ(first->shattered, 1);
    EXPECT_EQ(hurt->hp, 46);
    EXPECT_EQ(spared->hp, 50) << "one damage effect hurts one creature of a square";

    // The same pair in the other order on a fresh square: the creature is met first and ends the
    // loop, so the furniture behind it stays whole.
    Monster* front = monster(3, 0);
    Breakable* behind = breakable(3, 0);
    run(3, 0, caster);
    EXPECT_EQ(front->hp, 46);
    EXPECT_EQ(behind->shattered, 0) << "the loop ends at the first creature";
}

TEST_F(SpellEffects, DamagePassesOverItsCasterCorpsesAndAwakeMonstersForSleepStrikes) {
    map({"...."});
    Monster* caster = monster(0, 0);
    effect.amounts[kConflagratory] = 4;
    run(0, 0, caster);
    EXPECT_EQ(caster->hp, 50) << "the caster alone on its square";
    effect.affectsCaster = 1;
    run(0, 0, caster);
    EXPECT_EQ(caster->hp, 46);
    effect.affectsCaster = 0;

    Monster* corpse = monster(1, 0);
    corpse->dead = 1;
    // Standing behind the corpse, this monster shows that a skipped corpse does not use up the one
    // creature the effect may hurt.
    Monster* behindCorpse = monster(1, 0);
    run(1, 0, caster);
    EXPECT_EQ(corpse->hp, 50);
    EXPECT_EQ(behindCorpse->hp, 46);

    effect.isSleeping = 1;
    // The awake monster is placed first, so it would take the blow if sleep were not checked
    // before the creature is chosen.
    Monster* awake = monster(2, 0);
    Monster* asleep = monster(2, 0);
    asleep->sleepTurns = 3;
    run(2, 0, caster);
    EXPECT_EQ(awake->hp, 50);
    EXPECT_EQ(asleep->hp, 46);
}

TEST_F(SpellEffects, BurningDamageSetsItsTargetAlightAndExplodesTheConnectedOil) {
    // Oil on x = 1..3 and on a monster at x = 4; x = 5 is a gap, x = 6 is oiled beyond it, and the
    // oiled wall at x = 7 never burns.
    map({"......#", "......."});
    for (int x : {1, 2, 3, 6}) level->squareAt(x, 0)->oiled = 1;
    level->squareAt(6, 0)->oiled = 1;
    level->squareAt(2, 1)->oiled = 1;
    Monster* caster = monster(0, 1);
    Monster* target = monster(2, 0);
    Monster* oiledNeighbour = monster(4, 0);
    oiledNeighbour->oiled = 1;
    effect.burn = 1;
    effect.amounts[kConflagratory] = 1;

    run(2, 0, caster);
    EXPECT_EQ(target->burning, 1);
    // The length of the burning is held to a range of 2 to 6 turns, not to one number.
    EXPECT_GE(target->burningTurns, 2);
    EXPECT_LE(target->burningTurns, 6);
    for (int x : {1, 2, 3}) EXPECT_EQ(level->squareAt(x, 0)->oiled, 0) << x;
    // The fire also spreads down a column, from (2, 0) to the oil in the row below.
    EXPECT_EQ(level->squareAt(2, 1)->oiled, 0);
    EXPECT_EQ(oiledNeighbour->oiled, 0);
    EXPECT_EQ(level->squareAt(6, 0)->oiled, 1) << "the gap stops the fire";
    // Square 4 has no oil on its floor and explodes because of its oiled monster. A count of
    // exactly one also shows that the spread does not come back to a square it has already burnt.
    for (int x : {1, 2, 3, 4}) EXPECT_EQ(animationsOn(x, 0), 1u) << "one explosion on " << x;
    EXPECT_EQ(animationsOn(5, 0), 0u);

    // Neither oiled nor holding an oiled monster: no explosion.
    Monster* dry = monster(5, 1);
    run(5, 1, caster);
    EXPECT_EQ(dry->burning, 1);
    EXPECT_EQ(animationsOn(5, 1), 0u);
}

TEST_F(SpellEffects, HealingManaAndExperienceGoToTheHeroWhoeverCasts) {
    map({"...."});
    Player* h = hero(0, 0);
    Monster* caster = monster(3, 0);
    const int maxLife = h->secondaryTotal[kStatLife];
    const int maxMana = h->secondaryTotal[kStatMana];
    // Magic power scales healF: 1.5 x 4 adds 6, taking life from 1 to 7. That row needs a hero
    // whose maximum life is at least 7.
    h->secondaryTotal[kStatMagicPower] = 4;
    struct Case {
        const char* what;
        int code;
        int amount;
        float amountF;
        int hpBefore, mpBefore;
        int hpAfter, mpAfter, experience, score;
    };
    // Experience and score part ways in the last two rows: grantxp adds its amount to both, while
    // rogueSkill adds 3 experience with both amounts at 0 and leaves the score alone.
    const Case cases[] = {
        {"heal", kEffectHeal, 2, 0, 1, 1, 3, 1, 0, 0},
        {"heal stops at the maximum", kEffectHeal, 500, 0, 1, 1, maxLife, 1, 0, 0},
        {"healF: 1.5 x power 4 + 1", kEffectHealF, 0, 1.5f, 1, 1, 7, 1, 0, 0},
        {"healF stops at the maximum", kEffectHealF, 0, 100.0f, 1, 1, maxLife, 1, 0, 0},
        {"spellpoints", kEffectSpellPoints, 1, 0, 1, 1, 1, 2, 0, 0},
        {"spellpoints stops at the maximum", kEffectSpellPoints, 500, 0, 1, 1, 1, maxMana, 0, 0},
        {"grantxp", kEffectGrantXp, 7, 0, 1, 1, 1, 1, 7, 7},
        {"rogueSkill", kEffectRogueSkill, 0, 0, 1, 1, 1, 1, 3, 0},
    };
    for (const Case& c : cases) {
        effect.code = c.code;
        effect.amount = c.amount;
        effect.amountF = c.amountF;
        h->hp = c.hpBefore;
        h->mp = c.mpBefore;
        h->experience = 0;
        h->score = 0;
        // The effect is aimed at the monster's own square, away from the hero on square 0, so what
        // he gains cannot come from being the target or the caster.
        run(3, 0, caster);
        EXPECT_EQ(h->hp, c.hpAfter) << c.what;
        EXPECT_EQ(h->mp, c.mpAfter) << c.what;
        EXPECT_EQ(h->experience, c.experience) << c.what;
        EXPECT_EQ(h->score, c.score) << c.what;
    }
}

TEST_F(SpellEffects, DrainTakesLifeFromEveryCreatureOfTheSquareUpToTheCastersMaximum) {
    map({"...."});
    Monster* caster = monster(0, 0);
    // Both victims share a square. Draining goes on past the first creature, unlike plain damage,
    // so the caster is offered 5 from each.
    Monster* a = monster(2, 0);
    Monster* b = monster(2, 0);
    effect.code = kEffectDrain;
    effect.amounts[kNecromantic] = 5;
    caster->hp = 42;
    run(2, 0, caster);
    EXPECT_EQ(a->hp, 45);
    EXPECT_EQ(b->hp, 45);
    EXPECT_EQ(caster->hp, 50) << "42 + 10 stops at 50";
}

TEST_F(SpellEffects, DrainManaMovesATruncatedShareAtMostWhatTheTargetHas) {
    map({"...."});
    Monster* caster = monster(0, 0);
    Monster* target = monster(2, 0);
    effect.code = kEffectDrainMana;
    effect.amount = 50;
    struct Case {
        int maxMana, mana, targetAfter, moved;
    };
    // The share is taken from the target's maximum, not from what it holds. Half of 9 is 4.5, cut
    // to 4: a target with 2 gives only those 2, and one with 9 keeps 5. Half of 1 is cut to 0, so
    // nothing moves.
    for (const Case& c : {Case{9, 2, 0, 2}, Case{9, 9, 5, 4}, Case{1, 1, 1, 0}}) {
        target->secondaryTotal[kStatMana] = c.maxMana;
        target->mp = c.mana;
        caster->mp = 0;
        run(2, 0, caster);
        EXPECT_EQ(target->mp, c.targetAfter) << c.maxMana << "/" << c.mana;
        EXPECT_EQ(caster->mp, c.moved) << c.maxMana << "/" << c.mana;
    }

    effect.code = kEffectDrainCasterMana;
    // The amount is still 50. Half of the maximum 10 is 5, which takes 8 down to 3; half of the 8
    // he holds would have left 4.
    caster->secondaryTotal[kStatMana] = 10;
    caster->mp = 8;
    run(2, 0, caster);
    EXPECT_EQ(caster->mp, 3);
    // With a share of 0 nothing is drained, so the fall from 14 to 10 comes from the clamp alone.
    caster->mp = 14;
    effect.amount = 0;
    run(2, 0, caster);
    EXPECT_EQ(caster->mp, 10) << "clamped to the maximum";
}

TEST_F(SpellEffects, DotNamingNoSpellAddsNothingAndOtherwiseRepeatsOnEveryCreature) {
    map({"...."});
    Monster* caster = monster(1, 0);
    Monster* other = monster(1, 0);
    effect.code = kEffectDot;
    effect.amount = 4;
    effect.spell = "No Such Spell";
    run(1, 0, caster);
    EXPECT_TRUE(caster->timedSpells.empty());
    EXPECT_TRUE(other->timedSpells.empty());

    // The spell joins the database only now, so the same effect finds it by name at its next run.
    SpellDef* poison = namedSpell("Seep", kEffectDamage);
    effect.spell = "Seep";
    run(1, 0, caster);
    // The caster stands on the target square and gets the timed spell like the other monster. The
    // amount becomes the number of turns, and repeat is set.
    for (Monster* m : {caster, other}) {
        ASSERT_EQ(m->timedSpells.size(), 1u);
        const TimedSpell& timed = m->timedSpells.front();
        EXPECT_EQ(timed.turnsLeft, 4);
        EXPECT_EQ(timed.repeat, 1);
        EXPECT_EQ(timed.spell, poison);
        EXPECT_EQ(timed.caster, caster);
    }
}

TEST_F(SpellEffects, TriggerOfAnUnknownSpellStopsTheCastWhateverItsAmount) {
    map({"...."});
    Monster* caster = monster(0, 0);
    effect.code = kEffectTrigger;
    effect.spell = "No Such Spell";
    // Amount 0 means a cast at once and 3 a delayed one. The missing name must stop the spell on
    // both paths.
    for (int amount : {0, 3}) {
        effect.amount = amount;
        EXPECT_EQ(run(1, 0, caster), EffectOutcome::StopSpell) << amount;
    }
}

TEST_F(SpellEffects, TriggerCastsAtOnceOrTimesAOneShotSpellOnTheSquaresCreatures) {
    map({"...."});
    Monster* caster = monster(0, 0);
    Monster* target = monster(2, 0);
    SpellDef* later = testsupport::addMarkerSpell("Later");
    effect.code = kEffectTrigger;
    effect.spell = "Later";

    // Amount 0 casts at once: the marker spell leaves its mark on the square and the target gets
    // no timed entry.
    effect.amount = 0;
    EXPECT_EQ(run(2, 0, caster), EffectOutcome::Continue);
    auto casts = testsupport::castMarks(*g_currentLevel);
    ASSERT_EQ(casts.size(), 1u);
    EXPECT_EQ(casts[0].spell, later);
    EXPECT_EQ(std::make_pair(casts[0].x, casts[0].y), std::make_pair(2, 0));
    EXPECT_EQ(casts[0].caster, caster);
    EXPECT_TRUE(target->timedSpells.empty());

    // Amount 3 delays the cast. The mark count stays at 1 because nothing is cast yet, and repeat
    // is 0 where a dot sets 1, so the spell will go off once.
    effect.amount = 3;
    run(2, 0, caster);
    EXPECT_EQ(testsupport::castMarks(*g_currentLevel).size(), 1u);
    ASSERT_EQ(target->timedSpells.size(), 1u);
    EXPECT_EQ(target->timedSpells.front().repeat, 0);
    EXPECT_EQ(target->timedSpells.front().turnsLeft, 3);
}

TEST_F(SpellEffects, TriggerOfItselfAtOnceIsBoundedInDepthFault) {
    map({"...."});
    Player* h = hero(1, 0);
    // Each cast of it leaves its mark, then triggers itself again on the same square.
    SpellDef* echo = testsupport::addMarkerSpell("Echo");
    echo->effects.emplace_back();
    echo->effects.back().code = kEffectTrigger;
    echo->effects.back().spell = "Echo";
    effect.code = kEffectTrigger;
    effect.spell = "Echo";
    run(1, 0, h);
    const size_t casts = testsupport::castMarks(*g_currentLevel).size();
    // More than one mark proves that the spell did trigger itself; the upper bound proves that the
    // chain ends. The exact depth is left open.
    EXPECT_GT(casts, 1u);
    EXPECT_LE(casts, 16u);
}

TEST_F(SpellEffects, OilCoatsTheMonstersOfTheSquareElseItsFloor) {
    map({"..#"});
    Monster* caster = monster(0, 0);
    Monster* target = monster(1, 0);
    effect.code = kEffectOil;
    run(1, 0, caster);
    EXPECT_EQ(target->oiled, 1);
    EXPECT_EQ(level->squareAt(1, 0)->oiled, 0);
    run(0, 0, caster);
    EXPECT_EQ(caster->oiled, 1) << "oil has no caster exclusion";
    // The next run must find the square empty, so this relies on deletion taking the monster off
    // it. With the monster still there, the oil would go to it and not to the floor.
    delete target;
    run(1, 0, caster);
    EXPECT_EQ(level->squareAt(1, 0)->oiled, 1);
    run(2, 0, caster);
    EXPECT_EQ(level->squareAt(2, 0)->oiled, 0) << "a wall takes no oil";
}

TEST_F(SpellEffects, SquaresOutsideTheLevelAreNeverReadFault) {
    map({"..", ".."});
    Monster* caster = monster(0, 0);
    effect.burn = 1;
    effect.amounts[kConflagratory] = 3;
    for (int code : {kEffectDamage, kEffectDrain, kEffectDrainMana, kEffectKill, kEffectDot, kEffectOil}) {
        effect.code = code;
        // The first four points lie one step beyond each edge of the 2 by 2 level, and the last is
        // far out on both axes.
        for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {-5000, 90000}}) {
            EXPECT_EQ(run(x, y, caster), EffectOutcome::Continue) << code;
        }
    }
    EXPECT_EQ(caster->hp, 50);
    // The spread is also entered directly with a start outside the level, before the first corner
    // and past the last.
    spreadSmallFireExplosion(-1, -1);
    spreadSmallFireExplosion(2, 2);
}

TEST_F(SpellEffects, DamageToAnObjectWithoutANameStillNamesWhatItStruckInTheLog) {
    testsupport::ScopedEnv debug("MURK_DEBUG_LOG", "1");
    map({"...."});
    Monster* caster = monster(0, 0);
    effect.amounts[kConflagratory] = 4;
    // Decorations and the like answer an empty name.
    struct Nameless : Breakable {
        std::string getName() override { return ""; }
    };
    auto* unnamed = new Nameless();
    // Capture starts after the object is placed, so the text searched below comes from the run
    // alone.
    unnamed->placeAt(2, 0, level, 0);
    ::testing::internal::CaptureStderr();
    run(2, 0, caster);
    const std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(unnamed->shattered, 1);
    // An empty name is replaced by a description with the type and the square, so the log line
    // still tells what was struck.
    EXPECT_NE(logged.find("attempting to damage object: an unnamed GameObj at (2, 0)\n"), std::string::npos) << logged;
}
