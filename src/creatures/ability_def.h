#pragma once
// An ability of a skill tree, as the ability database (skill_db.h) reads it: learned once its
// tree's level exceeds the ability's level, it gives passive stat, damage, resistance and recovery
// bonuses, fires spells when the hero hits or is hit, or casts a spell of its own. It owns its
// icon, freed with it (skill_db.cpp, beside the loader that makes it).

#include <SDL.h>

#include <string>

#include "world/buff.h"
#include "world/damage_types.h"

struct SpellDef;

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
