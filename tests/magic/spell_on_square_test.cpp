/*
 * Applies spells written as XML to squares of a five by five level and checks the mines they lay
 * and the effects they run. A mine stands both in its square's list and in the level's, and goes
 * off when a creature is moved onto it with placeAt. Effects are counted through the hero's
 * experience, which is never reset within a test, so the expected numbers are running totals.
 * Amounts of 1, 10, 100 or 1000 give each effect its own decimal digit, so a total shows which
 * effects ran.
 */
#include "magic/spell_on_square.h"

#include "magic/spell_fixture.h"
#include "levels/object_queues.h"

#include <memory>

namespace {

// The experience an effect of "grantxp" adds counts the effects that ran.
struct SpellApplication : SpellFixture {
    // The base set-up loads the monster definitions, and the map has to exist before the hero is
    // placed on it. He stands in the corner (0, 0), which matters wherever a test looks for free
    // floor or aims at his square.
    void SetUp() override {
        SpellFixture::SetUp();
        map({".....", ".....", ".....", ".....", "....."});
        hero(0, 0);
    }
    int minesOn(int x, int y) const { return static_cast<int>(level->squareAt(x, y)->spells.size()); }
    int minesOnLevel() const { return static_cast<int>(level->spells.size()); }
    // The hero gains the experience even when a monster cast the mine or set it off, so this
    // counts effects whoever caused them.
    int effectsRun() const { return g_player->experience; }
};

}  // namespace

TEST_F(SpellApplication, ASingleMineCastTwiceLeavesOneAndADiscMineCastTwiceLeavesTwoOnEverySquare) {
    SpellDef* single = spells(R"(<spell name="Snare" type="targetfloor" mine="1" mineTimer="7"><effect type="grantxp" amount="1"/></spell>)");
    SpellDef* disc = spells(R"(<spell name="Field" type="targetfloor" mine="1" mineRadius="2"><effect type="grantxp" amount="1"/></spell>)");

    // The null caster stands for the hero, as the mine's caster field shows below. The false says
    // that this is a cast and not a mine going off.
    applySpellEffect(single, 2, 2, nullptr, false, nullptr, nullptr);
    applySpellEffect(single, 2, 2, nullptr, false, nullptr, nullptr);
    // Asserted rather than expected, since front() on an empty list is undefined.
    ASSERT_EQ(minesOn(2, 2), 1);
    const SquareSpell* mine = level->squareAt(2, 2)->spells.front();
    EXPECT_EQ(mine->spell, single);
    EXPECT_EQ(mine->spellIndex, 0);
    EXPECT_EQ(mine->caster, g_player);
    EXPECT_EQ(mine->turnsLeft, 7);
    EXPECT_EQ(mine->square, level->squareAt(2, 2));

    applySpellEffect(disc, 2, 2, nullptr, false, nullptr, nullptr);
    applySpellEffect(disc, 2, 2, nullptr, false, nullptr, nullptr);
    // Radius 2: every square less than two away, the diagonal neighbours included.
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) EXPECT_EQ(minesOn(x, y), x == 2 && y == 2 ? 3 : 2) << x << "," << y;
    // Exactly two squares from the centre, so just outside the disc.
    EXPECT_EQ(minesOn(0, 2), 0);
    // Two discs of nine squares make 18, and the single mine makes 19.
    EXPECT_EQ(minesOnLevel(), 19);
    // Neither kind applies its effects when laid.
    EXPECT_EQ(effectsRun(), 0);
}

