// Chests on small fixture levels: handing out, lockpicks from belt and pack, the bash question,
// grand chests and their lever, the chest of evil, coffins, and their save records.
#include "things/chest.h"

#include "creatures/hero_hand.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/population.h"
#include "engine/dialog_images.h"
#include "engine/message_log.h"
#include "engine/modal_dialog.h"
#include "engine/screen_layout.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "support/silent_sounds.h"
#include "things/coffin.h"
#include "things/evil_chest.h"
#include "things/furniture_fixture.h"
#include "things/grand_chest.h"
#include "things/inventory.h"
#include "things/level_dressing.h"
#include "things/lever.h"
#include "things/misc_item.h"
#include "things/money.h"

#include <gtest/gtest.h>

using furniture_test::FurnitureTest;

namespace {

// Calling back() on an empty log would be undefined, so that case gives an empty string.
std::string lastMessage() { return g_messageLog.empty() ? std::string() : g_messageLog.back().text; }

// The stack is a bare allocation: the caller has to put it somewhere that frees it or delete it.
Misc* lockpicks(int count) {
    auto* picks = new Misc(kMiscLockpick);
    picks->count = count;
    return picks;
}

struct ChestTest : FurnitureTest {
    // The hero stands at (1, 1), directly beside (2, 1), where most tests put their chest.
    void SetUp() override {
        FurnitureTest::SetUp();
        level = map({"....", "....", "...."});
        heroAt(level, 1, 1);
    }
    // Treasure handed out may still be on the cursor when a test ends, so it is freed here and the
    // pointer cleared. Leftover scripted draws are dropped too, or the next test would read them.
    void TearDown() override {
        delete g_heldItem;
        g_heldItem = nullptr;
        scriptGameRand({});
        FurnitureTest::TearDown();
    }
    // The contents go in before setUp, so that a full chest blocks its square and an empty one
    // does not. The lock is written after setUp, so the caller's choice is the one that stands.
    Chest* chestHolding(GameObj* treasure, int locked) {
        auto* chest = new Chest(level);
        chest->contents = treasure;
        chest->placeAt(2, 1, level, 0);
        chest->setUp();
        chest->locked = locked;
        return chest;
    }
    Level* level = nullptr;
    testsupport::SilentSoundEffects silent;
};

}  // namespace

// Money goes straight into the hero's gold and leaves the cursor empty, while goods are put on the
// cursor. An empty chest answers 0, offers no action and can be walked through.
TEST_F(ChestTest, AnUnlockedChestHandsOutItsTreasure) {
    Chest* empty = chestHolding(nullptr, 0);
    EXPECT_EQ(empty->activate(), 0);
    EXPECT_EQ(empty->getActionName(), nullptr);
    EXPECT_FALSE(empty->blocksMovement);

    Chest* money = chestHolding(new Groats(120), 0);
    EXPECT_TRUE(money->blocksMovement);
    EXPECT_STREQ(money->getActionName(), "Open");
    const int gold = g_player->gold;
    EXPECT_EQ(money->activate(), 1);
    EXPECT_EQ(g_player->gold, gold + 120);
    EXPECT_EQ(g_heldItem, nullptr);
    EXPECT_EQ(money->contents, nullptr);
    EXPECT_FALSE(money->blocksMovement);

    Item* picks = lockpicks(3);
    // The picks end on the cursor, where TearDown frees them.
    Chest* goods = chestHolding(picks, 0);
    EXPECT_EQ(goods->activate(), 1);
    EXPECT_EQ(g_heldItem, picks);
}

