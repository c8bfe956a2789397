/*
 * Parses whole spells from XML and casts them on the hero through castSpell, then reads from his
 * life how far each cast got. Life starts at 1 under a maximum raised to 1000, so neither a heal
 * of 1 nor one of 100 is hidden by the maximum.
 */
#include "magic/spell_casting.h"
#include "magic/spell_effects.h"

#include "magic/spell_effects_fixture.h"

#include <gtest/gtest.h>

#include <string>

using effects_test::SpellEffects;

namespace {

SpellDef* spellsOf(const std::string& xml) {
    const std::string all = "<spells>" + xml + "</spells>";
    EXPECT_TRUE(parseSpellDB("spells", all.data(), all.size(), SpellPictures::Skip));
    return g_spellDefs.empty() ? nullptr : g_spellDefs.back().get();
}

}  // namespace

TEST_F(SpellEffects, ASpellTriggeringItselfAtOnceThroughRealCastsEndsFault) {
    map({"....."});
    Player* h = hero(2, 0);
    SpellDef* echo = spellsOf(R"(<spell name="Echo" type="self">
        <effect type="heal" amount="1"/><effect type="trigger" spell="Echo"/></spell>)");
    ASSERT_NE(echo, nullptr);
    h->secondaryTotal[kStatLife] = 1000;
    h->hp = 1;
    castSpell(echo, 2, 0, 2, 0, h, nullptr);
    EXPECT_GT(h->hp, 2) << "the spell triggered itself";
    EXPECT_LT(h->hp, 20) << "and stopped at a bounded depth";
}

TEST_F(SpellEffects, ATriggerOfAnUnknownSpellThroughARealCastSkipsTheLaterEffects) {
    map({"....."});
    Player* h = hero(2, 0);
    SpellDef* broken = spellsOf(R"(<spell name="Broken" type="self">
        <effect type="heal" amount="1"/><effect type="trigger" spell="Nowhere" amount="2"/>
        <effect type="heal" amount="100"/></spell>)");
    ASSERT_NE(broken, nullptr);
    h->secondaryTotal[kStatLife] = 1000;
    h->hp = 1;
    // The first heal takes him from 1 to 2. The trigger's failed lookup then ends the cast, so the
    // heal of 100 is not reached.
    castSpell(broken, 2, 0, 2, 0, h, nullptr);
    EXPECT_EQ(h->hp, 2);
}
