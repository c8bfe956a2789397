/*
 * Turns the monster XML into a list of MonsterDef objects and answers lookups in it by name, shown
 * name or index. Parsing is event driven: the start tag of a monster opens a definition, the tags
 * inside fill it in, and the end tag moves it into g_monsterDefs. Monsters may nest, so enclosing
 * definitions wait on a stack until the inner one closes. A monster's ordinary spells are resolved
 * to pointers during the parse, so the spell database has to be loaded first; summons, on-hit
 * spells and sounds are checked by name in separate passes afterwards.
 */
#include "creatures/monster_db.h"

#include "creatures/population.h"
#include "creatures/speech_db.h"
#include "engine/sound.h"
#include "platform/file_util.h"
#include "platform/log.h"
#include "platform/xml_database.h"
#include "world/spell_db.h"

#include <algorithm>
#include <climits>

// Owns the definitions. Growing the vector moves the unique_ptrs and not the objects, so raw
// pointers from the find functions stay good until freeMonDB.
std::vector<std::unique_ptr<MonsterDef>> g_monsterDefs;

namespace {

const char* const kTestCsvPath = "test.csv";
const char* const kTestCsvHeader = "name,branch,min level,max level,max HP,max MP,pwr,def,ev,BW dice,BW sides,BW adds\n\n";

// The attribute of each entry of a four-way sprite element, in the array's order.
const char* const kRightLeftUpDownWords[4] = {"right", "left", "up", "down"};
// readFacings stores the value of word i in slot i, so each of these tables has to keep the order
// of its enum in the header.
const char* const kUpRightDownLeftWords[4] = {"up", "right", "down", "left"};
const char* const kLeftRightUpDownWords[4] = {"left", "right", "up", "down"};

// Bounds of what a definition's numbers may be. Stat contributions and damage are far below
// these; anything beyond is a typing slip.
constexpr int kMaxStatValue = 1000;
constexpr int kMaxChance = 32766;

// Keeps one definition open in current_ and those around it in enclosing_. A handler serves a
// single parse, because the running index starts at 0 with the object.
class MonDbHandler : public XmlDatabaseHandler {
public:
    explicit MonDbHandler(DatabaseScope scope) { setScope(scope, "monsters"); }

    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "monster")) {
            startMonster(a);
            return;
        }
        // Everything else belongs to the definition being read.
        MonsterDef* d = current_.get();
        // Without an open definition there is nothing to fill in, as for the root element or a
        // stray tag outside a monster.
        if (!d) return;
        if (namesEqual(name, "onhit")) {
            MonsterSpellEntry entry;
            entry.spell = a.getString("spell");
            // The lower bound of 1 keeps "one chance in n" meaningful: 1 means on every successful
            // hit, 4 one hit in four. The spell stays a name here, unlike the pointers kept for
            // <spell>.
            entry.onechancein = readInt(a, "onechancein", 1, kMaxChance, 1);
            d->onHitSpells.push_back(entry);
        } else if (namesEqual(name, "ai")) {
            // The last argument is the value the definition already holds, so an attribute left
            // out keeps the default or, in a nested monster, what was copied from the enclosing
            // one.
            d->aggressiveness = readInt(a, "aggressiveness", 0, 100, d->aggressiveness);
            d->invisible = readInt(a, "invisible", 0, 1, d->invisible ? 1 : 0) != 0;
            d->spellPercentage = readInt(a, "spellPercentage", 0, 100, d->spellPercentage);
            d->stealPercentage = readInt(a, "stealPercentage", 0, 100, d->stealPercentage);
            d->span = readInt(a, "span", 0, 100000, d->span);
        } else if (namesEqual(name, "palette")) {
            if (a.has("name")) d->palette = a.getString("name");
            d->tint = readInt(a, "tint", -1, 359, d->tint);
        } else if (namesEqual(name, "sfx")) {
            readString(a, "attack", d->sfxAttack);
            readString(a, "hit", d->sfxHit);
            readString(a, "die", d->sfxDie);
            readString(a, "spell", d->sfxSpell);
        } else if (namesEqual(name, "spell")) {
            // A name the spell database lacks adds nothing; the monster goes without it.
            const std::string spellName = a.getString("name");
            if (SpellDef* spell = findSpellDefByName(spellName)) {
                // The definition borrows this pointer and does not own the spell, so the spell
                // database has to outlive the monsters.
                d->spells.push_back(spell);
            } else {
                warn("<spell> of the monster \"" + d->name + "\" names \"" + spellName + "\", which no spell is called");
            }
        } else if (namesEqual(name, "info")) {
            readString(a, "latin", d->infoLatin);
            readString(a, "text", d->infoText);
        } else if (namesEqual(name, "idleSprite")) {
            readFacings(a, kRightLeftUpDownWords, d->idleSprite);
        } else if (namesEqual(name, "attackSprite")) {
            readFacings(a, kUpRightDownLeftWords, d->attackSprite);
        } else if (namesEqual(name, "hitSprite")) {
            readFacings(a, kRightLeftUpDownWords, d->hitSprite);
        } else if (namesEqual(name, "beamSprite")) {
            readFacings(a, kLeftRightUpDownWords, d->beamSprite);
        } else if (namesEqual(name, "dieSprite")) {
            readString(a, "name", d->dieSprite);
        } else if (namesEqual(name, "castSpellSprite")) {
            readString(a, "name", d->castSpellSprite);
        } else if (namesEqual(name, "resistances")) {
            readByDamageType(a, d->resistances);
        } else if (namesEqual(name, "damage")) {
            readByDamageType(a, d->damage);
        } else if (namesEqual(name, "primarybuff")) {
            readStatBuff(a, d->primaryBuffs, kPrimaryStatCount);
        } else if (namesEqual(name, "secondarybuff")) {
            readStatBuff(a, d->secondaryBuffs, kSecondaryStatCount);
        } else if (namesEqual(name, "stats")) {
            d->xpValue = readInt(a, "xpValue", 0, 1000000, d->xpValue);
            d->numFig = readInt(a, "numFig", 0, kMaxStatValue, d->numFig);
            d->numRog = readInt(a, "numRog", 0, kMaxStatValue, d->numRog);
            d->numWiz = readInt(a, "numWiz", 0, kMaxStatValue, d->numWiz);
            d->ac = readInt(a, "ac", 0, kMaxStatValue, d->ac);
            // -1 keeps what the definition has (an enclosing definition's value).
            int steal = readInt(a, "steal", -1, 1, -1);
            if (steal != -1) d->steal = steal;
            int zomby = readInt(a, "zomby", -1, 1, -1);
            if (zomby != -1) d->zomby = zomby;
        }
    }

    // Closes the innermost open monster. With B nested in A, B is appended first and A becomes
    // current again, so tags that follow B's end tag apply to A.
    void endElement(const char* name) override {
        if (!namesEqual(name, "monster") || !current_) return;
        g_monsterDefs.push_back(std::move(current_));
        // The moved-from current_ is null here. It stays null after an outermost monster, which is
        // how startMonster knows that the next one starts from defaults.
        if (!enclosing_.empty()) {
            current_ = std::move(enclosing_.back());
            enclosing_.pop_back();
        }
    }

