/*
 * Starts the hook with a do-nothing function, so it is callable before installation.
 */
#include "world/world_hooks.h"

namespace {

void noBuffTooltip(const Buff&) {}

}  // namespace

WorldHooks g_worldHooks = {noBuffTooltip};
