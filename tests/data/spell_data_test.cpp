// The spells, abilities and area templates the game ships: they load, what they name exists, and
// they keep the rules that the casting, combat and statistics code rely on.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "creatures/man_template_db.h"
#include "creatures/skill_db.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "support/test_support.h"
#include "things/item_db.h"
#include "world/spell_db.h"
#include "xml_scan.h"

namespace {

// The databases come from the source folder, while pictures and sounds are looked up in the built
// data folder by the helpers below.
std::string gameFile(const std::string& name) { return testsupport::sourceFolder() + "/data/game/" + name; }

// A set keeps the names sorted and without repeats, so a failure message reads the same on every
// run. An empty set gives an empty string.
std::string listed(const std::set<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += "\n  " + n;
    return s;
}

// The default databases parsed without their pictures; buff templates print a line when they go,
// which is kept out of the output.
struct ShippedData : testing::Test {
    // The capture starts before the first ASSERT. When one fails, SetUp returns at once and the
    // test body is skipped, but TearDown still runs and ends the capture. googletest allows only
    // one capture of stdout at a time, so a test on this fixture must not start its own.
    void SetUp() override {
        testing::internal::CaptureStdout();
        std::string spells = testsupport::readFile(gameFile("spellDB.xml"));
        std::string skills = testsupport::readFile(gameFile("skillDB.xml"));
        std::string templates = testsupport::readFile(gameFile("manTemplateDB.xml"));
        // Spells come before abilities: the tests look at an ability's spell pointer with no
        // further linking step, so the spells must be there when the abilities are parsed.
        ASSERT_TRUE(parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip));
        ASSERT_TRUE(parseSkillDB("skillDB.xml", skills.data(), skills.size(), AbilityPictures::Skip));
        ASSERT_TRUE(parseManTemplateDB("manTemplateDB.xml", templates.data(), templates.size()));
        // The parsed definitions do not tell which element lay inside which, or in what file. The
        // raw elements kept here answer that, and also cover databases that are not parsed, such
        // as soundfx.xml.
        elements = gen::scanDatabases(testsupport::sourceFolder() + "/data/game");
    }
    void TearDown() override {
        // Abilities refer to spells, so they are freed before them.
        freeSkillDB();
        freeManTemplateDB();
        freeSpellDB();
        // The capture ends only after the frees, since they print too. The text is thrown away
        // unless the test failed; then it goes to stderr, where it may help to explain the
        // failure.
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }

    // The spell or weapon-skill element that holds element i, or -1.
    int enclosingSpell(size_t i) const {
        // The walk starts at the parent, so a spell element is not its own holder, and it stops at
        // the nearest match. A negative parent marks an element with nothing around it.
        for (int p = elements[i].parent; p >= 0; p = elements[static_cast<size_t>(p)].parent) {
            const std::string& n = elements[static_cast<size_t>(p)].name;
            if (n == "spell" || n == "weaponskill") return p;
        }
        return -1;
    }
    // Every spell element of the spell database inside an element of the given name.
    std::set<std::string> spellsInside(const std::string& group) const {
        // The group may be an ancestor at any depth, not just the direct parent. A spell found
        // under two nested groups of the same name still counts once, as the names go into a set.
        std::set<std::string> names;
        for (size_t i = 0; i < elements.size(); ++i) {
            const gen::XmlElement& e = elements[i];
            if (e.file != "spellDB.xml" || e.name != "spell") continue;
            for (int p = e.parent; p >= 0; p = elements[static_cast<size_t>(p)].parent)
                if (elements[static_cast<size_t>(p)].name == group) names.insert(e.attr("name"));
        }
        return names;
    }
    // The names monDB.xml gives its monsters' spells, once that database exists.
    std::set<std::string> spellsMonstersCast() const {
        // Two sources are joined: the spells grouped under monsterspells in the spell database,
        // and the spell elements of monDB.xml. Without that second file the result is just the
        // group.
        std::set<std::string> names = spellsInside("monsterspells");
        for (const gen::XmlElement& e : elements)
            if (e.file == "monDB.xml" && e.name == "spell") names.insert(e.attr("name"));
        return names;
    }

