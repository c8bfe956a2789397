#pragma once
// The answers the top floors give to what the lower floors ask of them (engine_hooks.h,
// world_hooks.h, creature_hooks.h), installed first thing at start-up.

void installGameHooks();
