/*
 * Holds the lookup tables for damage types and turns words and weapon kinds into indices. Each
 * table is indexed by the DamageType value, so a new or moved type means changing the enum, each
 * table here and the saved arrays together. loadImpactAnimations has to run before
 * g_impactAnimations is of use; the other tables are constant and ready from the start.
 */
#include "world/damage_types.h"

#include "engine/sprite_cache.h"

// These words are data as well as text: parseDamageType matches them against the attribute names
// of the spell database, so respelling one makes existing entries unreadable.
const char* const g_damageTypeNames[kDamageTypeCount] = {
    "crushing",  "slashing",    "blasting", "piercing",   "conflagratory", "hyperborean", "voltaic",      "toxic",
    "righteous", "necromantic", "acidic",   "putrefying", "transmutative", "aethereal",   "asphyxiative", "existential",
};

const char* const g_damageTypeDisplayNames[kDamageTypeCount] = {
    "Crushing",  "Slashing",    "Blasting", "Piercing",   "Conflagratory", "Hyperborean", "Voltaic",      "Toxic",
    "Righteous", "Necromantic", "Acidic",   "Putrefying", "Transmutative", "Aethereal",   "Asphyxiative", "Existential",
};

const char* const g_damageTypeVerbs[kDamageTypeCount] = {
    "crush", "slash", "blast",    "pierce",  "ignite", "freeze",  "shock", "poison",
    "bless", "curse", "dissolve", "putrefy", "change", "mystify", "choke", "philosophize",
};

// The same verbs for a third-person subject, written out because the endings differ: index 11 is
// "putrefy" above and "putrefies" here.
const char* const g_damageTypeVerbs3rd[kDamageTypeCount] = {
    "crushes", "slashes", "blasts",    "pierces",   "ignites", "freezes",   "shocks", "poisons",
    "blesses", "curses",  "dissolves", "putrefies", "changes", "mystifies", "chokes", "philosophizes",
};

// Red, green, blue, alpha. Alpha is 0 in every row, so only the first three values carry the
// colour.
const SDL_Color g_damageTypeColours[kDamageTypeCount] = {
    {179, 128, 126, 0}, {166, 179, 182, 0}, {251, 210, 99, 0},  {238, 229, 212, 0},
    {255, 81, 34, 0},   {80, 168, 249, 0},  {170, 229, 236, 0}, {89, 103, 44, 0},
    {255, 253, 220, 0}, {113, 76, 154, 0},  {60, 181, 108, 0},  {172, 102, 40, 0},
    {255, 198, 250, 0}, {189, 182, 255, 0}, {115, 114, 127, 0}, {138, 127, 127, 0},
};

// The sound files of putrefying and aethereal hits are spelled this way.
const char* const g_damageTypeHitSounds[kDamageTypeCount] = {
    "crushing",  "slashing",    nullptr, "piercing",   "conflagratory", nullptr,     nullptr, "toxic",
    "righteous", "necromantic", nullptr, "putrifying", nullptr,         "aetherial", nullptr, nullptr,
};

// Entries are null until loadImpactAnimations has run.
Sprite* g_impactAnimations[kDamageTypeCount] = {};

namespace {

// The cache key, the path that the picture numbers are added to, and how many pictures the series
// has.
struct ImpactAnimation {
    const char* key;
    const char* basePath;
    int frames;
};

// The necromantic folder is spelled this way on disk.
const ImpactAnimation kImpactAnimations[kDamageTypeCount] = {
    {"crush", "sprites/sfx/impact_crushing/impact_crushing", 4},
    {"slash", "sprites/sfx/impact_slash/impact_slash", 6},
    {"blastimpact", "sprites/sfx/impact_blast/impact_blast", 5},
    {"pierce", "sprites/sfx/impact_piercing/impact_piercing", 3},
    {"conflag", "sprites/sfx/impact_fire/impact_fire", 5},
    {"hyperbor", "sprites/sfx/impact_ice/impact_ice", 5},
    {"voltaic", "sprites/sfx/impact_electrical/impact_electrical", 6},
    {"toxic", "sprites/sfx/impact_toxic/impact_toxic", 5},
    {"righteous", "sprites/sfx/impact_divine/impact_divine", 5},
    {"necromantic", "sprites/sfx/impact_necromatic/impact_necromatic", 5},
    {"acid", "sprites/sfx/impact_acid/impact_acid", 5},
    {"putrefy", "sprites/sfx/impact_putrifying/impact_putrifying", 6},
    {"transmutative", "sprites/sfx/impact_transmutative/impact_transmutative", 6},
    {"aethereal", "sprites/sfx/impact_aethereal/impact_aethereal", 6},
    {"asphyx", "sprites/sfx/impact_asphyxiative/impact_asphyxiative", 6},
    {"existential", "sprites/sfx/impact_existential/impact_existential", 9},
};

constexpr int kImpactFrameMs = 150;

}  // namespace

void loadImpactAnimations() {
    for (Sprite*& animation : g_impactAnimations) animation = nullptr;
    for (int type = 0; type < kDamageTypeCount; ++type) {
        const ImpactAnimation& impact = kImpactAnimations[type];
        // Pictures are counted from 0. Crushing, for example, has 4 frames of 150 ms, so one pass
        // lasts 600 ms. The last argument keeps the series cached across level changes, which the
        // global pointers rely on.
        g_impactAnimations[type] =
            getOrLoadAnimation(impact.key, impact.basePath, impact.frames, 0, kImpactFrameMs, true);
    }
}

// "toxic" gives 7, while "Toxic" gives -1 because case matters. Callers must test for -1 before
// using the result as an index.
int parseDamageType(const std::string& word) {
    for (int type = 0; type < kDamageTypeCount; ++type) {
        if (word == g_damageTypeNames[type]) {
            return type;
        }
    }
    return -1;
}

// The size in the parameter is not checked by the compiler, since an array parameter is just a
// pointer; the caller must pass room for all 16 entries.
void readIntArray16(int values[kDamageTypeCount], SaveReader& in) {
    for (int type = 0; type < kDamageTypeCount; ++type) values[type] = in.readInt();
}

// Writes 64 bytes, 16 values of four bytes, in the order readIntArray16 takes them.
void writeIntArray16(const int values[kDamageTypeCount], SaveWriter& out) {
    for (int type = 0; type < kDamageTypeCount; ++type) out.writeInt(values[type]);
}

// Kinds and classes are mostly the same number, but kind 6 joins kind 4 in class 4, so a crossbow
// and its bolts use one skill. Kind 2 has no case of its own and reaches class 2 through the
// default, as do negative and unknown kinds.
int weaponClassOf(int weaponKind) {
    switch (weaponKind) {
        case 0:
            return 0;  // swords
        case 1:
            return 1;  // axes
        case 3:
            return 3;  // staves
        case 4:        // crossbows
        case 6:
            return 4;  // and their ammunition: Archery
        case 5:
            return 5;  // thrown weapons
        default:
            return 2;  // maces and anything else
    }
}
