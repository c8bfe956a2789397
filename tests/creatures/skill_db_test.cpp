/*
 * Feeds small pieces of XML to the ability parser and checks what lands in the shared list
 * g_abilityDefs, or which message a refused text gives. The fixture loads two spells before each
 * test, because abilities look their spells up by name, and frees the abilities before the spells
 * they point to. Most tests go through the fixture's parse, which accepts a partial database. The
 * tests of a whole database build one with wholeSkills and go through parseWhole, which also asks
 * for the right root, a name on each ability and an ability in each tree.
 */
#include "creatures/skill_db.h"

#include <gtest/gtest.h>

#include <string>

#include "creatures/hero_skills.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "support/malformed_input.h"
#include "support/picture_fixtures.h"
#include "support/test_support.h"
#include "world/spell_db.h"

namespace {

struct SkillDbTest : testing::Test {
    void SetUp() override {
        // Only Flurry and Riposte exist here, so a test gets an unresolved spell by writing
        // another name.
        const std::string spells = R"(<spells><spell name="Flurry"/><spell name="Riposte"/></spells>)";
        ASSERT_TRUE(parseSpellDB("spells", spells.data(), spells.size(), SpellPictures::Skip));
    }
    void TearDown() override {
        // The abilities hold pointers to the spell definitions, so they go first; icons and the
        // learn animation use cached sprites, so the cache is emptied last.
        freeSkillDB();
        freeSpellDB();
        freeEverySprite();
    }
    // The name "test" is what the messages quote as the database. No scope is passed, so a text
    // with a single ability is enough.
    static bool parse(const std::string& xml, AbilityPictures pictures = AbilityPictures::Skip) {
        return parseSkillDB("test", xml.data(), xml.size(), pictures);
    }
};

}  // namespace

