/*
 * Casts one status effect at a time on a small map and checks the fields it leaves on the monsters
 * of the target square. Each test fills in the fixture's shared effect, calls run with a square
 * and a caster, then reads the monsters' status bits and turn counters directly. The effect keeps
 * its values between runs of a test, so a loop may change just the code. Where a resistance roll
 * decides the result, the draw has to be scripted before the run that uses it.
 */
#include "magic/spell_effects.h"

#include "magic/spell_effects_fixture.h"
#include "world/buff.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using effects_test::SpellEffects;

namespace {

// The 15-bit draw that beats a magic resistance of 0 (deflection rolls pass it) and of 60
// (it deflects).
constexpr int kPassingDraw = 0;

// A bad of 1 makes a curse and 0 a blessing; fromItem marks a buff that uncursing leaves in place
// even when it is bad. The buff is allocated here and applyBuff stores the pointer itself, so
// tests can compare the list by address.
Buff* buff(const char* name, int bad, int fromItem = 0) {
    Buff* b = new Buff(name, std::string("icons/") + name + ".png");
    b->bad = bad;
    b->fromItem = fromItem;
    return b;
}

}  // namespace

TEST_F(SpellEffects, LevelListEffectsMarkCorpsesAndObjectListEffectsMarkEveryMonsterThere) {
    map({"........"});
    Monster* caster = monster(0, 0);
    struct Case {
        const char* what;
        int code;
        bool (*marked)(const Monster*);
    };
    // The expected numbers follow from turns 6 and amount 2, set in the loop below: charm and
    // blindness last the 6 turns, while the blind radius and the lockdown's length come from the
    // amount, 2. Confusion and sleep roll their length, so they are checked as ranges.
    const Case cases[] = {
        {"charm", kEffectCharm, [](const Monster* m) { return m->tame == 1 && m->allied == 1 && m->tameTurns == 6; }},
        {"confuse", kEffectConfuse,
         [](const Monster* m) {
             return (m->statusBits & kStatusConfused) && m->confusedTurns >= 5 && m->confusedTurns <= 15;
         }},
        {"blind", kEffectBlind, [](const Monster* m) { return m->blindRadius == 2 && m->blindTurns == 6; }},
        {"lockdown", kEffectLockdown, [](const Monster* m) { return (m->statusBits & kStatusRooted) && m->rootTurns == 2; }},
        {"pacify", kEffectPacify, [](const Monster* m) { return (m->statusBits & kStatusPeaceful) != 0; }},
        {"sleep", kEffectSleep,
         [](const Monster* m) { return (m->statusBits & kStatusAsleep) && m->sleepTurns >= 10 && m->sleepTurns <= 19; }},
        {"slow", kEffectSlow, [](const Monster* m) { return (m->statusBits & kStatusSlowed) != 0; }},
    };
    // The caster stands in column 0 and the seven cases take columns 1 to 7, so no monster carries
    // a mark from an earlier effect.
    int x = 1;
    for (const Case& c : cases) {
        Monster* corpse = monster(x, 0);
        corpse->dead = 1;
        Monster* living = monster(x, 0);
        effect.code = c.code;
        effect.turns = 6;
        effect.amount = 2;
        run(x, 0, caster);
        EXPECT_TRUE(c.marked(corpse)) << c.what;
        EXPECT_TRUE(c.marked(living)) << c.what;
        ++x;
    }
}

// A draw of 0 against a resistance of 60 deflects the sleep. The second monster has no such
// resistance, so it stays awake because the effect ended at the first one, not because of a roll
// of its own.
TEST_F(SpellEffects, SleepResistedByTheFirstMonsterStopsTheSpellAndSparesTheRest) {
    map({"...."});
    Monster* caster = monster(0, 0);
    Monster* resists = monster(2, 0);
    resists->secondaryTotal[kStatMagicResistance] = 60;
    Monster* second = monster(2, 0);
    effect.code = kEffectSleep;
    scriptGameRand({kPassingDraw});
    EXPECT_EQ(run(2, 0, caster), EffectOutcome::StopSpell);
    EXPECT_EQ(resists->statusBits & kStatusAsleep, 0);
    EXPECT_EQ(second->statusBits & kStatusAsleep, 0);
    EXPECT_EQ(second->sleepTurns, 0);
}

