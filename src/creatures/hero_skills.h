#pragma once
// The hero's thirty-four skills by number, with the archetype each one counts towards, and what
// follows from them: the primary statistics a new hero starts with, his title and the
// experience needed to leave each character level.

#include <string>

constexpr int kSkillCount = 34;
// A new hero picks this many skills.
constexpr int kChosenSkillCount = 7;

enum Archetype { kFighter = 0, kWizard = 1, kRogue = 2 };

// Skills the rest of the game tests by number.
enum SkillNumber {
    kSkillSwords = 0,
    kSkillAxes = 1,
    kSkillMaces = 2,
    kSkillStaves = 3,
    kSkillArchery = 4,
    kSkillThrownWeapons = 5,
    kSkillUnarmedCombat = 6,
    kSkillDualWielding = 7,
    kSkillShieldBearer = 8,
    kSkillVampirism = 13,
    kSkillGolemancy = 14,
    kSkillNumeromancy = 16,
    kSkillAstrology = 20,
    kSkillBloodMage = 23,
    kSkillPerception = 25,
    kSkillBurglary = 26,
    kSkillFungalArts = 28,
    kSkillAlchemy = 29,
    kSkillWandLore = 30,
    kSkillArchaeology = 31,
    kSkillSmithing = 32,
    kSkillTinkering = 33,
};

// The skill's name as the game shows it; "" outside 0..33.
const char* skillName(int skill);
// F, W or R; -1 outside 0..33.
int skillArchetype(int skill);

// Primary base statistics (brawn, acumen, agility, guile, grit, savvy) of a hero whose chosen
// skills count `fighter`, `wizard` and `rogue` times in each archetype.
void primaryStatsForArchetypes(int fighter, int wizard, int rogue, int primary[6]);

// The title of a hero with these skill levels: his highest skill (the lowest number on a tie)
// and its level.
std::string heroTitle(const int skillLevel[kSkillCount]);

// Experience needed to leave each character level, built once at start-up.
constexpr int kExperienceTableSize = 50;
extern int g_experienceTable[kExperienceTableSize];
// Fills the table from the tuning value "experience n". Built at start-up, before any hero
// exists, so every difficulty uses the easy value.
void buildExperienceTable();
// The table entry for a character level; levels past the table keep its last entry.
int experienceToLeaveLevel(int level);
