/*
 * Tests the hero's ten-slot bar of ability items: filling it for a new hero, replacing a slot,
 * readying by index and cycling with the wheel. The fixture registers five abilities in
 * g_abilityDefs before newHero runs, because the new hero's bar is filled from them. Readying is
 * observed through two globals, g_targetingItem for the item and g_selectedSpell for its spell,
 * which are reset after each test.
 */
#include "creatures/ability_quick_slots.h"

#include "creatures/hero_hand.h"
#include "creatures/hero_test_fixture.h"
#include "creatures/skill_db.h"
#include "magic/hero_casting.h"
#include "things/skill_item.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Abilities of the Swords tree at levels 0 to 2, each casting a spell of its own, a start ability
// and a passive one; the spell to cast and the readied item are put back afterwards.
struct QuickSlots : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        addAbility("start", 0, 1, true);
        addAbility("first", 0, 1, false);
        addAbility("passive", 0, -1, false);
        addAbility("second", 1, 1, false);
        addAbility("third", 2, 1, false);
    }
    // The base teardown runs while the abilities still exist; the definitions are freed next, and
    // the spells they point to go last, with the fixture's spells_ member.
    void TearDown() override {
        HeroFixture::TearDown();
        g_selectedSpell = nullptr;
        g_targetingItem = nullptr;
        freeSkillDB();
    }
    void addAbility(const char* name, int level, int spells, bool start) {
        auto ability = std::make_unique<AbilityDef>();
        ability->name = name;
        ability->skill = kSkillSwords;
        ability->level = level;
        ability->startSkill = start ? 1 : 0;
        if (spells > 0) {
            auto spell = std::make_unique<SpellDef>();
            spell->name = std::string(name) + " spell";
            // A raw pointer: spells_ owns the spell, and moving the unique_ptr does not move the
            // spell itself.
            ability->spell = spell.get();
            spells_.push_back(std::move(spell));
        }
        g_abilityDefs.push_back(std::move(ability));
    }
    static AbilityDef* ability(const char* name) {
        for (const auto& a : g_abilityDefs) {
            if (a->name == name) return a.get();
        }
        return nullptr;
    }
    // The names of the slots' spells, "-" for an empty slot.
    static std::string slots() {
        std::string text;
        for (Item* item : g_player->quickSlots) text += item ? item->getName() + "|" : "-|";
        return text;
    }
    std::vector<std::unique_ptr<SpellDef>> spells_;
};

}  // namespace

TEST_F(QuickSlots, ANewHeroFindsTheAbilitiesHisSkillsReachedOnTheBarAsSkillItems) {
    newHero({kSkillSwords});
    // Of the five, just "first" qualifies: "start" is a start ability, "passive" has no spell, and
    // the other two are at levels 1 and 2, above what a new hero has reached.
    EXPECT_EQ(slots(), "first spell|-|-|-|-|-|-|-|-|-|");
    Item* token = g_player->quickSlots[0];
    ASSERT_TRUE(token->isSkillItem());
    EXPECT_EQ(static_cast<SkillItem*>(token)->ability, ability("first"));
    // Nothing is readied by being placed.
    EXPECT_EQ(g_targetingItem, nullptr);
    EXPECT_EQ(g_selectedSpell, nullptr);

    // Given by name, into the first free slot; none when all ten are taken.
    for (int i = 0; i < 12; ++i) addAbilityToQuickbarByName("third");
    // Nine slots were free, so nine of the twelve calls place an item and the last three change
    // nothing.
    EXPECT_EQ(slots(), "first spell|third spell|third spell|third spell|third spell|third spell|third spell|"
                       "third spell|third spell|third spell|");
}

TEST_F(QuickSlots, APickFromThePopUpReplacesTheSlotAndReadiesIt) {
    newHero({kSkillSwords});
    // Readies the old item first, so the checks below can see the readied item move to the
    // replacement.
    g_player->quickSlots[0]->use();
    placeAbilityInQuickSlot(0, ability("second"));
    EXPECT_EQ(slots(), "second spell|-|-|-|-|-|-|-|-|-|");
    EXPECT_EQ(g_targetingItem, g_player->quickSlots[0]);
    EXPECT_EQ(g_selectedSpell, ability("second")->spell);
    // One past each end of the valid 0 to 9: neither call may change the bar.
    placeAbilityInQuickSlot(10, ability("third"));
    placeAbilityInQuickSlot(-1, ability("third"));
    EXPECT_EQ(slots(), "second spell|-|-|-|-|-|-|-|-|-|");
}

TEST_F(QuickSlots, ADigitReadiesItsSlotOnlyWhenItHoldsASkillItem) {
    newHero({kSkillSwords});
    readyQuickSlot(1);
    EXPECT_EQ(g_targetingItem, nullptr);
    readyQuickSlot(0);
    EXPECT_EQ(g_targetingItem, g_player->quickSlots[0]);
    EXPECT_EQ(g_selectedSpell, ability("first")->spell);
}

TEST_F(QuickSlots, TheWheelReadiesTheNextFilledSlotRoundTheBar) {
    newHero({});
    // Slots 2, 5 and 9 filled.
    for (int slot : {2, 5, 9}) g_player->quickSlots[slot] = newSkillItem(ability("second"));
    Item** bar = g_player->quickSlots;
    // The search starts beside the readied slot and wraps: up from 2 goes 1, 0, 9. With nothing
    // readied it starts from empty slot 0, so down goes 1, 2 and up goes straight to 9.
    struct Case {
        const char* what;
        Item* readied;
        int step;
        int expected;
    } cases[] = {
        {"nothing readied, down: round the first empty slot", nullptr, 1, 2},
        {"nothing readied, up: wraps from the first empty slot", nullptr, -1, 9},
        {"down from 2", bar[2], 1, 5},
        {"up from 2 wraps", bar[2], -1, 9},
        {"down from 9 wraps", bar[9], 1, 2},
        {"up from 5", bar[5], -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_targetingItem = c.readied;
        cycleQuickSlots(c.step);
        // The slots are compared by pointer, as they hold the same ability and the spell check
        // alone could not tell them apart.
        EXPECT_EQ(g_targetingItem, bar[c.expected]);
        EXPECT_EQ(g_selectedSpell, ability("second")->spell);
    }
    // An item readied that is on no slot: the first filled slot.
    SkillItem elsewhere(ability("third"));
    g_targetingItem = &elsewhere;
    // Step -1 from slot 0 would give 9, so the expected 2 shows that the direction does not count
    // here.
    cycleQuickSlots(-1);
    EXPECT_EQ(g_targetingItem, bar[2]);
    // With only the readied slot filled, the wheel keeps it.
    for (int slot : {2, 9}) {
        // g_targetingItem still points at bar[2] when that item is deleted, so it has to be aimed
        // at bar[5] before the wheel turns again.
        delete bar[slot];
        bar[slot] = nullptr;
    }
    g_targetingItem = bar[5];
    cycleQuickSlots(1);
    EXPECT_EQ(g_targetingItem, bar[5]);
}

TEST_F(QuickSlots, TheWheelOverAnEmptyBarReadiesNothing) {
    newHero({});
    // Both directions must end their search on a bar with no filled slot.
    cycleQuickSlots(1);
    cycleQuickSlots(-1);
    EXPECT_EQ(g_targetingItem, nullptr);
    EXPECT_EQ(g_selectedSpell, nullptr);
}
