// The tooltips of abilities and buffs: what the cost line says, which rows take a line, and the
// tome showing an ability's tooltip under the mouse.
#include "interface/ability_tooltip.h"

#include "creatures/ability_def.h"
#include "creatures/hittable.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "interface/creature_tooltip.h"
#include "platform/input.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "tome_fixture.h"
#include "world/buff.h"
#include "world/spell_db.h"
#include "world/stat_tooltips.h"

#include <gtest/gtest.h>

namespace {

using testsupport::PointerAt;

// The members are built in order, the folder before the screen, and destroyed in reverse, so the
// screen lives wholly inside the working folder's lifetime.
struct StatTooltips : testing::Test {
    void SetUp() override { testing::internal::CaptureStdout(); }
    void TearDown() override { testing::internal::GetCapturedStdout(); }
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
};

// Height of the text in the small font, wrapped at 160 pixels. Measuring it here lets the expected
// box heights follow the font instead of fixed numbers.
int wrapped(const char* text) { return measureWrappedText(text, g_fontSmall, 160); }

constexpr char kDescription[] = "Calls down a short rain of sparks on whoever stands there.";

}  // namespace

TEST(AbilityCost, ManaSpellsShowMinusTheirCostAndRestingSpellsTheirDowntime) {
    SpellDef mana;
    mana.mpCost = 3;
    const CostLine manaLine = abilityCostLine(mana);
    EXPECT_EQ(manaLine.value, -3);
    EXPECT_EQ(manaLine.icon, g_statIcons[kSecondaryStatIconBase + 1]);
    EXPECT_EQ(manaLine.valueDy, 0);

    // Both a downtime and a mana cost are set, to show that the downtime wins: the line reads 20
    // with the cooldown icon, not -3 with the mana one.
    SpellDef resting;
    resting.hasDowntime = 1;
    resting.downtime = 20;
    resting.mpCost = 3;
    const CostLine restLine = abilityCostLine(resting);
    EXPECT_EQ(restLine.value, 20);
    EXPECT_EQ(restLine.icon, g_cooldownIcon);
    EXPECT_EQ(restLine.valueDy, -1);
}

TEST_F(StatTooltips, AbilityBoxesTakeALineForTheCostAndForEachRowOfTheFullForm) {
    ASSERT_TRUE(screen.ok());
    PointerAt pointer(100, 100);
    SpellDef spell;
    spell.mpCost = 3;
    AbilityDef plain;
    plain.name = "Sparks";
    plain.description = kDescription;
    AbilityDef rich;
    rich.name = "Sparks";
    rich.description = kDescription;
    rich.spell = &spell;
    rich.damageBuffs[kVoltaic] = 4;
    rich.primaryBuffs[2] = 1;
    rich.secondaryBuffs[5] = 2;
    // The height shared by all the cases. The rich ability adds 18 for its cost and 18 for each of
    // its damage, primary and secondary rows, so 72 in the full form; the short form drops only
    // the three bonus rows and adds 18.
    const int base = 16 + wrapped(kDescription) + 5;
    struct Case {
        const char* name;
        const AbilityDef* ability;
        int shortForm;
        int height;
    } cases[] = {
        {"no spell, no bonuses", &plain, 0, base},
        {"short form: name and cost only", &rich, 1, base + 18},
        {"full form: cost and three rows", &rich, 0, base + 18 + 3 * 18},
    };
    for (const Case& c : cases) {
        const TooltipBox box = showAbilityTooltip(*c.ability, c.shortForm);
        EXPECT_EQ(box.width, 166) << c.name;
        EXPECT_EQ(box.height, c.height) << c.name;
    }
    // Without a name there is no tooltip, which the caller sees as a box of width 0.
    AbilityDef nameless;
    EXPECT_EQ(showAbilityTooltip(nameless, 0).width, 0);
}

