#include "creatures/creature_hooks.h"

#include "platform/log.h"

#include <string>

namespace {

int logTheMessage(const char* text, const char*, const char*) {
    logLine(std::string("Message: ") + (text ? text : ""));
    return 1;
}

void nothingToForget() {}

Item* noTargetingItem() { return nullptr; }

}  // namespace

CreatureHooks g_creatureHooks = {logTheMessage, nothingToForget, nothingToForget, noTargetingItem, nothingToForget,
                                 nothingToForget};
