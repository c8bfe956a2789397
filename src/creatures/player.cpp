#include "creatures/player.h"

Player* g_player = nullptr;

// The hero's class has not been written yet, so no hero can exist: g_player stays null.
// Once the class exists this returns g_player.
GameObj* playerObject() { return nullptr; }
