/*
 * Checks the title a hero gets from his skill levels, his starting primary stats, and the
 * experience each level needs. The title and stat tests only pass numbers in and compare the
 * result. The experience tests share the global g_experienceTable, filled by hand or by
 * buildExperienceTable from the tuning values, so each holds a FreshExperienceTable that empties
 * both when it ends.
 */
#include "creatures/hero_skills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "world/tweak_db.h"

namespace {

// The experience table and the tuning values are emptied again when a test that fills them ends:
// a table left at a huge negative step would level every later hero up at once.
struct FreshExperienceTable {
    // Done in a destructor so that it also happens when a failed ASSERT leaves the test early.
    ~FreshExperienceTable() {
        std::fill(std::begin(g_experienceTable), std::end(g_experienceTable), 0);
        clearTweakDB();
    }
};

// Each pair is a skill number and its level; skills not listed stay at 0.
std::string titleOf(std::initializer_list<std::pair<int, int>> levels) {
    int skillLevel[kSkillCount] = {};
    for (const auto& level : levels) skillLevel[level.first] = level.second;
    return heroTitle(skillLevel);
}

}  // namespace

TEST(HeroTitle, HighestSkillAndItsLevel) {
    // The rows sit on both sides of the steps at levels 5, 10 and 15: skill 0 is a Footman at 4
    // and a Fencer at 5. A highest skill without a title of its own, such as 16, gives Adventurer
    // even when a lower skill has one.
    const struct {
        std::initializer_list<std::pair<int, int>> levels;
        const char* title;
    } cases[] = {
        {{}, "Footman"},  // no skill at all reads as Swords 0
        {{{0, 4}}, "Footman"},
        {{{0, 5}}, "Fencer"},
        {{{0, 9}}, "Fencer"},
        {{{0, 10}}, "Blademaster"},
        {{{0, 14}}, "Blademaster"},
        {{{0, 15}}, "Champion"},
        {{{1, 15}}, "Axe-Wielding Psycho"},
        {{{2, 12}}, "Skullcrusher"},
        {{{3, 1}}, "Poleman"},
        {{{4, 7}}, "Archer"},
        {{{13, 1}}, "Blood-drinker"},
        {{{13, 5}}, "Blood-drinker"},
        {{{13, 10}}, "Nosferatu"},
        {{{13, 20}}, "Night Stalker"},
        {{{7, 1}}, "Ambidextrous"},
        {{{15, 3}}, "Thoroughly Grotesque"},
        {{{28, 1}}, "Mushroom Dude"},
        {{{33, 2}}, "Tink"},
        {{{16, 9}}, "Adventurer"},
        {{{5, 1}}, "Adventurer"},
        {{{30, 30}}, "Adventurer"},
        {{{26, 3}, {4, 3}}, "Hunter"},  // a tie goes to the lower number
        {{{26, 3}, {4, 2}}, "Sneak-thief"},
        {{{1, 1}, {16, 2}}, "Adventurer"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(titleOf(c.levels), c.title);
    }
}

TEST(HeroSkills, StartingPrimariesFromArchetypeCounts) {
    // The three counts of a row add up to 7. The rows fit 7 plus a count for the first three stats
    // and twice a sum of two counts for the others: 3, 3, 1 gives 7+3, 7+3, 7+1, then 2*(3+1),
    // 2*(3+3), 2*(3+1).
    const struct {
        int fighter, wizard, rogue;
        int primary[6];
    } cases[] = {
        {7, 0, 0, {14, 7, 7, 0, 14, 0}},
        {0, 7, 0, {7, 14, 7, 14, 14, 14}},
        {0, 0, 7, {7, 7, 14, 14, 0, 14}},
        {3, 3, 1, {10, 10, 8, 8, 12, 8}},
    };
    for (const auto& c : cases) {
        int primary[6];
        primaryStatsForArchetypes(c.fighter, c.wizard, c.rogue, primary);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(primary[i], c.primary[i]) << c.fighter << c.wizard << c.rogue << " stat " << i;
    }
}

TEST(HeroSkills, LevelsPastTheExperienceTableUseItsLastEntry) {
    FreshExperienceTable fresh;
    // The 50 entries hold 100 to 149, so a result tells which entry was used. Levels outside the
    // table are held to its nearest end.
    for (int i = 0; i < kExperienceTableSize; ++i) g_experienceTable[i] = 100 + i;
    EXPECT_EQ(experienceToLeaveLevel(0), 100);
    EXPECT_EQ(experienceToLeaveLevel(49), 149);
    EXPECT_EQ(experienceToLeaveLevel(50), 149);
    EXPECT_EQ(experienceToLeaveLevel(1000), 149);
    EXPECT_EQ(experienceToLeaveLevel(-3), 100);
    std::fill(std::begin(g_experienceTable), std::end(g_experienceTable), 0);
}

TEST(HeroSkills, ExperienceTableComesFromTheEasyValue) {
    FreshExperienceTable fresh;
    const char* xml =
        "<tweaks><easy><tweak name=\"experience n\" ival=\"40\"/></easy>"
        "<medium><tweak name=\"experience n\" ival=\"70\"/></medium>"
        "<hard><tweak name=\"experience n\" ival=\"90\"/></hard></tweaks>";
    clearTweakDB();
    ASSERT_TRUE(parseTweakDB("test", xml, std::strlen(xml)));
    buildExperienceTable();
    // With a step of 40, entry n is 40 + 40 * n(n+1)/2, so entry 3 is 40 + 40 * 6 = 280. The 70
    // and 90 of the other difficulties would give different numbers.
    const int expected[][2] = {{0, 40}, {1, 80}, {2, 160}, {3, 280}, {49, 40 + 40 * 1225}};
    for (const auto& c : expected) EXPECT_EQ(g_experienceTable[c[0]], c[1]) << c[0];
    clearTweakDB();
    std::fill(std::begin(g_experienceTable), std::end(g_experienceTable), 0);
}

// A huge step from a damaged tuning table used to overflow the sums (undefined behaviour).
TEST(HeroSkills, ExperienceTableFromAHugeStepSaturatesInsteadOfOverflowing) {
    FreshExperienceTable fresh;
    clearTweakDB();
    for (int step : {INT_MAX, INT_MIN}) {
        g_tweakInts[0]["experience n"] = step;
        buildExperienceTable();
        EXPECT_EQ(g_experienceTable[0], step);
        // The step is itself the limit of an int, so a sum held at that limit equals the step.
        EXPECT_EQ(g_experienceTable[kExperienceTableSize - 1], step) << step;
    }
}
