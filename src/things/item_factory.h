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
// when no definition has the name. A weapon or armour of a named artifact definition is made that
// artifact, with its own name and its definition's quality as the power count.
Item* createItemByName(const char* name);
// For the level's alchemical scatter: the goods and consumables of their own class, every other
// definition a reagent.
Item* createAlchemicalItem(ItemDef* def);

// Uniform picks from one list; null when the list is empty.
ItemDef* pickRandomGemDef();

// Weapons and armour drawn around a level with a Gaussian spread ("box muller std dev"): a draw
// L, clamped to 0..9, takes from the by-level list L + 1 (items of level L + 1). The pickers that
// fall back try one list lower after every 100 rejected draws; each gives up with null once every
// list down to its lowest has had its draws without an acceptable entry.
//
// A hand weapon or crossbow around the current depth + levelBonus; an artifact definition only
// when allowed and not yet handed out this run, and then marked handed out.
ItemDef* pickRandomWeaponDef(bool allowArtifact, int levelBonus);
// A weapon (not thrown, not ammunition) or an armour around `level`; with allowArtifact whatever
// it draws is marked handed out.
ItemDef* pickRandomWeaponOrArmourDef(int level, bool allowArtifact, bool armour);
// An armour around the current depth + levelBonus, from that one list only; artifact flags are
// not looked at.
ItemDef* pickRandomArmourDef(int levelBonus);
// A throwing weapon around the current depth (0 without a level), never below list 1.
ItemDef* pickRandomThrownWeaponDef();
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
