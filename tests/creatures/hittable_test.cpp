/*
 * Checks how buffs, regeneration and timed spells change a creature, and that its record survives
 * saving and loading. Buffs go in through applyBuff, age in updateBuffs and are undone by
 * removeBuff, and the tests compare the creature's numbers before, during and after. TestCreature
 * supplies simple totals and a record of blows, so that every expected value can be worked out by
 * hand. The save tests write through writeObject and read the bytes back with readObject.
 */
#include "creatures/hittable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "world/serializable.h"
#include "support/level_fixture.h"

using testsupport::LevelFixture;

namespace {

// A creature whose totals are base + bonus at the percentage, and which records the damage it
// takes (and loses those hit points).
struct TestCreature : Hittable {
    // Totals are rebuilt from base, bonus and percentage each time, so undoing a bonus is enough
    // to bring the old total back. The division drops fractions, and a negative total shows as 0.
    void recomputeStats() override {
        for (int i = 0; i < kSecondaryStatCount; ++i) {
            const int total = (secondaryBase[i] + secondaryBonus[i]) * secondaryPercent[i] / 100;
            secondaryTotal[i] = total < 0 ? 0 : total;
        }
        for (int i = 0; i < kPrimaryStatCount; ++i) {
            const int total = (primaryBase[i] + primaryBonus[i]) * primaryPercent[i] / 100;
            primaryTotal[i] = total < 0 ? 0 : total;
        }
    }
    // Nothing dies or is held at zero here: hp may go negative, and later blows are still
    // recorded.
    bool takeDamage(int amount, std::string cause, int, int) override {
        hits.emplace_back(amount, cause);
        hp -= amount;
        return true;
    }
    std::vector<std::pair<int, std::string>> hits;
};

// A healthy creature: 30 life, 20 mana, some brawn, at full health.
std::unique_ptr<TestCreature> healthyCreature() {
    auto creature = std::make_unique<TestCreature>();
    creature->secondaryBase[kStatLife] = 30;
    creature->secondaryBase[kStatMana] = 20;
    creature->secondaryBase[kStatDodge] = 4;
    creature->primaryBase[kStatBrawn] = 6;
    // The totals do not follow the bases by themselves. They have to be computed before a test
    // compares them or applies a buff.
    creature->recomputeStats();
    creature->hp = 30;
    creature->mp = 20;
    return creature;
}

// Every number a buff can change, to compare before and after.
std::vector<int> statSnapshot(const Hittable& c) {
    // Bases and percentages are left out. The fixed order lets two snapshots be compared as plain
    // vectors.
    std::vector<int> all = {c.hp, c.mp};
    all.insert(all.end(), c.damage, c.damage + kDamageTypeCount);
    all.insert(all.end(), c.resistance, c.resistance + kDamageTypeCount);
    all.insert(all.end(), c.secondaryBonus, c.secondaryBonus + kSecondaryStatCount);
    all.insert(all.end(), c.secondaryTotal, c.secondaryTotal + kSecondaryStatCount);
    all.insert(all.end(), c.primaryBonus, c.primaryBonus + kPrimaryStatCount);
    all.insert(all.end(), c.primaryTotal, c.primaryTotal + kPrimaryStatCount);
    return all;
}

// The caller passes the result to applyBuff, which puts this same pointer into the creature's
// list, so a test can go on changing the buff through it.
Buff* newBuff(int turns = 0) {
    Buff* buff = new Buff("Test", "");
    buff->turnsLeft = turns;
    return buff;
}

// Only one capture of standard output can be open at a time, so TearDown has to end it for each
// test. The text goes to stderr if the test failed.
struct QuietBuffs : testing::Test {
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override {
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
};

}  // namespace

TEST_F(QuietBuffs, ApplyingAndRemovingABuffRestoresEveryStatItTouched) {
    struct Case {
        const char* what;
        // Plain function pointers are enough, since the lambdas in the table capture nothing.
        void (*set)(Buff*);
        void (*check)(const TestCreature&);  // while the buff is on
    };
    const Case cases[] = {
        {"life", [](Buff* b) { b->secondary[kStatLife] = 10; },
         [](const TestCreature& c) {
             // Current life moves with the maximum: 30 + 10 gives 40 for both.
             EXPECT_EQ(c.secondaryTotal[kStatLife], 40);
             EXPECT_EQ(c.hp, 40);
         }},
        {"mana", [](Buff* b) { b->secondary[kStatMana] = 5; },
         [](const TestCreature& c) {
             EXPECT_EQ(c.secondaryTotal[kStatMana], 25);
             EXPECT_EQ(c.mp, 25);
         }},
        {"less mana", [](Buff* b) { b->secondary[kStatMana] = -8; },
         [](const TestCreature& c) {
             // A loss moves both as well: 20 - 8 = 12.
             EXPECT_EQ(c.secondaryTotal[kStatMana], 12);
             EXPECT_EQ(c.mp, 12);
         }},
        {"dodge", [](Buff* b) { b->secondary[kStatDodge] = -9; },
         [](const TestCreature& c) { EXPECT_EQ(c.secondaryTotal[kStatDodge], 0); }},
        {"sight", [](Buff* b) { b->secondary[kStatSight] = 2; },
         [](const TestCreature& c) { EXPECT_EQ(c.secondaryTotal[kStatSight], 2); }},
        {"brawn", [](Buff* b) { b->primary[kStatBrawn] = 3; },
         [](const TestCreature& c) { EXPECT_EQ(c.primaryTotal[kStatBrawn], 9); }},
        {"damage", [](Buff* b) { b->damage[kConflagratory] = 7; },
         [](const TestCreature& c) { EXPECT_EQ(c.damage[kConflagratory], 7); }},
        {"resistance", [](Buff* b) { b->resistance[kExistential] = -4; },
         [](const TestCreature& c) { EXPECT_EQ(c.resistance[kExistential], -4); }},
        {"everything",
         [](Buff* b) {
             b->secondary[kStatLife] = 3;
             b->secondary[kStatMana] = 2;
             b->secondary[kStatCrit] = 5;
             b->primary[kStatSavvy] = 1;
             b->damage[kCrushing] = 2;
             b->resistance[kToxic] = 9;
         },
         [](const TestCreature& c) { EXPECT_EQ(c.hp, 33); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new creature, so nothing left by one buff can hide a mistake in the
        // next.
        auto creature = healthyCreature();
        const std::vector<int> before = statSnapshot(*creature);
        Buff* buff = newBuff(3);
        c.set(buff);
        creature->applyBuff(buff);
        ASSERT_EQ(creature->buffs.size(), 1u);
        c.check(*creature);
        // A buff that leaves life above zero must not strike a blow, even when it lowers mana or
        // dodge.
        EXPECT_TRUE(creature->hits.empty());

        creature->removeBuff(buff);
        // The dodge case shows why the bonus has to be undone and not the total: 4 - 9 shows as 0,
        // and adding 9 back to that would give 9 instead of 4.
        EXPECT_EQ(statSnapshot(*creature), before);
        EXPECT_EQ(creature->buffs.size(), 1u);  // the caller takes it out
    }
}

TEST_F(QuietBuffs, BuffThatEmptiesLifeKillsInTwoBlows) {
    auto creature = healthyCreature();
    // Below the maximum of 30 on purpose: the maximum only drops to 10, so it is the current life
    // that runs out.
    creature->hp = 15;
    Buff* buff = newBuff(5);
    buff->secondary[kStatLife] = -20;
    creature->applyBuff(buff);
    // 15 - 20 leaves -5: the blow of 10 leaves it alive below 1, so the blow of 1000 follows.
    ASSERT_EQ(creature->hits.size(), 2u);
    EXPECT_EQ(creature->hits[0], std::make_pair(10, std::string("by losing all his health")));
    EXPECT_EQ(creature->hits[1], std::make_pair(1000, std::string("by losing all his health")));
}

TEST_F(QuietBuffs, TimedBuffsAgeOutAndAreUndone) {
    auto creature = healthyCreature();
    Buff* timed = newBuff(2);
    timed->secondary[kStatLife] = 5;
    Buff* untimed = newBuff(0);
    // With the timer on, a buff of 0 turns would already go at the first update.
    untimed->usetimer = 0;
    untimed->resistance[kAcidic] = 3;
    Buff* permanent = newBuff(0);
    permanent->permanent = 1;
    permanent->primary[kStatGrit] = 2;
    creature->applyBuff(timed);
    creature->applyBuff(untimed);
    creature->applyBuff(permanent);

    // A buff of N turns is undone at the (N+1)-th update.
    creature->updateBuffs();
    // The second of the two turns is used up here, yet the buff still counts, so life is 30 + 5.
    creature->updateBuffs();
    EXPECT_EQ(creature->buffs.size(), 3u);
    EXPECT_EQ(creature->secondaryTotal[kStatLife], 35);
    creature->updateBuffs();
    // The two that stay keep their order. The timed buff's pointer is not used after this update.
    EXPECT_EQ(creature->buffs, (std::vector<Buff*>{untimed, permanent}));
    EXPECT_EQ(creature->secondaryTotal[kStatLife], 30);
    EXPECT_EQ(creature->hp, 30);

    // Without the timer a buff counts below zero and stays until asked to go.
    for (int i = 0; i < 5; ++i) creature->updateBuffs();
    // Three updates above and five here take it from 0 to -8, while the permanent one is not
    // counted down at all.
    EXPECT_EQ(untimed->turnsLeft, -8);
    EXPECT_EQ(permanent->turnsLeft, 0);
    EXPECT_EQ(creature->buffs.size(), 2u);
    // Setting the flag changes nothing by itself; the next updateBuffs acts on it.
    untimed->removeNow = 1;
    creature->updateBuffs();
    EXPECT_EQ(creature->buffs, (std::vector<Buff*>{permanent}));
    EXPECT_EQ(creature->resistance[kAcidic], 0);
}

TEST_F(QuietBuffs, PermanentBuffAskedToGoIsUndoneBeforeItIsDeleted) {
    auto creature = healthyCreature();
    const std::vector<int> before = statSnapshot(*creature);
    Buff* permanent = newBuff(0);
    permanent->permanent = 1;
    permanent->secondary[kStatLife] = 6;
    permanent->primary[kStatGrit] = 2;
    permanent->resistance[kVoltaic] = 5;
    creature->applyBuff(permanent);
    // The request wins over the permanent flag, which only keeps a buff from ageing out.
    permanent->removeNow = 1;
    creature->updateBuffs();
    EXPECT_TRUE(creature->buffs.empty());
    // An empty list alone would not show that the bonuses were taken back, so the numbers are
    // compared too.
    EXPECT_EQ(statSnapshot(*creature), before);
}

TEST(Hittable, PendingRegenerationStopsAtTheMaximumAndStillRunsOut) {
    auto creature = healthyCreature();
    creature->hp = 28;
    creature->mp = 20;
    creature->pendingHpRegen = 3;
    creature->pendingMpRegen = 3;
    // One point a turn: 28, 29, 30. The third pending point is spent at the full 30 without effect
    // and is not kept for later, just as all three mana points are.
    const int expectedHp[] = {29, 30, 30};
    for (int turn = 0; turn < 3; ++turn) {
        creature->onTurn();
        EXPECT_EQ(creature->hp, expectedHp[turn]) << turn;
        EXPECT_EQ(creature->mp, 20);
    }
    EXPECT_EQ(creature->pendingHpRegen, 0);
    EXPECT_EQ(creature->pendingMpRegen, 0);
    creature->onTurn();
    EXPECT_EQ(creature->hp, 30);
}

TEST(Hittable, TimedSpellsCountDownAndEntriesWithoutTurnsDoNotLinger) {
    Hittable creature;
    // After one tick only the first entry is left, at 1. The entry of 1 reaches 0 and goes, and
    // those at 0 and -3 go with it and do not count further down.
    const int turns[] = {2, 1, 0, -3};
    for (int t : turns) {
        TimedSpell entry;
        entry.turnsLeft = t;
        creature.timedSpells.push_back(entry);
    }
    creature.tickTimedSpells();
    ASSERT_EQ(creature.timedSpells.size(), 1u);
    EXPECT_EQ(creature.timedSpells.front().turnsLeft, 1);
    creature.tickTimedSpells();
    EXPECT_TRUE(creature.timedSpells.empty());
}

TEST(Hittable, SaveWrites600BytesAfterTheObjectRecordAndLoadsThemBack) {
    LevelFixture world;
    Level* level = world.add({"....", "...."});
    Hittable original;
    original.placeAt(2, 1, level, 0);
    original.oiled = 1;
    original.burning = 1;
    original.burningTurns = 3;
    original.bleeding = 1;
    original.bleedingTurns = 4;
    original.paralysedTurns = 5;
    // Nearly every field gets a value of its own, so one loaded into the wrong place would change
    // the bytes compared at the end.
    for (int i = 0; i < kDamageTypeCount; ++i) {
        original.damage[i] = i * 3 - 7;
        original.resistance[i] = 50 - i;
    }
    for (int i = 0; i < kSecondaryStatCount; ++i) {
        original.secondaryBase[i] = i;
        original.secondaryBonus[i] = -i;
        original.secondaryPercent[i] = 90 + i;
        original.secondaryTotal[i] = 2 * i;
    }
    for (int i = 0; i < kPrimaryStatCount; ++i) {
        original.primaryBase[i] = 10 + i;
        original.primaryBonus[i] = i;
        original.primaryPercent[i] = 110;
        original.primaryTotal[i] = 20 + i;
    }
    // Neither value is what a new Hittable holds (1 and 0), so they would be noticed if the record
    // carried them.
    original.hp = 17;
    original.statusCounter = 9;

    SaveWriter objectOnly;
    // The qualified call skips the override and writes the base part alone, which gives its length
    // for the sum below.
    original.GameObj::save(objectOnly);
    SaveWriter out;
    writeObject(out, &original);
    // The 4 bytes in front are added by writeObject and are not part of what save writes.
    EXPECT_EQ(out.bytes().size(), 4 + objectOnly.bytes().size() + 600);

    SaveReader in(out.bytes());
    std::unique_ptr<GameObj> loadedObject(readObject(in));
    ASSERT_NE(loadedObject, nullptr) << in.error();
    // Loading has to use up exactly what was written, or whatever follows in a save would be read
    // from the wrong place.
    EXPECT_TRUE(in.atEnd());
    auto* loaded = dynamic_cast<Hittable*>(loadedObject.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getTypeId(), 24);
    EXPECT_EQ(loaded->level, level);
    SaveWriter again;
    loaded->save(again);
    // Saving the loaded creature again compares the whole record at once. The 4 leading bytes are
    // cut off because save is called directly here.
    EXPECT_EQ(again.bytes(), out.bytes().substr(4));
    // Not in the record: fresh values.
    EXPECT_EQ(loaded->hp, 1);
    EXPECT_EQ(loaded->statusCounter, 0);
    EXPECT_EQ(loaded->moveX, -1);
    // The creature is a local declared after world, so it is destroyed while the level still
    // exists; it is moved off the map's squares first.
    original.placeAt(-1, -1, level, 0);
}

TEST(Hittable, TruncatedRecordFailsTheLoad) {
    Hittable original;
    SaveWriter out;
    writeObject(out, &original);
    // One byte less cuts into the last field of the creature's own part, so the object part before
    // it is still complete.
    const std::string cut = out.bytes().substr(0, out.bytes().size() - 1);
    SaveReader in(cut);
    std::unique_ptr<GameObj> loaded(readObject(in));
    // A load that fails halfway hands out no object, and the failure can also be read from the
    // reader.
    EXPECT_EQ(loaded, nullptr);
    EXPECT_TRUE(in.failed());
}
