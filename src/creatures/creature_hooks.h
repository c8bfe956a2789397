#pragma once
// What the hero's code asks of the interface above it, installed at start-up
// (installGameHooks). Until then a dialog is only written to the log and answered with its
// first button, a new hero forgets nothing, no item is a weapon and none waits for a target.

#include "world/damage_types.h"

class Item;

// What combat reads of an item: its weapon kind and its damage per damage type.
struct WeaponStats {
    int kind = 0;
    int damage[kDamageTypeCount] = {};
};

struct CreatureHooks {
    // A modal message dialog over the game screen with one image button, or two; the result is
    // the button pressed (1 for the only or the right one, 0 for the left one).
    int (*showMessageDialog)(const char* text, const char* buttonBase, const char* secondButtonBase);
    // A new hero was made: whatever the interface held for the last one (the item on the cursor,
    // the open panels) is let go.
    void (*newHeroMade)();
    // The hero died: the item on the cursor is let go.
    void (*emptyHand)();
    // Whether the item is a weapon, and then its figures; false for any other item.
    bool (*describeWeapon)(Item* item, WeaponStats* stats);
    // The item the hero is about to throw or use on a square; null when none waits.
    Item* (*targetingItem)();
};

extern CreatureHooks g_creatureHooks;
