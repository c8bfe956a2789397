#pragma once
// Where items come from: made from a definition the caller has or names (the factory), or drawn
// at random from the database's lists (the pickers) around the current depth. The callers place
// the item or put it into the inventory; a null result is skipped.

#include "things/item_db.h"

class Item;

// A new item of the class the definition's type names; null for a type without an item class
// (none, misc, money or an unknown value) and for a null definition.
Item* createItem(ItemDef* def);
// The first definition of the database with exactly this name, made as createItem does; null
// when no definition has the name.
Item* createItemByName(const char* name);
// For the level's alchemical scatter: the goods and consumables of their own class, every other
// definition a reagent.
Item* createAlchemicalItem(ItemDef* def);

// Uniform picks from one list; null when the list is empty.
ItemDef* pickRandomGemDef();
