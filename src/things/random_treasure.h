#pragma once
// The random items a level, a container or a reward is given: a treasure drawn by a roll over
// the tuned ranges of kinds, and a consumable (ammunition, a potion or food). Both are new and
// unplaced; null when the kind drawn has nothing to make.

class Item;

Item* generateRandomTreasure();
Item* generateRandomConsumable();