// Unlike a resisted sleep, these deflections return Continue, so the spell's later effects may
// still run.
TEST_F(SpellEffects, DeflectedStatusesLeaveTheMonsterAlone) {
    map({"...."});
    Monster* caster = monster(0, 0);
    Monster* resists = monster(2, 0);
    resists->secondaryTotal[kStatMagicResistance] = 60;
    for (int code : {kEffectCharm, kEffectLockdown, kEffectSlow, kEffectBleed}) {
        effect.code = code;
        effect.amount = 3;
        effect.turns = 3;
        // Scripted anew for each code, so that every effect meets the deflecting draw.
        scriptGameRand({kPassingDraw});
        EXPECT_EQ(run(2, 0, caster), EffectOutcome::Continue) << code;
    }
    // One look after the loop covers all four: lockdown and slow would leave status bits, charm
    // would set tame and bleed would set bleeding.
    EXPECT_EQ(resists->statusBits, 0);
    EXPECT_EQ(resists->tame, 0);
    EXPECT_EQ(resists->bleeding, 0);
}

// Root is checked through paralysedTurns just as paralyze is, whereas lockdown counts in
// rootTurns. Each code has its own row and monsters, so turns left by the first cannot satisfy the
// checks of the second.
TEST_F(SpellEffects, ParalyzeAndRootHoldTheCreaturesOfTheSquareOrOnlyTheCaster) {
    map({"....", "...."});
    for (int code : {kEffectParalyze, kEffectRoot}) {
        const int row = code == kEffectParalyze ? 0 : 1;
        Monster* caster = monster(0, row);
        Monster* a = monster(2, row);
        Monster* b = monster(2, row);
        effect.code = code;
        effect.turns = 4;

        // With self set the target square does not matter: the run aims at the empty column 3, yet
        // the caster in column 0 is held.
        effect.self = 1;
        effect.amount = 1;
        run(3, row, caster);
        EXPECT_EQ(caster->paralysedTurns, 4) << "self on an empty square, code " << code;
        EXPECT_EQ(a->paralysedTurns, 0);

        effect.self = 0;
        run(2, row, caster);
        EXPECT_EQ(a->paralysedTurns, 4) << code;
        EXPECT_EQ(b->paralysedTurns, 4) << code;
        // The caster still has the 4 turns of the self run; a second hold that added to them would
        // show 8.
        run(0, row, caster);
        EXPECT_EQ(caster->paralysedTurns, 4) << "the caster is passed over";
    }
}

// The starting values tell adding from replacing. Lockdown gives 10 + 3 = 13 and bleeding adds a
// rolled 2 to 6 turns to its 10, while 50 lies above the longest sleep (19) and confusion (15), so
// keeping the longer time or adding to it would fail.
TEST_F(SpellEffects, LockdownAndBleedAddToRunningTurnsSleepAndConfuseReplaceThem) {
    map({"...."});
    Monster* caster = monster(0, 0);
    Monster* target = monster(2, 0);
    target->rootTurns = 10;
    target->bleedingTurns = 10;
    target->sleepTurns = 50;
    target->confusedTurns = 50;
    effect.amount = 3;
    for (int code : {kEffectLockdown, kEffectBleed, kEffectSleep, kEffectConfuse}) {
        effect.code = code;
        run(2, 0, caster);
    }
    EXPECT_EQ(target->rootTurns, 13);
    EXPECT_GE(target->bleedingTurns, 12);
    EXPECT_LE(target->bleedingTurns, 16);
    EXPECT_EQ(target->bleeding, 1);
    EXPECT_LT(target->sleepTurns, 20);
    EXPECT_LE(target->confusedTurns, 15);
}

