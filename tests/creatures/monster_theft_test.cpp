// What a monster takes and leaves: a thief's theft from the belt and the item it drops where it
// dies, the gold of a midas blow and the pile a dead monster now and then leaves.
#include "creatures/monster.h"

#include "creatures/hero_hand.h"
#include "creatures/monster_fight_fixture.h"
#include "engine/message_log.h"
#include "levels/object_queues.h"
#include "support/silent_sounds.h"
#include "things/item.h"
#include "things/money.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test builds a one-row level with a hero and a thief, triggers the theft or the death
// directly, then reads the belt, the thief, the square and the global message log. Those globals
// outlive a single test, so they are cleared on both sides of it. The tweaks set here make the
// midas gold an exact sum and the thief's own pile certain.
struct MonsterTheft : MonsterFight {
    void SetUp() override {
        MonsterFight::SetUp();
        clearMessageLog();
        // Every dead monster leaves a pile of its own here.
        const std::string tweaks = R"(<t><tweak name="monster loot drop chance" ival="1"/>
            <tweak name="midas scaler" ival="3"/><tweak name="gold drop per level" ival="1"/></t>)";
        ASSERT_TRUE(parseTweakDB("tweaks", tweaks.data(), tweaks.size()));
    }
    void TearDown() override {
        clearMessageLog();
        // GoogleTest runs this even after a failed ASSERT, so moves that a test queued but did not
        // reach flushing are dropped here.
        clearPendingMoves();
        MonsterFight::TearDown();
    }
    // Returns a heap item whose overridden display name is the given text, which lets a test
    // predict the whole theft message.
    static Item* beltItem(const char* name) {
        struct Named : Item {
            explicit Named(std::string text) : text(std::move(text)) {}
            std::string getDisplayName() override { return text; }
            std::string text;
        };
        return new Named(name);
    }
    // Keeps the order of the square's own object list; the loot test relies on it to tell the two
    // piles apart.
    static std::vector<GameObj*> itemsOn(Level* level, int x, int y) {
        std::vector<GameObj*> items;
        for (GameObj* object : level->squareAt(x, y)->objects) {
            if (object->isItem()) items.push_back(object);
        }
        return items;
    }
    testsupport::SilentSoundEffects silent;
};

}  // namespace

TEST_F(MonsterTheft, AThiefTakesTheFirstBeltItemAndRunsAndAnEmptyBeltLosesNothing) {
    struct Case {
        const char* what;
        std::vector<int> filledSlots;
        int stolenSlot;
    } cases[] = {
        {"an empty belt", {}, -1},
        {"the first filled slot, not the first slot", {4, 7}, 4},
        {"a full belt gives up its first", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        // Every theft here logs the same text, so a message left from the previous case would
        // satisfy the checks below.
        clearMessageLog();
        levelOf({"....."});
        Player* hero = heroAt(0, 0);
        for (int slot : c.filledSlots) hero->belt[slot] = beltItem("Bottle");
        // Read before the theft, which empties the slot.
        Item* expected = c.stolenSlot >= 0 ? hero->belt[c.stolenSlot] : nullptr;
        // Aims the targeting at the very item about to go, so the later null check proves that the
        // theft drops it.
        g_targetingItem = expected;
        Monster* thief = monsterAt(define("Pickpocket"), 1, 0);
        thief->stealFromBelt();
        EXPECT_EQ(thief->stolenItem, expected);
        if (!expected) {
            EXPECT_EQ(thief->statusBits & kStatusAfraid, 0);
            EXPECT_TRUE(g_messageLog.empty());
            // Slot -1 stands for no theft and must not reach the belt indexing below.
            continue;
        }
        EXPECT_EQ(hero->belt[c.stolenSlot], nullptr);
        EXPECT_EQ(g_targetingItem, nullptr);
        EXPECT_NE(thief->statusBits & kStatusAfraid, 0);
        EXPECT_EQ(thief->fearTurns, 10);
        ASSERT_FALSE(g_messageLog.empty());
        EXPECT_EQ(g_messageLog.back().text, "A creature has stolen a Bottle from your belt!");
        // A thief already carrying its loot takes nothing more.
        if (c.filledSlots.size() > 1) {
            thief->stealFromBelt();
            EXPECT_EQ(thief->stolenItem, expected);
            // With slots 4 and 7 filled, 7 is the one a second theft would empty.
            EXPECT_NE(hero->belt[c.filledSlots[1]], nullptr);
        }
    }
}

TEST_F(MonsterTheft, TheLootLiesWhereTheThiefDiesWithItsMidasGoldAndItsOwnPile) {
    levelOf({"....."});
    Player* hero = heroAt(0, 0);
    hero->belt[2] = beltItem("Bottle");
    // Kept because the belt slot is cleared by the theft; the drop is later recognised by address,
    // so an equal copy would not pass.
    Item* bottle = hero->belt[2];
    Monster* thief = monsterAt(define("Pickpocket"), 3, 0);
    thief->stealFromBelt();
    thief->midas = 2;
    EXPECT_TRUE(thief->takeDamage2(hero, 1000, "by the player", 0, 0));
    EXPECT_EQ(thief->stolenItem, nullptr);
    EXPECT_EQ(thief->midas, 0);
    // Has to come before the square is searched, so that queued moves have been carried out.
    flushMoves();
    std::vector<int> piles;
    bool bottleThere = false;
    for (GameObj* object : itemsOn(g_currentLevel, 3, 0)) {
        bottleThere = bottleThere || object == bottle;
        if (Groats* pile = dynamic_cast<Groats*>(object)) piles.push_back(pile->amount);
    }
    EXPECT_TRUE(bottleThere);
    // The midas gold (the scaler times the word) first, then the pile of its own.
    ASSERT_EQ(piles.size(), 2u);
    // Scaler 3 times midas 2.
    EXPECT_EQ(piles[0], 6);
    EXPECT_GE(piles[1], 5);
}

TEST_F(MonsterTheft, FaultAThiefDeletedWithItsLootFreedTheItemWithoutDestroyingIt) {
    // Static because a local class cannot use its function's automatic variables.
    static int destroyed = 0;
    struct Counted : Item {
        ~Counted() override { ++destroyed; }
    };
    levelOf({"....."});
    heroAt(0, 0);
    Monster* thief = monsterAt(define("Pickpocket"), 1, 0);
    thief->stolenItem = new Counted();
    destroyed = 0;
    // The thief is taken off its square and out of the level before the delete, so neither is left
    // holding a dangling pointer.
    thief->GameObj::level->removeObjectFromSquare(thief);
    thief->GameObj::level->removeObject(thief);
    delete thief;
    // Zero would mean the item's destructor was skipped, two that it ran twice.
    EXPECT_EQ(destroyed, 1);
}
