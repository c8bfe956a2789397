#pragma once
// Every kind of monster: one MonsterDef per <monster> of "game//monDB.xml", read once at start-up
// (after the spells and the speech, which definitions name) and kept for the run. A <monster>
// inside another starts as a copy of the enclosing one, spells aside. Saved monsters name their
// definition by its index, the running number of the start tags: definitions are appended at the
// end of the file, never nested into an existing one.

#include "creatures/hittable.h"
#include "platform/xml_database.h"
#include "world/damage_types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct SpeechProfile;
struct SpellDef;

inline constexpr char kMonDbPath[] = "game//monDB.xml";
// The villain of the deepest level: the kind shown by this name.
inline constexpr char kVillainName[] = "Lord Vashkel";

// The facing each entry of a four-way sprite array stands for, in the orders the database and
// the monster keep them.
enum LeftRightUpDown { kLrudLeft, kLrudRight, kLrudUp, kLrudDown };
enum RightLeftUpDown { kRludRight, kRludLeft, kRludUp, kRludDown };
enum UpRightDownLeft { kUrdlUp, kUrdlRight, kUrdlDown, kUrdlLeft };

// A spell cast on a successful hit with one chance in `onechancein`, looked up by name when cast.
struct MonsterSpellEntry {
    std::string spell;
    int onechancein = 1;
};

// How a monster moves (MonsterDef::terrain).
enum MonsterTerrain { kMonsterWalks = 0, kMonsterSwims = 1, kMonsterFlies = 2 };

struct MonsterDef {
    int index = 0;
    int special = 0;
    std::string name;
    std::string displayName;
    std::string splat = "blood";
    std::string infoText;
    std::string infoLatin;
    int type = 0;
    int subtype = 0;
    std::string idleSprite[4];    // RightLeftUpDown
    std::string dieSprite;
    std::string attackSprite[4];  // UpRightDownLeft
    std::string hitSprite[4];     // RightLeftUpDown
    std::string castSpellSprite;
    std::string beamSprite[4];    // LeftRightUpDown
    std::string palette;
    std::string sfxAttack;
    std::string sfxHit;
    std::string sfxDie;
    std::string sfxSpell;
    int terrain = kMonsterWalks;
    // A hue variant for the sprites instead of the palette file; -1 draws one per monster.
    int tint = 0;
    int damage[kDamageTypeCount] = {};
    int ac = 0;
    int resistances[kDamageTypeCount] = {};
    int numFig = 0;
    int numWiz = 0;
    int numRog = 0;
    int secondaryBuffs[kSecondaryStatCount] = {};
    int primaryBuffs[kPrimaryStatCount] = {};
    // 0: the monster's own default.
    int xpValue = 0;
    int aggressiveness = 7;
    int spellPercentage = 5;
    int stealPercentage = 0;
    int span = 15;
    int tiny = 1;
    int steal = 0;
    int zomby = 0;
    std::vector<SpellDef*> spells;
    std::vector<MonsterSpellEntry> onHitSpells;
    int level = 0;
    SpeechProfile* speechProfile = nullptr;
    bool invisible = false;
};

// In the order of the closing tags: a nested definition comes before the one enclosing it.
extern std::vector<std::unique_ptr<MonsterDef>> g_monsterDefs;

// The monster levels a definition may have: the depths of the dungeon.
constexpr int kMaxMonsterLevel = 9;

// Loads "game//monDB.xml" as a whole database and writes the header of "test.csv" in the working
// folder (a folder that cannot be written skips it with a line in the log). False, with a message
// naming the file, when it is missing or malformed, its root is not <monsters>, a number is out
// of its range, a monster has no name, or checkMonDB fails. A <spell> that names no spell is
// logged and left out.
bool loadMonDB();
// The same over bytes in memory (tests and fuzzing) without the "test.csv"; appends to
// g_monsterDefs, the indexes counting from 0 in each file. `name` labels the messages. A fragment
// is only checked for its numbers.
bool parseMonDB(const char* name, const char* data, size_t size, DatabaseScope scope = DatabaseScope::Fragment);
// False, with a message naming `name`, unless every monster level 0 to 9 has an ordinary (not
// special) kind that walks or flies, and the villain of the deepest level is there.
bool checkMonDB(const char* name);
// Once every database is loaded: a summon must name a monster (a fault); an on-hit spell and a
// sound the other databases lack are noted.
void checkSummonedMonsters(DatabaseNameCheck& check);
void checkMonsterNames(DatabaseNameCheck& check);
void freeMonDB();

// The first definition of that name (exact); null when none.
MonsterDef* findMonsterDefByName(const std::string& name);
MonsterDef* findMonsterDefByDisplayName(const char* displayName);
// The first definition with that index: how saved monsters find theirs. Null when none.
MonsterDef* findMonsterDefByIndex(int index);
