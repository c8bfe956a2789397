#include "world/world_hooks.h"

namespace {

int easyWithoutAHero() { return 0; }

void noBuffTooltip(const Buff&) {}

}  // namespace

WorldHooks g_worldHooks = {easyWithoutAHero, noBuffTooltip};
