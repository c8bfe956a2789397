/*
 * Checks how monster definitions are read from XML into the global list g_monsterDefs, what a
 * nested definition takes from its parent, and which files are refused. Spells and speech have to
 * be loaded first, because the parser looks up spell names and hands out the first speech profile
 * as it reads; the fixture sees to that and empties all three databases around each test. Short
 * snippets go through the fixture's parse, while the tests of a complete database ask for
 * DatabaseScope::Whole, which adds demands on the root, the names and the depths. Names that point
 * from one database into another are checked in a separate step after parsing.
 */
#include "creatures/monster_db.h"
#include "creatures/speech_db.h"
#include "engine/sound.h"
#include "support/malformed_input.h"
#include "support/silent_sounds.h"
#include "support/test_support.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct MonsterDbTest : ::testing::Test {
    void SetUp() override {
        // The databases are global, so they are emptied here as well as in TearDown. What another
        // test left loaded would otherwise mix with the two spells and the one speech profile
        // below.
        freeMonDB();
        freeSpellDB();
        freeSpeech();
        const std::string spells = R"(<spells><spell name="Spark" type="missile"/><spell name="Mend" type="self"/></spells>)";
        ASSERT_TRUE(parseSpellDB("spells", spells.data(), spells.size(), SpellPictures::Skip));
        const std::string speech = R"(<speech><profile name="first"><speech type="dead" text="argh"/></profile></speech>)";
        ASSERT_TRUE(parseSpeech("speech", speech.data(), speech.size()));
    }
    void TearDown() override {
        freeMonDB();
        freeSpellDB();
        freeSpeech();
    }
    // No scope is passed, so the demands on a complete database do not apply and a snippet with a
    // single monster is accepted. The path is the one that error messages are expected to name.
    bool parse(const std::string& xml) { return parseMonDB("game//monDB.xml", xml.data(), xml.size()); }
    // The shipped spells in place of the two above, for tests that read the shipped monsters: as at
    // start-up, the spells those monsters name exist first.
    void useShippedSpells() {
        // An ASSERT that fails in here leaves this helper but not the calling test, so callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        freeSpellDB();
        const std::string spells = testsupport::readFile(testsupport::sourceFolder() + "/data/game/spellDB.xml");
        ASSERT_TRUE(parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip));
    }
};

// Gives the indexes in the order of the list, which is not always the order of the numbers.
std::vector<int> indexesInListOrder() {
    std::vector<int> out;
    for (auto& def : g_monsterDefs) out.push_back(def->index);
    return out;
}

}  // namespace

