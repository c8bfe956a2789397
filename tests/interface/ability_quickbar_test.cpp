/*
 * Checks the popup that offers abilities for a quick slot: which trees earn a row, where each
 * entry stands, and that a pick closes it. A scoped helper fills the global ability list, and the
 * layout tests pass a plain array of tree levels beside it, so they need no hero. The last test
 * takes a hero and the global open flag instead. Layouts are compared as one string of names and
 * positions, so the order of the entries counts as well.
 */
#include "interface/ability_quickbar.h"

#include "creatures/hero_test_fixture.h"
#include "creatures/player.h"
#include "creatures/skill_db.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Made {
    const char* name;
    int tree;
    int level;
    bool start;
    bool spell;
};

// Abilities in database order, each with the one stand-in spell or none.
struct AbilityList {
    SpellDef spell;
    explicit AbilityList(std::initializer_list<Made> abilities) {
        for (const Made& m : abilities) {
            auto ability = std::make_unique<AbilityDef>();
            ability->name = m.name;
            ability->skill = m.tree;
            ability->level = m.level;
            ability->startSkill = m.start ? 1 : 0;
            ability->spell = m.spell ? &spell : nullptr;
            g_abilityDefs.push_back(std::move(ability));
        }
    }
    // The body runs before the spell member is destroyed, so the abilities' spell pointers are
    // still valid while freeSkillDB() works.
    ~AbilityList() { freeSkillDB(); }
};

std::string describe(const std::vector<AbilityPopupEntry>& entries) {
    std::string text;
    for (const AbilityPopupEntry& e : entries) text += e.ability->name + "@" + std::to_string(e.x) + "," + std::to_string(e.y) + " ";
    return text;
}

}  // namespace

TEST(AbilityPopup, RowsPerTreeGrowUpwardsAndColumnsRunRightFromTheSlot) {
    AbilityList list({
        {"cinders", 2, 0, true, true},   // a start ability: a row, drawn empty at the bottom
        {"gust", 5, 0, false, true},
        {"calm", 5, 1, false, false},    // no spell: shares the next one's box
        {"squall", 5, 2, false, true},
        {"tempest", 5, 3, false, true},  // not learned at level 3
        {"spark", 7, 0, false, true},
        {"unchosen", 9, 0, false, true},
    });
    // An ability counts as learned when its tree's level is above its own: level 3 in tree 5
    // reaches squall (2) but not tempest (3). Tree 9 stays at 0 and earns no row.
    int levels[kSkillCount] = {};
    levels[2] = 1;
    levels[5] = 3;
    levels[7] = 1;
    EXPECT_EQ(countUsableAbilityTrees(levels), 3);
    // Slot 4 of a bar at x 0 whose top is 600; three rows, so the first lies 3 × 36 above 647.
    EXPECT_EQ(describe(abilityPopupEntries(4, levels, 0, 600)),
              "gust@770,539 calm@806,539 squall@806,539 spark@770,575 ");
    // Shifted with the bar.
    EXPECT_EQ(describe(abilityPopupEntries(0, levels, 100, 500)),
              "gust@726,439 calm@762,439 squall@762,439 spark@726,475 ");
}

TEST(AbilityPopup, CountsOnlyTreesWithALearnedAbilityThatCasts) {
    AbilityList list({
        {"ward", 3, 0, false, false},
        {"start bolt", 4, 0, true, true},
        {"late bolt", 6, 2, false, true},
    });
    struct Case {
        int tree3, tree4, tree6;
        int rows;
    };
    // Ward has no spell, so even level 5 in tree 3 gives no row. Late bolt has level 2: level 2 in
    // tree 6 is one short, level 3 gives the row.
    const Case cases[] = {
        {0, 0, 0, 0}, {5, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 2, 0}, {0, 0, 3, 1}, {1, 1, 3, 2},
    };
    for (const Case& c : cases) {
        int levels[kSkillCount] = {};
        levels[3] = c.tree3;
        levels[4] = c.tree4;
        levels[6] = c.tree6;
        EXPECT_EQ(countUsableAbilityTrees(levels), c.rows) << c.tree3 << " " << c.tree4 << " " << c.tree6;
        if (c.rows == 0) {
            EXPECT_TRUE(abilityPopupEntries(0, levels, 0, 600).empty());
        }
    }
}

struct AbilityPopupPick : HeroFixture {};

TEST_F(AbilityPopupPick, ClosesThePopupWhateverItHits) {
    AbilityList list({{"gust", 5, 0, false, true}});
    Player* hero = newHero({5});
    // Level 1 gives the popup an entry and level 0 leaves it empty.
    for (int level : {1, 0}) {
        hero->skillLevel[5] = level;
        g_abilityPopupOpen = 1;
        pickAbilityForQuickSlot(3);
        EXPECT_EQ(g_abilityPopupOpen, 0) << level;
    }
}
