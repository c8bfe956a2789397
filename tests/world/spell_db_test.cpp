/*
 * Checks the spell database from its XML text to the spells, effects and buff templates it yields,
 * and then the functions that use them: lookup, mana cost, downtimes and target rules. Parsing
 * fills global containers, so each test starts from empty ones and the fixture frees them
 * afterwards. Values out of range or of the wrong form refuse a file, whereas some unknown words
 * and ids are dropped and the rest kept. Names of other spells are checked in a separate step
 * after parsing, because a spell may refer to one that comes later in the file.
 */
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/game_obj.h"
#include "levels/level.h"
#include "support/level_fixture.h"
#include "support/malformed_input.h"
#include "support/silent_sounds.h"
#include "support/picture_fixtures.h"
#include "support/test_support.h"

namespace {

// Each test parses its own database into empty containers; buff templates print a line when
// they go, which is kept out of the output.
struct SpellDbTest : testing::Test {
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override {
        // The spells go before the sprites they point to, and both before the capture ends, so the
        // lines printed by the buff templates are still caught.
        freeSpellDB();
        freeEverySprite();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    // Pictures are skipped unless a test asks for them, so no files are needed. The scope is left
    // at its default, which lets through fragments that a whole database may not be, such as a
    // spell without a name.
    static bool parse(const std::string& xml, SpellPictures pictures = SpellPictures::Skip) {
        return parseSpellDB("test", xml.data(), xml.size(), pictures);
    }
};

}  // namespace

TEST_F(SpellDbTest, ASpellGetsItsAttributesAndTheDefaultsOfWhatItOmits) {
    ASSERT_TRUE(parse(R"(<spells>
        <spell name="Ember Dart" type="missile" radius="2" downtime="4" wand="7" mine="1" mineRadius="3"
               minesMustBeUnobstructed="0" minePermanent="5" mineTimer="-1" templateID="2" anchored="1"
               consumeItem="1" consumeItemType="wand" multiAttack="3">
          <requirements mp="10" hp="2" mincost="3" level="4" magPowBonus="0.5"/>
          <description text="A spark flung hard."/>
          <anim sprite="sprites/sfx/ember" frames="5" framerate="40" firstframe="1" centerEffect="1" sync="2" sfx="whoosh"/>
          <impact sprite="sprites/sfx/ember_hit" frames="3" framerate="70" centerEffect="0"/>
          <ai hint="mine"/>
        </spell>
        <spell/>
      </spells>)"));
    ASSERT_EQ(g_spellDefs.size(), 2u);
    const SpellDef& s = *g_spellDefs[0];
    EXPECT_EQ(s.name, "Ember Dart");
    EXPECT_EQ(s.targetType, kTargetMissile);
    EXPECT_EQ(s.radius, 2);
    EXPECT_EQ(s.downtime, 4);
    EXPECT_EQ(s.hasDowntime, 1);
    // Flags are reduced to 0 or 1: wand was given as 7, minePermanent as 5 and sync as 2.
    EXPECT_EQ(s.wand, 1);
    EXPECT_EQ(s.minePermanent, 1);
    EXPECT_EQ(s.minesMustBeUnobstructed, 0);
    EXPECT_EQ(s.mineTimer, -1);
    EXPECT_EQ(s.templateId, 2);
    EXPECT_EQ(s.consumeItemType, "wand");
    EXPECT_EQ(s.multiAttack, 3);
    EXPECT_EQ(s.mpCost, 10);
    EXPECT_EQ(s.hpCost, 2);
    EXPECT_EQ(s.minCost, 3);
    EXPECT_EQ(s.requiredLevel, 4);
    EXPECT_FLOAT_EQ(s.magPowBonus, 0.5f);
    EXPECT_EQ(s.description, "A spark flung hard.");
    EXPECT_EQ(s.animSprite, "sprites/sfx/ember");
    EXPECT_EQ(s.animFrames, 5);
    EXPECT_EQ(s.animFrameRate, 40);
    EXPECT_EQ(s.animFirstFrame, 1);
    EXPECT_EQ(s.sync, 1);
    EXPECT_EQ(s.sfx, "whoosh");
    EXPECT_EQ(s.impactFrames, 3);
    EXPECT_EQ(s.impactCenter, 0);
    EXPECT_EQ(s.aiHint, kAiHintMine);
    ASSERT_EQ(g_wandSpellDefs.size(), 1u);
    // The wand list points at the same object that the main list owns, so it is not a copy and
    // must not outlive that list.
    EXPECT_EQ(g_wandSpellDefs[0], g_spellDefs[0].get());

    const SpellDef& bare = *g_spellDefs[1];
    // A nameless spell gets this name here. Parsed as a whole database, the file would be refused
    // instead.
    EXPECT_EQ(bare.name, "buggy spell name");
    EXPECT_EQ(bare.icon, "skills/wizard/spell_air0_32.png");
    EXPECT_EQ(bare.targetType, kTargetNone);
    EXPECT_EQ(bare.templateId, -1);
    EXPECT_EQ(bare.weaponTier, -1);
    EXPECT_EQ(bare.consumeItemType, "any");
    EXPECT_EQ(bare.minesMustBeUnobstructed, 1);
    EXPECT_EQ(bare.mineSpritePngRate, 150);
    EXPECT_EQ(bare.mineGlintDensity, 20);
    EXPECT_EQ(bare.mineSpriteDrawOrder, 2);
    EXPECT_EQ(bare.animFrameRate, 50);
    EXPECT_EQ(bare.impactFrameRate, 50);
    EXPECT_EQ(bare.impactCenter, 1);
    EXPECT_EQ(bare.hasDowntime, 0);
}

TEST_F(SpellDbTest, TargetAndEffectWordsMatchExactly) {
    const struct {
        const char* word;
        int code;
    } targets[] = {{"self", 0},
                   {"missile", 1},
                   {"adjacent", 2},
                   {"area", 3},
                   {"lockable", 4},
                   {"target_zombie", 5},
                   {"fireball", 6},
                   {"cone", 7},
                   {"target", 8},
                   {"targetfloor", 9},
                   {"targetemptyfloor", 10},
                   {"targetcorpse", 11},
                   {"targetadjacentcorpse", 12},
                   {"item", 13},
                   {"beam", 14},
                   {"diggingbeam", 15},
                   {"beammissile", 16},
                   {"special", 17},
                   {"template", 19},
                   {"Self", -1},
                   {"", -1},
                   {"targets", -1}};
    for (const auto& t : targets) EXPECT_EQ(parseSpellTargetType(t.word), t.code) << t.word;
    EXPECT_EQ(parseSpellEffectType("healF"), kEffectHealF);
    EXPECT_EQ(parseSpellEffectType("drainCasterMana"), kEffectDrainCasterMana);
    EXPECT_EQ(parseSpellEffectType("rogueSkill"), kEffectRogueSkill);
    EXPECT_EQ(parseSpellEffectType("firecrossbow"), kEffectFireCrossbow);
    EXPECT_EQ(parseSpellEffectType("Damage"), -1);
    // A damage factor is a damage word followed by a capital F. The bare word, a small f, or the F
    // alone is not a factor.
    EXPECT_EQ(parseDamageTypeAttr("crushingF"), 0);
    EXPECT_EQ(parseDamageTypeAttr("existentialF"), 15);
    EXPECT_EQ(parseDamageTypeAttr("crushing"), -1);
    EXPECT_EQ(parseDamageTypeAttr("Crushingf"), -1);
    EXPECT_EQ(parseDamageTypeAttr("F"), -1);
}

TEST_F(SpellDbTest, EffectsReadDamageWordsFactorsAndTheirOwnFields) {
    ASSERT_TRUE(parse(R"(<spells><spell name="Scald">
        <effect crushing="4" Crushing="99" crushingF="0.25" toxicF="1.5" existential="-2" amount="7" turns="3"
                oneChanceIn="5" burn="9" spell="Ember Dart" monsterType="Mud Thrall" objectSprite="props/wall.spr"/>
        <effect type="sleep" amountF="2.5" isSleeping="1"/>
        <effect type="blind"/>
      </spell></spells>)"));
    const SpellDef& s = *g_spellDefs[0];
    ASSERT_EQ(s.effects.size(), 3u);
    const SpellEffect& first = s.effects[0];
    // No "type" means damage.
    EXPECT_EQ(first.code, kEffectDamage);
    // The attribute "Crushing" with a capital is not a damage word, so its 99 does not replace the
    // 4.
    EXPECT_EQ(first.amounts[kCrushing], 4);
    EXPECT_FLOAT_EQ(first.factors[kCrushing], 0.25f);
    EXPECT_FLOAT_EQ(first.factors[kToxic], 1.5f);
    EXPECT_EQ(first.amounts[kExistential], -2);
    EXPECT_EQ(first.amount, 7);
    EXPECT_EQ(first.turns, 3);
    EXPECT_EQ(first.oneChanceIn, 5);
    // Burn is a flag, so 9 is stored as 1.
    EXPECT_EQ(first.burn, 1);
    EXPECT_FLOAT_EQ(first.amountF, 0.0f);
    EXPECT_EQ(first.spell, "Ember Dart");
    EXPECT_EQ(first.monsterType, "Mud Thrall");
    EXPECT_EQ(first.objectSprite, "props/wall.spr");
    EXPECT_EQ(s.effects[1].code, kEffectSleep);
    EXPECT_FLOAT_EQ(s.effects[1].amountF, 2.5f);
    // An effect that gives no chance gets 1, which stands for one in one.
    EXPECT_EQ(s.effects[1].oneChanceIn, 1);
    EXPECT_EQ(s.effects[2].code, kEffectBlind);
}

TEST_F(SpellDbTest, FaultAnEffectOfAnUnknownWordIsDroppedAndTheRestKept) {
    ASSERT_TRUE(parse(R"(<spells><spell name="Odd"><effect type="heal" amount="3"/><effect type="explode"/>
        <effect type="Heal"/><effect type="slow"/></spell></spells>)"));
    const SpellDef& s = *g_spellDefs[0];
    // "explode" is no effect word, and "Heal" fails because case counts. The other two keep their
    // order and close up, so slow is at index 1.
    ASSERT_EQ(s.effects.size(), 2u);
    EXPECT_EQ(s.effects[0].code, kEffectHeal);
    EXPECT_EQ(s.effects[1].code, kEffectSlow);
}

TEST_F(SpellDbTest, KillChanceAndSpriteOnAnEffectLandOnTheSpellTheLastOneWinning) {
    ASSERT_TRUE(parse(R"(<spells><spell name="Reap"><anim sprite="a" frames="2"/>
        <effect type="kill" killChance="20" sprite="b"/><effect killChance="35" sprite="c"/></spell></spells>)"));
    const SpellDef& s = *g_spellDefs[0];
    // Both effects write to the spell itself, so 35 replaces 20 and sprite "c" replaces "b" and
    // the "a" of the anim element. The frame count is untouched and stays at the 2 given there.
    EXPECT_EQ(s.killChance, 35);
    EXPECT_EQ(s.animSprite, "c");
    EXPECT_EQ(s.animFrames, 2);
}

TEST_F(SpellDbTest, ANestedSpellIsIgnoredButItsEndTagClosesTheOpenOne) {
    ASSERT_TRUE(parse(R"(<spells><spell name="Outer" type="self">
        <spell name="Inner" type="cone" radius="9"><effect type="heal"/></spell>
        <effect type="slow"/></spell>
        <weaponSkill name="Lunge" wT="3" skillType="2"/></spells>)"));
    ASSERT_EQ(g_spellDefs.size(), 1u);
    const SpellDef& s = *g_spellDefs[0];
    EXPECT_EQ(s.name, "Outer");
    EXPECT_EQ(s.targetType, kTargetSelf);
    // The inner spell's radius of 9 and its type are ignored along with its name, so the outer
    // spell keeps its own values.
    EXPECT_EQ(s.radius, 0);
    // The heal came before the inner end tag; the slow after it belongs to no spell.
    ASSERT_EQ(s.effects.size(), 1u);
    EXPECT_EQ(s.effects[0].code, kEffectHeal);
    // An element after the unbalanced end tags is still read, so the nesting does not spoil the
    // rest of the file.
    ASSERT_EQ(g_weaponSkillDefs.size(), 1u);
    EXPECT_EQ(g_weaponSkillDefs[0]->weaponTier, 3);
    EXPECT_EQ(g_weaponSkillDefs[0]->skillType, 2);
}

TEST_F(SpellDbTest, LookupsFindTheFirstSpellOfANameAndNeverAWeaponSkill) {
    ASSERT_TRUE(
        parse(R"(<spells><weaponSkill name="Cleave"/><spell name="Twin" radius="1"/><spell name="Twin" radius="2"/>
        <fountain name="Twin" text="Cool water."/></spells>)"));
    ASSERT_NE(findSpellDefByName("Twin"), nullptr);
    // Of two spells with one name the earlier wins: radius 1, not 2.
    EXPECT_EQ(findSpellDefByName("Twin")->radius, 1);
    // Weapon skills are kept in a list of their own, which this lookup does not search.
    EXPECT_EQ(findSpellDefByName("Cleave"), nullptr);
    EXPECT_EQ(findSpellDefByName("twin"), nullptr);
    ASSERT_EQ(g_fountainTexts.size(), 1u);
    EXPECT_EQ(g_fountainTexts[0], std::make_pair(std::string("Twin"), std::string("Cool water.")));
}

TEST_F(SpellDbTest, BuffTemplatesReadTheirFieldsAndHitSpellsOnlyFromEarlierSpells) {
    ASSERT_TRUE(parse(R"(<spells>
        <spell name="Sting"/>
        <spell name="Ward">
          <buff description="Thick skin" gameplayText="+2 grit" icon="ui/icons/ward.png" smallicon="ui/icons/ward_s.png"
                applytoplayer="0" time="0" allowstacking="0" bad="3" usetimer="0" destroyonmove="1" brittle="4"
                attacks="5" manaupkeep="6" stacksize="2" self="0" removable="8">
            <multiBuff amount="2"/>
            <targetHitEffectBuff name="Sting"/>
            <playerHitEffectBuff name="Later" percentage="40"/>
            <secondarybuff amount="9" id="21"/><primarybuff id="5" amount="-1"/><highbuff id="1" amount="2"/>
            <skillbuff id="33" amount="3"/><damagebuff toxic="4" Toxic="8" banana="1"/><resistbuff voltaic="-6"/>
            <sightbuff amount="2"/><invisible/>
          </buff>
          <buff/>
        </spell>
        <spell name="Later"/>
      </spells>)"));
    const SpellDef& ward = *g_spellDefs[1];
    ASSERT_EQ(ward.buffs.size(), 2u);
    const Buff& b = ward.buffs[0];
    // Templates carry this general name, not that of the spell they belong to.
    EXPECT_EQ(b.name, "Buff");
    EXPECT_EQ(b.description, "Thick skin");
    EXPECT_EQ(b.gameplayText, "+2 grit");
    EXPECT_EQ(b.icon, "ui/icons/ward.png");
    EXPECT_EQ(b.smallIcon, "ui/icons/ward_s.png");
    EXPECT_EQ(b.applyToPlayer, 0);
    EXPECT_EQ(b.turnsLeft, 0);
    EXPECT_EQ(b.allowStacking, 0);
    // Bad was given as 3 and removable as 8; both are stored as 1.
    EXPECT_EQ(b.bad, 1);
    EXPECT_EQ(b.usetimer, 0);
    EXPECT_EQ(b.destroyOnMove, 1);
    EXPECT_EQ(b.brittle, 4);
    EXPECT_EQ(b.attacks, 5);
    EXPECT_EQ(b.manaUpkeep, 6);
    // The countdown to the next upkeep starts full, equal to the upkeep itself.
    EXPECT_EQ(b.manaUpkeepLeft, 6);
    EXPECT_EQ(b.stackSize, 2);
    EXPECT_FALSE(b.self);
    EXPECT_EQ(b.removable, 1);
    EXPECT_EQ(b.multiBuff, 2);
    EXPECT_EQ(b.targetHitEffect, g_spellDefs[0].get());
    // A hit effect without a percentage keeps the default of 100.
    EXPECT_EQ(b.targetHitEffectPercentage, 100);
    // A spell defined later in the file is not found yet.
    EXPECT_EQ(b.playerHitEffect, nullptr);
    // The percentage is stored even though the spell was not found.
    EXPECT_EQ(b.playerHitEffectPercentage, 40);
    // 21, 5 and 33 are the last valid ids of the secondary, primary and skill arrays, so these
    // lines test the upper bounds.
    EXPECT_EQ(b.secondary[21], 9);
    EXPECT_EQ(b.primary[5], -1);
    // A highbuff writes into the primary stats, here at id 1.
    EXPECT_EQ(b.primary[1], 2);
    EXPECT_EQ(b.skill[33], 3);
    // "Toxic" with a capital and the unknown "banana" are passed over, so the 4 stands.
    EXPECT_EQ(b.damage[kToxic], 4);
    EXPECT_EQ(b.resistance[kVoltaic], -6);
    // A sightbuff has no id; its amount goes to secondary stat 18.
    EXPECT_EQ(b.secondary[18], 2);
    EXPECT_EQ(b.invisible, 1);
    // A bare template keeps the buff's own defaults.
    const Buff& plain = ward.buffs[1];
    EXPECT_EQ(plain.applyToPlayer, 1);
    EXPECT_EQ(plain.allowStacking, 1);
    EXPECT_EQ(plain.usetimer, 1);
    EXPECT_TRUE(plain.self);
}

TEST_F(SpellDbTest, FaultModifierIdsOutsideTheirArraysAreSkipped) {
    // The ids are one past the end of each array (22, 6, 34), below zero, or too large for an int.
    // They are skipped and the file still loads; a write at such an index would land in another
    // field.
    ASSERT_TRUE(parse(R"(<spells><spell name="Bad Ids"><buff>
        <secondarybuff id="22" amount="5"/><secondarybuff id="-1" amount="5"/><primarybuff id="6" amount="5"/>
        <highbuff id="99999999999" amount="5"/><skillbuff id="34" amount="5"/><skillbuff id="0" amount="1"/>
      </buff></spell></spells>)"));
    const Buff& b = g_spellDefs[0]->buffs[0];
    for (int v : b.secondary) EXPECT_EQ(v, 0);
    for (int v : b.primary) EXPECT_EQ(v, 0);
    // Id 0 is the lowest valid one and must not be skipped with the others.
    EXPECT_EQ(b.skill[0], 1);
    for (int i = 1; i < kBuffSkillCount; ++i) EXPECT_EQ(b.skill[i], 0);
}

TEST_F(SpellDbTest, SubElementsOutsideTheirParentAreIgnored) {
    ASSERT_TRUE(
        parse(R"(<spells><requirements mp="9"/><buff time="4"/><effect type="heal"/><skillbuff id="1" amount="1"/>
        <spell name="Clean"><skillbuff id="2" amount="2"/></spell></spells>)"));
    ASSERT_EQ(g_spellDefs.size(), 1u);
    EXPECT_EQ(g_spellDefs[0]->mpCost, 0);
    EXPECT_TRUE(g_spellDefs[0]->effects.empty());
    EXPECT_TRUE(g_spellDefs[0]->buffs.empty());
}

TEST_F(SpellDbTest, IconsLoadAsPngOnlyForALowerCasePngExtension) {
    testsupport::PictureFolder folder;
    ASSERT_TRUE(parse(R"(<spells><spell name="A" icon="icons/a.png"/><spell name="B" icon="icons/b.PNG"/>
        <spell name="C" icon="icons/noextension"/></spells>)",
                      SpellPictures::Load));
    // A lower-case .png icon is cached under its own path, other icons under the path with "_buff"
    // added. That suffix tells which of the two loaders was used.
    EXPECT_EQ(g_spellDefs[0]->iconSprite, findCachedSprite("icons/a.png"));
    EXPECT_EQ(findCachedSprite("icons/a.png_buff"), nullptr);
    EXPECT_EQ(g_spellDefs[1]->iconSprite, findCachedSprite("icons/b.PNG_buff"));
    EXPECT_EQ(findCachedSprite("icons/b.PNG"), nullptr);
    EXPECT_EQ(g_spellDefs[2]->iconSprite, findCachedSprite("icons/noextension_buff"));
    // The test writes no picture files, yet each spell still gets a sprite, so drawing code finds
    // a pointer that is not null.
    for (auto& s : g_spellDefs) EXPECT_NE(s->iconSprite, nullptr);
}

TEST_F(SpellDbTest, AMinePictureComesFromItsSeriesOrItsSpriteFileAndFaultTheSeriesIsNeverPurged) {
    testsupport::PictureFolder folder;
    ASSERT_TRUE(parse(R"(<spells>
        <spell name="Series" mineSpritePNGSeries="sfx/mine" mineSpritePNGFirst="1" mineSpritePNGNum="3" mineSpritePNGRate="90"/>
        <spell name="File" mineSprite="sfx/trap.spr"/><spell name="None"/></spells>)",
                      SpellPictures::Load));
    const SpellDef& series = *g_spellDefs[0];
    // The series is cached under its bare prefix, without a frame number or extension.
    EXPECT_EQ(series.mineSpriteRes, findCachedSprite("sfx/mine"));
    ASSERT_NE(series.mineSpriteRes, nullptr);
    EXPECT_EQ(series.mineBob.sprite, series.mineSpriteRes);
    EXPECT_EQ(series.mineBob.loop, 1);
    // The spell keeps its mine for the run: a level change does not take the picture away.
    EXPECT_EQ(series.mineSpriteRes->purgeOnLevelChange, 0);
    // A single sprite file is cached under its full path, and the bob is given the same sprite as
    // the resource pointer.
    EXPECT_EQ(g_spellDefs[1]->mineSpriteRes, findCachedSprite("sfx/trap.spr"));
    EXPECT_EQ(g_spellDefs[1]->mineBob.sprite, g_spellDefs[1]->mineSpriteRes);
    EXPECT_EQ(g_spellDefs[2]->mineSpriteRes, nullptr);
}

TEST_F(SpellDbTest, ManaCostFollowsMagicPowerDownToTheMinimum) {
    SpellDef spell;
    spell.mpCost = 10;
    spell.magPowBonus = 0.5f;
    spell.minCost = 3;
    // The cost is mpCost less magic power times magPowBonus. For 5 that is 10 - 2.5 = 7.5, which
    // comes out as 8; for 20 it is 0, raised to the minimum of 3.
    EXPECT_EQ(spell.manaCost(0), 10);
    EXPECT_EQ(spell.manaCost(5), 8);
    EXPECT_EQ(spell.manaCost(20), 3);
    // A magic power below zero raises the cost rather than failing.
    EXPECT_EQ(spell.manaCost(-4), 12);
}

TEST_F(SpellDbTest, DowntimesResetAndCountDownToZero) {
    ASSERT_TRUE(parse(R"(<spells><spell name="A" downtime="3"/><spell name="B"/></spells>)"));
    g_spellDefs[0]->downtimeLeft = 2;
    g_spellDefs[1]->downtimeLeft = 0;
    countSpellDowntimesDown();
    EXPECT_EQ(g_spellDefs[0]->downtimeLeft, 1);
    // A spell already at 0 stays there and does not go negative.
    EXPECT_EQ(g_spellDefs[1]->downtimeLeft, 0);
    countSpellDowntimesDown();
    // Three counts in all from a start of 2: the last one meets a zero and must leave it.
    countSpellDowntimesDown();
    EXPECT_EQ(g_spellDefs[0]->downtimeLeft, 0);
    g_spellDefs[1]->downtimeLeft = 9;
    // A reset makes a spell ready at once. It sets the time left to 0 and does not start the
    // downtime anew.
    resetSpellDowntimes();
    EXPECT_EQ(g_spellDefs[1]->downtimeLeft, 0);
}

// A damaged or hand-edited file: each gives a message naming the file and is refused, never a
// crash.
TEST_F(SpellDbTest, MalformedFilesAreRefusedWithAMessageNamingTheFileAndTheField) {
    // Each pair is an input and a part of the message it must produce. Among them are unclosed and
    // empty text, numbers just outside a limit, one too long for an int, one with a letter behind
    // it, and "nan". Buff ids that are whole numbers but out of range are not in this list,
    // because they are skipped instead. The last argument empties the containers that a refused
    // file may have partly filled.
    testsupport::expectEachRefused(
        {
            {"<spells><spell name=\"A\">", "malformed"},
            {"", "malformed"},
            {"<spells><spell name=\"A\" radius=\"101\"/></spells>", "<spell> radius is \"101\""},
            {"<spells><spell name=\"A\" downtime=\"-1\"/></spells>", "<spell> downtime is \"-1\""},
            {"<spells><spell name=\"A\" wT=\"5\"/></spells>", "<spell> wT is \"5\""},
            {"<spells><spell name=\"A\" mineSpriteDrawOrder=\"3\"/></spells>", "mineSpriteDrawOrder is \"3\""},
            {"<spells><spell name=\"A\" mineGlintDensity=\"0\"/></spells>", "mineGlintDensity is \"0\""},
            {"<spells><spell name=\"A\" templateID=\"-2\"/></spells>", "templateID is \"-2\""},
            {"<spells><spell name=\"A\" multiAttack=\"99999999999999999999\"/></spells>", "multiAttack is"},
            {"<spells><spell name=\"A\" radius=\"2x\"/></spells>",
             "<spell> radius is \"2x\"; it must be a whole number"},
            {"<spells><spell name=\"A\"><buff><skillbuff id=\"one\" amount=\"1\"/></buff></spell></spells>",
             "<skillbuff> id is \"one\""},
            {"<spells><spell name=\"A\"><requirements mp=\"-5\"/></spell></spells>", "<requirements> mp is \"-5\""},
            {"<spells><spell name=\"A\"><requirements magPowBonus=\"nan\"/></spell></spells>",
             "magPowBonus is \"nan\""},
            {"<spells><spell name=\"A\"><anim frames=\"1001\"/></spell></spells>", "<anim> frames is \"1001\""},
            {"<spells><spell name=\"A\"><effect toxic=\"100001\"/></spell></spells>", "<effect> toxic is \"100001\""},
            {"<spells><spell name=\"A\"><effect toxicF=\"1e30\"/></spell></spells>", "<effect> toxicF is \"1e30\""},
            {"<spells><spell name=\"A\"><effect killChance=\"101\"/></spell></spells>", "killChance is \"101\""},
            {"<spells><spell name=\"A\"><buff time=\"-3\"/></spell></spells>", "<buff> time is \"-3\""},
            {"<spells><spell name=\"A\"><buff><targetHitEffectBuff percentage=\"150\"/></buff></spell></spells>",
             "<targetHitEffectBuff> percentage is \"150\""},
            {"<spells><spell name=\"A\"><buff><resistbuff fire=\"1\" hyperborean=\"-200000\"/></buff></spell></spells>",
             "<resistbuff> hyperborean is \"-200000\""},
        },
        "test", [](const std::string& xml) { return parse(xml); }, freeSpellDB);
}

TEST_F(SpellDbTest, AMissingFileIsRefusedWithAMessageNamingIt) {
    std::string errors;
    EXPECT_FALSE(testsupport::loadFromEmptyFolder(loadSpellDB, errors));
    // The doubled slash is part of the path as the game spells it, and the message repeats it
    // unchanged.
    EXPECT_NE(errors.find("game//spellDB.xml"), std::string::npos) << errors;
}

TEST_F(SpellDbTest, SpellTargetsByTypeOnALevel) {
    ASSERT_TRUE(parse(R"(<spells><spell name="Adj" type="adjacent"/><spell name="Corpse" type="targetadjacentcorpse"/>
        <spell name="Tgt" type="target"/><spell name="Empty" type="targetemptyfloor"/><spell name="Ball" type="fireball"/>
        <spell name="Nothing"/></spells>)"));
    testsupport::LevelFixture levels;
    // X is floor marked blocked; a blocking object stands at (2, 3), a passable one at (3, 1).
    Level* level = levels.add({"#####", "#...#", "#.X.#", "#...#", "#####"});
    GameObj* blocker = new GameObj;
    // Blocking is what makes an object count as occupying its square, so the two objects differ in
    // that flag and not in kind.
    blocker->blocksMovement = 1;
    blocker->placeAt(2, 3, level, 0);
    GameObj* passable = new GameObj;
    passable->blocksMovement = 0;
    passable->placeAt(3, 1, level, 0);
    SpellDef* adjacent = findSpellDefByName("Adj");
    SpellDef* corpse = findSpellDefByName("Corpse");
    SpellDef* target = findSpellDefByName("Tgt");
    SpellDef* empty = findSpellDefByName("Empty");
    // The caster stands at (2, 2), the middle of the 5 by 5 map, and x, y is the square aimed at.
    // The blocked floor there makes it valid for a targeted spell, while the passable object at
    // (3, 1) leaves its square empty. (5, 5) is the first square past the corner, and (40, 40)
    // shows that a fireball is not held to the map at all.
    const struct {
        SpellDef* spell;
        int x, y;
        bool valid;
    } cases[] = {
        // Adjacent kinds: a side neighbour only, never a diagonal one nor the caster's square.
        {adjacent, 2, 1, true},
        {adjacent, 1, 2, true},
        {adjacent, 1, 1, false},
        {adjacent, 2, 2, false},
        {adjacent, 2, 4, false},
        {corpse, 3, 2, true},
        {corpse, 3, 3, false},
        // Targeted: something must occupy the square; the map's edge is no target.
        {target, 2, 2, true},
        {target, 2, 3, true},
        {target, 3, 1, false},
        {target, 1, 1, false},
        {target, -1, 2, false},
        {target, 2, 99, false},
        {empty, 1, 1, true},
        {empty, 3, 1, true},
        {empty, 2, 2, false},
        {empty, 2, 3, false},
        {empty, 5, 5, false},
        // Every other kind takes any square.
        {findSpellDefByName("Ball"), 40, 40, true},
        {findSpellDefByName("Nothing"), 1, 1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidSpellTarget(c.spell, 2, 2, c.x, c.y), c.valid) << c.spell->name << " at " << c.x << "," << c.y;
    }
}

// The game loaded a database of another root, a spell without a name or no spell at all, and ran
// without spells or with one nothing could find.
TEST_F(SpellDbTest, WrongShapeFaultAWholeDatabaseNeedsItsRootNamedSpellsAndOneSpell) {
    // These inputs are refused as whole databases, though a fragment may lack a name. An empty
    // name counts as none, and a file with weapon skills alone still has no spell. The first root
    // case has no spells either, so the second shows that the root is checked even when a named
    // spell is present.
    testsupport::expectEachRefused(
        {
            {"<r/>", "the root element is <r>; it must be <spells>"},
            {"<r><spell name=\"A\"/></r>", "the root element is <r>"},
            {"<spells><spell name=\"A\"/><spell type=\"self\"/></spells>", "<spell> has no \"name\""},
            {"<spells><spell name=\"A\"/><weaponSkill name=\"\"/></spells>", "<weaponSkill> has no \"name\""},
            {"<spells/>", "game//spellDB.xml has no <spell>"},
            {"<spells><weaponSkill name=\"Lunge\"/></spells>", "has no <spell>"},
        },
        "game//spellDB.xml",
        [](const std::string& xml) {
            return parseSpellDB("game//spellDB.xml", xml.data(), xml.size(), SpellPictures::Skip, DatabaseScope::Whole);
        },
        freeSpellDB);
    // The root's name is matched without regard to case, unlike the spell names and effect words
    // inside it.
    const std::string fine = R"(<SPELLS><spell name="A"/></SPELLS>)";
    EXPECT_TRUE(parseSpellDB("game//spellDB.xml", fine.data(), fine.size(), SpellPictures::Skip, DatabaseScope::Whole));
}

// Renaming one spell silently emptied the effects that cast it later.
TEST_F(SpellDbTest, UnresolvedNamesFaultADotOrTriggerEffectMustNameASpell) {
    const struct {
        const char* spells;
        const char* message;
    } cases[] = {
        {R"(<spell name="Toxic Mist"><effect type="dot" spell="Venom Tick" amount="3"/></spell>)",
         "The database game//spellDB.xml: the spell \"Toxic Mist\" has a dot effect of the spell \"Venom Tick\", "
         "and no spell has that name"},
        {R"(<spell name="Tick"/><spell name="Gust"><effect type="trigger" spell="Burst"/></spell>)",
         "the spell \"Gust\" has a trigger effect of the spell \"Burst\""},
        {R"(<spell name="Tick"/><weaponSkill name="Lunge"><effect type="dot" spell="tick"/></weaponSkill>)",
         "the spell \"Lunge\" has a dot effect of the spell \"tick\""},
    };
    for (const auto& c : cases) {
        const std::string xml = std::string("<spells>") + c.spells + "</spells>";
        // Parsing succeeds with the unresolved name in place; the fault appears when
        // checkSpellNames runs over the finished lists. The third case shows that weapon skills
        // are checked too and that "tick" does not match "Tick".
        ASSERT_TRUE(parse(xml)) << xml;
        DatabaseNameCheck check;
        testing::internal::CaptureStderr();
        checkSpellNames(check);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(check.passed()) << xml;
        // The message must reach both places: the summary the caller reads and the log on standard
        // error.
        EXPECT_NE(check.summary().find(c.message), std::string::npos) << check.summary();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        // Emptied within the loop, so a spell left from one case cannot satisfy a name in the
        // next.
        freeSpellDB();
    }
    // Resolved, in whatever order the file gives them.
    ASSERT_TRUE(parse(R"(<spells><spell name="Gust"><effect type="trigger" spell="Burst"/><effect type="dot" spell="Gust"/>
        </spell><spell name="Burst"/></spells>)"));
    DatabaseNameCheck check;
    checkSpellNames(check);
    EXPECT_TRUE(check.passed());
}

// A hit spell of a buff that names no spell before it stays out, as it always did, but no longer
// without a word; so does a cast's sound that the sound effects lack.
TEST_F(SpellDbTest, AHitSpellOrSoundThatNamesNothingIsLoggedAndLeftOut) {
    testsupport::SilentSoundEffects silence;
    // The capture spans both the parse and the name check, so a line from either step is found in
    // the log.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(parse(R"(<spells><spell name="Ward"><anim sfx="hum"/><buff><targetHitEffectBuff name="Later"/>
        <playerHitEffectBuff name="Ward"/></buff></spell><spell name="Later"/></spells>)"));
    DatabaseNameCheck check;
    checkSpellNames(check);
    const std::string log = testing::internal::GetCapturedStderr();
    // Neither a missing hit spell nor a missing sound fails the check, unlike the name in a dot or
    // trigger effect.
    EXPECT_TRUE(check.passed());
    ASSERT_EQ(g_spellDefs[0]->buffs.size(), 1u);
    EXPECT_EQ(g_spellDefs[0]->buffs[0].targetHitEffect, nullptr);
    // The buff names the spell it belongs to. That spell is still being read and does not count as
    // one before it, so the pointer stays null.
    EXPECT_EQ(g_spellDefs[0]->buffs[0].playerHitEffect, nullptr);
    EXPECT_NE(log.find("<targetHitEffectBuff> of the spell \"Ward\" names \"Later\", which no spell before it is called"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("the spell \"Ward\" plays the sound \"hum\", which game//soundfx.xml does not have (the game goes "
                       "on without it)"),
              std::string::npos)
        << log;
}

TEST_F(SpellDbTest, ASpellRestsFromADowntimeOfOneTurn) {
    ASSERT_TRUE(parse(R"(<spells><spell name="A" downtime="1"/><spell name="B" downtime="0"/></spells>)"));
    // One turn is the smallest downtime that counts; a downtime of 0 is the same as giving none.
    EXPECT_EQ(g_spellDefs[0]->hasDowntime, 1);
    EXPECT_EQ(g_spellDefs[1]->hasDowntime, 0);
}
