#include "levels/level_hooks.h"

namespace {

GameObj* noHero() { return nullptr; }
int plainSight() { return 5; }

}  // namespace

LevelHooks g_levelHooks = {noHero, plainSight};