TEST_F(ChestTest, ALockpickFromTheBeltGoesFirstAndBurglaryNeverBreaksOne) {
    struct Case {
        const char* what;
        int burglary;
        int roll;  // of the C library range: 32767 is the pick's worst draw
        bool breaks;
    };
    const Case cases[] = {{"no burglary, a good draw", 0, 0, false},
                          {"no burglary, the worst draw", 0, 32767, true},
                          {"burglary, the worst draw", 1, 32767, false}};
    for (const Case& c : cases) {
        g_player->skillBase[kSkillBurglary] = c.burglary;
        Item* belt = lockpicks(2);
        Item* pack = lockpicks(1);
        g_player->belt[3] = belt;
        g_inventoryGrid[5] = pack;
        // The chest is locked, so activate has to find a pick by itself; with picks in both places
        // it must take the one in the belt, going from 2 to 1.
        Chest* chest = chestHolding(new Groats(7), 1);
        scriptGameRand({c.roll});
        clearMessageLog();
        EXPECT_EQ(chest->activate(), 1) << c.what;
        EXPECT_EQ(belt->count, 1) << c.what;
        EXPECT_EQ(g_inventoryGrid[5], pack) << c.what;
        // A broken pick leaves the lock set, yet activate still returns 1 and empties the chest.
        EXPECT_EQ(chest->locked, c.breaks ? 1 : 0) << c.what;
        // The treasure comes out even when the pick broke.
        EXPECT_EQ(chest->contents, nullptr) << c.what;
        // The whole log is searched, since handing out the treasure may log a line after the one
        // about the lock.
        EXPECT_TRUE(std::any_of(g_messageLog.begin(), g_messageLog.end(), [&](const MessageLine& line) {
            return line.text == (c.breaks ? "The lockpick breaks when you attempt to use it!" : "The chest unlocks!");
        })) << c.what;
        // The slots are cleared before the deletes, so that neither belt nor pack points at freed
        // picks in the next case.
        g_player->belt[3] = nullptr;
        g_inventoryGrid[5] = nullptr;
        delete belt;
        delete pack;
    }
    // The last pick of the pack is spent and its cell emptied.
    Item* last = lockpicks(1);
    g_inventoryGrid[0] = last;
    Chest* chest = chestHolding(new Groats(7), 1);
    // Burglary is still 1 from the last case, so this pick cannot break.
    chest->activate();
    EXPECT_EQ(g_inventoryGrid[0], nullptr);
    // The spent pick is left to the deferred clean-up and not deleted here, as that would free it
    // twice.
    flushDestroyed();
}

// Dropping a pick on the chest only unlocks it: the treasure stays inside, unlike with activate.
// Each success takes one pick from the stack.
TEST_F(ChestTest, ALockpickDroppedOnALockedChestUnlocksItAndOnlyThen) {
    g_player->skillBase[kSkillBurglary] = 2;
    Chest* chest = chestHolding(new Groats(5), 1);
    Item* stack = lockpicks(2);
    g_heldItem = stack;
    scriptGameRand({32767});
    EXPECT_TRUE(chest->useItemOn(stack));
    EXPECT_EQ(chest->locked, 0);
    EXPECT_EQ(stack->count, 1);
    EXPECT_NE(chest->contents, nullptr);
    EXPECT_EQ(lastMessage(), "The chest unlocks!");
    // Unlocked now: the pick is refused, as anything else is.
    EXPECT_FALSE(chest->useItemOn(stack));
    Groats coins(3);
    // Locked again so that the coins are refused for being no lockpick, and so that the last pick
    // has a lock to open.
    chest->locked = 1;
    EXPECT_FALSE(chest->useItemOn(&coins));
    // The last pick leaves the cursor.
    EXPECT_TRUE(chest->useItemOn(stack));
    EXPECT_EQ(g_heldItem, nullptr);
    flushDestroyed();
}

TEST_F(ChestTest, DecliningToBashALockedChestChangesNothing) {
    // The bash question is a real dialog, so it needs pictures to load and a screen to draw on.
    testsupport::GameWorkingFolder folder;
    testsupport::useFixtureUi(folder);
    testsupport::HeadlessScreen screen;
    ASSERT_TRUE(screen.ok());
    computeScreenLayout();
    Chest* chest = chestHolding(new Groats(9), 1);
    // The "nay" button answers right of the centre, on the band its picture's height fixes.
    ImageButton nay;
    // Loaded only to learn the button's height for the click, and released before the dialog
    // opens.
    nay.load("ui/dialog_but_nay");
    const int alertHeight = g_dialogAlertSurface ? g_dialogAlertSurface->h : 0;
    // Queued ahead of activate, because the dialog opens and waits for its answer inside that
    // call.
    script::click(g_screenCentreX + 100, g_screenCentreY + alertHeight / 2 - nay.height());
    nay.release();
    const int gold = g_player->gold;
    // Returns 1 although nothing was opened: asking the question already counts as an action.
    EXPECT_EQ(chest->activate(), 1);
    EXPECT_EQ(chest->locked, 1);
    EXPECT_NE(chest->contents, nullptr);
    EXPECT_EQ(chest->smashed, 0);
    EXPECT_EQ(g_player->gold, gold);
}

