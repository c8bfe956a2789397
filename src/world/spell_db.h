#pragma once
// The spell database, "game//spellDB.xml": every spell the hero, the monsters, traps, wands and
// fountains cast, and the weapon skills, each one SpellDef with its targeting, costs, looks, mine
// behaviour, effects and buff templates; and the fountains' texts. Loaded once at start-up, before
// the monster and skill databases that name spells, and kept for the run. A saved game stores one
// remaining downtime per entry of g_spellDefs, in file order: that order is part of the save
// format. Only downtimeLeft changes after loading.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bob.h"
#include "platform/xml_database.h"
#include "world/buff.h"
#include "world/damage_types.h"

class Sprite;

inline constexpr char kSpellDbPath[] = "game//spellDB.xml";

// How a spell is aimed (SpellDef::targetType). 18 has no word; -1 is no known type.
enum SpellTargetType {
    kTargetNone = -1,
    kTargetSelf = 0,
    kTargetMissile = 1,
    kTargetAdjacent = 2,
    kTargetArea = 3,
    kTargetLockable = 4,
    kTargetZombie = 5,
    kTargetFireball = 6,
    kTargetCone = 7,
    kTargetSquare = 8,
    kTargetFloor = 9,
    kTargetEmptyFloor = 10,
    kTargetCorpse = 11,
    kTargetAdjacentCorpse = 12,
    kTargetItem = 13,
    kTargetBeam = 14,
    kTargetDiggingBeam = 15,
    kTargetBeamMissile = 16,
    kTargetSpecial = 17,
    kTargetTemplate = 19,
};

// What an effect does (SpellEffect::code). 36 and 47 have no word.
enum SpellEffectCode {
    kEffectDamage = 0,
    kEffectCharm = 1,
    kEffectHeal = 2,
    kEffectHealF = 3,
    kEffectBlink = 4,
    kEffectTeleport = 5,
    kEffectUncurse = 6,
    kEffectCorrupt = 7,
    kEffectBuff = 8,
    kEffectParalyze = 9,
    kEffectRoot = 10,
    kEffectConfuse = 11,
    kEffectDestroyObject = 12,
    kEffectSummon = 13,
    kEffectRing = 14,
    kEffectCreate = 15,
    kEffectSpawn = 16,
    kEffectKnock = 17,
    kEffectPurify = 18,
    kEffectTransfer = 19,
    kEffectSuction = 20,
    kEffectLockdown = 21,
    kEffectRift = 22,
    kEffectPacify = 23,
    kEffectSleep = 24,
    kEffectSlow = 25,
    kEffectOil = 26,
    kEffectResurrection = 27,
    kEffectDig = 28,
    kEffectMagicMapping = 29,
    kEffectRechargeAnvil = 30,
    kEffectRechargeWand = 31,
    kEffectRandomizeWand = 32,
    kEffectSacrificeArtifact = 33,
    kEffectRandomizeArtifact = 34,
    kEffectStealItem = 35,
    kEffectSpellPoints = 37,
    kEffectBleed = 38,
    kEffectDrain = 39,
    kEffectDrainMana = 40,
    kEffectDrainCasterMana = 41,
    kEffectKill = 42,
    kEffectDot = 43,
    kEffectTrigger = 44,
    kEffectBlind = 45,
    kEffectGrantXp = 46,
    kEffectRogueSkill = 48,
    kEffectFireCrossbow = 49,
};

// How a monster uses a spell (SpellDef::aiHint).
enum SpellAiHint { kAiHintNone = 0, kAiHintSelf = 1, kAiHintCorpse = 2, kAiHintMine = 3, kAiHintAlly = 4 };

// One <effect> of a spell, held by value in SpellDef::effects.
struct SpellEffect {
    int code = kEffectDamage;
    // Per damage type: flat amounts, and factors of the caster's magic power.
    int amounts[kDamageTypeCount] = {};
    float factors[kDamageTypeCount] = {};
    int self = 0;
    int affectsCaster = 0;
    int midas = 0;
    int burn = 0;
    int regenGfx = 0;
    int transmogrify = 0;
    int requireBuff = 0;
    int isSleeping = 0;
    int permanent = 0;
    int kickback = 0;
    int turns = 0;
    int amount = 0;
    float amountF = 0.0f;
    int species = 0;
    int oneChanceIn = 1;
    int unusedWord = 0;
    std::string objectSprite;
    std::string monsterType;
    // A spell name, for the delayed and repeating effects.
    std::string spell;
    std::string itemName;
};

