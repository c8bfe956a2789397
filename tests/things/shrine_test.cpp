// The anvil, the herring statue, the fountain, the barbecue and the mini fridge on small fixture
// levels with a small item database, and the saved records of the furniture used by a click. Their notices run headless on a screen of their own; each
// is closed with Return.
#include "things/anvil.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "engine/message_log.h"
#include "engine/screen_layout.h"
#include "magic/cast_marks.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/silent_sounds.h"
#include "support/test_support.h"
#include "things/bbq.h"
#include "things/bookshelf.h"
#include "things/consumables.h"
#include "things/dispenser.h"
#include "things/fountain.h"
#include "things/freezer.h"
#include "things/furniture_fixture.h"
#include "things/grand_chest.h"
#include "things/herring_statue.h"
#include "things/item_db.h"
#include "things/weapon.h"
#include "world/buff.h"
#include "world/serializable.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using furniture_test::FurnitureTest;

namespace {

// Yields an empty string while the log is empty, since back() on an empty log would be undefined;
// a test expecting a text then simply fails.
std::string lastMessage() { return g_messageLog.empty() ? std::string() : g_messageLog.back().text; }

struct ShrineTest : FurnitureTest {
    void SetUp() override {
        FurnitureTest::SetUp();
        testsupport::useFixtureUi(folder);
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        // Each test looks these up by name. Tonic is the one potion, Herring and Bun are the two
        // foods, and Sword is the plain weapon that the anvil tests turn into an artifact.
        const std::string items = R"(<items>
            <item name="Sword" level="1"><weapon slashing="3"/></item>
            <item name="Cap" level="1"><armour type="head"/></item>
            <item name="Herring"><food hp="1"/></item>
            <item name="Bun"><food hp="3"/></item>
            <item name="Tonic"><potion/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        // Four squares wide and three high, so x runs from 0 to 3 and y from 0 to 2. The hero
        // starts at (1, 1).
        level = map({"....", "....", "...."});
        g_currentLevel = level;
        heroAt(level, 1, 1);
        // Done last, so that nothing queued during the set-up can pass for a test's own event.
        clearGameEvents();
    }
    void TearDown() override {
        // Whatever a test leaves in the hand is deleted here, so a test must not leave a pointer
        // there to an item it has already deleted. An empty hand is fine, as deleting null does
        // nothing.
        delete g_heldItem;
        g_heldItem = nullptr;
        clearGameEvents();
        g_currentLevel = nullptr;
        FurnitureTest::TearDown();
        // Items are built from definitions in this database, so it goes after the held item has
        // been deleted.
        freeItemDB();
        // The fountain's marker spell and texts.
        freeSpellDB();
    }
    // The next notice closes at once.
    static void closeNextNotice() { script::keyDown(SDLK_RETURN, '\r'); }
    // The caller owns the result until it is put in the hand, where TearDown deletes it.
    Item* food(const char* name, int count = 1) {
        auto* made = new Food(findItemDefByName(name));
        made->count = count;
        return made;
    }
    // Null while nothing is pending. The pointer leads into the queue itself, so the tests ask
    // again after each step instead of keeping it.
    const GameEvent* lastEvent() const {
        return pendingGameEvents().empty() ? nullptr : &pendingGameEvents().back();
    }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    Level* level = nullptr;
    testsupport::SilentSoundEffects silent;
};

}  // namespace

TEST(AnvilRules, TheFirstUseBlessesAndLaterTwoDrawsInSevenCurse) {
    struct Case {
        int uses, r;
        bool blesses;
    };
    // The count includes the use being judged. Use 1 blesses even on a draw of 6; from use 2 on,
    // draws 0 to 4 bless and 5 and 6 curse, so (2, 4) blesses and (2, 5) does not.
    const Case cases[] = {{1, 6, true}, {1, 5, true}, {2, 4, true}, {2, 5, false}, {9, 6, false}, {9, 0, true}};
    for (const Case& c : cases) EXPECT_EQ(anvilBlesses(c.uses, c.r), c.blesses) << c.uses << " " << c.r;
}