    // An element's parent is an index into this same vector, so filtering or sorting it would
    // break the walks above.
    std::vector<gen::XmlElement> elements;
};

// Compares pointers, not names, and gives the position in the order of g_spellDefs, where weapon
// skills are not kept. Anything not found there gives -1, and as a holder in the order check below
// that counts as too early: even index 0 is >= -1.
int indexOf(const SpellDef* spell) {
    for (size_t i = 0; i < g_spellDefs.size(); ++i)
        if (g_spellDefs[i].get() == spell) return static_cast<int>(i);
    return -1;
}

// The pointers are borrowed from the two global lists and are valid only until freeSpellDB. Weapon
// skills follow the ordinary spells, so checks that walk this list treat both alike.
std::vector<const SpellDef*> everySpellAndWeaponSkill() {
    std::vector<const SpellDef*> all;
    for (auto& s : g_spellDefs) all.push_back(s.get());
    for (auto& s : g_weaponSkillDefs) all.push_back(s.get());
    return all;
}

// The width, height and colour type of a PNG in the built data folder; false when it is none.
bool pngHeader(const std::string& path, int* width, int* height, int* colourType) {
    // A PNG opens with an 8-byte signature, with the letters at offset 1, and then the header
    // chunk: width at byte 16, height at 20, colour type at 25. Reading the last of these needs 26
    // bytes, hence the size test. The outputs are left untouched when the result is false.
    std::string bytes = testsupport::readFile(testsupport::builtDataFolder() + "/" + path);
    if (bytes.size() < 26 || bytes.compare(1, 3, "PNG") != 0) return false;
    // PNG numbers have their high byte first: the bytes 0, 0, 0, 64 give 64. The casts matter
    // because char may be signed, and a byte of 0x80 or more would otherwise spread its sign over
    // the higher bits.
    auto u32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    *width = static_cast<int>(u32(16));
    *height = static_cast<int>(u32(20));
    *colourType = static_cast<unsigned char>(bytes[25]);
    return true;
}

bool builtFileExists(const std::string& path) {
    return testsupport::exists(testsupport::builtDataFolder() + "/" + path);
}

// Pads the number to four digits: a base of "fire" and number 7 give "fire0007.png". A number
// above 9999 simply takes more digits, for which the buffer has room.
std::string frameName(const std::string& base, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return base + digits + ".png";
}

}  // namespace

// Spells and weapon skills share one set of names here, so a weapon skill named like a spell also
// fails. Nesting is checked on the raw elements, because the parsed lists are flat.
TEST_F(ShippedData, TheSpellsHaveUniqueNamesAndNoneNestsInAnother) {
    std::set<std::string> seen, twice;
    for (const SpellDef* s : everySpellAndWeaponSkill())
        if (!seen.insert(s->name).second) twice.insert(s->name);
    EXPECT_TRUE(twice.empty()) << "named twice:" << listed(twice);
    // The lower bound keeps the loops of these tests from passing on a nearly empty database. The
    // number of weapon skills is exact and has to change here when one is added or removed.
    EXPECT_GE(g_spellDefs.size(), 100u);
    EXPECT_EQ(g_weaponSkillDefs.size(), 20u);
    for (size_t i = 0; i < elements.size(); ++i) {
        const gen::XmlElement& e = elements[i];
        if (e.file == "spellDB.xml" && (e.name == "spell" || e.name == "weaponskill")) {
            EXPECT_EQ(enclosingSpell(i), -1) << e.attr("name") << " lies inside another spell";
        }
    }
}

