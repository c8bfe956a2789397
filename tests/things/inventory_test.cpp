// The hero's backpack and belt: where an item is put away, the cells the window's points fall
// in, sorting, the shop's marks, and items picked up from the floor and put down again.
#include "things/inventory.h"

#include "creatures/hero_hand.h"
#include "creatures/hero_test_fixture.h"
#include "engine/message_log.h"
#include "levels/object_queues.h"
#include "support/silent_sounds.h"
#include "things/item.h"
#include "things/item_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The two definitions differ in weapon class alone, which decides whether a weapon may go to the
// belt. They outlive the tests, and items point to them without owning them.
ItemDef g_knifeDef = [] {
    ItemDef def;
    def.type = kItemWeapon;
    def.weaponClass = kWeaponThrown;
    return def;
}();
ItemDef g_swordDef = [] {
    ItemDef def;
    def.type = kItemWeapon;
    def.weaponClass = kWeaponSword;
    return def;
}();

// The caller owns the result until the pack, the belt, the hand or a square takes it. Pass 0 for
// stackable when the item must not merge with anything.
Item* makeItem(int type, int kind, int count = 1, int stackable = 1, ItemDef* def = nullptr) {
    Item* item = new Item();
    item->type = type;
    item->kind = kind;
    item->count = count;
    item->stackable = stackable;
    item->def = def;
    return item;
}

Item* potion(int kind, int count = 1) { return makeItem(kItemPotion, kind, count); }

// Valid until the next flushDestroyed, which empties the queue.
bool queuedForDeletion(GameObj* object) {
    return std::find(g_pendingDestroy.begin(), g_pendingDestroy.end(), object) != g_pendingDestroy.end();
}

// The whole line has to match, not a part of it.
bool messageLogHas(const std::string& text) {
    for (const auto& line : g_messageLog) {
        if (line.text == text) return true;
    }
    return false;
}

// The hero stands in the middle of a five by three floor, so all his neighbouring squares exist
// and are free.
struct InventoryTest : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
        level = world.add({".....", ".....", "....."});
        hero = heroOn(level, 2, 1);
    }
    void TearDown() override {
        if (g_heldItem) {
            Item* held = g_heldItem;
            // The hand is emptied before the item is deleted, so the global doesn't point to an
            // item that is being destroyed. The queue is then flushed while the level still
            // exists, before the base class takes it down.
            g_heldItem = nullptr;
            delete held;
        }
        flushDestroyed();
        clearMessageLog();
        HeroOnLevel::TearDown();
    }
    // A fresh hero with an empty pack and belt, for the next case of a table.
    void restartHero() {
        // Items queued by the previous case are freed before the new hero takes over.
        flushDestroyed();
        hero = heroOn(level, 2, 1);
    }
    void fillPack() {
        // Cells run along rows of eight: i = 47 lands in column 7, row 5. The armour doesn't
        // stack, so a full pack also offers nothing to merge with.
        for (int i = 0; i < kInventoryCells; ++i) placeItemInInventoryAt(i % 8, i / 8, makeItem(kItemArmour, i, 1, 0));
    }
    void fillBelt() {
        // Writes straight into the slots, past the rules that decide what may go to the belt.
        for (Item*& slot : hero->belt) slot = makeItem(kItemArmour, 100, 1, 0);
    }

    testsupport::SilentSoundEffects silent;
    Level* level = nullptr;
    Player* hero = nullptr;
};

}  // namespace