TEST_F(ShrineTest, TheAnvilBlessesThenIsUsedUpAndTheRitualRestoresItOnce) {
    auto* anvil = new Anvil();
    // Two columns from the hero at (1, 1), which is too far for a click. The calls to useItemOn
    // below go straight to the anvil and work from there all the same.
    anvil->placeAt(3, 2, level, 0);
    EXPECT_EQ(anvil->activate(), 0);  // from afar
    auto* sword = new Weapon(findItemDefByName("Sword"));
    g_heldItem = sword;
    // The hero's count goes from 0 to 1 here, and a first use blesses on every draw, so no seed is
    // needed.
    EXPECT_TRUE(anvil->useItemOn(sword));
    EXPECT_EQ(g_player->anvilUses, 1);
    // The blessing makes an artifact of the plain sword itself, so the same pointer now has the
    // flag and a set of stats.
    EXPECT_EQ(sword->isArtifactFlag, 1);
    EXPECT_NE(sword->artifactInfo.stats, nullptr);
    ASSERT_NE(lastEvent(), nullptr);
    EXPECT_EQ(lastEvent()->kind, GameEventKind::kAnvilVerdict);
    EXPECT_TRUE(lastEvent()->flag);
    EXPECT_EQ(lastEvent()->item, sword);
    EXPECT_EQ(anvil->used, 1);

    // Used, it only says so, and changes nothing.
    closeNextNotice();
    // The result is true although nothing is done, so the unchanged count below is what tells this
    // from a second blessing.
    EXPECT_TRUE(anvil->useItemOn(sword));
    EXPECT_EQ(g_player->anvilUses, 1);

    anvil->performRitual();
    // The ritual clears the used mark and sets dead, which stays set from here on and is saved
    // along with used.
    EXPECT_EQ(anvil->used, 0);
    EXPECT_EQ(anvil->dead, 1);
    // Food is not changed but uses the anvil up.
    Item* bun = food("Bun");
    closeNextNotice();
    // The anvil works on the item passed in, not on the one in the hand, which is still the sword.
    EXPECT_TRUE(anvil->useItemOn(bun));
    EXPECT_EQ(anvil->used, 1);
    // The bun was never put in the hand, so TearDown would not delete it.
    delete bun;
    // A second ritual only shows its message.
    closeNextNotice();
    anvil->performRitual();
    EXPECT_EQ(anvil->used, 1);
    // All three queued Return presses were taken, so each of the three steps really showed a
    // notice.
    EXPECT_EQ(script::remaining(), 0u);

    std::unique_ptr<GameObj> loaded = testsupport::reloadObject(anvil);
    auto* copy = dynamic_cast<Anvil*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->used, 1);
    EXPECT_EQ(copy->dead, 1);
    EXPECT_TRUE(copy->isAnvil());
}

TEST_F(ShrineTest, ACursedPlainSwordBecomesAShamefulArtifact) {
    // With earlier uses behind him the hero loses the sure blessing of the first one, and each try
    // is cursed on two draws in seven.
    g_player->anvilUses = 5;
    Weapon* cursed = nullptr;
    // Tries fixed seeds until one curses, so every run takes the same path. With 59 tries at two
    // in seven, a row of blessings alone is next to impossible.
    for (uint32_t seed = 1; seed < 60 && !cursed; ++seed) {
        // A used anvil refuses further work, so each try needs a new one.
        auto* anvil = new Anvil();
        anvil->placeAt(2, 1, level, 0);
        auto* sword = new Weapon(findItemDefByName("Sword"));
        seedRandomMT(seed);
        // Also drops the last pass's event, which may point at a sword that has since been
        // deleted.
        clearGameEvents();
        anvil->useItemOn(sword);
        if (lastEvent() && !lastEvent()->flag) {
            cursed = sword;
        } else {
            delete sword;
        }
    }
    ASSERT_NE(cursed, nullptr);
    EXPECT_EQ(cursed->isArtifactFlag, 1);
    EXPECT_EQ(cursed->artifactInfo.artifactDescription, "It is made of shame and disgrace.");
    // The artifact's name has a title joined on after a comma, and its buff goes by the same full
    // name.
    EXPECT_NE(cursed->artifactInfo.artifactName.find(", the "), std::string::npos);
    EXPECT_EQ(cursed->artifactInfo.buffName, cursed->artifactInfo.artifactName);
    EXPECT_GE(cursed->artifactInfo.curseCount, 1);
    // The loop stopped at the curse, so its verdict is still the newest event.
    EXPECT_STREQ(lastEvent()->text, "Woe unto you, for Vorrun has encrusted your artifact with potent runes of cursing!");
    // Handed over so that TearDown deletes it.
    g_heldItem = cursed;
}

