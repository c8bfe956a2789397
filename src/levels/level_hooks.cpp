#include "levels/level_hooks.h"

namespace {

void strikeNothing(SpellDef*, int, int, Hittable*, bool, Item*, const char*) {}
void furnishNothing(Level*, const PlacedRoom&) {}
void populateNothing(Level*) {}

}  // namespace

LevelHooks g_levelHooks = {strikeNothing, furnishNothing, populateNothing};