// The order is tested by index: a buff held by spell 12 may name spells 0 to 11. Naming spell 12
// itself is reported too, since 12 >= 12.
TEST_F(ShippedData, NamedSpellsExistAndHitEffectsOfBuffsComeEarlierInTheFile) {
    std::set<std::string> missing;
    for (size_t i = 0; i < elements.size(); ++i) {
        const gen::XmlElement& e = elements[i];
        if (e.file != "spellDB.xml") continue;
        if (e.name == "targethiteffectbuff" || e.name == "playerhiteffectbuff") {
            const SpellDef* named = findSpellDefByName(e.attr("name"));
            const SpellDef* holder = findSpellDefByName(elements[static_cast<size_t>(enclosingSpell(i))].attr("name"));
            if (!named || indexOf(named) >= indexOf(holder)) missing.insert(e.attr("name") + " (hit effect)");
        }
        // A fountain's spell only has to exist; its place in the file does not matter.
        if (e.name == "fountain" && !findSpellDefByName(e.attr("name"))) missing.insert(e.attr("name") + " (fountain)");
    }
    // These two names are written out here rather than read from the database, so renaming either
    // spell there fails the test.
    for (const char* name : {"Stolen Spirit", "Stolen Soul"})
        if (!findSpellDefByName(name)) missing.insert(name);
    EXPECT_TRUE(missing.empty()) << "missing or later in the file:" << listed(missing);
    EXPECT_GE(g_fountainTexts.size(), 4u);
}

// Builds a graph with an edge from a spell to each spell it triggers, then searches it depth first
// for a way back.
TEST_F(ShippedData, DelayedAndRepeatingSpellsExistAndNoTriggerComesBackToItself) {
    std::map<const SpellDef*, std::vector<const SpellDef*>> triggers;
    std::set<std::string> missing;
    for (const SpellDef* s : everySpellAndWeaponSkill())
        for (const SpellEffect& e : s->effects) {
            // Both kinds of effect must name an existing spell, but only triggers become edges. A
            // repeating effect that leads back to its own spell is therefore not reported.
            if (e.code != kEffectDot && e.code != kEffectTrigger) continue;
            const SpellDef* named = findSpellDefByName(e.spell);
            if (!named) missing.insert(s->name + " -> " + e.spell);
            if (named && e.code == kEffectTrigger) triggers[s].push_back(named);
        }
    EXPECT_TRUE(missing.empty()) << listed(missing);
    // Holds the spells already searched to the end without finding a cycle. It is shared by all
    // starting points, so a spell reached from several of them is searched once.
    std::set<const SpellDef*> done;
    // path holds the chain being followed. With A -> B -> C -> A it grows to A, B, C, and meeting
    // A again proves the cycle. A spell leaves the path once its triggers are searched, so two
    // branches that meet in the same spell are not mistaken for one.
    std::function<bool(const SpellDef*, std::set<const SpellDef*>&)> cycles = [&](const SpellDef* s,
                                                                                  std::set<const SpellDef*>& path) {
        if (path.count(s)) return true;
        if (done.count(s)) return false;
        path.insert(s);
        // The index operator adds an empty entry for a spell that triggers nothing, while the loop
        // below is walking this same map. std::map keeps iterators and references valid on
        // insertion; a hash map could rehash and break that loop.
        for (const SpellDef* next : triggers[s])
            if (cycles(next, path)) return true;
        path.erase(s);
        done.insert(s);
        return false;
    };
    for (const auto& entry : triggers) {
        // Each start needs a fresh path: when a cycle is found the search returns without taking
        // its spells off again.
        std::set<const SpellDef*> path;
        EXPECT_FALSE(cycles(entry.first, path)) << entry.first->name << " triggers itself in the end";
    }
}

