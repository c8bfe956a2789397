/*
 * Covers a wand's life: rolling its values, use, burning out, being unpaid, and saving and
 * loading. Random results are fixed by queueing raw rolls with scriptGameRand, which constructing
 * a wand also draws from, so the order of the two matters. The targeting item, the selected spell
 * and the identified kinds are globals that outlast a test, and the fixture clears them.
 */
#include "things/wand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "creatures/hero_hand.h"
#include "creatures/hero_test_fixture.h"
#include "magic/hero_casting.h"
#include "platform/random.h"
#include "things/item_db.h"
#include "world/spell_db.h"

namespace {

struct WandTest : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
        // The sword stands first to show that kinds count wands only: Rod of Sparks is kind 0 and
        // Rod of Frost kind 1, although they are the second and third items.
        const std::string items = R"(<items>
            <item name="Sword"><weapon/></item>
            <item name="Rod of Sparks"><wand/><description text="It crackles."/></item>
            <item name="Rod of Frost"><wand/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        hero = heroOn(world.add({".....", ".....", "....."}), 2, 1);
        // With no bonus from the hero a wand burns at its own burnRate. Tests that need a bonus
        // set it themselves.
        hero->secondaryTotal[kStatWandBurn] = 0;
    }
    void TearDown() override {
        scriptGameRand({});
        // Both pointers may still refer to a wand or spell that was local to the finished test.
        g_targetingItem = nullptr;
        g_selectedSpell = nullptr;
        freeItemDB();
        // Using a wand identifies its kind for the whole program. Without the reset, the burnt-out
        // test could find Rod of Sparks already known.
        resetIdentification();
        HeroOnLevel::TearDown();
    }
    static void setTweak(const char* name, int value) {
        // Written into each of the tables, so the value holds whichever one the game reads.
        for (auto& table : g_tweakInts) table[name] = value;
    }
    Player* hero = nullptr;
};

}  // namespace

TEST_F(WandTest, ANewWandRollsItsEntropyAndBurnRateFromTheTuning) {
    setTweak("entropy scale", 2);
    setTweak("entropy min", 3);
    setTweak("entropy max", 4);
    setTweak("burn scale", 1);
    setTweak("burn min", 10);
    setTweak("burn max", 20);
    // The first roll goes to the entropy, the second to the burn rate. Roll 0 gives the minimum,
    // 3, times the scale of 2. The highest roll, 32767, gives 19 and not 20, so the maximum is
    // never reached.
    scriptGameRand({0, 32767});
    Wand wand(findItemDefByName("Rod of Frost"));
    EXPECT_EQ(wand.entropy, 2 * 3);
    EXPECT_EQ(wand.burnRate, 10 + 9);
    EXPECT_EQ(wand.kind, 1);
    EXPECT_EQ(wand.getTypeId(), 48);
    EXPECT_EQ(wand.type, kItemWand);
    EXPECT_EQ(wand.stackable, 0);
    EXPECT_EQ(wand.getLevel(), 0);
    EXPECT_EQ(wand.getTypeName(), "Wand");
}

// The burn-out roll is rand / 328: 0..99.
TEST_F(WandTest, EntropyAgainstTheRollDecidesTheBurnOut) {
    // A wand burns out when its entropy is greater than the roll. 16400 / 328 is 50, which entropy
    // 50 does not exceed, so it survives and grows by 8 to 58. 16072 / 328 is 49, so it burns out
    // and its entropy stays at 50.
    struct Case {
        int entropy, roll;
        bool burnt;
        int entropyAfter;
    } cases[] = {
        {0, 0, false, 8}, {0, 32767, false, 8}, {100, 32767, true, 100}, {100, 0, true, 100}, {50, 16400, false, 58},
        {50, 16072, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entropy) + " against " + std::to_string(c.roll));
        Wand wand(findItemDefByName("Rod of Sparks"));
        wand.entropy = c.entropy;
        wand.burnRate = 8;
        // Queued after the wand is built, since the constructor makes rolls of its own and would
        // use this one up.
        scriptGameRand({c.roll});
        // The use counts even when it burns the wand out, so the result is 1 in every case.
        EXPECT_EQ(wand.useAtSquare(4, 1, hero), 1);
        EXPECT_EQ(wand.burntOut, c.burnt ? 1 : 0);
        EXPECT_EQ(wand.entropy, c.entropyAfter);
        EXPECT_TRUE(isKindIdentified(&wand));
    }
}

