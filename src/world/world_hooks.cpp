#include "world/world_hooks.h"

namespace {

int easyWithoutAHero() { return 0; }

}  // namespace

WorldHooks g_worldHooks = {easyWithoutAHero};
