#pragma once
// The ability database, "game//skillDB.xml": the abilities (ability_def.h) of the thirty-four
// skill trees. Loaded once at start-up after the spell database, whose spells it names; kept for
// the run in file order, which is the order the skill tome and the quick bar list them in.

#include <cstddef>
#include <memory>
#include <vector>

#include "creatures/ability_def.h"
#include "engine/bob.h"

extern std::vector<std::unique_ptr<AbilityDef>> g_abilityDefs;
// Plays the tome's learning animation, loaded with the database and let go with it.
extern Bob g_skillTomeLearnBob;

enum class AbilityPictures { Load, Skip };

// Loads "game//skillDB.xml" and the learning animation. False, with a message naming the file,
// when it is missing, malformed or holds a number out of its range (an ability's tree among them).
bool loadSkillDB();
// The same over bytes in memory, without the learning animation; appends to g_abilityDefs.
bool parseSkillDB(const char* name, const char* data, size_t size, AbilityPictures pictures);
// Deletes every ability (tests and fuzzing start again from nothing).
void freeSkillDB();
