/*
 * Gives the hook table harmless defaults, so a call made before installation reports failure or
 * null instead of crashing.
 */
#include "creatures/creature_hooks.h"

namespace {

bool noWeapon(Item*, WeaponStats*) { return false; }

int castNothing(SpellDef*, int, int, int, int, Hittable*, const char*) { return 0; }

void showNothing(Hittable*, const char*) {}

GameObj* makeNoSplat(const char*, int) { return nullptr; }

}  // namespace

CreatureHooks g_creatureHooks = {noWeapon, castNothing, showNothing, makeNoSplat};
