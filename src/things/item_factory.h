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

// Potions that are not crafting outputs, food that is no drink and not special: null when a
// thousand draws found none. Wands and mushrooms: any entry, null for an empty list.
ItemDef* pickRandomPotionDef();
ItemDef* pickRandomFoodDef();
ItemDef* pickRandomWandDef();
ItemDef* pickRandomMushroomDef();
// A drink (mana above 0) of an item level drawn around the current depth + 1 (clamped to 1..9;
// level 1 without a current level). After 100 draws of the wrong level the next draw is taken
// whatever it is; null only for an empty list.
ItemDef* pickRandomDrinkDef();
// Food or a drink, with even odds.
ItemDef* pickRandomFoodOrDrinkDef();
// A trap that is not special, of a level drawn as the drinks' is; the 101st draw is taken
// whatever it is, null only for an empty list.
ItemDef* pickRandomTrapDef();