private:
    // Opens a definition, either from defaults or as a copy of the open one, and then lays the
    // attributes of the start tag over it.
    void startMonster(const XmlAttributes& a) {
        std::unique_ptr<MonsterDef> def;
        if (current_) {
            // A nested definition copies the one enclosing it, all but its spells.
            def = std::make_unique<MonsterDef>(*current_);
            // The copy takes what the enclosing monster has read so far; tags that come after the
            // nested element do not reach it.
            def->spells.clear();
            def->onHitSpells.clear();
            // Moved only after the copy above was made from it, since the move leaves current_
            // null.
            enclosing_.push_back(std::move(current_));
        } else {
            def = std::make_unique<MonsterDef>();
            def->speechProfile = firstSpeechProfile();
        }
        // Numbers follow the start tags while g_monsterDefs follows the end tags. With B nested in
        // A, A gets 0 and B gets 1, yet the vector holds B before A. The copied index is
        // overwritten here too.
        def->index = nextIndex_++;
        current_ = std::move(def);
        MonsterDef* d = current_.get();
        readString(a, "name", d->name);
        readString(a, "displayName", d->displayName);
        readString(a, "splat", d->splat);
        d->level = readInt(a, "level", 0, kMaxMonsterLevel, d->level);
        d->tiny = readInt(a, "tiny", 0, 1, d->tiny);
        d->special = readInt(a, "special", 0, 1, d->special);
        d->type = readInt(a, "type", 0, kMaxStatValue, d->type);
        d->subtype = readInt(a, "subtype", 0, kMaxStatValue, d->subtype);
        d->terrain = readInt(a, "terrain", kMonsterWalks, kMonsterFlies, d->terrain);
        // Only an empty shown name falls back to the name. A nested monster that gives a new name
        // but no displayName still shows the one it copied: inside "Rat", a "Big Rat" is shown as
        // "Rat".
        if (d->displayName.empty()) d->displayName = d->name;
        // Spells summon a kind by its name; a nested one may keep the name it copied.
        if (readingWhole() && d->name.empty()) reportFault("<monster> has no \"name\"; every <monster> needs one");
    }

    // Leaves the field alone when the attribute is missing, so a copied or default string
    // survives; an attribute that is present but empty does overwrite it.
    static void readString(const XmlAttributes& a, const char* attribute, std::string& field) {
        if (const char* value = a.find(attribute)) field = value;
    }

    static void readFacings(const XmlAttributes& a, const char* const words[4], std::string names[4]) {
        for (int i = 0; i < 4; ++i) readString(a, words[i], names[i]);
    }

    // Walks the attributes present instead of the damage types, so a type that is not mentioned
    // keeps its value.
    void readByDamageType(const XmlAttributes& a, int values[kDamageTypeCount]) {
        // Attributes that name no damage type are ignored.
        a.forEach([&](const char* attribute, const char*) {
            int type = parseDamageType(attribute);
            if (type >= 0) values[type] = readInt(a, attribute, -kMaxStatValue, kMaxStatValue, values[type]);
        });
    }

    // A missing id means stat 0, a missing amount 0.
    void readStatBuff(const XmlAttributes& a, int* values, int count) {
        // The id is an index into the array, hence the bound of count - 1.
        const int id = readInt(a, "id", 0, count - 1, 0);
        const int amount = readInt(a, "amount", -kMaxStatValue, kMaxStatValue, 0);
        // A number out of range counts as a fault, and then nothing is stored, so a bad id never
        // indexes the array. The amount replaces the old one: two tags with the same id leave the
        // later amount.
        if (!faulted()) values[id] = amount;
    }

    std::unique_ptr<MonsterDef> current_;
    // A stack, innermost last. Definitions still open when a parse stops are freed with the
    // handler.
    std::vector<std::unique_ptr<MonsterDef>> enclosing_;
    int nextIndex_ = 0;
};

}  // namespace

