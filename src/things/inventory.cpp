/*
 * Keeps the grid of item pointers and moves items between it, the belt and the hand. A cell and
 * its item mirror each other: placeItemInInventoryAt sets the cell together with gridX, gridY and
 * inInventory, and removeItemFromInventory finds the cell again through those fields, so code that
 * changes one side must keep the other in step. A merge adds the counts and leaves the incoming
 * item to the destroy queue. Questions about everything carried go through forEachCarriedItem,
 * whose visitors must accept null.
 */
#include "things/inventory.h"

#include <algorithm>
#include <vector>

#include "creatures/hero_hand.h"
#include "creatures/player.h"
#include "engine/message_log.h"
#include "engine/sound.h"
#include "levels/object_queues.h"
#include "platform/random.h"
#include "things/item.h"

Item* g_inventoryGrid[kInventoryCells] = {};

namespace {

// Cell (c, r) spans 33 pixels from (26 + 34c, 37 + 34r), both edges included.
constexpr int kGridLeft = 26;
constexpr int kGridTop = 37;
constexpr int kCellPitch = 34;
// This is the distance between two included edges: column 0 covers x from 26 to 58, column 1
// starts at 60, and 59 lies in the gap.
constexpr int kCellSpan = 32;

// The kinds that go to the belt when there is a free slot: what is drunk, eaten, zapped, set or
// thrown in a hurry.
bool isBeltKind(const Item* item) {
    switch (item->type) {
    case kItemFood:
    case kItemPotion:
    case kItemMushroom:
    case kItemWand:
    case kItemTrap:
        return true;
    case kItemWeapon:
        // Other weapons go to the grid, and so does one without a definition, whose class cannot
        // be told.
        return item->def &&
               (item->def->weaponClass == kWeaponThrown || item->def->weaponClass == kWeaponAmmunition);
    default:
        return false;
    }
}

// The item joins the first like stack among `slots`; it is queued for deletion.
bool mergeIntoFirstStack(Item* const* slots, int count, Item* item) {
    for (int i = 0; i < count; ++i) {
        Item* stack = slots[i];
        // The item may already be in one of these slots; without the first test it would double
        // its own count and then be queued for deletion.
        if (stack == item || !canMergeStacks(stack, item)) continue;
        stack->count += item->count;
        queueDestroy(item);
        return true;
    }
    return false;
}

bool putOnFreeBeltSlot(Player* hero, Item* item) {
    for (Item*& slot : hero->belt) {
        if (slot) continue;
        slot = item;
        // The flag marks a place in the grid only, so an item on the belt has 0.
        item->inInventory = 0;
        return true;
    }
    return false;
}

bool putInFirstFreeCell(Item* item) {
    for (int i = 0; i < kInventoryCells; ++i) {
        // The index is split into column and row: cell 13 is column 5 of row 1, from 13 % 8 and 13
        // / 8.
        if (!g_inventoryGrid[i]) return placeItemInInventoryAt(i % kInventoryColumns, i / kInventoryColumns, item);
    }
    return false;
}

void reportFullInventory() {
    playSound(oneChanceIn(2) ? "fullinventory" : "fullinventory2");
    addMessage("Your inventory is full!");
}

// Every carried item the shop may care about, null slots included.
template <typename Visit>
void forEachCarriedItem(Visit visit) {
    for (Item* item : g_inventoryGrid) visit(item);
    // The grid and the hand are globals and are visited even without a hero; only the belt and the
    // worn items need him.
    if (Player* hero = g_player) {
        for (Item* item : hero->belt) visit(item);
        for (int i = 0; i < 8; ++i) visit(hero->equipment[i]);
    }
    visit(g_heldItem);
}

}  // namespace

bool canMergeStacks(const Item* stack, const Item* incoming) {
    // Only the receiving stack's stackable flag is read. The unpaid marks must agree because a
    // merged stack has a single mark for its whole count.
    return stack && incoming && stack->stackable && stack->type == incoming->type && stack->kind == incoming->kind &&
           stack->unpaid == incoming->unpaid && stack->craftedMark == incoming->craftedMark;
}

int addItemToInventory(Item* item, int notToBelt) {
    if (!item) return 0;
    Player* hero = g_player;
    const bool belt = !notToBelt && hero;
    // Merging is tried before any empty place, so an item takes no new room while a like stack
    // exists. A return of 1 may mean the item was merged and is queued for deletion, so the caller
    // should not go on using it.
    if (belt && mergeIntoFirstStack(hero->belt, kBeltSlots, item)) return 1;
    if (mergeIntoFirstStack(g_inventoryGrid, kInventoryCells, item)) return 1;
    if (belt && isBeltKind(item) && putOnFreeBeltSlot(hero, item)) return 1;
    if (putInFirstFreeCell(item)) return 1;
    reportFullInventory();
    return 0;
}

bool placeItemInInventoryAt(int cx, int cy, Item* item) {
    if (!item || cx < 0 || cx >= kInventoryColumns || cy < 0 || cy >= kInventoryRows) return false;
    Item*& cell = g_inventoryGrid[cx + kInventoryColumns * cy];
    if (cell) return false;
    cell = item;
    item->gridX = cx;
    item->gridY = cy;
    item->inInventory = 1;
    return true;
}

