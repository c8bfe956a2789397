#pragma once
// The sixteen damage types and what combat and the interface look up by them: the database
// words, the shown names, the verbs of the melee messages, the text colours, the hit sounds and
// the impact animations. Every damage or resistance array has one entry per type, in this order.

#include <SDL.h>

#include <string>

#include "platform/save_io.h"

class Sprite;

constexpr int kDamageTypeCount = 16;

enum DamageType {
    kCrushing = 0,
    kSlashing,
    kBlasting,
    kPiercing,
    kConflagratory,
    kHyperborean,
    kVoltaic,
    kToxic,
    kRighteous,
    kNecromantic,
    kAcidic,
    kPutrefying,
    kTransmutative,
    kAethereal,
    kAsphyxiative,
    kExistential,
};

// Crushing, slashing and blasting are taken together by melee power and armour; the rest one by
// one against their own resistance.
constexpr int kPhysicalDamageTypeCount = 3;

extern const char* const g_damageTypeNames[kDamageTypeCount];
extern const char* const g_damageTypeDisplayNames[kDamageTypeCount];
extern const char* const g_damageTypeVerbs[kDamageTypeCount];
extern const char* const g_damageTypeVerbs3rd[kDamageTypeCount];
extern const SDL_Color g_damageTypeColours[kDamageTypeCount];
// Null where a type plays no hit sound.
extern const char* const g_damageTypeHitSounds[kDamageTypeCount];
// Filled by loadImpactAnimations; the sprite cache owns the sprites.
extern Sprite* g_impactAnimations[kDamageTypeCount];

// Loads the sixteen impact animations (numbered picture series, 150 ms a frame) once at start-up.
void loadImpactAnimations();

// The type of a database word, matched exactly; -1 for anything else.
int parseDamageType(const std::string& word);

// A damage or resistance array in a save file: 16 four-byte little-endian integers, type 0
// first, with no count or tag. A short file fails the reader and reads zeroes.
void readIntArray16(int values[kDamageTypeCount], SaveReader& in);
void writeIntArray16(const int values[kDamageTypeCount], SaveWriter& out);

// The weapon skill that governs a weapon kind (maces and anything unknown: Maces).
int weaponClassOf(int weaponKind);
