#include "engine/engine_hooks.h"

namespace {

std::list<Bob*>* noSquare(int, int) { return nullptr; }
void noPicture(const char*, int) {}

}  // namespace

EngineHooks g_engineHooks = {noSquare, noPicture};
