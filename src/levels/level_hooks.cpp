/*
 * Defines the hook table with a do-nothing default, so applySpellEffect can be called before
 * installation without a null check.
 */
#include "levels/level_hooks.h"

namespace {

void strikeNothing(SpellDef*, int, int, Hittable*, bool, Item*, const char*) {}

}  // namespace

LevelHooks g_levelHooks = {strikeNothing};