bool parseMonDB(const char* name, const char* data, size_t size, DatabaseScope scope) {
    MonDbHandler handler(scope);
    const bool ok = parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
    // The completeness check runs only after a whole database has parsed; a fragment need not
    // people every level. It looks at all of g_monsterDefs, including what earlier calls appended.
    return ok && (scope == DatabaseScope::Fragment || checkMonDB(name));
}

// Stops at the first shortcoming and logs only that one. An empty list fails at level 0.
bool checkMonDB(const char* name) {
    auto fail = [name](const std::string& what) {
        logLine(std::string("The database ") + name + " " + what);
        return false;
    };
    // Both ends are included, so ten levels are checked.
    for (int level = 0; level <= kMaxMonsterLevel; ++level) {
        // Rooms without water, and hordes, need a kind that does not swim.
        const bool peopled = std::any_of(g_monsterDefs.begin(), g_monsterDefs.end(), [level](const auto& def) {
            return def->special == 0 && def->level == level && def->terrain != kMonsterSwims;
        });
        if (!peopled) {
            return fail("has no ordinary <monster> of level " + std::to_string(level) +
                        " that walks or flies; the levels of every depth 0 to " + std::to_string(kMaxMonsterLevel) +
                        " are peopled from them");
        }
    }
    if (!findMonsterDefByDisplayName(kVillainName)) {
        return fail(std::string("has no <monster> shown as \"") + kVillainName + "\", who waits at the deepest level");
    }
    return true;
}

