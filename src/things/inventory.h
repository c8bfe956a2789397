#pragma once
// The hero's backpack: a grid of 8 columns by 6 rows of item cells, and the operations that put
// items away (onto the belt or into the grid, merging stacks), take them out, find them under the
// mouse, sort them and answer for the shop's unpaid marks. The belt itself is the hero's
// (Player::belt); the hand is hero_hand's. The window that shows the grid is the interface's.

#include <vector>

class Item;

constexpr int kInventoryColumns = 8;
constexpr int kInventoryRows = 6;
constexpr int kInventoryCells = kInventoryColumns * kInventoryRows;

// Cell (x, y) at x + 8 * y; null for an empty cell. The hero's constructor empties it, his
// destructor deletes what it holds.
extern Item* g_inventoryGrid[kInventoryCells];

// Whether `incoming` may join the stack `stack`: a stackable item of the same type and kind, and
// both paid for or both not, both crafted or both not.
bool canMergeStacks(const Item* stack, const Item* incoming);

// Puts the item away: onto a like stack of the belt (unless notToBelt), of the grid, onto an
// empty belt slot for the kinds carried there (unless notToBelt), or into the first empty cell.
// A merged item is queued for deletion. 0 when there was no room: the sound and message say so
// and the caller keeps the item.
int addItemToInventory(Item* item, int notToBelt);
// Stores the item in cell (cx, cy) when cx is 0..7, cy 0..5 and the cell is empty.
bool placeItemInInventoryAt(int cx, int cy, Item* item);
// Whether a cell of the grid holds the item.
bool isInInventoryGrid(const Item* item);
// Empties the item's cell when it is in the grid; its own fields are left as they are.
void removeItemFromInventory(Item* item);
// The grid item whose cell contains the point, relative to the window's corner; both edges of a
// cell belong to it, the gap between cells to none.
Item* getInventoryItemAt(int x, int y);
// The cell under the point: false outside the grid or in a gap.
bool inventoryCellAt(int x, int y, int* cx, int* cy);
// The grid item under the point goes into the empty hand, its pick-up sound playing.
void pickUpInventoryItemAt(int x, int y);
// The held item joins a like stack under the point: 1 when it did and the hand is empty.
int mergeHeldStackAt(int x, int y);
// Packs the grid from the first cell by type, then kind, merging like stacks.
void sortInventory();
bool compareItemsByKind(const Item* a, const Item* b);
// Every item the hero carries: the grid, the belt, the first eight worn entries (not the
// launcher's) and the hand.
std::vector<Item*> carriedItems();
// Any unpaid item in the grid, on the belt, worn or in the hand.
bool hasUnpaidItems();
void clearUnpaidFlags();
// Empties every belt slot that holds the item, and its grid cell and the hand when it is there.
void clearItemReferences(Item* item);
// Deletes every item in the grid and empties it.
void deleteInventoryItems();
