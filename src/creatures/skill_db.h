#pragma once
// The ability database, "game//skillDB.xml": the abilities of the thirty-four skill trees, each
// learned once its tree's level exceeds the ability's level: passive stat, damage, resistance and
// recovery bonuses, spells fired when the hero hits or is hit, and active abilities that cast a
// spell. Loaded once at start-up after the spell database, whose spells it names; kept for the
// run in file order, which is the order the skill tome and the quick bar list them in.

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/bob.h"
#include "platform/xml_database.h"
#include "world/buff.h"
#include "world/damage_types.h"

struct SpellDef;

inline constexpr char kSkillDbPath[] = "game//skillDB.xml";

struct AbilityDef {
    AbilityDef() = default;
    AbilityDef(const AbilityDef&) = delete;
    AbilityDef& operator=(const AbilityDef&) = delete;
    ~AbilityDef();

    std::string name;
    std::string description;
    // Empty for a passive ability.
    std::string spellName;
    std::string icon;
    int drawX = 0;
    int drawY = 0;
    // Learned once the tree's level exceeds it.
    int level = 0;
    // The skill tree, 0 to 33.
    int skill = 0;
    int page = 0;
    // Given with the skill at the start of a game.
    int startSkill = 0;
    int secondaryBuffs[kSecondaryStatCount] = {};
    int primaryBuffs[kPrimaryStatCount] = {};
    int damageBuffs[kDamageTypeCount] = {};
    int resistBuffs[kDamageTypeCount] = {};
    // For Thrown Weapons: the percentage added to the chance of getting a thrown weapon back.
    int recoveryAmount = 0;
    SpellDef* targetHitEffect = nullptr;
    int targetHitEffectPercentage = 0;
    SpellDef* playerHitEffect = nullptr;
    int playerHitEffectPercentage = 0;
    // The spell of an active ability; null when it names none, or one the spell database lacks.
    SpellDef* spell = nullptr;
    // Owned.
    SDL_Surface* iconSurface = nullptr;
};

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