// Both lists hold spells whose effects may summon. A missing monster is a fault here, whereas
// checkMonsterNames only leaves notes.
void checkSummonedMonsters(DatabaseNameCheck& check) {
    for (const auto* list : {&g_spellDefs, &g_weaponSkillDefs}) {
        for (const auto& spell : *list) {
            for (const SpellEffect& effect : spell->effects) {
                if (effect.code != kEffectSummon || findMonsterDefByName(effect.monsterType)) continue;
                check.fault(kSpellDbPath, "the spell \"" + spell->name + "\" summons the monster \"" + effect.monsterType +
                                              "\", which " + kMonDbPath + " does not have");
            }
        }
    }
}

void checkMonsterNames(DatabaseNameCheck& check) {
    for (const auto& def : g_monsterDefs) {
        const std::string monster = "the monster \"" + def->name + "\"";
        // Cast only when found: one of no spell is never cast.
        for (const MonsterSpellEntry& entry : def->onHitSpells) {
            if (findSpellDefByName(entry.spell)) continue;
            check.note(kMonDbPath, monster + " casts \"" + entry.spell + "\" on a hit, which " + kSpellDbPath +
                                       " does not have");
        }
        for (const std::string* sound : {&def->sfxAttack, &def->sfxHit, &def->sfxDie, &def->sfxSpell}) {
            // An empty sound name means the monster has no such sound and is no mismatch.
            if (sound->empty() || g_soundEffects.count(*sound)) continue;
            check.note(kMonDbPath, monster + " plays the sound \"" + *sound + "\", which " + kSoundFxPath + " does not have");
        }
    }
}

bool loadMonDB() {
    // A table of the monsters once filled this file; it keeps its header line.
    if (!writeFileReplacing(kTestCsvPath, kTestCsvHeader)) {
        logLine(std::string("Could not write ") + kTestCsvPath + " in the working folder; going on without it");
    }
    // This handler goes through loadXmlDatabase, and checkMonDB runs only if that succeeded, so a
    // parse failure is not followed by a second message about missing levels.
    MonDbHandler handler(DatabaseScope::Whole);
    return loadXmlDatabase(kMonDbPath, handler) && checkMonDB(kMonDbPath);
}

void freeMonDB() {
    // Destroys the definitions, so every MonsterDef pointer still held elsewhere dangles from here
    // on.
    g_monsterDefs.clear();
    // The lists by level point into the definitions.
    for (auto& list : g_monsterDefsByLevel) list.clear();
}

// Searches in the order of the end tags, so a nested monster that kept its enclosing one's name is
// found before it.
MonsterDef* findMonsterDefByName(const std::string& name) {
    for (auto& def : g_monsterDefs) {
        if (def->name == name) return def.get();
    }
    return nullptr;
}

MonsterDef* findMonsterDefByDisplayName(const char* displayName) {
    if (!displayName) return nullptr;
    for (auto& def : g_monsterDefs) {
        if (def->displayName == displayName) return def.get();
    }
    return nullptr;
}

// Compares the stored index instead of using it as a subscript, because nesting makes the vector's
// order differ from the numbering.
MonsterDef* findMonsterDefByIndex(int index) {
    for (auto& def : g_monsterDefs) {
        if (def->index == index) return def.get();
    }
    return nullptr;
}