struct SpellDef {
    SpellDef() = default;
    SpellDef(const SpellDef&) = delete;
    SpellDef& operator=(const SpellDef&) = delete;

    // The mana the hero pays: mpCost less floor(magicPower x magPowBonus), never below minCost.
    // The hero's magic power (secondary stat 3) is passed in.
    int manaCost(int magicPower) const;

    std::string name = "buggy spell name";
    std::string description;
    std::string icon = "skills/wizard/spell_air0_32.png";
    Sprite* iconSprite = nullptr;
    int targetType = kTargetNone;
    int requiredLevel = 0;
    float magPowBonus = 0.0f;
    int multiAttack = 0;
    int mpCost = 0;
    int hpCost = 0;
    int minCost = 0;
    int radius = 0;
    int templateId = -1;
    int anchored = 0;
    // Such a spell costs no mana; it rests for `downtime` turns after each use instead.
    unsigned char hasDowntime = 0;
    int downtimeLeft = 0;
    int downtime = 0;
    int weaponTier = -1;
    int skillType = 0;
    int killChance = 0;
    int artifactHit = 0;
    int wand = 0;
    int mine = 0;
    int minePermanent = 0;
    int minesMustBeUnobstructed = 1;
    int mineRadius = 0;
    int mineTimer = 0;
    int aiHint = kAiHintNone;
    int attack = 0;
    int consumeItem = 0;
    std::string consumeItemType = "any";
    int affectOnlyHittables = 0;
    std::string mineSprite;
    std::string mineSpritePngSeries;
    int mineSpritePngFirst = 0;
    int mineSpritePngNum = 0;
    int mineSpritePngRate = 150;
    int mineUseGlints = 0;
    int mineGlintDensity = 20;
    int mineSpriteDrawOrder = 2;
    Sprite* mineSpriteRes = nullptr;
    Bob mineBob;
    std::string animSprite;
    int sync = 0;
    std::vector<Buff> buffs;
    std::vector<SpellEffect> effects;
    int animFrames = 0;
    int animFrameRate = 50;
    int animFirstFrame = 0;
    int animCenter = 0;
    std::string sfx;
    std::string impactSprite;
    int impactFrames = 0;
    int impactFrameRate = 50;
    int impactCenter = 1;
};

// Every <spell>, in file order (the save format's order).
extern std::vector<std::unique_ptr<SpellDef>> g_spellDefs;
// The spells of g_spellDefs whose `wand` is non-zero.
extern std::vector<SpellDef*> g_wandSpellDefs;
// Every <weaponSkill>, in file order; none of them is in g_spellDefs.
extern std::vector<std::unique_ptr<SpellDef>> g_weaponSkillDefs;
// (spell name, text) of every <fountain>.
extern std::vector<std::pair<std::string, std::string>> g_fountainTexts;

// Whether the loader loads the icon, mine and halo pictures the file names (the fuzz target and
// the data checks read the records alone).
enum class SpellPictures { Load, Skip };

// Loads "game//spellDB.xml" as a whole database. False, with a message naming the file, when it
// is missing or malformed, its root is not <spells>, a number is out of its range, a spell has no
// name, or it holds no spell. A hit spell of a buff that names no spell before it is logged and
// left out.
bool loadSpellDB();
// The same over bytes in memory; appends to the containers. `name` labels the messages. A
// fragment is only checked for its numbers.
bool parseSpellDB(const char* name, const char* data, size_t size, SpellPictures pictures,
                  DatabaseScope scope = DatabaseScope::Fragment);
// False, with a message naming `name`, when no spell is loaded.
bool checkSpellDB(const char* name);
// Once every database is loaded: a dot or trigger effect must name a spell (a fault); a cast's
// sound the sound effects lack is noted.
void checkSpellNames(DatabaseNameCheck& check);
// Empties every container (tests and fuzzing start again from nothing).
void freeSpellDB();

// The target-type code of a word, matched exactly; -1 for any other word.
int parseSpellTargetType(const std::string& word);
// The effect code of a word, matched exactly; -1 for any other word.
int parseSpellEffectType(const std::string& word);
// "crushingF" .. "existentialF" to 0..15, else -1.
int parseDamageTypeAttr(const std::string& attribute);

// The first spell of g_spellDefs with exactly this name; null when none. Weapon skills are
// never found.
SpellDef* findSpellDefByName(const std::string& name);
// Every spell ready again (a new game or a tutorial lesson).
void resetSpellDowntimes();
// The end of a turn: every spell still resting rests one turn less.
void countSpellDowntimesDown();