// The spell does not set minesMustBeUnobstructed, so the need for a free square is the default.
TEST_F(SpellApplication, AMineThatNeedsAFreeSquareMovesOffAnOccupiedOneOrIsNotLaidWhenNoneIsNear) {
    SpellDef* snare = spells(R"(<spell name="Snare" type="targetfloor" mine="1"/>)");
    monster(2, 2);
    applySpellEffect(snare, 2, 2, nullptr, false, nullptr, nullptr);
    // The first free floor column by column from the west: beside the hero's corner.
    EXPECT_EQ(minesOn(2, 2), 0);
    EXPECT_EQ(minesOn(0, 1), 1);

    // Fault mended: with no free floor near, no mine lands on the last square tried.
    map({"."});
    // The new one-square map is now the level that the helpers and the cast use; the hero stayed
    // on the old one. The monster takes its single square, so the search finds nothing.
    monster(0, 0);
    applySpellEffect(snare, 0, 0, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(minesOnLevel(), 0);
}

// A mine keeps its spell's index in g_spellDefs, and a weapon skill stands in g_weaponSkillDefs
// instead. The spell "First" makes index 0 a valid entry, so a mine laid with a wrong index would
// name a real spell. The obstruction test is switched off so that it cannot be the reason no mine
// appears.
TEST_F(SpellApplication, NoMineIsLaidForASpellOutsideTheSpellListWhoseSavedIndexWouldNameAnother) {
    spells(R"(<spell name="First"/>)");
    const std::string skill = R"(<spells><weaponSkill name="Caltrops" type="targetfloor" mine="1" minesMustBeUnobstructed="0"/></spells>)";
    ASSERT_TRUE(parseSpellDB("skills", skill.data(), skill.size(), SpellPictures::Skip));
    applySpellEffect(g_weaponSkillDefs.back().get(), 2, 2, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(minesOnLevel(), 0);
}

// Radius 1 covers the squares less than one away, which is the centre alone. The monster on it
// would push an ordinary mine aside, but this one is laid under it.
TEST_F(SpellApplication, APermanentMineActsAtOnceAndLaysItsDiscEvenOfRadiusOneWithoutTheObstructionTest) {
    SpellDef* spell = spells(R"(<spell name="Ward" type="targetfloor" mine="1" minePermanent="1" mineRadius="1"><effect type="grantxp" amount="1"/></spell>)");
    monster(3, 3);
    applySpellEffect(spell, 3, 3, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(minesOn(3, 3), 1);
    EXPECT_EQ(minesOnLevel(), 1);
    EXPECT_EQ(effectsRun(), 1);
    // Going off, a mine lays none.
    applySpellEffect(spell, 1, 1, nullptr, true, nullptr, nullptr);
    EXPECT_EQ(minesOnLevel(), 1);
    EXPECT_EQ(effectsRun(), 2);
}

// The first effect counts in the thousands and the second below them; 300 casts cannot carry over,
// since the second adds 300 at most. One chance in three gives about 100, and the bounds leave 30
// either side. The generators are seeded in the set-up, so the outcome repeats from run to run.
TEST_F(SpellApplication, EveryEffectRunsInOrderEachWithItsOwnChanceDrawnPerSquare) {
    SpellDef* spell = spells(R"(<spell name="Luck" type="target">
        <effect type="grantxp" amount="1000"/><effect type="grantxp" amount="1" oneChanceIn="3"/></spell>)");
    for (int i = 0; i < 300; ++i) applySpellEffect(spell, 1 + i % 3, 1, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(effectsRun() / 1000, 300);
    EXPECT_GT(effectsRun() % 1000, 70);
    EXPECT_LT(effectsRun() % 1000, 130);
    // A square outside the level is not touched.
    applySpellEffect(spell, 5, 0, nullptr, false, nullptr, nullptr);
    applySpellEffect(spell, -1, 2, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(effectsRun() / 1000, 300);
}

// The middle effect has the requirement. The first cast finds the hero without the buff and adds 1
// + 10 + 100 = 111. Once he has it, the spell adds 1 and ends at the middle effect, so the total
// is 112 and the last 100 never comes.
TEST_F(SpellApplication, ABuffRequirementMetByEveryTargetEndsTheWholeSpell) {
    SpellDef* spell = spells(R"(<spell name="Blessing" type="target">
        <effect type="grantxp" amount="1"/><effect type="grantxp" amount="10" requirebuff="1"/><effect type="grantxp" amount="100"/>
        <buff icon="ui/icons/blessing.png" time="5"/><buff time="5" applytoplayer="0"/></spell>)");
    applySpellEffect(spell, 0, 0, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(effectsRun(), 111);

    g_player->applyBuff(new Buff("Blessing", "ui/icons/blessing.png"));
    applySpellEffect(spell, 0, 0, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(effectsRun(), 112);

    // A living monster on the square that lacks the buff lets the spell go on; a square with
    // nobody to take it ends it.
    Monster* rat = monster(3, 0);
    // The rat lacks the buff, so all three effects run: 112 + 111 = 223.
    applySpellEffect(spell, 3, 0, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(effectsRun(), 223);
    // Life of 0 is enough for the rat to stop counting as a target, though dead is not set. The
    // next cast adds its first 1 and ends.
    rat->hp = 0;
    applySpellEffect(spell, 3, 0, nullptr, false, nullptr, nullptr);
    EXPECT_EQ(effectsRun(), 224);
}

TEST_F(SpellApplication, MinesUnderTheHeroGoOffWithTheirCauseAndOnlyPermanentOnesStay) {
    SpellDef* spark = spells(R"(<spell name="Spark" type="targetfloor" mine="1" minesMustBeUnobstructed="0"><effect type="grantxp" amount="1"/></spell>)");
    SpellDef* ward = spells(R"(<spell name="Ward" type="targetfloor" mine="1" minePermanent="1" mineRadius="1"><effect type="grantxp" amount="10"/></spell>)");
    applySpellEffect(spark, 1, 0, nullptr, false, nullptr, nullptr);
    applySpellEffect(ward, 1, 0, nullptr, false, nullptr, nullptr);
    // The permanent ward acted when it was laid, while the spark waits.
    ASSERT_EQ(effectsRun(), 10);

    // The last argument 0 makes this a move, so both mines go off: 10 + 1 + 10 = 21. The spark is
    // used up and the ward remains.
    g_player->placeAt(1, 0, level, 0);
    EXPECT_EQ(effectsRun(), 21);
    ASSERT_EQ(minesOn(1, 0), 1);
    EXPECT_EQ(level->squareAt(1, 0)->spells.front()->spell, ward);
    // Placed without moving (an arrival), nothing goes off.
    g_player->placeAt(1, 0, level, 1);
    EXPECT_EQ(effectsRun(), 21);
    // He steps off and back on, and the ward alone adds 10 more.
    g_player->placeAt(0, 0, level, 0);
    g_player->placeAt(1, 0, level, 0);
    EXPECT_EQ(effectsRun(), 31);
}

TEST_F(SpellApplication, APermanentMineThatSendsItsVictimOntoMinesStopsEightDeep) {
    // Each teleport lands the hero on the same square, which sets the mine off again: without a
    // bound the chain never ends.
    SpellDef* loop = spells(R"(<spell name="Loop" type="targetfloor" mine="1" minePermanent="1" mineRadius="1">
        <effect type="teleport"/><effect type="grantxp" amount="1"/></spell>)");
    // Laid by hand, because casting a permanent mine runs its effects at once and would start the
    // teleports early. The same pointer goes into both lists, as with a mine laid by a cast, and
    // index 0 is right because this is the one spell loaded.
    level->squareAt(2, 0)->spells.push_back(new SquareSpell{level->squareAt(2, 0), loop, 0, g_player, -1});
    level->spells.push_back(level->squareAt(2, 0)->spells.back());
    g_player->placeAt(2, 0, level, 0);
    // Each round that runs adds 1, so the total is the depth the chain reached.
    EXPECT_EQ(effectsRun(), 8);
    EXPECT_EQ(g_player->x, 2);
    // A later step sets it off again, bounded again.
    g_player->placeAt(1, 0, level, 0);
    g_player->placeAt(2, 0, level, 0);
    // Another 8, so the depth is counted afresh for each step and not over the mine's lifetime.
    EXPECT_EQ(effectsRun(), 16);
}

// The ward adds 10 when laid and 10 on each of the rat's two visits, and the spark adds 1 between
// them, which makes 31. The spark is gone after its single use.
TEST_F(SpellApplication, AMonsterSetsOffTheMinesOfItsSquareAsCastByTheirCasterAndAPermanentOneEveryTime) {
    SpellDef* ward = spells(R"(<spell name="Ward" type="targetfloor" mine="1" minePermanent="1" mineRadius="1"><effect type="grantxp" amount="10"/></spell>)");
    SpellDef* spark = spells(R"(<spell name="Spark" type="targetfloor" mine="1"><effect type="grantxp" amount="1"/></spell>)");
    Monster* rat = monster(4, 4);
    applySpellEffect(ward, 2, 2, nullptr, false, nullptr, nullptr);
    applySpellEffect(spark, 3, 2, rat, false, nullptr, nullptr);
    ASSERT_EQ(effectsRun(), 10);
    EXPECT_EQ(level->squareAt(3, 2)->spells.front()->caster, rat);

    rat->placeAt(2, 2, level, 0);
    rat->placeAt(3, 2, level, 0);
    rat->placeAt(2, 2, level, 0);
    EXPECT_EQ(effectsRun(), 31);
    EXPECT_EQ(minesOn(2, 2), 1);
    EXPECT_EQ(minesOn(3, 2), 0);
}

// The marker is permanent with a radius, since such mines pile up on a square where a plain one
// would stay single; the number of mines is therefore the number of casts.
TEST_F(SpellApplication, TimedSpellsFireOnTheirCreaturesSquareEveryTurnOrOnceAtTheEnd) {
    // Each cast lays one more mine on the square it strikes, as its caster.
    SpellDef* marker = spells(R"(<spell name="Marker" type="self" mine="1" minePermanent="1" mineRadius="1"/>)");
    Monster* rat = monster(3, 3);
    // The fields are turns left, repeat, spell and caster. The first entry fires on ticks 1 and 2
    // and is then done; the second waits and fires once on tick 3, so the mine count goes 1, 2, 3.
    rat->timedSpells.push_back(TimedSpell{2, 1, marker, g_player});
    rat->timedSpells.push_back(TimedSpell{3, 0, marker, rat});
    rat->tickTimedSpells();
    EXPECT_EQ(minesOn(3, 3), 1);
    rat->tickTimedSpells();
    EXPECT_EQ(minesOn(3, 3), 2);
    rat->tickTimedSpells();
    EXPECT_EQ(minesOn(3, 3), 3);
    EXPECT_TRUE(rat->timedSpells.empty());
    // The newest mine is the one-shot's, and it carries the caster stored in that entry and not
    // the hero of the other.
    EXPECT_EQ(level->squareAt(3, 3)->spells.back()->caster, rat);

    // A dead creature's repeating spells stop.
    rat->timedSpells.push_back(TimedSpell{5, 1, marker, g_player});
    // Five turns remain, so it is the creature's lack of life that keeps the count at 3.
    rat->hp = 0;
    rat->tickTimedSpells();
    EXPECT_EQ(minesOn(3, 3), 3);
}
