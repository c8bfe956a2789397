#include "creatures/creature_hooks.h"

#include "platform/log.h"

#include <string>

namespace {

int logTheMessage(const char* text, const char*, const char*) {
    logLine(std::string("Message: ") + (text ? text : ""));
    return 1;
}

void nothingToForget() {}

bool noWeapon(Item*, WeaponStats*) { return false; }

int castNothing(SpellDef*, int, int, int, int, Hittable*, const char*) { return 0; }

void showNothing(Hittable*, const char*) {}

GameObj* makeNoSplat(const char*, int) { return nullptr; }

}  // namespace

CreatureHooks g_creatureHooks = {logTheMessage, nothingToForget, noWeapon, castNothing,
                                 showNothing, makeNoSplat, nothingToForget, nothingToForget};
