#pragma once
// What the hero's code asks of the interface above it, installed at start-up
// (installGameHooks). Until then no item is a weapon, no spell is cast, no name floats up
// and no splat is made.

#include "world/damage_types.h"

class GameObj;
class Hittable;
class Item;
struct SpellDef;

// What combat reads of an item: its weapon kind and its damage per damage type.
struct WeaponStats {
    int kind = 0;
    int damage[kDamageTypeCount] = {};
};

struct CreatureHooks {
    // Whether the item is a weapon, and then its figures; false for any other item.
    bool (*describeWeapon)(Item* item, WeaponStats* stats);
    // Casts the spell from one square at another (spell casting); `cause` names the source of its
    // damage, null for the caster's own. 1 when the cast was carried out.
    int (*castSpell)(SpellDef* spell, int fromX, int fromY, int toX, int toY, Hittable* caster, const char* cause);
    // A text (a spell's name) floating up over a creature (the items' pop-ups).
    void (*showFloatingTextOver)(Hittable* creature, const char* text);
    // A new splat of a kind ("blood") and variant 0..5, on no square yet; null when none can be made.
    GameObj* (*makeSplat)(const char* kind, int variant);
};

extern CreatureHooks g_creatureHooks;