// Looks from the words to the data: a target type or effect that no shipped spell uses fails, even
// though the game would load. Weapon skills count as users too.
TEST_F(ShippedData, EveryTargetTypeAndEffectWordOfTheCastingIsUsed) {
    std::set<int> types, codes;
    for (const SpellDef* s : everySpellAndWeaponSkill()) {
        types.insert(s->targetType);
        for (const SpellEffect& e : s->effects) codes.insert(e.code);
    }
    // The words are compared as parsed codes, so two words with the same code would both be
    // satisfied by one spell.
    for (const char* word : {"self", "missile", "adjacent", "area", "lockable", "target_zombie", "fireball", "cone",
                             "target", "targetfloor", "targetemptyfloor", "targetcorpse", "targetadjacentcorpse",
                             "beam", "diggingbeam", "beammissile", "template", "item"})
        EXPECT_TRUE(types.count(parseSpellTargetType(word))) << "no spell of type " << word;
    EXPECT_FALSE(types.count(kTargetNone)) << "a spell has no known target type";
    for (const char* word :
         {"damage",      "heal",          "healF",   "spellpoints",  "drain",      "drainMana", "drainCasterMana",
          "kill",        "dot",           "trigger", "grantxp",      "rogueSkill", "oil",       "charm",
          "paralyze",    "root",          "confuse", "lockdown",     "pacify",     "sleep",     "slow",
          "bleed",       "blind",         "uncurse", "resurrection", "blink",      "teleport",  "knock",
          "suction",     "destroyobject", "summon",  "ring",         "create",     "rift",      "dig",
          "magicmapping", "corrupt",      "spawn",   "rechargewand", "randomizewand", "sacrificeartifact",
          "randomizeartifact"})
        EXPECT_TRUE(codes.count(parseSpellEffectType(word))) << "no spell has the effect " << word;
}

// A conjuring spell names what it makes: a weapon or a potion of the item database, or one of the
// goods the effect knows by name.
TEST_F(ShippedData, EverySpawnNameMakesSomething) {
    // The fixture does not load the items, so this test parses them itself and frees them at its
    // end.
    const std::string items = testsupport::readFile(gameFile("itemDB.xml"));
    ASSERT_TRUE(parseItemDB("itemDB.xml", items.data(), items.size(), ItemIcons::Skip));
    for (const SpellDef* s : everySpellAndWeaponSkill()) {
        for (const SpellEffect& e : s->effects) {
            if (e.code != kEffectSpawn) continue;
            const std::string& name = e.itemName;
            // These four names pass without an entry in the item database. Any other name must be
            // found there, and as a weapon or potion; an item of another type fails.
            const bool known = name == "Mushroom Spores" || name == "Lockpick" || name == "randomgem" ||
                               name == "randommushroom";
            const ItemDef* def = findItemDefByName(name.c_str());
            const bool inDatabase = def && (def->type == kItemWeapon || def->type == kItemPotion);
            EXPECT_TRUE(known || inDatabase) << s->name << " makes \"" << name << "\"";
        }
    }
    // The loop uses EXPECT rather than ASSERT, so a bad name does not end the test before the
    // items are freed.
    freeItemDB();
}