bool isInInventoryGrid(const Item* item) {
    return item && std::find(std::begin(g_inventoryGrid), std::end(g_inventoryGrid), item) != std::end(g_inventoryGrid);
}

void removeItemFromInventory(Item* item) {
    if (!item || !item->inInventory) return;
    // The item's own fields form the index, so they are checked first. Comparing the cell with the
    // item then keeps outdated coordinates from emptying a cell that now holds something else.
    if (item->gridX < 0 || item->gridX >= kInventoryColumns || item->gridY < 0 || item->gridY >= kInventoryRows) return;
    Item*& cell = g_inventoryGrid[item->gridX + kInventoryColumns * item->gridY];
    if (cell == item) cell = nullptr;
}

bool inventoryCellAt(int x, int y, int* cx, int* cy) {
    for (int r = 0; r < kInventoryRows; ++r) {
        const int top = kGridTop + kCellPitch * r;
        if (y < top || y > top + kCellSpan) continue;
        for (int c = 0; c < kInventoryColumns; ++c) {
            const int left = kGridLeft + kCellPitch * c;
            if (x < left || x > left + kCellSpan) continue;
            *cx = c;
            *cy = r;
            return true;
        }
    }
    return false;
}

Item* getInventoryItemAt(int x, int y) {
    int cx, cy;
    // cx and cy are written only on a hit, so they must not be used after a false.
    if (!inventoryCellAt(x, y, &cx, &cy)) return nullptr;
    return g_inventoryGrid[cx + kInventoryColumns * cy];
}

void pickUpInventoryItemAt(int x, int y) {
    Item* item = getInventoryItemAt(x, y);
    if (!item) return;
    // This must come before inInventory is cleared: with the flag at 0 the removal returns at
    // once, and the cell would still point at the item in the hand. The hand is overwritten
    // unasked, so the caller must make sure that it is empty.
    removeItemFromInventory(item);
    g_heldItem = item;
    item->inInventory = 0;
    playSound(item->pickUpSound.c_str());
}

int mergeHeldStackAt(int x, int y) {
    Item* held = g_heldItem;
    Item* stack = getInventoryItemAt(x, y);
    if (!held || stack == held || !canMergeStacks(stack, held)) return 0;
    playSound(stack->dropSound.c_str());
    stack->count += held->count;
    g_heldItem = nullptr;
    queueDestroy(held);
    return 1;
}

// This is a strict ordering, as std::sort requires: items equal in type and kind compare false
// both ways, and their order after sorting is unspecified.
bool compareItemsByKind(const Item* a, const Item* b) {
    if (a->type != b->type) return a->type < b->type;
    return a->kind < b->kind;
}

void sortInventory() {
    std::vector<Item*> items;
    // The cells are emptied while the items are collected, so the refill starts from a bare grid
    // and merges only with stacks it has already put back. Until then this vector alone keeps
    // track of them.
    for (Item*& cell : g_inventoryGrid) {
        if (!cell) continue;
        items.push_back(cell);
        cell = nullptr;
    }
    std::sort(items.begin(), items.end(), compareItemsByKind);
    // The grid had room for them all before, so each finds a stack or a cell.
    for (Item* item : items) addItemToInventory(item, 1);
}

std::vector<Item*> carriedItems() {
    std::vector<Item*> items;
    forEachCarriedItem([&items](Item* item) {
        if (item) items.push_back(item);
    });
    return items;
}

bool hasUnpaidItems() {
    bool unpaid = false;
    forEachCarriedItem([&unpaid](Item* item) { unpaid = unpaid || (item && item->unpaid); });
    return unpaid;
}

void clearUnpaidFlags() {
    forEachCarriedItem([](Item* item) {
        if (item) item->unpaid = 0;
    });
}

// The pointer is only compared, never followed, and it is cleared wherever it turns up, without
// stopping at the first match.
void clearItemReferences(Item* item) {
    if (!item) return;
    if (Player* hero = g_player) {
        for (Item*& slot : hero->belt) {
            if (slot == item) slot = nullptr;
        }
        // Equipment is taken off before it goes; this only keeps a stray deletion from leaving
        // the hero pointing at it.
        for (Item*& slot : hero->equipment) {
            if (slot == item) slot = nullptr;
        }
        // These are separate pointers to worn items, so clearing the equipment entries alone would
        // leave them pointing at the item.
        for (Item** role : {&hero->weaponInSlot1, &hero->weaponInSlot2, &hero->armourInSlot0, &hero->armourInSlot1,
                            &hero->armourInSlot2, &hero->armourInSlot5, &hero->armourInSlot7, &hero->rangedWeapon}) {
            if (*role == item) *role = nullptr;
        }
    }
    for (Item*& cell : g_inventoryGrid) {
        if (cell == item) cell = nullptr;
    }
    if (g_heldItem == item) g_heldItem = nullptr;
    if (g_targetingItem == item) g_targetingItem = nullptr;
}

void deleteInventoryItems() {
    // Each cell is emptied before its item is deleted, so that code run by the destructor cannot
    // find the dying item in the grid. The deletion is immediate, not queued, so no other pointer
    // to these items may be used afterwards.
    for (Item*& cell : g_inventoryGrid) {
        Item* item = cell;
        cell = nullptr;
        delete item;
    }
}
