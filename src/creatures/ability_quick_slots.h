#pragma once
// The hero's ten quick slots as the rules fill them: a skill item standing for an ability that
// casts a spell goes into a slot when the ability is learned or given, or when the player picks it
// for a slot (the quick bar's pop-up, drawn by the interface). Skill items come with the items;
// until then none is made and the slots stay as they are.

struct AbilityDef;

// The abilities the hero's chosen skills have just reached go into free quick slots.
void addNewAbilitiesToQuickbar();
// Every ability of that exact name with a spell goes into a free quick slot.
void addAbilityToQuickbarByName(const char* name);
// A skill item for the ability into the lowest empty quick slot; nothing when all ten are taken.
void addAbilityToFreeQuickSlot(AbilityDef* ability);
// A skill item for the ability into quick slot `slot` (0 to 9), replacing whatever it held.
void placeAbilityInQuickSlot(int slot, AbilityDef* ability);
