// Money on the floor and the small carried things: their pictures and names, what picking them
// up does, their records, the piles strewn over a new level and the pop-ups over the hero.
#include "things/money.h"

#include "creatures/hero_hand.h"
#include "creatures/hero_test_fixture.h"
#include "engine/eye_candy.h"
#include "engine/fonts.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "support/level_fixture.h"
#include "support/test_support.h"
#include "levels/object_queues.h"
#include "support/silent_sounds.h"
#include "things/floating_popups.h"
#include "things/misc_item.h"
#include "things/quest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <numeric>
#include <string>

namespace {

// Removal is deferred: a pile that was picked up waits in this queue, so its pointer can still be
// compared until flushDestroyed runs.
bool queuedForDeletion(GameObj* object) {
    return std::find(g_pendingDestroy.begin(), g_pendingDestroy.end(), object) != g_pendingDestroy.end();
}

struct MoneyTest : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
        level = world.add({".....", ".....", "....."});
        hero = heroOn(level, 2, 1);
    }
    void TearDown() override {
        // Piles picked up during a test are still waiting in the queue, so they and the pop-ups
        // are cleared before the base fixture takes down its own state.
        flushDestroyed();
        clearEyeCandy();
        HeroOnLevel::TearDown();
    }
    // Being a member, this is in place before SetUp and lasts until after TearDown, so its play
    // count covers the whole test.
    testsupport::SilentSoundEffects silent{{"money_get"}};
    Level* level = nullptr;
    Player* hero = nullptr;
};

}  // namespace

// Neighbouring amounts straddle the steps: 9 and 10, 49 and 50, 999 and 1000, 3999 and 4000. The
// number in the key runs one ahead of the number in the image, so cash1 goes with cash0.png.
TEST(MoneyPicture, BiggerPilesLookRicher) {
    struct Case {
        int amount;
        const char* key;
        const char* image;
    } cases[] = {
        {0, "cash1", "items/cash0.png"},    {9, "cash1", "items/cash0.png"},     {10, "cash2", "items/cash1.png"},
        {49, "cash2", "items/cash1.png"},   {50, "cash3", "items/cash2.png"},    {250, "cash4", "items/cash3.png"},
        {999, "cash4", "items/cash3.png"},  {1000, "cash5", "items/cash4.png"},  {3999, "cash5", "items/cash4.png"},
        {4000, "cash6", "items/cash5.png"}, {INT_MAX, "cash6", "items/cash5.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        const MoneyPicture picture = moneyPictureFor(c.amount);
        EXPECT_STREQ(picture.key, c.key);
        EXPECT_STREQ(picture.image, c.image);
    }
}

TEST(FloatingPopups, TheAmountHasOneSignAndZeroCountsAsAGain) {
    EXPECT_EQ(signedAmountText(12), "+12");
    EXPECT_EQ(signedAmountText(0), "+0");
    EXPECT_EQ(signedAmountText(-12), "-12");
    // The positive of INT_MIN does not fit in an int, so a text made by negating the amount and
    // adding a minus sign would overflow here.
    EXPECT_EQ(signedAmountText(INT_MIN), "-2147483648");
}

TEST_F(MoneyTest, APileIsNamedByItsAmountAndGoesToThePurseWhenClickedOrSteppedOn) {
    EXPECT_EQ(Groats(1).getName(), "1 groat");
    // Zero takes the plural; of the amounts tried, 1 alone has the singular.
    EXPECT_EQ(Groats(0).getDisplayName(), "0 groats");
    EXPECT_EQ(Groats(40).getDisplayName(), "40 groats");

    hero->gold = 5;
    Groats* clicked = new Groats(10);
    clicked->placeAt(3, 1, level, 0);
    EXPECT_EQ(clicked->activate(), 1);
    EXPECT_EQ(hero->gold, 15);
    EXPECT_TRUE(queuedForDeletion(clicked));
    // The coins go straight to the purse and never pass through the hand.
    EXPECT_EQ(g_heldItem, nullptr);

    Groats* stepped = new Groats(4000);
    stepped->placeAt(2, 1, level, 0);
    // The hero already stands on (2, 1), so the step is reported by hand instead of by moving him.
    // The purse goes from 15 to 15 + 4000 = 4015.
    stepped->onPlayerStep();
    EXPECT_EQ(hero->gold, 4015);
    EXPECT_TRUE(queuedForDeletion(stepped));
    EXPECT_EQ(silent.plays(), 2);
}

TEST_F(MoneyTest, MiscItemsAreNamedAndPricedByKind) {
    struct Case {
        int kind, count;
        const char* name;
        int value;
        int stackable;
    } cases[] = {
        {kMiscLockpick, 1, "Lockpick", 10, 1},  {kMiscLockpick, 3, "Lockpicks (3)", 30, 1},
        {kMiscSpores, 1, "Spores", 1, 1},       {kMiscSpores, 3, "Spores(3)", 1, 1},
        {2, 1, "MISC. BUG", 1, 1},              {kMiscQuestArtifact, 1, "", 1, 0},
    };
    // Lockpicks are priced by the piece, so 3 give 3 x 10 = 30, while spores stay at 1 whatever
    // the count. Their stack names differ too: lockpicks have a plural and a space before the
    // count. Kind 2 falls back to the bug name, and an artifact without a name shows an empty one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Misc item(c.kind);
        item.count = c.count;
        EXPECT_EQ(item.type, kItemMisc);
        EXPECT_EQ(item.getDisplayName(), c.name);
        EXPECT_EQ(item.getValue(), c.value);
        EXPECT_EQ(item.stackable, c.stackable);
    }
}