TEST(HerringRules, TheGiftsPowersGrowWithTheTithe) {
    struct Case {
        int tithe, powers;
    };
    // One power, and one more for each full 25 of tithe, up to five: 80 holds three full 25s and
    // gives 4, while 250 holds ten and still gives 5.
    const Case cases[] = {{0, 1}, {24, 1}, {25, 2}, {80, 4}, {81, 4}, {100, 5}, {250, 5}};
    for (const Case& c : cases) EXPECT_EQ(herringGiftPowers(c.tithe), c.powers) << c.tithe;
}

TEST_F(ShrineTest, AHundredHerringEarnTheGiftAndAnythingElseIsRefused) {
    auto* statue = new HerringStatue();
    statue->placeAt(2, 1, level, 0);
    Item* bun = food("Bun");
    g_heldItem = bun;
    closeNextNotice();
    // A refusal still returns true, as the notice has answered the click; the bun stays in the
    // hand and no tithe is counted.
    EXPECT_TRUE(statue->useItemOn(bun));
    EXPECT_EQ(g_heldItem, bun);
    EXPECT_EQ(g_player->herringTithe, 0);
    EXPECT_EQ(script::remaining(), 0u);

    // The refused bun still belongs to the test, and TearDown deletes just what is in the hand at
    // the end.
    delete bun;
    Item* herring = food("Herring", 100);
    g_heldItem = herring;
    EXPECT_TRUE(statue->useItemOn(herring));
    // The gift uses up the tithe: the hundred just given are not left on the hero's count.
    EXPECT_EQ(g_player->herringTithe, 0);
    EXPECT_EQ(statue->spent, 1);
    ASSERT_NE(g_heldItem, nullptr);
    EXPECT_NE(g_heldItem, herring);
    EXPECT_EQ(g_heldItem->isArtifact(), 1);
    ASSERT_NE(lastEvent(), nullptr);
    EXPECT_EQ(lastEvent()->kind, GameEventKind::kHerringGift);
    EXPECT_EQ(lastEvent()->item, g_heldItem);
    // Spent, the god takes nothing more.
    EXPECT_EQ(statue->activate(), 0);
    EXPECT_FALSE(statue->useItemOn(g_heldItem));
    flushDestroyed();

    auto* second = new HerringStatue();
    second->placeAt(0, 1, level, 0);
    clearGameEvents();
    g_player->herringTithe = 7;
    // A click on an unspent statue beside the hero gives nothing; it raises an event that carries
    // the tithe so far.
    EXPECT_EQ(second->activate(), 1);
    ASSERT_NE(lastEvent(), nullptr);
    EXPECT_EQ(lastEvent()->kind, GameEventKind::kHerringTithe);
    EXPECT_EQ(lastEvent()->number, 7);
}

TEST_F(ShrineTest, AFountainAsksFromBesideItAndADrinkDriesIt) {
    // Each entry pairs a spell's name with the text shown, and drink() takes an entry's index. The
    // second spell is left out of the spell list on purpose.
    g_fountainTexts = {{"Mark", "It tastes of marks."}, {"No Such Spell", "Nothing happens."}};
    testsupport::addMarkerSpell("Mark");
    auto* fountain = new Fountain();
    fountain->placeAt(3, 1, level, 0);
    EXPECT_EQ(fountain->activate(), 0);
    heroAt(level, 2, 1);
    EXPECT_EQ(fountain->activate(), 1);
    ASSERT_NE(lastEvent(), nullptr);
    EXPECT_EQ(lastEvent()->kind, GameEventKind::kFountainUsed);
    // Asking alone leaves the fountain full; it is drink() that dries it.
    EXPECT_EQ(fountain->dry, 0);
    // The spell of the first entry strikes the hero; a missing one casts nothing.
    fountain->drink(0);
    EXPECT_EQ(testsupport::castMarks(*level).size(), 1u);
    EXPECT_EQ(fountain->dry, 1);
    EXPECT_EQ(fountain->getName(), "Empty Fountain");
    // The hero still stands beside it, so it is the dryness that refuses him.
    EXPECT_EQ(fountain->activate(), 0);
    auto* other = new Fountain();
    other->placeAt(2, 2, level, 0);
    other->drink(1);
    // Still the one mark from the first fountain, so the missing spell struck nothing.
    EXPECT_EQ(testsupport::castMarks(*level).size(), 1u);
    // Without any texts a fountain offers nothing to drink.
    g_fountainTexts.clear();
    EXPECT_EQ(other->chooseDrink(), -1);
}