TEST_F(StatTooltips, ABuffThatChangesOnlyDamageShowsItsNameAndDescriptionOnly) {
    ASSERT_TRUE(screen.ok());
    PointerAt pointer(100, 100);
    Buff buff("Sharpened", "");
    buff.description = kDescription;
    buff.damage[kSlashing] = 5;
    EXPECT_EQ(showBuffTooltip(buff).height, 16 + wrapped(kDescription) + 5);
    // The damage set above added no row. Resistance and secondary each add one of 18, so the box
    // grows by 36 although three kinds of bonus are now set.
    buff.resistance[kToxic] = 2;
    buff.secondary[3] = 1;
    EXPECT_EQ(showBuffTooltip(buff).height, 16 + wrapped(kDescription) + 5 + 2 * 18);
}

TEST_F(StatTooltips, SevenEntriesOfARowStandTwentyTwoPixelsApartInABoxOf160) {
    ASSERT_TRUE(screen.ok());
    // The icons are global, so the originals are kept and put back before the marker is freed;
    // otherwise later drawing would use a freed surface.
    SDL_Surface* kept[kStatIconCount];
    std::copy(std::begin(g_statIcons), std::end(g_statIcons), kept);
    SDL_Surface* marker = testsupport::makeSurface(4, 4);
    testsupport::fillRgb(marker, 0x00ff00);
    for (SDL_Surface*& icon : g_statIcons) icon = marker;

    testsupport::fillRgb(g_screen, 0x808080);
    PointerAt pointer(100, 100);
    Buff buff("Vigour", "");
    buff.description = kDescription;
    for (int i = 0; i < 7; ++i) buff.secondary[i] = 1;
    const TooltipBox box = showBuffTooltip(buff);
    const int rowY = box.top + 18;
    // Entries start 3 pixels in and step by 22, which is 160 / 7 rounded down: 3, 25 and so on to
    // 135. An eighth would start at 157, and that spot must stay free of the marker colour.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(testsupport::pixelRgb(g_screen, box.left + 3 + 22 * k, rowY), 0x00ff00u) << k;
    EXPECT_NE(testsupport::pixelRgb(g_screen, box.left + 3 + 22 * 7, rowY), 0x00ff00u);

    std::copy(std::begin(kept), std::end(kept), g_statIcons);
    SDL_FreeSurface(marker);
}

namespace tomefixture {

TEST_F(TomeTest, AnAbilityUnderTheMouseShowsItsTooltip) {
    newHero();
    const int mouseX = iconX(1) + 5, mouseY = iconY(0) + 5;
    // The input is queued before the tome runs, because runSkillTome() holds control until it is
    // closed. The two frames let the tooltip be drawn with the pointer in place before Escape
    // arrives.
    script::mouseMove(mouseX, mouseY);
    script::waitFrames(2);
    script::key(SDLK_ESCAPE);
    runSkillTome();
    // The box's black fill beside the pointer, over the tome's window.
    EXPECT_EQ(testsupport::pixelRgb(g_screen, mouseX + 25, mouseY + 25), 0x000000u);
    // Left of and above the pointer the window still shows, so the box opens to the right and
    // downwards.
    EXPECT_EQ(testsupport::pixelRgb(g_screen, mouseX - 20, mouseY - 40), kWindowColour);
}

}  // namespace tomefixture

TEST_F(StatTooltips, ACreatureGetsARowOfThirtyEightPixelsForEachBuffAndNoneWithout) {
    ASSERT_TRUE(screen.ok());
    PointerAt pointer(100, 100);
    Hittable creature;
    const int bare = showCreatureTooltip(creature, "Burrowling", SDL_Color{255, 0, 0, 0}, nullptr, "Wounded", nullptr).height;
    EXPECT_EQ(bare, 16 + 16 + 3);
    Buff* buff = new Buff("Haste", "");
    creature.buffs.push_back(buff);
    EXPECT_EQ(showCreatureTooltip(creature, "Burrowling", SDL_Color{255, 0, 0, 0}, nullptr, "Wounded", nullptr).height, bare + 38);
    // The test owns the buff, so it leaves the creature's list before it is deleted and the
    // creature never holds a dangling pointer.
    creature.buffs.clear();
    delete buff;
}