TEST_F(MoneyTest, APileAndALockpickComeBackFromTheirRecords) {
    Groats pile(321);
    std::unique_ptr<GameObj> loaded = testsupport::reloadObject(&pile);
    Groats* pileBack = dynamic_cast<Groats*>(loaded.get());
    ASSERT_NE(pileBack, nullptr);
    EXPECT_EQ(pileBack->amount, 321);
    EXPECT_EQ(pileBack->type, kItemMoney);
    // 321 lies between 250 and 999, both of which show cash4.
    EXPECT_STREQ(moneyPictureFor(321).key, "cash4");

    Misc picks(kMiscLockpick);
    picks.count = 4;
    picks.unpaid = 1;
    picks.gridX = 6;
    picks.gridY = 2;
    picks.inInventory = 1;
    // Assigning here destroys the reloaded pile, so pileBack must not be used from this point on.
    loaded = testsupport::reloadObject(&picks);
    Misc* picksBack = dynamic_cast<Misc*>(loaded.get());
    ASSERT_NE(picksBack, nullptr);
    EXPECT_EQ(picksBack->kind, kMiscLockpick);
    EXPECT_EQ(picksBack->count, 4);
    EXPECT_EQ(picksBack->unpaid, 1);
    EXPECT_EQ(picksBack->gridX, 6);
    EXPECT_EQ(picksBack->gridY, 2);
    EXPECT_EQ(picksBack->recordIndex, -1);
}

TEST_F(MoneyTest, AQuestArtifactNamingAQuestOrRecordTheGameLacksRefusesTheLoad) {
    // One quest-item record: record 0 exists, record 7 does not.
    const std::string records = R"(<quests><item name="Golden Spoon" sprite=""/></quests>)";
    ASSERT_TRUE(parseQuests("quests", records.data(), records.size()));
    struct Case {
        const char* what;
        int recordIndex, questIndex;
        const char* error;
    } cases[] = {
        {"a quest", 0, 5, "quest 5"},
        {"a quest-item record", 7, -1, "record 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveWriter out;
        Misc artifact(kMiscQuestArtifact);
        // The qualified call writes the base part alone, skipping the Misc override, so that the
        // fields after it can be written by hand with indexes that lead nowhere. Their order must
        // match what the Misc reading constructor expects.
        artifact.Item::save(out);
        out.writeInt(kMiscQuestArtifact);
        out.writeInt(0);
        out.writeInt(c.recordIndex);
        writeString(out, "Golden Spoon");
        out.writeInt(c.questIndex);
        SaveReader in(out.bytes());
        // No type id was written in front, so the class reads the record itself instead of going
        // through reloadObject.
        Misc loaded(in);
        EXPECT_TRUE(in.failed());
        EXPECT_NE(in.error().find(c.error), std::string::npos) << in.error();
    }
    // An artifact tied to no quest is valid and keeps its name through the record.
    Misc plain(kMiscQuestArtifact);
    plain.name = "Golden Spoon";
    std::string error;
    std::unique_ptr<GameObj> loaded = testsupport::reloadObject(&plain, &error);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(dynamic_cast<Misc*>(loaded.get())->getDisplayName(), "Golden Spoon");
    // The reloaded artifact goes before the quest database is freed.
    loaded.reset();
    freeQuests();
}

TEST_F(MoneyTest, ScatteredCoinsMakeEveryPileEmptyOnesTooAndAddUp) {
    // 12 by 12 gives 144 floor squares, ample room for 30 piles.
    Level* big = world.add(std::vector<std::string>(12, std::string(12, '.')));
    scatterGroats(*big, 10, 30);
    int piles = 0, empty = 0, coins = 0;
    for (GameObj* object : big->allObjects) {
        Groats* pile = dynamic_cast<Groats*>(object);
        if (!pile) continue;
        ++piles;
        if (pile->amount == 0) ++empty;
        coins += pile->amount;
        EXPECT_NE(pile->square, nullptr);
    }
    EXPECT_EQ(piles, 30);
    // Ten coins can fill at most ten piles, so at least 30 - 10 = 20 of them stay empty.
    EXPECT_GE(empty, 20);
    EXPECT_EQ(coins, 10);
}

TEST_F(MoneyTest, GainsRiseOverTheHeroAsAShadowThenAColouredTextAndExperienceBringsItsMedal) {
    ASSERT_EQ(TTF_Init(), 0);
    g_fontMedium = TTF_OpenFont((testsupport::builtDataFolder() + "/fonts/Austin.ttf").c_str(), 18);
    ASSERT_NE(g_fontMedium, nullptr);
    // The counts below are of the whole list, so it must start empty.
    clearEyeCandy();
    showMoneyPopup(25);
    ASSERT_EQ(g_eyeCandy.size(), 2u);
    // The shadow is added first and the text after it, one pixel further left and up.
    EyeCandy* shadow = g_eyeCandy.front().get();
    EyeCandy* text = g_eyeCandy.back().get();
    EXPECT_EQ(shadow->x, text->x + 1);
    EXPECT_EQ(shadow->y, text->y + 1);
    EXPECT_EQ(text->sprite->width, textWidth("+25", g_fontMedium));
    // Shadow, text and medal join the two entries already there: 2 + 3 = 5.
    showExperiencePopup(nullptr, 7);
    // The medal's picture is missing here, so its placeholder stands in.
    EXPECT_EQ(g_eyeCandy.size(), 5u);
    clearEyeCandy();
    // SDL_ttf needs its fonts closed before TTF_Quit. The global is then cleared so that nothing
    // uses the closed font.
    TTF_CloseFont(g_fontMedium);
    g_fontMedium = nullptr;
    TTF_Quit();
}