// The expected bytes are built by hand, so a change in the order or width of a field shows here
// even if saving and loading still agree with each other.
TEST_F(ChestTest, AChestHoldingMoneySavesItsContentsThenItsFlags) {
    Chest* chest = chestHolding(new Groats(120), 1);
    SaveWriter actual;
    writeObject(actual, chest);
    SaveWriter expected;
    // The record runs: 11 and the base object's fields, a byte of 1 for contents being present, 26
    // and the money's own fields, then the flags as two integers, locked 1 and then 0.
    expected.writeInt(11);
    chest->GameObj::save(expected);
    expected.writeByte(1);
    expected.writeInt(26);
    chest->contents->save(expected);
    expected.writeInt(1);
    expected.writeInt(0);
    EXPECT_EQ(actual.bytes(), expected.bytes());

    std::unique_ptr<GameObj> loaded = testsupport::reloadObject(chest);
    auto* copy = dynamic_cast<Chest*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    // Checked with dynamic_cast first, which is what makes the static_cast on the following line
    // valid.
    ASSERT_NE(dynamic_cast<Groats*>(copy->contents), nullptr);
    EXPECT_EQ(static_cast<Groats*>(copy->contents)->amount, 120);
    EXPECT_EQ(copy->locked, 1);
    EXPECT_TRUE(copy->blocksMovement);
}

TEST_F(ChestTest, AGrandChestOpensOnlyAfterItsLeverAndComesBackUnlocked) {
    auto* chest = new GrandChest();
    chest->placeAt(2, 1, level, 0);
    chest->contents = new Groats(50);
    chest->setUp();
    // A locked grand chest still returns 1: the try counts as an action but only logs the message,
    // and the treasure stays.
    EXPECT_EQ(chest->activate(), 1);
    EXPECT_EQ(lastMessage(), "The GrandChest is locked!");
    EXPECT_NE(chest->contents, nullptr);

    // A reloaded chest still holding its treasure stands unlocked: its lever lost the link.
    std::unique_ptr<GameObj> loaded = testsupport::reloadObject(chest);
    auto* copy = dynamic_cast<GrandChest*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->locked, 0);
    EXPECT_EQ(copy->bob.frame, 1);
    // The copy is freed here, so that only the first chest is left for the lever to act on.
    loaded.reset();

    auto* lever = new Lever();
    lever->kind = kLeverUnlocks;
    // The lever reaches its chest through this plain pointer, and pulling it clears the lock and
    // moves the chest to frame 1, the look of an unlocked one.
    lever->linkedObject = chest;
    lever->placeAt(1, 0, level, 0);
    EXPECT_EQ(lever->activate(), 1);
    EXPECT_EQ(chest->locked, 0);
    EXPECT_EQ(chest->bob.frame, 1);
    const int gold = g_player->gold;
    EXPECT_EQ(chest->activate(), 1);
    EXPECT_EQ(g_player->gold, gold + 50);
    // Frame 2 is a lower bound, since the test does not fix how far the opening has got.
    EXPECT_GE(chest->bob.frame, 2);
    EXPECT_FALSE(chest->blocksMovement);
    EXPECT_EQ(chest->activate(), 0);
}