TEST_F(ShrineTest, TheFridgeAndTheBarbecueGiveOnce) {
    Freezer* fridge = nullptr;
    // Finding something is a matter of chance, so new fridges are opened until one fills the hand.
    // Each opens and returns 1 whether or not it held anything, and `fridge` is left at the one
    // that gave.
    for (uint32_t seed = 1; seed < 40 && !g_heldItem; ++seed) {
        fridge = new Freezer();
        fridge->placeAt(2, 1, level, 0);
        seedRandomMT(seed);
        EXPECT_EQ(fridge->activate(), 1);
        EXPECT_EQ(fridge->bob.frame, 1);
    }
    ASSERT_NE(g_heldItem, nullptr);
    EXPECT_EQ(lastMessage(), "You find a potion in the mini-fridge.");
    delete g_heldItem;
    g_heldItem = nullptr;
    // Nine different seeds show that the emptied fridge gives nothing more, however the draws
    // fall.
    for (uint32_t seed = 1; seed < 10; ++seed) {
        seedRandomMT(seed);
        fridge->activate();
        EXPECT_EQ(g_heldItem, nullptr);
    }

    auto* grill = new BBQ();
    grill->placeAt(1, 2, level, 0);
    EXPECT_EQ(grill->activate(), 1);
    EXPECT_EQ(grill->searched, 1);
    // The first search may or may not have found food; either way the hand must be empty before
    // the second.
    delete g_heldItem;
    g_heldItem = nullptr;
    EXPECT_EQ(grill->activate(), 1);
    EXPECT_EQ(lastMessage(), "The grill is empty.");
    EXPECT_EQ(g_heldItem, nullptr);
}

// Saved games know the furniture used by a click by the type id of its registered name, and keep
// its state word.
TEST_F(ShrineTest, FurnitureUsedByAClickReloadsUnderItsRegisteredNameWithItsState) {
    auto* grill = new BBQ();
    // State is set by hand to a value other than that of new furniture, so a reload that dropped
    // it would show.
    grill->searched = 1;
    auto* shelf = new Bookshelf();
    shelf->read = 1;
    auto* fountain = new Fountain();
    fountain->dry = 1;
    auto* fridge = new Freezer();
    auto* statue = new HerringStatue();
    statue->spent = 1;
    auto* machine = new Dispenser(kDispenserFood);
    auto* grandChest = new GrandChest();
    // The order matters: the checks after the loop pick the copies out of `loaded` by their index
    // in this table.
    const struct {
        GameObj* object;
        const char* typeName;
        int x, y;
    } cases[] = {{grill, "BBQ", 0, 0},     {shelf, "Bookshelf", 1, 0},         {fountain, "Fountain", 2, 0},
                 {fridge, "Freezer", 3, 0}, {statue, "HerringStatue", 0, 2}, {machine, "Dispenser", 2, 2},
                 {grandChest, "GrandChest", 3, 2}};
    std::vector<std::unique_ptr<GameObj>> loaded;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeName);
        c.object->placeAt(c.x, c.y, level, 0);
        const int typeId = getSerializableRegistry()->findTypeId(c.typeName);
        EXPECT_GE(typeId, 0);
        EXPECT_EQ(c.object->getTypeId(), typeId);
        // The vector owns the copies; the originals stay on the level.
        loaded.push_back(testsupport::reloadObject(c.object));
        ASSERT_NE(loaded.back(), nullptr);
        EXPECT_EQ(loaded.back()->getTypeId(), typeId);
    }
    // A matching type id does not prove the class, so each copy is also cast to the one it should
    // be.
    auto* grillCopy = dynamic_cast<BBQ*>(loaded[0].get());
    auto* shelfCopy = dynamic_cast<Bookshelf*>(loaded[1].get());
    auto* fountainCopy = dynamic_cast<Fountain*>(loaded[2].get());
    auto* statueCopy = dynamic_cast<HerringStatue*>(loaded[4].get());
    ASSERT_TRUE(grillCopy && shelfCopy && fountainCopy && statueCopy);
    EXPECT_NE(dynamic_cast<Freezer*>(loaded[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<Dispenser*>(loaded[5].get()), nullptr);
    EXPECT_NE(dynamic_cast<GrandChest*>(loaded[6].get()), nullptr);
    EXPECT_EQ(grillCopy->searched, 1);
    EXPECT_EQ(shelfCopy->read, 1);
    EXPECT_EQ(fountainCopy->dry, 1);
    EXPECT_EQ(statueCopy->spent, 1);
}
