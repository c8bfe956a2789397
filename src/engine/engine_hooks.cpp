#include "engine/engine_hooks.h"

namespace {

void noFrame() {}
void noInput() {}
std::list<Bob*>* noSquare(int, int) { return nullptr; }

}  // namespace

EngineHooks g_engineHooks = {noFrame, noFrame, noInput, noSquare};