TEST_F(SpellEffects, UncurseRemovesEveryCurseButKeepsBlessingsOneShotSpellsAndItemCursesFault) {
    map({"...."});
    Monster* caster = monster(0, 0);
    Monster* target = monster(2, 0);
    // An item's curse belongs to the item, which would keep a deleted buff.
    Buff* itemCurse = buff("itemcurse", 1, 1);
    Buff* blessing = buff("blessing", 0);
    // Curses stand first, in the middle and last, with the buffs to keep between them, so removal
    // has to work at both ends of the list and must not skip a neighbour.
    for (Buff* b : {buff("curse1", 1), blessing, buff("curse2", 1), itemCurse, buff("curse3", 1)}) target->applyBuff(b);
    SpellDef* later = namedSpell("Later", kEffectDamage);
    // The second field is repeat: the two spells that fire every turn go, and the one that fires
    // once at its end stays.
    target->timedSpells.push_back(TimedSpell{3, 1, later, caster});
    target->timedSpells.push_back(TimedSpell{3, 0, later, caster});
    target->timedSpells.push_back(TimedSpell{5, 1, later, caster});
    effect.code = kEffectUncurse;
    run(2, 0, caster);
    EXPECT_EQ(target->buffs, (std::vector<Buff*>{blessing, itemCurse}));
    ASSERT_EQ(target->timedSpells.size(), 1u);
    EXPECT_EQ(target->timedSpells.front().repeat, 0);
    // The item would delete its own buff.
    target->buffs.pop_back();
    // The buff was last in the list and has just been popped, so the monster holds no pointer to
    // it when it is freed here.
    delete itemCurse;
}

// The raised monster must be whole again: full life, blocking its square, and its first idle
// sprite looping. The second corpse shows that one cast raises one creature.
TEST_F(SpellEffects, ResurrectionRaisesTheFirstCorpseOfTheSquareOnly) {
    map({"......", "......", "......", "......", "......"});
    Monster* caster = monster(0, 0);
    Monster* corpse = monster(2, 2);
    Monster* secondCorpse = monster(2, 2);
    for (Monster* dead : {corpse, secondCorpse}) {
        dead->dead = 1;
        dead->hp = 0;
        dead->blocksMovement = 0;
    }
    effect.code = kEffectResurrection;
    run(2, 2, caster);
    EXPECT_EQ(corpse->dead, 0);
    EXPECT_EQ(corpse->blocksMovement, 1);
    EXPECT_EQ(corpse->hp, corpse->secondaryTotal[kStatLife]);
    EXPECT_EQ(corpse->bob.sprite, corpse->idleSprites[0]);
    EXPECT_EQ(corpse->bob.loop, 1);
    EXPECT_EQ(std::pair(corpse->x, corpse->y), std::pair(2, 2));
    EXPECT_EQ(secondCorpse->dead, 1);

    run(4, 4, caster);  // no corpse: nothing
}

TEST_F(SpellEffects, ResurrectionUnderALivingCreatureRisesBesideItNeverOnItFault) {
    map({"......", "......", "......", "......", "......", "......"});
    Monster* caster = monster(0, 0);
    Monster* living = monster(2, 2);
    living->hp = 20;
    Monster* corpse = monster(2, 2);
    corpse->dead = 1;
    corpse->blocksMovement = 0;
    int freeX = -1, freeY = -1;
    // Asked before the cast, because afterwards the risen monster occupies that very square and
    // the search would give another.
    ASSERT_TRUE(findFreeFloorNear(&freeX, &freeY, 2, 2));
    effect.code = kEffectResurrection;
    run(2, 2, caster);
    EXPECT_EQ(corpse->dead, 0);
    EXPECT_EQ(std::pair(corpse->x, corpse->y), std::pair(freeX, freeY));
    EXPECT_EQ(std::pair(living->x, living->y), std::pair(2, 2));
    EXPECT_EQ(living->hp, 20);
}

TEST_F(SpellEffects, ResurrectionUnderALivingCreatureWithNoFreeFloorLeavesTheCorpseFault) {
    // The map has two floor squares, one under the caster and one under the living monster, so the
    // search for a free one must fail. The corpse then stays dead and does not block.
    map({"#.#", "#.#"});
    Monster* caster = monster(1, 0);
    Monster* living = monster(1, 1);
    Monster* corpse = monster(1, 1);
    corpse->dead = 1;
    corpse->blocksMovement = 0;
    effect.code = kEffectResurrection;
    run(1, 1, caster);
    EXPECT_EQ(corpse->dead, 1);
    EXPECT_EQ(corpse->blocksMovement, 0);
    EXPECT_EQ(std::pair(living->x, living->y), std::pair(1, 1));
}