TEST_F(ShippedData, BuffTemplatesGoWhereTheyAreMeant) {
    std::set<std::string> wrong;
    // Icons of the non-stacking buffs: a second spell with the same icon would refresh the first.
    std::map<std::string, std::string> iconOwner;
    for (const SpellDef* s : everySpellAndWeaponSkill()) {
        for (const Buff& b : s->buffs) {
            // A template with self set goes to the caster: a curse would land on its caster, an
            // ally's blessing on the monster that gave it.
            if ((b.bad || s->aiHint == kAiHintAlly) && b.self) wrong.insert(s->name + " gives its caster the buff");
            // Buffs that stack may share an icon, so they neither claim one nor are checked
            // against its owner.
            if (b.allowStacking) continue;
            // A buff without an icon of its own is counted under its spell's icon, so it can also
            // clash with another spell's buff that names that picture.
            const std::string icon = b.icon.empty() ? s->icon : b.icon;
            // emplace keeps the first owner and reports whether the icon was new. Several buffs of
            // one spell may use the same icon; only a different spell name is a clash.
            auto owner = iconOwner.emplace(icon, s->name);
            if (!owner.second && owner.first->second != s->name) wrong.insert(s->name + " shares " + icon);
        }
    }
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

TEST_F(ShippedData, MinesAndWeaponSkillsKeepToTheirRules) {
    std::set<std::string> wrong;
    for (auto& s : g_spellDefs) {
        // Only permanent mines need a radius of at least 1; others may have 0.
        if (s->mine && s->minePermanent && s->mineRadius < 1) wrong.insert(s->name + ": a permanent mine of radius 0");
        // A mine's picture may be a loaded sprite, the name of a single picture or the base name
        // of a PNG series. One is enough, but the next check forbids naming both of the last two.
        if (s->mine && s->mineSpriteRes == nullptr && s->mineSprite.empty() && s->mineSpritePngSeries.empty())
            wrong.insert(s->name + ": a mine without a picture");
        if (!s->mineSprite.empty() && !s->mineSpritePngSeries.empty()) wrong.insert(s->name + ": two mine pictures");
        // A permanent mine that moves its victim would set itself, or its like, off again at once.
        for (const SpellEffect& e : s->effects) {
            if (s->mine && s->minePermanent && (e.code == kEffectTeleport || e.code == kEffectBlink))
                wrong.insert(s->name + ": a permanent mine that moves its victim onto mines");
        }
    }
    for (auto& s : g_weaponSkillDefs) {
        if (s->mine) wrong.insert(s->name + ": a weapon skill laying mines");
        // Tiers count from 0 and kinds from 1, so a kind of 0 is reported.
        if (s->weaponTier < 0 || s->skillType < 1) wrong.insert(s->name + ": no tier or kind");
    }
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

// Effects that act on the hero whoever casts them, and templates without effects (which make the
// hero attack), would turn a monster's spell against the monster.
TEST_F(ShippedData, MonsterSpellsNeverActOnTheHeroForTheMonster) {
    const std::set<int> heroOnly = {kEffectHeal,    kEffectHealF,      kEffectSpellPoints,
                                    kEffectGrantXp, kEffectRogueSkill, kEffectBlink};
    std::set<std::string> monsterSpells = spellsMonstersCast(), wrong, unknown;
    // A minimum of distinct names, so that the rules below are not met merely because no monster
    // spells were found.
    EXPECT_GE(monsterSpells.size(), 20u);
    for (const std::string& name : monsterSpells) {
        const SpellDef* s = findSpellDefByName(name);
        // An unknown name is noted in its own set and skipped, as there is no definition to look
        // into.
        if (!s) {
            unknown.insert(name);
            continue;
        }
        for (const SpellEffect& e : s->effects)
            if (heroOnly.count(e.code)) wrong.insert(name);
        if (s->targetType == kTargetTemplate && s->effects.empty())
            wrong.insert(name + " (a template without effects)");
    }
    EXPECT_TRUE(unknown.empty()) << "monsters cast spells that do not exist:" << listed(unknown);
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

TEST_F(ShippedData, SummonsNameMonstersOnceTheMonsterDatabaseExists) {
    std::set<std::string> monsters, summoned;
    // Set by any element of monDB.xml. Without that file the test still checks that summons exist
    // and name a monster, then returns before comparing names.
    bool haveMonsters = false;
    for (const gen::XmlElement& e : elements) {
        if (e.file != "monDB.xml") continue;
        haveMonsters = true;
        if (e.name == "monster" && !e.attr("name").empty()) monsters.insert(e.attr("name"));
    }
    for (const SpellDef* s : everySpellAndWeaponSkill())
        for (const SpellEffect& e : s->effects)
            if (e.code == kEffectSummon) {
                EXPECT_FALSE(e.monsterType.empty()) << s->name;
                summoned.insert(e.monsterType);
            }
    EXPECT_FALSE(summoned.empty());
    if (!haveMonsters) return;
    std::set<std::string> missing;
    for (const std::string& name : summoned)
        if (!monsters.count(name)) missing.insert(name);
    EXPECT_TRUE(missing.empty()) << "summoned but not in monDB.xml:" << listed(missing);
}

TEST_F(ShippedData, EveryPictureAndSoundASpellNamesIsBuilt) {
    // A sound counts only when it names a wave file and that file is built. A spell whose sound is
    // listed but lacks its file is thus reported in the same way as one whose sound is not listed.
    std::set<std::string> sounds;
    for (const gen::XmlElement& e : elements)
        if (e.file == "soundfx.xml" && e.name == "sound" && !e.attr("wave").empty() && builtFileExists(e.attr("wave")))
            sounds.insert(e.attr("name"));
    std::set<std::string> missing;
    auto need = [&](const std::string& path, const std::string& who) {
        if (!builtFileExists(path)) missing.insert(who + ": " + path);
    };
    // The frame numbers each kind of cast loads.
    auto series = [&](const std::string& base, int first, int count, const std::string& who) {
        // The second number is a count, not the last frame: first 1 and count 3 ask for frames 1,
        // 2 and 3. A count of 0 asks for none.
        for (int f = first; f < first + count; ++f) need(frameName(base, f), who);
    };
    for (const SpellDef* s : everySpellAndWeaponSkill()) {
        // The length is tested first because size() - 4 would wrap around for a shorter name and
        // make compare throw.
        EXPECT_TRUE(s->icon.size() > 4 && (s->icon.compare(s->icon.size() - 4, 4, ".png") == 0 ||
                                           s->icon.compare(s->icon.size() - 4, 4, ".spr") == 0))
            << s->name << ": " << s->icon;
        need(s->icon, s->name);
        // A spell cast on oneself may do without an animation, but if it names one, its frames are
        // checked like the others.
        if (s->targetType != kTargetSelf || !s->animSprite.empty()) {
            EXPECT_FALSE(s->animSprite.empty()) << s->name << " plays an animation but names none";
            // Numbering starts at 1 for these four types, at the spell's own first frame for
            // templates and at 0 for the rest. Eight frames are therefore 0001 to 0008 for a
            // fireball, but 0000 to 0007 for a beam.
            bool fromOne = s->targetType == kTargetFireball || s->targetType == kTargetLockable ||
                           s->targetType == kTargetArea || s->targetType == kTargetBeamMissile;
            int first = s->targetType == kTargetTemplate ? s->animFirstFrame : fromOne ? 1 : 0;
            series(s->animSprite, first, s->animFrames, s->name);
            EXPECT_GT(s->animFrames, 0) << s->name;
        }
        if (s->impactFrames > 0) series(s->impactSprite, 0, s->impactFrames, s->name);
        if (!s->mineSprite.empty()) need(s->mineSprite, s->name);
        if (!s->mineSpritePngSeries.empty())
            series(s->mineSpritePngSeries, s->mineSpritePngFirst, s->mineSpritePngNum, s->name);
        // A spell gives the name of a sound, not a path, so it is looked up in the set built
        // above.
        if (!s->sfx.empty() && !sounds.count(s->sfx)) missing.insert(s->name + ": the sound " + s->sfx);
        for (const Buff& b : s->buffs) {
            if (!b.icon.empty()) need(b.icon, s->name);
            if (!b.smallIcon.empty()) need(b.smallIcon, s->name);
        }
        for (const SpellEffect& e : s->effects)
            if (!e.objectSprite.empty()) need(e.objectSprite, s->name);
        // An area's frames are laid over the screen with their own alpha.
        if (s->targetType == kTargetArea) {
            // Areas are numbered from 1, as above. A frame whose header cannot be read is passed
            // over here; missing files are already collected by the series check. Colour type 6 is
            // PNG's true colour with alpha.
            for (int f = 1; f <= s->animFrames; ++f) {
                int w = 0, h = 0, colourType = 0;
                if (pngHeader(frameName(s->animSprite, f), &w, &h, &colourType)) {
                    EXPECT_EQ(colourType, 6) << frameName(s->animSprite, f) << " is not RGBA";
                }
            }
        }
    }
    EXPECT_TRUE(missing.empty()) << listed(missing);
}

// The number of trees is exact, so adding or removing one means changing it here. In each tree the
// start ability is counted apart and its level is not looked at.
TEST_F(ShippedData, EveryTreeHasAStartAbilityAndOneAbilityAtEachLevel) {
    std::map<int, std::vector<const AbilityDef*>> byTree;
    for (auto& a : g_abilityDefs) byTree[a->skill].push_back(a.get());
    ASSERT_EQ(byTree.size(), 34u);
    for (const auto& [tree, abilities] : byTree) {
        int starts = 0;
        std::map<int, int> atLevel;
        for (const AbilityDef* a : abilities) {
            if (a->startSkill)
                ++starts;
            else
                ++atLevel[a->level];
        }
        EXPECT_EQ(starts, 1) << "tree " << tree;
        // The index operator adds a zero for a level that has no ability, so a gap fails here
        // instead of being passed over.
        for (int level = 0; level <= 7; ++level) EXPECT_EQ(atLevel[level], 1) << "tree " << tree << " level " << level;
        // After the loop above, levels 0 to 7 all have an entry, so a size other than 8 means an
        // ability outside that range: one at level 9 would make it 9.
        EXPECT_EQ(atLevel.size(), 8u) << "tree " << tree;
    }
}

// A name with a null pointer beside it is one the loader could not resolve. For hit effects the
// chance is the sign that a spell was meant: above 0 with no spell is reported.
TEST_F(ShippedData, AbilitiesNameSpellsThatExistAndHave64PixelIcons) {
    std::set<std::string> wrong;
    for (auto& a : g_abilityDefs) {
        if (!a->spellName.empty() && !a->spell) wrong.insert(a->name + ": no spell " + a->spellName);
        if (a->targetHitEffectPercentage > 0 && !a->targetHitEffect)
            wrong.insert(a->name + ": unknown target-hit spell");
        if (a->playerHitEffectPercentage > 0 && !a->playerHitEffect)
            wrong.insert(a->name + ": unknown player-hit spell");
        int w = 0, h = 0, colourType = 0;
        // The sizes are compared only once the header has been read, since pngHeader leaves them
        // at 0 when it fails. The report is the same for an unreadable icon and one of the wrong
        // size.
        if (!pngHeader(a->icon, &w, &h, &colourType) || w != 64 || h != 64) wrong.insert(a->name + ": icon " + a->icon);
    }
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

// Bonuses only where the statistics and the combat code count them: weapon trees 0 to 4 damage
// and resistance, thrown weapons (5) damage and recovery, dual wielding and shields (7, 8) none;
// target-hit spells fire on every melee blow for trees 4 and 5, so they carry none.
TEST_F(ShippedData, TreesCarryOnlyTheBonusesThatCount) {
    std::set<std::string> wrong;
    // True when at least one entry is not 0, so negative values count as bonuses too. The count
    // passed must match the array's length, as a pointer does not carry it.
    auto any = [](const int* values, int count) {
        for (int i = 0; i < count; ++i)
            if (values[i] != 0) return true;
        return false;
    };
    for (auto& a : g_abilityDefs) {
        const int t = a->skill;
        const bool stats = any(a->secondaryBuffs, kSecondaryStatCount) || any(a->primaryBuffs, kPrimaryStatCount);
        const bool damage = any(a->damageBuffs, kDamageTypeCount), resist = any(a->resistBuffs, kDamageTypeCount);
        // The rules depend on the tree number: a new tree within these ranges falls under them at
        // once. Tree 6 and those from 9 up are bound only by the recovery rule, and damage bonuses
        // are refused only in trees 7 and 8.
        if (t <= 5 && stats) wrong.insert(a->name + ": statistics in a weapon tree");
        if (t == 5 && resist) wrong.insert(a->name + ": resistance in the thrown weapons tree");
        if ((t == 7 || t == 8) && (stats || damage || resist)) wrong.insert(a->name + ": bonuses that never count");
        if (t != 5 && a->recoveryAmount != 0) wrong.insert(a->name + ": recovery outside the thrown weapons tree");
        if ((t == 4 || t == 5) && a->targetHitEffect)
            wrong.insert(a->name + ": a target-hit spell in tree " + std::to_string(t));
    }
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

TEST_F(ShippedData, TemplatesAreNumberedFromZeroWithOneSymmetricAnchorEach) {
    for (size_t i = 0; i < g_manTemplates.size(); ++i) {
        const ManTemplate& t = *g_manTemplates[i];
        // The id must equal the position in the list, which rules out gaps, repeats and a changed
        // order in one check.
        EXPECT_EQ(t.id, static_cast<int>(i));
        int anchors = 0, ac = 0, ar = 0;
        for (uint8_t c : t.cells) anchors += c == kTemplateCellAnchor;
        EXPECT_EQ(anchors, 1) << "template " << t.id;
        // Fatal, because the column it finds is the axis for the comparison below.
        ASSERT_TRUE(t.findAnchor(&ac, &ar)) << "template " << t.id;
        // Compares the cells at distance d on both sides of the anchor's column until both sides
        // have run out. A cell beyond the edge counts as 0, so the template may be off centre if
        // the surplus is empty: with width 5 and the anchor in column 1, columns 0 and 2 must
        // match, and columns 3 and 4 must be 0.
        for (int r = 0; r < t.height; ++r)
            for (int d = 1; ac - d >= 0 || ac + d < t.width; ++d) {
                int left = ac - d >= 0 ? t.cell(ac - d, r) : 0;
                int right = ac + d < t.width ? t.cell(ac + d, r) : 0;
                EXPECT_EQ(left, right) << "template " << t.id << " row " << r << " is not symmetric";
            }
    }
    EXPECT_GE(g_manTemplates.size(), 8u);
    // A template id of -1 names no particular template and is skipped; any other id must lead to
    // one.
    for (const SpellDef* s : everySpellAndWeaponSkill())
        if (s->targetType == kTargetTemplate && s->templateId != -1) {
            EXPECT_NE(chooseManTemplate(s->templateId), nullptr) << s->name << " names template " << s->templateId;
        }
}

// The loaders as start-up runs them, pictures and all: every picture they name loads.
TEST(ShippedDataWithPictures, TheDatabasesLoadWithTheirPictures) {
    testsupport::GameWorkingFolder folder;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    // SDL 1.2 can convert surfaces to the display's format only once a video mode is set, so this
    // comes before any picture is loaded.
    ASSERT_NE(SDL_SetVideoMode(64, 64, 32, 0), nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The chain stops at the first loader that fails, so the captured errors end with that one.
    // Spells again come before the abilities that refer to them.
    bool loaded = loadSpellDB() && loadSkillDB() && loadManTemplateDB();
    std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loaded) << errors;
    // Checked apart from the return values, so a loader that prints this phrase and still returns
    // true fails the test.
    EXPECT_EQ(errors.find("Horribly Broken"), std::string::npos) << errors;
    for (auto& s : g_spellDefs) {
        ASSERT_NE(s->iconSprite, nullptr) << s->name;
        EXPECT_GT(s->iconSprite->frameCount, 0) << s->name;
        if (s->mine) {
            ASSERT_NE(s->mineSpriteRes, nullptr) << s->name;
            EXPECT_GT(s->mineSpriteRes->frameCount, 0) << s->name;
        }
    }
    for (auto& a : g_abilityDefs) EXPECT_NE(a->iconSurface, nullptr) << a->name;
    ASSERT_NE(g_skillTomeLearnBob.sprite, nullptr);
    EXPECT_EQ(g_skillTomeLearnBob.sprite->frameCount, 6);
    // The databases go first, then the sprites. The capture of stdout ends after both, so what the
    // frees print is swallowed, and SDL is shut down last, when the pictures have been released.
    freeSkillDB();
    freeManTemplateDB();
    freeSpellDB();
    freeEverySprite();
    testing::internal::GetCapturedStdout();
    SDL_Quit();
}
