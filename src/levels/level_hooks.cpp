#include "levels/level_hooks.h"

namespace {

int plainSight() { return 5; }
void strikeNothing(SpellDef*, int, int, Hittable*, bool, Item*, const char*) {}
void furnishNothing(Level*, const PlacedRoom&) {}
void populateNothing(Level*) {}
void discoverNothing(Level*, int, int, int, int) {}

}  // namespace

LevelHooks g_levelHooks = {plainSight, strikeNothing, furnishNothing, populateNothing, discoverNothing};