TEST_F(InventoryTest, PuttingAnItemAwayFindsTheBeltStackTheGridStackTheBeltOrTheFirstFreeCell) {
    // A case arranges the pack and belt, makes the incoming item and checks where it went. The
    // order under test is a like stack on the belt, a like stack in the pack, an empty belt slot,
    // then a free cell; notToBelt leaves out the belt steps.
    struct Case {
        const char* what;
        std::function<void(Player&)> arrange;
        std::function<Item*()> incoming;
        int notToBelt;
        int result;
        std::function<void(Player&, Item*)> check;
    } cases[] = {
        {"a potion joins the belt's stack before the pack's",
         [](Player& h) {
             // With 2 on the belt and 5 in the pack, one more potion gives 3 and 5. The next case
             // has the same stacks but keeps off the belt, and ends with 2 and 6.
             h.belt[3] = potion(4, 2);
             placeItemInInventoryAt(0, 0, potion(4, 5));
         },
         [] { return potion(4); }, 0, 1,
         [](Player& h, Item* added) {
             EXPECT_EQ(h.belt[3]->count, 3);
             EXPECT_EQ(g_inventoryGrid[0]->count, 5);
             // The stack took over the count, so the incoming object is surplus and is queued.
             // Callers must not go on using an item after a merge.
             EXPECT_TRUE(queuedForDeletion(added));
         }},
        {"not to the belt: it joins the pack's stack",
         [](Player& h) {
             h.belt[3] = potion(4, 2);
             placeItemInInventoryAt(0, 0, potion(4, 5));
         },
         [] { return potion(4); }, 1, 1,
         [](Player& h, Item*) {
             EXPECT_EQ(h.belt[3]->count, 2);
             EXPECT_EQ(g_inventoryGrid[0]->count, 6);
         }},
        {"not to the belt and no stack: the first free cell",
         [](Player& h) { placeItemInInventoryAt(0, 0, makeItem(kItemArmour, 1, 1, 0)); },
         [] { return potion(4); }, 1, 1,
         [](Player& h, Item* added) {
             EXPECT_EQ(g_inventoryGrid[1], added);
             EXPECT_EQ(added->gridX, 1);
             EXPECT_EQ(added->gridY, 0);
             // The flag and the grid position belong to the pack; an item on the belt has
             // inInventory 0, as the knives below show.
             EXPECT_EQ(added->inInventory, 1);
             EXPECT_EQ(std::count(std::begin(h.belt), std::end(h.belt), nullptr), kBeltSlots);
         }},
        {"a sword never goes to the belt", [](Player&) {},
         [] { return makeItem(kItemWeapon, 2, 1, 0, &g_swordDef); }, 0, 1,
         [](Player& h, Item* added) {
             // The belt is empty and allowed here, so it is the sword's class that sends it to the
             // pack.
             EXPECT_EQ(g_inventoryGrid[0], added);
             EXPECT_EQ(h.belt[0], nullptr);
         }},
        {"throwing knives take the first empty belt slot",
         [](Player& h) { h.belt[0] = potion(1); },
         [] { return makeItem(kItemWeapon, 3, 4, 1, &g_knifeDef); }, 0, 1,
         [](Player& h, Item* added) {
             EXPECT_EQ(h.belt[1], added);
             EXPECT_EQ(added->inInventory, 0);
             EXPECT_EQ(g_inventoryGrid[0], nullptr);
         }},
        {"an unpaid potion does not join a paid stack",
         [](Player& h) { h.belt[0] = potion(4, 2); },
         [] {
             // Same kind as the stack, but the mark must keep them apart: merging would lose track
             // of which potions are still to be paid for.
             Item* item = potion(4);
             item->unpaid = 1;
             return item;
         },
         0, 1,
         [](Player& h, Item* added) {
             EXPECT_EQ(h.belt[0]->count, 2);
             EXPECT_EQ(h.belt[1], added);
         }},
        {"a crafted potion does not join a plain stack",
         [](Player& h) { placeItemInInventoryAt(0, 0, potion(4, 2)); },
         [] {
             Item* item = potion(4);
             // Type and kind agree with the stack, so the crafted mark alone makes the difference.
             item->craftedMark = 1;
             return item;
         },
         1, 1,
         [](Player&, Item* added) {
             EXPECT_EQ(g_inventoryGrid[0]->count, 2);
             EXPECT_EQ(g_inventoryGrid[1], added);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartHero();
        c.arrange(*hero);
        Item* item = c.incoming();
        EXPECT_EQ(addItemToInventory(item, c.notToBelt), c.result);
        // The check has to come before the flush, because a merged item is freed there and the
        // check still looks at its pointer.
        c.check(*hero, item);
        flushDestroyed();
    }
}

TEST_F(InventoryTest, AFullPackAndBeltRefuseFoodWithAMessageAndTheCallerKeepsIt) {
    // Unstackable armour in every cell and slot leaves the food neither a stack to join nor a free
    // place.
    fillPack();
    fillBelt();
    Item* food = makeItem(kItemFood, 1);
    EXPECT_EQ(addItemToInventory(food, 0), 0);
    EXPECT_TRUE(messageLogHas("Your inventory is full!"));
    // On a refusal the item is left untouched and unqueued, so the caller still has to place or
    // delete it.
    EXPECT_FALSE(queuedForDeletion(food));
    EXPECT_EQ(food->inInventory, 0);
    delete food;
}

TEST_F(InventoryTest, ACellIsPlacedOnlyInsideTheGridAndOnlyWhenFree) {
    struct Case {
        int cx, cy;
        bool placed;
    } cases[] = {
        {0, 0, true}, {7, 5, true}, {8, 0, false}, {-1, 0, false}, {0, 6, false}, {0, -1, false},
        // A release at the right edge once went into column 8, which is the next row's first.
        {8, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cx) + "," + std::to_string(c.cy));
        Item* item = potion(1);
        EXPECT_EQ(placeItemInInventoryAt(c.cx, c.cy, item), c.placed);
        if (c.placed) {
            // The index is column plus eight times row, so (7, 5) is 47, the last cell. Without a
            // check on the column, (8, 2) would give 24, which is the cell at (0, 3).
            EXPECT_EQ(g_inventoryGrid[c.cx + 8 * c.cy], item);
            Item* second = potion(2);
            EXPECT_FALSE(placeItemInInventoryAt(c.cx, c.cy, second)) << "an occupied cell";
            // A refused item stays with the caller.
            delete second;
            // Taking an item out empties its cell but doesn't delete it; that is done at the end
            // of the round.
            removeItemFromInventory(item);
            EXPECT_EQ(g_inventoryGrid[c.cx + 8 * c.cy], nullptr);
        } else {
            EXPECT_EQ(item->inInventory, 0);
        }
        flushDestroyed();
        delete item;
    }
}

TEST_F(InventoryTest, FaultAReleaseAtTheRightEdgeOfTheGridStoredColumnEightInTheNextRow) {
    Item* item = potion(1);
    EXPECT_FALSE(placeItemInInventoryAt(8, 0, item));
    // Index 8 is the first cell of the second row, where an unchecked column 8 of the first row
    // would land.
    EXPECT_EQ(g_inventoryGrid[8], nullptr);
    delete item;
}

TEST_F(InventoryTest, BothEdgesOfACellBelongToItAndTheGapToNone) {
    placeItemInInventoryAt(0, 0, potion(1));
    placeItemInInventoryAt(1, 0, potion(2));
    placeItemInInventoryAt(7, 5, potion(3));
    // A cell covers 33 pixels with both edges counted, and the next begins 34 further on. Column 0
    // runs from 26 to 58, 59 is the gap, and column 1 starts at 60. The last cell starts at 26 + 7
    // * 34 = 264 and 37 + 5 * 34 = 207, so it ends at 296, 239.
    struct Case {
        int x, y;
        Item* expected;
    } cases[] = {
        {26, 37, g_inventoryGrid[0]},  {58, 69, g_inventoryGrid[0]},  {59, 40, nullptr},
        {60, 40, g_inventoryGrid[1]},  {25, 40, nullptr},             {40, 36, nullptr},
        {296, 239, g_inventoryGrid[47]}, {297, 239, nullptr},         {296, 240, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(getInventoryItemAt(c.x, c.y), c.expected);
    }
}

TEST_F(InventoryTest, SortingPacksByTypeThenKindFromTheFirstCellAndMergesLikeStacks) {
    placeItemInInventoryAt(5, 3, makeItem(kItemFood, 2, 1));
    // This stack of 2 and the stack of 3 at (0, 4) are alike and end as one of 5, so five items
    // fill four cells.
    placeItemInInventoryAt(2, 0, potion(7, 2));
    placeItemInInventoryAt(7, 5, potion(3, 1));
    placeItemInInventoryAt(0, 4, potion(7, 3));
    placeItemInInventoryAt(1, 1, makeItem(kItemArmour, 9, 1, 0));
    sortInventory();
    // Frees the stack that was merged away, before the grid is examined.
    flushDestroyed();
    ASSERT_NE(g_inventoryGrid[0], nullptr);
    EXPECT_EQ(g_inventoryGrid[0]->type, kItemArmour);
    EXPECT_EQ(g_inventoryGrid[1]->kind, 3);
    EXPECT_EQ(g_inventoryGrid[2]->kind, 7);
    EXPECT_EQ(g_inventoryGrid[2]->count, 5);
    EXPECT_EQ(g_inventoryGrid[3]->type, kItemFood);
    EXPECT_EQ(std::count(std::begin(g_inventoryGrid), std::end(g_inventoryGrid), nullptr), kInventoryCells - 4);
    for (int i = 0; i < 4; ++i) {
        // Items remember their own cell, so sorting must update that along with the grid, or the
        // two would disagree.
        EXPECT_EQ(g_inventoryGrid[i]->gridX, i);
        EXPECT_EQ(g_inventoryGrid[i]->gridY, 0);
    }
}

TEST_F(InventoryTest, TheHandTakesAGridItemAndMergesOnlyOntoALikeStack) {
    placeItemInInventoryAt(0, 0, potion(4, 2));
    placeItemInInventoryAt(1, 0, potion(5, 1));
    // Cell 1 starts at x = 60, so this point picks the potion of kind 5; x = 30 below falls in
    // cell 0.
    pickUpInventoryItemAt(62, 40);
    ASSERT_NE(g_heldItem, nullptr);
    EXPECT_EQ(g_heldItem->kind, 5);
    EXPECT_EQ(g_heldItem->inInventory, 0);
    EXPECT_EQ(g_inventoryGrid[1], nullptr);
    EXPECT_EQ(mergeHeldStackAt(30, 40), 0) << "another kind";
    // The held potion is altered in place to become alike one property at a time, which shows that
    // kind and payment are both compared.
    g_heldItem->kind = 4;
    g_heldItem->unpaid = 1;
    EXPECT_EQ(mergeHeldStackAt(30, 40), 0) << "unpaid onto paid";
    g_heldItem->unpaid = 0;
    EXPECT_EQ(mergeHeldStackAt(30, 40), 1);
    EXPECT_EQ(g_heldItem, nullptr);
    // The stack of 2 takes the one from the hand, whose pointer is then cleared.
    EXPECT_EQ(g_inventoryGrid[0]->count, 3);
}

TEST_F(InventoryTest, UnpaidMarksAreFoundAnywhereHeIsCarryingAndPayingClearsThemAll) {
    EXPECT_FALSE(hasUnpaidItems());
    Item* onBelt = potion(1);
    hero->belt[8] = onBelt;
    Item* inHand = potion(2);
    g_heldItem = inHand;
    // Only the item in the hand is marked at first, so the search has to look beyond the pack and
    // belt.
    inHand->unpaid = 1;
    EXPECT_TRUE(hasUnpaidItems());
    // A second mark in another place shows that paying doesn't stop at the first one found.
    onBelt->unpaid = 1;
    clearUnpaidFlags();
    EXPECT_FALSE(hasUnpaidItems());
    EXPECT_EQ(inHand->unpaid, 0);
}

TEST_F(InventoryTest, ADeletedItemLeavesNoPlaceNamingIt) {
    Item* onBelt = potion(1);
    hero->belt[4] = onBelt;
    g_targetingItem = onBelt;
    Item* inPack = potion(2);
    placeItemInInventoryAt(3, 3, inPack);
    // Deleted directly and not through the queue: the item itself must clear every global and slot
    // that names it, or they would be left pointing to freed memory.
    delete onBelt;
    delete inPack;
    EXPECT_EQ(hero->belt[4], nullptr);
    EXPECT_EQ(g_targetingItem, nullptr);
    // Column 3, row 3 is index 3 + 8 * 3 = 27.
    EXPECT_EQ(g_inventoryGrid[27], nullptr);
}

TEST_F(InventoryTest, AClickedItemGoesIntoTheHandAndWithShiftIntoThePackUnlessItIsFull) {
    Item* lying = potion(1);
    lying->placeAt(3, 1, level, 0);
    EXPECT_EQ(lying->activate(), 1);
    EXPECT_EQ(g_heldItem, lying);
    // Picking up must take the item off the level, its square and the level's list of objects;
    // left in any of them, it would be in two places at once.
    EXPECT_EQ(lying->level, nullptr);
    EXPECT_TRUE(level->squareAt(3, 1)->objects.empty());
    EXPECT_TRUE(std::find(level->allObjects.begin(), level->allObjects.end(), lying) == level->allObjects.end());

    script::setModifiers(static_cast<SDLMod>(KMOD_SHIFT));
    flipScreen(nullptr);
    // The same item is used again, so the hand lets go of it before it is put back on the floor.
    g_heldItem = nullptr;
    lying->placeAt(3, 1, level, 0);
    EXPECT_EQ(lying->activate(), 1);
    EXPECT_EQ(g_heldItem, nullptr);
    EXPECT_EQ(hero->belt[0], lying);

    // Clears the slot first, so that the item isn't on the belt and on the floor together.
    hero->belt[0] = nullptr;
    lying->placeAt(3, 1, level, 0);
    fillPack();
    fillBelt();
    EXPECT_EQ(lying->activate(), 0);
    // When there is no room the item must stay on its square, not vanish from the floor or end up
    // in the hand.
    EXPECT_EQ(lying->square, level->squareAt(3, 1));
    EXPECT_TRUE(messageLogHas("Your inventory is full!"));
}

TEST_F(InventoryTest, AHeldItemGoesDownBesideHimOntoALikeStackOrIntoThePackOnHisOwnSquare) {
    Item* lying = potion(6, 2);
    lying->placeAt(3, 1, level, 0);
    g_heldItem = potion(6, 3);
    // The square to the right of the hero holds 2 potions of the same kind, so the 3 in the hand
    // join them to make 5.
    clickSquare(3, 1);
    EXPECT_EQ(g_heldItem, nullptr);
    EXPECT_EQ(lying->count, 5);

    Item* sword = makeItem(kItemWeapon, 1, 1, 0, &g_swordDef);
    g_heldItem = sword;
    // An empty square beside him simply receives the item, and the hand is emptied.
    clickSquare(1, 1);
    EXPECT_EQ(g_heldItem, nullptr);
    EXPECT_EQ(sword->square, level->squareAt(1, 1));

    // A corner is as far across as down: it goes down.
    Item* shield = makeItem(kItemArmour, 2, 1, 0);
    g_heldItem = shield;
    // The hero is at (2, 1), so this click is one across and one down, and the shield lands
    // straight below him.
    clickSquare(3, 2);
    EXPECT_EQ(shield->square, level->squareAt(2, 2));

    Item* keep = makeItem(kItemArmour, 1, 1, 0);
    g_heldItem = keep;
    // Clicking his own square puts the item away instead of dropping it, and the empty pack gives
    // it the first cell.
    clickSquare(2, 1);
    EXPECT_EQ(g_heldItem, nullptr);
    EXPECT_EQ(g_inventoryGrid[0], keep);
}
