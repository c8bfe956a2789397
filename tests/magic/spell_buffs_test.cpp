#include "magic/spell_buffs.h"

#include "magic/spell_fixture.h"
#include "engine/sprite.h"

namespace {

using SpellBuffs = SpellFixture;

// Two templates no square target may take (applytoplayer 0), and a third that may.
const char* const kWard = R"(
  <spell name="Ward" type="self" icon="skills/spells/ward.png">
    <description text="A ward."/>
    <buff icon="ui/icons/ward_a.png" time="5" applytoplayer="0" self="0"><secondarybuff id="7" amount="1"/></buff>
    <buff icon="ui/icons/ward_b.png" time="5" applytoplayer="0" self="0"/>
  </spell>)";

}  // namespace

TEST_F(SpellBuffs, ASelfCastIgnoresApplyToPlayerWhileASquareCastHonoursIt) {
    map({"...", "..."});
    Player* caster = hero(0, 0);
    Monster* rat = monster(1, 0);
    SpellDef* ward = spells(kWard);

    applySpellBuffsTo(ward, caster);
    EXPECT_EQ(buffsNamed(caster, "Ward"), 2);
    EXPECT_EQ(caster->secondaryBonus[kStatBlock], 1);

    applySpellBuffsAt(ward, 0, 0, caster);
    applySpellBuffsAt(ward, 1, 0, caster);
    EXPECT_EQ(buffsNamed(caster, "Ward"), 2);
    EXPECT_EQ(buffsNamed(rat, "Ward"), 0);
}

TEST_F(SpellBuffs, CopiesCarryTheSpellsNameAndTheSpellsIconWhenTheTemplateHasNone) {
    map({"..."});
    Player* caster = hero(0, 0);
    Monster* rat = monster(1, 0);
    SpellDef* spell = spells(R"(
      <spell name="Mark" type="target" icon="skills/spells/mark.png"><description text="Marked for death."/>
        <buff time="3" self="0"/>
        <buff time="3" self="0" icon="ui/icons/own.spr" smallicon="ui/icons/own_small.spr"/>
      </spell>)");
    Sprite spellIcon;
    spell->iconSprite = &spellIcon;

    applySpellBuffsAt(spell, 1, 0, caster);
    ASSERT_EQ(rat->buffs.size(), 2u);
    for (const Buff* copy : rat->buffs) {
        EXPECT_EQ(copy->name, "Mark");
        EXPECT_EQ(copy->description, "Marked for death.");
    }
    const Buff* plain = rat->buffs[0];
    EXPECT_EQ(plain->icon, "skills/spells/mark.png");
    EXPECT_EQ(plain->iconSprite, &spellIcon);
    const Buff* own = rat->buffs[1];
    EXPECT_EQ(own->icon, "ui/icons/own.spr");
    EXPECT_EQ(own->iconSprite, findCachedSprite("ui/icons/own.spr"));
    EXPECT_NE(own->iconSprite, nullptr);
    EXPECT_EQ(own->smallIconSprite, findCachedSprite("ui/icons/own_small.spr"));
    EXPECT_NE(own->smallIconSprite, nullptr);

    // Cast on the caster himself, the copy has no small icon.
    applySpellBuffsTo(spell, rat);
    EXPECT_EQ(rat->buffs.back()->smallIconSprite, nullptr);
    // The cache owns the shared icon sprites: nothing of them is the buffs' to free.
    spell->iconSprite = nullptr;
}

TEST_F(SpellBuffs, ANonStackingTemplateMeetingItsBuffOnAMonsterEndsTheWholeApplication) {
    map({"..."});
    Player* caster = hero(0, 0);
    Monster* first = monster(1, 0);
    Monster* second = monster(1, 0);
    SpellDef* spell = spells(R"(
      <spell name="Hex" type="target">
        <buff icon="ui/icons/hex.png" time="4" allowstacking="0" self="0"/>
        <buff icon="ui/icons/hex_more.png" time="4" self="0"/>
      </spell>)");
    applySpellBuffsTo(spell, first);
    ASSERT_EQ(buffsNamed(first, "Hex"), 2);

    // The first monster already carries the first template's icon: neither the second monster
    // nor the later, stacking template gets anything.
    applySpellBuffsAt(spell, 1, 0, caster);
    EXPECT_EQ(buffsNamed(first, "Hex"), 2);
    EXPECT_EQ(buffsNamed(second, "Hex"), 0);

    // Without the first monster in the way, both templates reach the second.
    first->placeAt(2, 0, level, 1);
    applySpellBuffsAt(spell, 1, 0, caster);
    EXPECT_EQ(buffsNamed(second, "Hex"), 2);
}

TEST_F(SpellBuffs, ASelfTemplateOnASquareOfTwoMonstersGivesTheCasterTwoCopiesAndTheHeroOnTheSquareOne) {
    map({"..."});
    Player* caster = hero(0, 0);
    Monster* first = monster(1, 0);
    Monster* second = monster(1, 0);
    SpellDef* spell = spells(R"(<spell name="Leech" type="target"><buff icon="ui/icons/leech.png" time="2"/></spell>)");

    applySpellBuffsAt(spell, 1, 0, caster);
    EXPECT_EQ(buffsNamed(caster, "Leech"), 2);
    EXPECT_TRUE(first->buffs.empty());
    EXPECT_TRUE(second->buffs.empty());

    // On the hero's own square the copy is his, whatever its self mark.
    applySpellBuffsAt(spell, 0, 0, first);
    EXPECT_EQ(buffsNamed(caster, "Leech"), 3);
    EXPECT_TRUE(first->buffs.empty());
}