TEST_F(ChestTest, AChestOfEvilReleasesItsMonsterOnItsOwnSquareOnce) {
    // Named monsters come from two levels deeper than the roll, never boosted further.
    setTweak("monster boost chance", 10000);
    const std::string monsters = R"(<monsters><monster name="Crypt Mite" level="2"/></monsters>)";
    ASSERT_TRUE(parseMonDB("monsters", monsters.data(), monsters.size()));
    // The table by level is built from the parsed definitions, so it has to be rebuilt after each
    // change to them, including the freeing at the end.
    buildMonsterDefsByLevel();
    g_currentLevel = level;
    Monster* released = nullptr;
    // Whether a monster comes out is a roll, so up to 39 seeds are tried until one appears on the
    // chest's own square.
    for (uint32_t seed = 1; seed < 40 && !released; ++seed) {
        seedRandomMT(seed);
        auto* chest = new EvilChest();
        chest->placeAt(2, 1, level, 0);
        // Peeks at the roll and passes over seeds that lose it, leaving that chest unopened.
        if (!oneChanceIn(2)) continue;
        // The peek has used up a draw, so the generator is put back to the same seed before the
        // chest makes its own rolls.
        seedRandomMT(seed);
        EXPECT_EQ(chest->activate(), 1);
        EXPECT_EQ(chest->opened, 1);
        EXPECT_FALSE(chest->blocksMovement);
        // The second try must answer 0, so a chest releases its monster at most once.
        EXPECT_EQ(chest->activate(), 0);
        for (Monster* monster : level->monsters) {
            if (monster->x == chest->x && monster->y == chest->y) released = monster;
        }
    }
    ASSERT_NE(released, nullptr);
    EXPECT_NE(lastMessage().find("from its slumber!"), std::string::npos);
    // The level pointer and the monster definitions are global, so both are cleared for the tests
    // that follow.
    g_currentLevel = nullptr;
    freeMonDB();
    buildMonsterDefsByLevel();
}

// The coffin is built from a save record, here one written by a plain object standing at (2, 2),
// which gives the coffin its square.
TEST_F(ChestTest, ACoffinOpensItsLidOnlyFromBesideIt) {
    SaveWriter out;
    GameObj plain;
    plain.placeAt(2, 2, level, 0);
    plain.save(out);
    SaveReader in(out.bytes());
    // The plain object steps aside to (3, 2) before the coffin is loaded onto the square it was
    // saved from.
    plain.placeAt(3, 2, level, 0);
    Coffin coffin(in);
    ASSERT_FALSE(in.failed());
    EXPECT_EQ(coffin.getTypeId(), 13);
    EXPECT_EQ(coffin.activate(), 0);  // diagonal to the hero at (1, 1)
    // The hero now stands at (2, 1), sharing an edge with the coffin's square and not just a
    // corner.
    heroAt(level, 2, 1);
    EXPECT_EQ(coffin.activate(), 1);
    EXPECT_EQ(coffin.bob.frame, 1);
}

TEST_F(ChestTest, AGrandChestWithoutRoomForItsLeverStandsUnlocked) {
    // The chances are set to favour the grand chest, 1 against 32766 for the fountain and the
    // dispenser, because both floors must end up with one.
    setTweak("minimum blockers", 1);
    setTweak("fountain chance", 32766);
    setTweak("dispenser chance", 32766);
    setTweak("grandchest chance", 1);
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool lever;
    };
    // The middle of the walled room is its one square with floor all round, and the chest's.
    const Case cases[] = {{"no room", {"#####", "#...#", "#...#", "#...#", "#####"}, false}, {"room", std::vector<std::string>(6, "......"), true}};
    for (const Case& c : cases) {
        // In the walled room the chest takes the middle of a 3 x 3 floor, and each of the eight
        // squares left touches a wall, so no lever fits.
        Level* floor = map(c.rows);
        placeBranchBlockers(*floor);
        GrandChest* chest = nullptr;
        Lever* lever = nullptr;
        for (GameObj* object : floor->allObjects) {
            if (auto* found = dynamic_cast<GrandChest*>(object)) chest = found;
            if (auto* found = dynamic_cast<Lever*>(object)) lever = found;
        }
        ASSERT_NE(chest, nullptr) << c.what;
        EXPECT_EQ(lever != nullptr, c.lever) << c.what;
        // The lock depends on the lever: a locked chest without one could not be opened, so it
        // must stand unlocked.
        EXPECT_EQ(chest->locked, c.lever ? 1 : 0) << c.what;
        if (lever) {
            EXPECT_EQ(lever->kind, kLeverUnlocks);
            EXPECT_EQ(lever->linkedObject, chest);
        }
    }
}