TEST_F(WandTest, TheHerosWandBurnNeverTakesTheBurnBelowFive) {
    Wand wand(findItemDefByName("Rod of Sparks"));
    wand.entropy = 0;
    wand.burnRate = 12;
    hero->secondaryTotal[kStatWandBurn] = 40;
    // 12 less 40 would be negative, so the floor of 5 applies, and the use below adds exactly 5 to
    // the entropy.
    EXPECT_EQ(wand.effectiveBurnRate(), 5);
    scriptGameRand({32767});
    EXPECT_EQ(wand.useAtSquare(0, 1, hero), 1);
    EXPECT_EQ(wand.entropy, 5);
    // The target (0, 1) is left of the hero at (2, 1), and using the wand turns him towards it.
    EXPECT_EQ(hero->facing, kFacingLeft);
    hero->secondaryTotal[kStatWandBurn] = 3;
    // The description shows the rate after the hero's bonus, 12 - 3 = 9, not the wand's stored 12.
    EXPECT_EQ(wand.getDescription(), "It crackles. (Entropy: 5, Burn Rate: 9)");
}

TEST_F(WandTest, ABurntOutWandIsRenamedAndDoesNothing) {
    Wand wand(findItemDefByName("Rod of Sparks"));
    wand.burntOut = 1;
    // At entropy 0 no roll could burn a wand out, so the refusals below come from the burntOut
    // flag alone.
    wand.entropy = 0;
    GameObj target;
    EXPECT_EQ(wand.getDisplayName(), "Burnt out Rod of Sparks");
    EXPECT_EQ(wand.useAtSquare(3, 1, hero), 0);
    EXPECT_EQ(wand.useOn(&target, hero), 0);
    EXPECT_EQ(wand.entropy, 0);
    EXPECT_FALSE(isKindIdentified(&wand));
}

TEST_F(WandTest, AnUnpaidWandShowsTheStoreDialogAndStaysAsItWas) {
    Wand wand(findItemDefByName("Rod of Sparks"));
    wand.unpaid = 1;
    wand.entropy = 0;
    // Queued beforehand, because the store dialog opens inside useAtSquare and waits for a key.
    script::key(SDLK_RETURN, 13);
    EXPECT_EQ(wand.useAtSquare(3, 1, hero), 0);
    EXPECT_EQ(wand.entropy, 0);
    EXPECT_EQ(wand.burntOut, 0);
}

TEST_F(WandTest, UsingAWandReadiesItForTheNextClickWithoutATurn) {
    Wand wand(findItemDefByName("Rod of Sparks"));
    SpellDef spell;
    g_selectedSpell = &spell;
    EXPECT_EQ(wand.use(), 0);
    EXPECT_EQ(g_targetingItem, &wand);
    // Readying a wand drops the selected spell, so the next click has a single meaning.
    EXPECT_EQ(g_selectedSpell, nullptr);
}

TEST_F(WandTest, ASavedWandComesBackAndAKindPastTheWandsRefusesTheLoad) {
    Wand wand(findItemDefByName("Rod of Frost"));
    wand.entropy = 37;
    wand.burnRate = 9;
    wand.burntOut = 1;
    std::unique_ptr<GameObj> loaded = testsupport::reloadObject(&wand);
    ASSERT_NE(loaded, nullptr);
    auto* back = static_cast<Wand*>(loaded.get());
    EXPECT_EQ(back->def, wand.def);
    EXPECT_EQ(back->kind, 1);
    EXPECT_EQ(back->entropy, 37);
    EXPECT_EQ(back->burnRate, 9);
    EXPECT_EQ(back->burntOut, 1);
    EXPECT_EQ(back->getDisplayName(), "Burnt out Rod of Frost");
    // The item list has two wands, so 2 is the first kind past the end and -1 lies before the
    // start. Saving such a wand goes through; loading it gives null and an error.
    for (int kind : {2, -1}) {
        wand.kind = kind;
        std::string error;
        EXPECT_EQ(testsupport::reloadObject(&wand, &error), nullptr);
        EXPECT_NE(error.find("Wand of kind"), std::string::npos) << error;
    }
}
