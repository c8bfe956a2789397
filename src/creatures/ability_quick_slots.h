#pragma once
// The hero's ten quick slots as the rules fill them: a skill item (things/skill_item.h) standing
// for an ability that casts a spell goes into a slot when the ability is learned or given, or when
// the player picks it for a slot (the quick bar's pop-up, drawn by the interface). The hero owns
// the tokens in his slots.

struct AbilityDef;
class Player;

// The abilities the hero's chosen skills have just reached go into free quick slots.
void addNewAbilitiesToQuickbar();
// Every ability of that exact name with a spell goes into a free quick slot.
void addAbilityToQuickbarByName(const char* name);
// A skill item for the ability into the lowest empty quick slot; nothing when all ten are taken.
void addAbilityToFreeQuickSlot(AbilityDef* ability);
// A skill item for the ability into quick slot `slot` (0 to 9), replacing (and deleting) whatever
// it held, and readied: its spell is the one to cast.
void placeAbilityInQuickSlot(int slot, AbilityDef* ability);
// Deletes the tokens in the hero's quick slots and empties them.
void clearQuickSlots(Player* hero);
// A digit key or a click on quick slot `slot`: when it holds a skill item, that item is readied
// (it awaits a target and its spell is the one to cast). No turn passes.
void readyQuickSlot(int slot);
// The wheel: from the slot holding the readied item (with nothing readied, the first empty slot)
// the next non-empty slot upwards (`step` -1) or downwards (+1), wrapping round the ten, is
// readied; when no slot holds the readied item, the first non-empty one. Nothing when all are empty.
void cycleQuickSlots(int step);