TEST_F(MonsterDbTest, NestedDefinitionsCountTheirStartTagsButCloseFirst) {
    ASSERT_TRUE(parse(R"(<monsters><monster name="A"/><monster name="B"/>
        <monster name="C"><monster name="D"/></monster></monsters>)"));
    // A number is given at the start tag and a place in the list at the end tag. C starts third
    // and gets 2, D starts inside it and gets 3, but D closes first and so stands before C. A
    // lookup by index therefore has to search for the number and cannot use it as a position.
    EXPECT_EQ(indexesInListOrder(), (std::vector<int>{0, 1, 3, 2}));
    EXPECT_EQ(findMonsterDefByIndex(3)->name, "D");
    EXPECT_EQ(findMonsterDefByIndex(2)->name, "C");
    EXPECT_EQ(findMonsterDefByIndex(4), nullptr);
}

TEST_F(MonsterDbTest, EveryFieldIsReadAndANestedDefinitionInheritsAllButItsSpells) {
    // The tags MONSTER and AI are written in capitals on purpose: element names are matched
    // whatever their case, unlike the damage words checked below. The child stands last in its
    // parent, after all the elements it is shown to inherit, so the test says nothing about a
    // child placed further up.
    ASSERT_TRUE(parse(R"(<monsters>
      <MONSTER name="Parent" displayName="The Parent" splat="goo" level="4" tiny="0" special="1" type="2" subtype="3" terrain="2">
        <info text="It crawls." latin="Rependus"/>
        <idleSprite right="ir" left="il" up="iu" down="id"/>
        <attackSprite up="au" right="ar" down="ad" left="al"/>
        <hitSprite right="hr" left="hl" up="hu" down="hd"/>
        <beamSprite left="bl" right="br" up="bu" down="bd"/>
        <dieSprite name="die"/><castSpellSprite name="cast"/>
        <palette name="p.pal" tint="40"/>
        <sfx attack="sa" hit="sh" die="sd" spell="ss"/>
        <damage crushing="3" toxic="2" Slashing="9" bogus="4"/>
        <resistances existential="-5"/>
        <stats ac="6" numFig="3" numWiz="1" numRog="2" xpValue="55" steal="1" zomby="1"/>
        <primarybuff id="5" amount="2"/><secondarybuff id="21" amount="-3"/>
        <AI aggressiveness="9" invisible="1" spellPercentage="50" stealPercentage="10" span="30"/>
        <spell name="Spark"/><spell name="Nothing Like It"/><spell name="Mend"/>
        <onhit spell="Spark" onechancein="4"/><onhit spell="Mend"/>
        <monster name="Child" level="5"><stats steal="-1" zomby="0"/></monster>
      </MONSTER></monsters>)"));
    ASSERT_EQ(g_monsterDefs.size(), 2u);
    const MonsterDef& parent = *findMonsterDefByName("Parent");
    EXPECT_EQ(parent.displayName, "The Parent");
    EXPECT_EQ(parent.splat, "goo");
    EXPECT_EQ(parent.level, 4);
    EXPECT_EQ(parent.tiny, 0);
    EXPECT_EQ(parent.special, 1);
    EXPECT_EQ(parent.type, 2);
    EXPECT_EQ(parent.subtype, 3);
    EXPECT_EQ(parent.terrain, kMonsterFlies);
    EXPECT_EQ(parent.infoText, "It crawls.");
    EXPECT_EQ(parent.infoLatin, "Rependus");
    // The direction arrays do not share one order. Idle and hit sprites use the kRlud constants,
    // attack sprites kUrdl and beams kLrud, and an index of the wrong set would fetch another
    // direction's picture. The attributes above are given in mixed order, so that only their names
    // can put them in the right place.
    EXPECT_EQ(parent.idleSprite[kRludRight], "ir");
    EXPECT_EQ(parent.idleSprite[kRludDown], "id");
    EXPECT_EQ(parent.attackSprite[kUrdlUp], "au");
    EXPECT_EQ(parent.attackSprite[kUrdlLeft], "al");
    EXPECT_EQ(parent.hitSprite[kRludLeft], "hl");
    EXPECT_EQ(parent.beamSprite[kLrudLeft], "bl");
    EXPECT_EQ(parent.beamSprite[kLrudDown], "bd");
    EXPECT_EQ(parent.dieSprite, "die");
    EXPECT_EQ(parent.castSpellSprite, "cast");
    EXPECT_EQ(parent.palette, "p.pal");
    EXPECT_EQ(parent.tint, 40);
    EXPECT_EQ(parent.sfxAttack, "sa");
    EXPECT_EQ(parent.sfxSpell, "ss");
    // Damage words match exactly: a capital letter or an unknown word is no damage type.
    EXPECT_EQ(parent.damage[kCrushing], 3);
    EXPECT_EQ(parent.damage[kToxic], 2);
    EXPECT_EQ(parent.damage[kSlashing], 0);
    EXPECT_EQ(parent.resistances[kExistential], -5);
    EXPECT_EQ(parent.ac, 6);
    EXPECT_EQ(parent.numFig, 3);
    EXPECT_EQ(parent.numWiz, 1);
    EXPECT_EQ(parent.numRog, 2);
    EXPECT_EQ(parent.xpValue, 55);
    EXPECT_EQ(parent.steal, 1);
    EXPECT_EQ(parent.zomby, 1);
    EXPECT_EQ(parent.primaryBuffs[5], 2);
    EXPECT_EQ(parent.secondaryBuffs[21], -3);
    EXPECT_EQ(parent.aggressiveness, 9);
    EXPECT_TRUE(parent.invisible);
    EXPECT_EQ(parent.spellPercentage, 50);
    EXPECT_EQ(parent.stealPercentage, 10);
    EXPECT_EQ(parent.span, 30);
    // A spell the spell database lacks is left out.
    ASSERT_EQ(parent.spells.size(), 2u);
    EXPECT_EQ(parent.spells[0], findSpellDefByName("Spark"));
    EXPECT_EQ(parent.spells[1], findSpellDefByName("Mend"));
    // On-hit spells are kept by name, where the ordinary spells above are kept as pointers into
    // the spell database.
    ASSERT_EQ(parent.onHitSpells.size(), 2u);
    EXPECT_EQ(parent.onHitSpells[0].spell, "Spark");
    EXPECT_EQ(parent.onHitSpells[0].onechancein, 4);
    // Without a chance an on-hit spell always fires.
    EXPECT_EQ(parent.onHitSpells[1].onechancein, 1);
    EXPECT_EQ(parent.speechProfile, firstSpeechProfile());

    const MonsterDef& child = *findMonsterDefByName("Child");
    // The child sets its own level, while its missing displayName is filled from the parent and
    // not from its own name.
    EXPECT_EQ(child.level, 5);
    EXPECT_EQ(child.displayName, "The Parent");
    EXPECT_EQ(child.damage[kCrushing], 3);
    EXPECT_EQ(child.resistances[kExistential], -5);
    EXPECT_EQ(child.numRog, 2);
    EXPECT_EQ(child.idleSprite[kRludUp], "iu");
    EXPECT_EQ(child.sfxHit, "sh");
    EXPECT_EQ(child.palette, "p.pal");
    EXPECT_EQ(child.span, 30);
    EXPECT_EQ(child.special, 1);
    // steal -1 keeps the inherited value; zomby 0 replaces it.
    EXPECT_EQ(child.steal, 1);
    EXPECT_EQ(child.zomby, 0);
    // Both spell lists start out empty, the one of pointers and the one of on-hit names, although
    // the parent has two entries in each.
    EXPECT_TRUE(child.spells.empty());
    EXPECT_TRUE(child.onHitSpells.empty());
    EXPECT_EQ(child.speechProfile, firstSpeechProfile());
}

TEST_F(MonsterDbTest, DefaultsAndTheDisplayNameFallBackToTheName) {
    ASSERT_TRUE(parse(R"(<monsters><monster name="Plain"><stats steal="-1"/></monster>
        <damage crushing="5"/></monsters>)"));
    // The monster sets nothing but its name and steal, so what is read here are the defaults. A
    // steal of -1 keeps the value already there, and without a parent that is the default 0.
    const MonsterDef& d = *g_monsterDefs[0];
    EXPECT_EQ(d.displayName, "Plain");
    EXPECT_EQ(d.splat, "blood");
    EXPECT_EQ(d.tiny, 1);
    EXPECT_EQ(d.aggressiveness, 7);
    EXPECT_EQ(d.spellPercentage, 5);
    EXPECT_EQ(d.span, 15);
    EXPECT_EQ(d.steal, 0);
    EXPECT_EQ(d.terrain, kMonsterWalks);
    EXPECT_FALSE(d.invisible);
    // An element outside every monster is ignored.
    EXPECT_EQ(d.damage[kCrushing], 0);
    EXPECT_EQ(findMonsterDefByDisplayName("Plain"), &d);
    // Names are matched with their case. A null display name is answered with null and not looked
    // up.
    EXPECT_EQ(findMonsterDefByName("plain"), nullptr);
    EXPECT_EQ(findMonsterDefByDisplayName(nullptr), nullptr);
}

// Mended: a stat buff without an id was dropped; it is stat 0, as one without an amount adds 0.
TEST_F(MonsterDbTest, FaultAStatBuffWithoutAnIdWasDroppedInsteadOfBuffingStatZero) {
    ASSERT_TRUE(parse(R"(<monsters><monster name="A"><primarybuff amount="4"/><secondarybuff amount="-2"/>
        <secondarybuff id="3" amount="5"/><secondarybuff id="3"/></monster></monsters>)"));
    const MonsterDef& d = *g_monsterDefs[0];
    EXPECT_EQ(d.primaryBuffs[0], 4);
    EXPECT_EQ(d.secondaryBuffs[0], -2);
    // The later entry for stat 3 replaces the earlier one and is not added to it: 5 is stored
    // first, then 0 for the entry without an amount.
    EXPECT_EQ(d.secondaryBuffs[3], 0);
    EXPECT_EQ(d.primaryBuffs[1], 0);
}

TEST_F(MonsterDbTest, MalformedFilesAndOutOfRangeNumbersFailNamingFileAndField) {
    // Each row pairs a file with a piece of the message it must cause. Level 10, terrain 3 and
    // secondary stat 22 lie just past 9, 2 and 21, which other tests in this file load without
    // complaint. Words such as "two" and "yes" are refused like numbers out of range, and the
    // message quotes the text as it was written.
    const std::pair<const char*, const char*> cases[] = {
        {"", "malformed"},
        {"<monsters><monster name='A'>", "malformed"},
        {"<monsters><monster name='A' level='10'/></monsters>", "<monster> level is \"10\""},
        {"<monsters><monster name='A' level='-1'/></monsters>", "level is \"-1\""},
        {"<monsters><monster name='A' level='two'/></monsters>", "level is \"two\""},
        {"<monsters><monster name='A' terrain='3'/></monsters>", "terrain is \"3\""},
        {"<monsters><monster name='A' tiny='2'/></monsters>", "tiny is \"2\""},
        {"<monsters><monster name='A'><palette tint='360'/></monster></monsters>", "<palette> tint is \"360\""},
        {"<monsters><monster name='A'><onhit spell='Spark' onechancein='0'/></monster></monsters>", "onechancein is \"0\""},
        {"<monsters><monster name='A'><ai spellPercentage='101'/></monster></monsters>", "spellPercentage is \"101\""},
        {"<monsters><monster name='A'><stats numFig='-2'/></monster></monsters>", "numFig is \"-2\""},
        {"<monsters><monster name='A'><stats steal='2'/></monster></monsters>", "steal is \"2\""},
        {"<monsters><monster name='A'><damage toxic='99999'/></monster></monsters>", "toxic is \"99999\""},
        {"<monsters><monster name='A'><secondarybuff id='22' amount='1'/></monster></monsters>", "<secondarybuff> id is \"22\""},
        {"<monsters><monster name='A'><primarybuff id='-1' amount='1'/></monster></monsters>", "<primarybuff> id is \"-1\""},
        {"<monsters><monster name='A'><ai invisible='2'/></monster></monsters>", "<ai> invisible is \"2\""},
        {"<monsters><monster name='A'><ai invisible='yes'/></monster></monsters>", "<ai> invisible is \"yes\""},
    };
    for (const auto& [xml, what] : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(xml)) << xml;
        // Captured separately for each row, so that a message from one file cannot satisfy the
        // check of the next.
        std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("game//monDB.xml"), std::string::npos) << xml;
        EXPECT_NE(message.find(what), std::string::npos) << xml << ": " << message;
        // A refused file may have left the definitions it read before the mistake, so the list is
        // emptied before the next row.
        freeMonDB();
    }
}

TEST_F(MonsterDbTest, LoadingLeavesOnlyTheHeaderInTestCsv) {
    testsupport::GameWorkingFolder folder;
    // The old row shows that loading replaces the file and does not add to it.
    testsupport::writeFile(folder.file("test.csv"), "old rows\n");
    ASSERT_NO_FATAL_FAILURE(useShippedSpells());
    ASSERT_TRUE(loadMonDB());
    // The expected text is the heading line followed by an empty line, with no row for any of the
    // monsters that were loaded.
    EXPECT_EQ(testsupport::readFile(folder.file("test.csv")),
              "name,branch,min level,max level,max HP,max MP,pwr,def,ev,BW dice,BW sides,BW adds\n\n");
}

// The file may not be writable (a read-only working folder, or something in its way): the
// monsters load all the same, and the log says why the file is missing.
TEST_F(MonsterDbTest, FaultAnUnwritableTestCsvIsSkippedWithALogLine) {
    testsupport::GameWorkingFolder folder;
    // A folder that bears the file's name cannot be written as a file, and the file placed inside
    // it keeps it from being removed as an empty folder. Unlike a permission bit, this works for
    // any user who runs the tests.
    ASSERT_EQ(mkdir(folder.file("test.csv").c_str(), 0755), 0);
    testsupport::writeFile(folder.file("test.csv/keep"), "x");
    ::testing::internal::CaptureStderr();
    // The fixture's two spells are enough here. Spells the shipped monsters name and the database
    // lacks are left out and do not make the load fail.
    EXPECT_TRUE(loadMonDB());
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(g_monsterDefs.empty());
    EXPECT_NE(errors.find("Could not write test.csv"), std::string::npos) << errors;
    // No half-made temporary file may stay behind when the real one could not be written.
    EXPECT_FALSE(testsupport::exists(folder.file("test.csv.tmp")));
}

TEST_F(MonsterDbTest, MissingFileFailsWithAMessageNamingIt) {
    std::string errors;
    // The loader is passed as a function, so that the helper can run it in a folder without data
    // and collect what it prints.
    EXPECT_FALSE(testsupport::loadFromEmptyFolder(loadMonDB, errors));
    EXPECT_NE(errors.find("game//monDB.xml"), std::string::npos);
}

// What the population and the achievements rely on: ordinary walkers or fliers at every depth,
// swimmers for the water, the special kinds by the names the game looks them up by, zomby kinds
// for the spells that raise them, and sounds the sound database has.
TEST_F(MonsterDbTest, TheShippedMonstersCoverEveryDepthAndNameOnlyKnownSounds) {
    testsupport::GameWorkingFolder folder;
    testsupport::SilentSoundEffects soundOff;
    // The order counts: sounds, spells and speech are loaded before the monsters. The spells and
    // the speech replace the small sets the fixture put in, so the shipped monsters are read
    // against the shipped data.
    ASSERT_TRUE(loadSoundFx());
    ASSERT_NO_FATAL_FAILURE(useShippedSpells());
    freeSpeech();
    ASSERT_TRUE(loadSpeech());
    ASSERT_TRUE(loadMonDB());
    // Indexed by level, 0 to kMaxMonsterLevel, hence the extra element. The parser refuses levels
    // outside that range, so no definition can index past the end.
    int landKinds[kMaxMonsterLevel + 1] = {};
    std::set<int> swimmerLevels;
    int zombyKinds = 0;
    for (auto& def : g_monsterDefs) {
        EXPECT_FALSE(def->idleSprite[kRludDown].empty()) << def->name;
        for (const std::string* sound : {&def->sfxAttack, &def->sfxHit, &def->sfxDie, &def->sfxSpell}) {
            // An empty name means that the monster has no sound for the occasion, which is
            // allowed.
            if (!sound->empty()) {
                EXPECT_EQ(g_soundEffects.count(*sound), 1u) << def->name << ": " << *sound;
            }
        }
        // Counted before the special kinds are passed over, so a special zomby kind counts here
        // but adds nothing to the depths.
        if (def->zomby) ++zombyKinds;
        if (def->special) continue;
        if (def->terrain == kMonsterSwims) swimmerLevels.insert(def->level);
        else ++landKinds[def->level];
    }
    // Special kinds and swimmers are not part of these counts, so three kinds at a level means
    // three ordinary ones that walk or fly.
    for (int level = 0; level <= kMaxMonsterLevel; ++level) EXPECT_GE(landKinds[level], 3) << "level " << level;
    EXPECT_GE(swimmerLevels.size(), 3u);
    EXPECT_GE(zombyKinds, 3);
    for (const char* name : {"Fenwick", "Lord Vashkel", "Grim Bailiff", "Burrowling", "Sickly Burrowling",
                             "Enraged Burrowling", "Burrowling Commando", "Arch Burrowling"}) {
        const MonsterDef* def = findMonsterDefByDisplayName(name);
        ASSERT_NE(def, nullptr) << name;
        // These kinds must be found under the same text by name and by display name, so renaming
        // just one of the two breaks the test.
        EXPECT_EQ(def->name, name);
    }
    for (const char* name : {"Fenwick", "Lord Vashkel", "Grim Bailiff"}) EXPECT_TRUE(findMonsterDefByName(name)->special) << name;
}

namespace {

// A whole monster database: an ordinary walker of each level 0 to 9 (`skipLevel` left out) and
// the villain, with `more` inside the root.
std::string wholeMonsters(const std::string& more, int skipLevel = -1) {
    std::string xml = "<monsters>";
    for (int level = 0; level <= kMaxMonsterLevel; ++level) {
        // The default of -1 equals no level, so nothing is left out unless a caller asks for it.
        if (level != skipLevel) xml += "<monster name=\"Walker " + std::to_string(level) + "\" level=\"" + std::to_string(level) + "\"/>";
    }
    // The villain is special and so does not count as an ordinary monster of level 9; Walker 9 is
    // what fills that depth.
    return xml + R"(<monster name="Lord Vashkel" level="9" special="1"/>)" + more + "</monsters>";
}

}  // namespace

// Another root, a nameless kind or a depth without ordinary monsters loaded, and the game ran with
// no monsters, one no spell could summon, or levels left empty.
TEST_F(MonsterDbTest, WrongShapeFaultAWholeDatabaseNeedsItsRootNamesAndOrdinaryMonstersAtEveryDepth) {
    testsupport::expectEachRefused(
        {
            {"<r/>", "the root element is <r>; it must be <monsters>"},
            {"<m>" + wholeMonsters("") + "</m>", "the root element is <m>"},
            {wholeMonsters(R"(<monster level="2"/>)"), "<monster> has no \"name\"; every <monster> needs one"},
            {wholeMonsters(R"(<monster name=""><monster/></monster>)"), "<monster> has no \"name\""},
            {wholeMonsters("", 0), "has no ordinary <monster> of level 0 that walks or flies"},
            {wholeMonsters("", 7), "of level 7"},
            {wholeMonsters(R"(<monster name="Eel" level="4" terrain="1"/>)", 4), "of level 4"},
            {wholeMonsters(R"(<monster name="Ogre" level="5" special="1"/>)", 5), "of level 5"},
            {"<monsters><monster name=\"Walker\" level=\"0\"/></monsters>", "of level 1"},
        },
        "game//monDB.xml",
        [](const std::string& xml) { return parseMonDB("game//monDB.xml", xml.data(), xml.size(), DatabaseScope::Whole); },
        freeMonDB);
    // Without the villain of the deepest level the game could not be won.
    std::string noVillain = wholeMonsters("");
    // The changed name has the same 12 letters with two swapped, so the database stays complete in
    // every other respect and the missing villain is the one reason left to refuse it.
    noVillain.replace(noVillain.find("Lord Vashkel"), 12, "Lord Vashkle");
    testsupport::expectEachRefused({{noVillain, "has no <monster> shown as \"Lord Vashkel\""}}, "game//monDB.xml",
                                   [](const std::string& xml) {
                                       return parseMonDB("game//monDB.xml", xml.data(), xml.size(), DatabaseScope::Whole);
                                   },
                                   freeMonDB);
    // A fliers' depth is peopled, and a nested kind keeps the name it copied.
    const std::string fine = wholeMonsters(R"(<monster name="Moth" level="3" terrain="2"><monster level="4"/></monster>)", 3);
    // Walker 3 is left out and the flying Moth takes that depth. The nested monster is called Moth
    // too, so two kinds of one name are accepted.
    EXPECT_TRUE(parseMonDB("game//monDB.xml", fine.data(), fine.size(), DatabaseScope::Whole));
}

// A spell that summons a kind nobody is called stood its caster idle; an on-hit spell or a sound of
// no name went unnoticed.
TEST_F(MonsterDbTest, UnresolvedNamesFaultASummonMustNameAKindAndWhatTheGameGoesWithoutIsLogged) {
    // The names are wrong by a letter or so on purpose: the spell summons a Sewer Rat, while the
    // monster is called Sewer Rats and lists the spell Sparks beside the existing Spark.
    freeSpellDB();
    const std::string spells = R"(<spells><spell name="Call Rats"><effect type="summon" monsterType="Sewer Rat"/></spell>
        <spell name="Spark"/></spells>)";
    ASSERT_TRUE(parseSpellDB("spells", spells.data(), spells.size(), SpellPictures::Skip));
    // Makes squeak the one sound that is known, so that the monster's attack sound resolves and
    // its death sound squeal does not.
    testsupport::SilentSoundEffects sounds({"squeak"});
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(parse(R"(<monsters><monster name="Sewer Rats">
        <spell name="Call Rats"/><spell name="Sparks"/><onhit spell="Bite" onechancein="3"/><onhit spell="Spark"/>
        <sfx attack="squeak" die="squeal"/></monster></monsters>)"));
    DatabaseNameCheck check;
    // Both checks need the spells and the monsters loaded, as they compare the two. They treat
    // what they find differently: a summons without its monster ends up in the summary and fails
    // the check, while an unknown on-hit spell or sound is logged and the game goes on.
    checkSummonedMonsters(check);
    checkMonsterNames(check);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // The whole summary is compared and not searched, which proves that neither the on-hit spell
    // nor the sound got into it.
    EXPECT_EQ(check.summary(),
              "The database game//spellDB.xml: the spell \"Call Rats\" summons the monster \"Sewer Rat\", which "
              "game//monDB.xml does not have");
    // As the monster database always did, a spell of no name is left out of the kind's spells.
    ASSERT_EQ(g_monsterDefs[0]->spells.size(), 1u);
    for (const char* line : {
             "The database game//monDB.xml, line 2: <spell> of the monster \"Sewer Rats\" names \"Sparks\", which no spell "
             "is called (skipped)",
             "The database game//monDB.xml: the monster \"Sewer Rats\" casts \"Bite\" on a hit, which game//spellDB.xml "
             "does not have (the game goes on without it)",
             "the monster \"Sewer Rats\" plays the sound \"squeal\", which game//soundfx.xml does not have",
         }) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
    // The names that do resolve, Spark on a hit and the sound squeak, must not be reported along
    // with the wrong ones.
    EXPECT_EQ(log.find("\"Spark\" on a hit"), std::string::npos) << log;
    EXPECT_EQ(log.find("\"squeak\""), std::string::npos) << log;

    // Renaming the loaded monster gives the summons its target without parsing again. A new check
    // object is used because the first one already holds a failure.
    g_monsterDefs[0]->name = "Sewer Rat";
    DatabaseNameCheck resolved;
    checkSummonedMonsters(resolved);
    EXPECT_TRUE(resolved.passed());
}