TEST_F(SkillDbTest, AnAbilityReadsItsFieldsInFileOrder) {
    // The buff elements name their slot with an id or an attribute, and the order of attributes
    // does not matter: the primary buff gives its amount before its id. Attribute names are
    // case-sensitive, so "piercing" and "Piercing" are two different ones.
    ASSERT_TRUE(parse(R"(<skills>
        <ability name="Quick Hands" icon="skills/quick.png" skill="26" startSkill="2" level="3">
          <description text="Fingers like minnows."/>
          <spell name="Flurry"/>
          <draw x="10" y="20" page="2"/>
          <recoverybuff amount="15"/>
          <secondarybuff id="12" amount="4"/><primarybuff amount="2" id="3"/>
          <damagebuff piercing="3" Piercing="9" sharp="1"/><resistbuff toxic="5"/>
          <targetHitEffectBuff name="Riposte" percentage="25"/>
          <playerHitEffectBuff name="Flurry"/>
        </ability>
        <ability name="Second"/>
      </skills>)"));
    // An assertion rather than an expectation: the lines below index the list and would read past
    // its end if an ability were lost.
    ASSERT_EQ(g_abilityDefs.size(), 2u);
    const AbilityDef& a = *g_abilityDefs[0];
    EXPECT_EQ(a.name, "Quick Hands");
    EXPECT_EQ(a.icon, "skills/quick.png");
    EXPECT_EQ(a.skill, 26);
    // The file says 2 and the field holds 1, so this number is not kept as written.
    EXPECT_EQ(a.startSkill, 1);
    EXPECT_EQ(a.level, 3);
    EXPECT_EQ(a.description, "Fingers like minnows.");
    EXPECT_EQ(a.spellName, "Flurry");
    EXPECT_EQ(a.spell, findSpellDefByName("Flurry"));
    EXPECT_EQ(a.drawX, 10);
    EXPECT_EQ(a.drawY, 20);
    EXPECT_EQ(a.page, 2);
    EXPECT_EQ(a.recoveryAmount, 15);
    EXPECT_EQ(a.secondaryBuffs[12], 4);
    EXPECT_EQ(a.primaryBuffs[3], 2);
    // The 3 of the lower-case attribute; the 9 under the capital P must not replace it.
    EXPECT_EQ(a.damageBuffs[kPiercing], 3);
    EXPECT_EQ(a.resistBuffs[kToxic], 5);
    EXPECT_EQ(a.targetHitEffect, findSpellDefByName("Riposte"));
    EXPECT_EQ(a.targetHitEffectPercentage, 25);
    // Without "percentage" the chance is certain; without the element it is none.
    EXPECT_EQ(a.playerHitEffectPercentage, 100);
    const AbilityDef& second = *g_abilityDefs[1];
    EXPECT_EQ(second.name, "Second");
    EXPECT_EQ(second.targetHitEffectPercentage, 0);
    // A left-out skill reads as 0, which is also the number of a real tree.
    EXPECT_EQ(second.skill, 0);
    EXPECT_EQ(second.spell, nullptr);
}

TEST_F(SkillDbTest, AnAbilityNamingAnUnknownSpellStaysPassive) {
    ASSERT_TRUE(parse(R"(<skills><ability name="Dud" skill="3"><spell name="Nothing Like It"/>
        <targetHitEffectBuff name="Nor This"/></ability></skills>)"));
    const AbilityDef& a = *g_abilityDefs[0];
    // The name is kept as written even though the lookup failed, so a filled spellName does not
    // prove that spell is set.
    EXPECT_EQ(a.spellName, "Nothing Like It");
    EXPECT_EQ(a.spell, nullptr);
    EXPECT_EQ(a.targetHitEffect, nullptr);
    // The chance comes from the element being there, not from the spell being found. Code that
    // rolls against it has to look at the pointer too.
    EXPECT_EQ(a.targetHitEffectPercentage, 100);
}

TEST_F(SkillDbTest, FaultModifierIdsOutsideTheirArraysAreSkippedAndChildrenOutsideAnAbilityIgnored) {
    // The first two children stand before any ability, so they have no owner. Of the ids inside,
    // 21 is the highest secondary one taken, while 22, and 6 and -1 for the primary buffs, fall
    // outside. Such an id drops its own element and the parse goes on, unlike an amount out of
    // range, which refuses the file.
    ASSERT_TRUE(parse(R"(<skills><secondarybuff id="1" amount="9"/><spell name="Flurry"/>
        <ability name="Edges"><secondarybuff id="22" amount="5"/><primarybuff id="6" amount="5"/>
        <primarybuff id="-1" amount="5"/><secondarybuff id="21" amount="7"/></ability></skills>)"));
    ASSERT_EQ(g_abilityDefs.size(), 1u);
    const AbilityDef& a = *g_abilityDefs[0];
    EXPECT_EQ(a.secondaryBuffs[21], 7);
    // Slots 0 to 20 stay at 0, which shows that neither the stray id 1 nor the skipped id 22 was
    // written somewhere else.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(a.secondaryBuffs[i], 0);
    for (int v : a.primaryBuffs) EXPECT_EQ(v, 0);
    EXPECT_EQ(a.spell, nullptr);
}

TEST_F(SkillDbTest, IconsLoadWhenTheAbilityCloses) {
    testsupport::PictureFolder folder;
    // Two by two pixels of four bytes make the 16 bytes given here.
    testsupport::writePng(folder.file("icon.png"), 2, 2, 4, std::vector<uint8_t>(16, 255));
    // The second icon has no file. That must not fail the parse; the ability is kept with a null
    // surface, which drawing code has to expect.
    ASSERT_TRUE(
        parse(R"(<skills><ability name="Seen" icon="icon.png"/><ability name="Unseen" icon="missing.png"/></skills>)",
              AbilityPictures::Load));
    ASSERT_NE(g_abilityDefs[0]->iconSurface, nullptr);
    EXPECT_EQ(g_abilityDefs[0]->iconSurface->w, 2);
    EXPECT_EQ(g_abilityDefs[1]->iconSurface, nullptr);
}

TEST_F(SkillDbTest, MalformedFilesAreRefusedWithAMessageNamingTheFileAndTheField) {
    // Each pair is a text and a part of the message it must give. The numbers lie outside what the
    // field takes: trees run from 0 to 33, so both 34 and -1 are refused. The message repeats the
    // value as the file wrote it.
    testsupport::expectEachRefused(
        {
            {"<skills><ability name=\"A\">", "malformed"},
            {"<skills><ability name=\"A\" skill=\"34\"/></skills>", "<ability> skill is \"34\""},
            {"<skills><ability name=\"A\" skill=\"-1\"/></skills>", "skill is \"-1\""},
            {"<skills><ability name=\"A\" level=\"100\"/></skills>", "level is \"100\""},
            {"<skills><ability name=\"A\"><recoverybuff amount=\"101\"/></ability></skills>",
             "<recoverybuff> amount is \"101\""},
            {"<skills><ability name=\"A\"><secondarybuff id=\"1\" amount=\"100001\"/></ability></skills>",
             "<secondarybuff> amount is \"100001\""},
            {"<skills><ability name=\"A\"><damagebuff toxic=\"-100001\"/></ability></skills>", "toxic is \"-100001\""},
            {"<skills><ability name=\"A\"><targetHitEffectBuff name=\"Flurry\" percentage=\"-1\"/></ability></skills>",
             "percentage is \"-1\""},
            {"<skills><ability name=\"A\"><draw x=\"99999\"/></ability></skills>", "<draw> x is \"99999\""},
        },
        "test", [](const std::string& xml) { return parse(xml); }, freeSkillDB);
}

TEST_F(SkillDbTest, AMissingFileIsRefusedWithAMessageNamingIt) {
    std::string errors;
    EXPECT_FALSE(testsupport::loadFromEmptyFolder(loadSkillDB, errors));
    EXPECT_NE(errors.find("game//skillDB.xml"), std::string::npos) << errors;
}

// The game screen animates the learn animation every frame, after the sprite cache may have been
// emptied.
TEST_F(SkillDbTest, FaultTheLearnAnimationKeptACachedSpriteAfterTheDatabaseWasFreed) {
    std::string errors;
    // The result is ignored, since loading from an empty folder fails. The learn animation gets
    // its sprite all the same, and that is the state this test needs.
    testsupport::loadFromEmptyFolder(loadSkillDB, errors);
    ASSERT_NE(g_skillTomeLearnBob.sprite, nullptr) << errors;
    freeSkillDB();
    freeEverySprite();
    EXPECT_EQ(g_skillTomeLearnBob.sprite, nullptr);
    // Passes if it returns: animating without a sprite must do nothing harmful, as a frame can
    // come after the cache is emptied.
    g_skillTomeLearnBob.animate(1000);
}

namespace {

// A whole ability database: one ability in each tree but `skipTree`, and `more` inside the root.
std::string wholeSkills(const std::string& more, int skipTree = -1) {
    std::string xml = "<skills>";
    for (int skill = 0; skill < kSkillCount; ++skill) {
        // The default of -1 equals no tree number, so nothing is left out; with 33 the abilities
        // run from tree 0 to 32.
        if (skill != skipTree) xml += "<ability name=\"Knack " + std::to_string(skill) + "\" skill=\"" + std::to_string(skill) + "\"/>";
    }
    return xml + more + "</skills>";
}

bool parseWhole(const std::string& xml) {
    // The whole scope is what turns on the checks for root, names and trees; the small texts above
    // would fail them.
    return parseSkillDB("game//skillDB.xml", xml.data(), xml.size(), AbilityPictures::Skip, DatabaseScope::Whole);
}

}  // namespace

// Another root, a nameless ability or a tree without abilities loaded: no abilities at all, a
// blank name in the tome, or a blank row.
TEST_F(SkillDbTest, WrongShapeFaultAWholeDatabaseNeedsItsRootNamedAbilitiesAndEveryTree) {
    testsupport::expectEachRefused(
        {
            {"<r/>", "the root element is <r>; it must be <skills>"},
            {"<spells>" + wholeSkills("") + "</spells>", "the root element is <spells>"},
            {wholeSkills(R"(<ability skill="3" level="1"/>)"), "<ability> has no \"name\"; every <ability> needs one"},
            {wholeSkills(R"(<ability name="" skill="3"/>)"), "<ability> has no \"name\""},
            {wholeSkills("", 0), "has no <ability> of the skill tree 0 (Swords); every tree needs one"},
            {wholeSkills("", 33), "of the skill tree 33 (Tinkering)"},
            {"<skills/>", "of the skill tree 0"},
        },
        "game//skillDB.xml", parseWhole, freeSkillDB);
    // The counterpart to the refusals: the same generated text passes when nothing is wrong with
    // it, so the cases above fail for their one change.
    EXPECT_TRUE(parseWhole(wholeSkills("")));
}

// The spell an ability names was dropped without a word when no spell had that name; it still
// is (the ability then counts as passive), with a line in the log.
TEST_F(SkillDbTest, ASpellOfNoNameIsLoggedAndTheAbilityGoesWithoutIt) {
    ::testing::internal::CaptureStderr();
    // Two names are unknown and one, Flurry, is known, so the log can be checked both for what it
    // must say and for what it must not.
    ASSERT_TRUE(parse(R"(<skills><ability name="Lunge"><spell name="Lunge Strike"/>
        <targetHitEffectBuff name="Flurry"/><playerHitEffectBuff name="Ripost"/></ability></skills>)"));
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(g_abilityDefs.size(), 1u);
    const AbilityDef& lunge = *g_abilityDefs[0];
    EXPECT_EQ(lunge.spellName, "Lunge Strike");
    EXPECT_EQ(lunge.spell, nullptr);
    EXPECT_NE(lunge.targetHitEffect, nullptr);
    EXPECT_EQ(lunge.playerHitEffect, nullptr);
    EXPECT_NE(log.find("The database test, line 2: <spell> of the ability \"Lunge\" names \"Lunge Strike\", which no "
                       "spell is called (skipped)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("<playerHitEffectBuff> of the ability \"Lunge\" names \"Ripost\""), std::string::npos) << log;
    // A name that was found leaves no line in the log.
    EXPECT_EQ(log.find("Flurry"), std::string::npos) << log;
}
