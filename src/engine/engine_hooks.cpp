/*
 * Starts the hook with a real function, so callers need no test of the pointer.
 */
#include "engine/engine_hooks.h"

namespace {

std::list<Bob*>* noSquare(int, int) { return nullptr; }

}  // namespace

EngineHooks g_engineHooks = {noSquare};
