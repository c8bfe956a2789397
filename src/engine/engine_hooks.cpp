#include "engine/engine_hooks.h"

namespace {

void noPicture(const char*, int) {}

}  // namespace

EngineHooks g_engineHooks = {noPicture};
