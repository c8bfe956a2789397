#pragma once
// The ability database, "game//skillDB.xml": the abilities (ability_def.h) of the thirty-four
// skill trees. Loaded once at start-up after the spell database, whose spells it names; kept for
// the run in file order, which is the order the skill tome and the quick bar list them in.

#include <cstddef>
#include <memory>
#include <vector>

#include "creatures/ability_def.h"
#include "engine/bob.h"
#include "platform/xml_database.h"
inline constexpr char kSkillDbPath[] = "game//skillDB.xml";

extern std::vector<std::unique_ptr<AbilityDef>> g_abilityDefs;
// Plays the tome's learning animation, loaded with the database and let go with it.
extern Bob g_skillTomeLearnBob;

enum class AbilityPictures { Load, Skip };

// Loads "game//skillDB.xml" as a whole database, and the learning animation. False, with a
// message naming the file, when it is missing or malformed, its root is not <skills>, it holds a
// number out of its range (an ability's tree among them), an ability has no name, or a tree has
// no ability. A spell an ability names that no spell is called is logged and left out.
bool loadSkillDB();
// The same over bytes in memory, without the learning animation; appends to g_abilityDefs. A
// fragment is only checked for its numbers.
bool parseSkillDB(const char* name, const char* data, size_t size, AbilityPictures pictures,
                  DatabaseScope scope = DatabaseScope::Fragment);
// False, with a message naming `name` and the tree, when a skill tree has no ability.
bool checkSkillDB(const char* name);
// Deletes every ability (tests and fuzzing start again from nothing).
void freeSkillDB();
