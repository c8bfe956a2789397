/*
 * Keeps the skill tables and derives from them a hero's starting statistics, title and experience
 * thresholds. Skills are plain numbers throughout: the number indexes the main table and is the
 * search key in the two title tables. The experience table is separate state that must be built
 * before it is looked up, since until then its entries are zero.
 */
#include "creatures/hero_skills.h"

#include "world/tweak_db.h"

#include <algorithm>
#include <climits>

namespace {

struct SkillInfo {
    const char* name;
    int archetype;
};

// A row's position is its skill number, so the order must match SkillNumber; inserting a row in
// the middle would renumber the skills after it.
const SkillInfo kSkills[kSkillCount] = {
    {"Swords", kFighter},         {"Axes", kFighter},          {"Maces", kFighter},
    {"Staves", kFighter},         {"Archery", kRogue},         {"Thrown Weapons", kRogue},
    {"Unarmed Combat", kFighter}, {"Dual Wielding", kFighter}, {"Shield Bearer", kFighter},
    {"Berserker Rage", kFighter}, {"Artful Dodger", kRogue},   {"Master of Arms", kFighter},
    {"Deadshot", kFighter},       {"Vampirism", kWizard},      {"Golemancy", kWizard},
    {"Fleshcraft", kWizard},      {"Numeromancy", kWizard},    {"Psionics", kWizard},
    {"Necromancy", kWizard},      {"Storm Sorcery", kWizard},  {"Astrology", kWizard},
    {"Pyromancy", kWizard},       {"Magic Training", kWizard}, {"Blood Mage", kWizard},
    {"Ley Walker", kWizard},      {"Perception", kRogue},      {"Burglary", kRogue},
    {"Assassination", kRogue},    {"Fungal Arts", kRogue},     {"Alchemy", kRogue},
    {"Wand Lore", kWizard},       {"Archaeology", kRogue},     {"Smithing", kRogue},
    {"Tinkering", kRogue},
};

// Titles that grow with the skill's level: below 5, below 10, below 15, from 15.
struct RankedTitles {
    int skill;
    const char* ranks[4];
};

// A skill found here never reaches the fixed titles, because heroTitle searches this table first.
const RankedTitles kRankedTitles[] = {
    {0, {"Footman", "Fencer", "Blademaster", "Champion"}},
    {1, {"Woodcutter", "Chopper", "Axehandler", "Axe-Wielding Psycho"}},
    {2, {"Clubber", "Smusher", "Skullcrusher", "Beastmasher"}},
    {3, {"Poleman", "Staffwielder", "Polemaster", "Dragoon"}},
    {4, {"Hunter", "Archer", "Quiverer", "Master Archer"}},
    {13, {"Blood-drinker", "Blood-drinker", "Nosferatu", "Night Stalker"}},
};

struct FixedTitle {
    int skill;
    const char* title;
};

const FixedTitle kFixedTitles[] = {
    {7, "Ambidextrous"},   {9, "Blood-drenched"}, {10, "Slippery"},
    {11, "Defender"},      {14, "Animator"},      {15, "Thoroughly Grotesque"},
    {22, "Wizardly"},      {23, "Necromantic"},   {24, "Ley Walker"},
    {25, "Cunning"},       {26, "Sneak-thief"},   {27, "Backstabber"},
    {28, "Mushroom Dude"}, {31, "Archaeologist"}, {32, "Smith"},
    {33, "Tink"},
};

}  // namespace

int g_experienceTable[kExperienceTableSize];

const char* skillName(int skill) { return skill >= 0 && skill < kSkillCount ? kSkills[skill].name : ""; }

int skillArchetype(int skill) { return skill >= 0 && skill < kSkillCount ? kSkills[skill].archetype : -1; }

// Each skill adds to several statistics at once: 3 fighter, 2 wizard and 2 rogue picks give 10, 9,
// 9, 8, 10, 8.
void primaryStatsForArchetypes(int fighter, int wizard, int rogue, int primary[6]) {
    primary[0] = 2 * fighter + wizard + rogue;  // brawn
    primary[1] = fighter + 2 * wizard + rogue;  // acumen
    primary[2] = fighter + wizard + 2 * rogue;  // agility
    primary[3] = 2 * (wizard + rogue);          // guile
    primary[4] = 2 * (fighter + wizard);        // grit
    primary[5] = 2 * (wizard + rogue);          // savvy
}

std::string heroTitle(const int skillLevel[kSkillCount]) {
    int best = 0;
    for (int skill = 1; skill < kSkillCount; ++skill) {
        // The strict comparison keeps the earlier skill on a tie, so a hero with all levels at
        // zero counts as skill 0 and is a "Footman".
        if (skillLevel[skill] > skillLevel[best]) {
            best = skill;
        }
    }
    const int level = skillLevel[best];
    for (const RankedTitles& ranked : kRankedTitles) {
        if (ranked.skill == best) {
            // Each bound belongs to the higher rank: Swords at level 9 gives "Fencer", at level 10
            // "Blademaster".
            const int rank = level < 5 ? 0 : level < 10 ? 1 : level < 15 ? 2 : 3;
            return ranked.ranks[rank];
        }
    }
    for (const FixedTitle& fixed : kFixedTitles) {
        if (fixed.skill == best) {
            return fixed.title;
        }
    }
    // Reached when the best skill is in neither title table, as with Alchemy.
    return "Adventurer";
}

void buildExperienceTable() {
    // The step is checked when the tuning file loads; the sums still saturate, never wrap.
    const long long step = getTweakInt("experience n");
    for (int n = 0; n < kExperienceTableSize; ++n) {
        // The gap between entries grows by one step each time: a step of 20 gives 20, 40, 80, 140.
        // The triangular number peaks at 1225, so int holds it, and the long long step widens the
        // product.
        const long long total = step + step * (n * (n + 1) / 2);
        g_experienceTable[n] = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
    }
}

int experienceToLeaveLevel(int level) {
    if (level < 0) {
        level = 0;
    }
    // Clamping at both ends keeps the index inside the table: level 60 reads entry 49, level -1
    // entry 0.
    if (level >= kExperienceTableSize) {
        level = kExperienceTableSize - 1;
    }
    return g_experienceTable[level];
}
