#include "engine/engine_hooks.h"

namespace {

void noFrame() {}
void noInput() {}
std::list<Bob*>* noSquare(int, int) { return nullptr; }
void noPicture(const char*, int) {}

}  // namespace

EngineHooks g_engineHooks = {noFrame, noFrame, noInput, noSquare, noPicture};
