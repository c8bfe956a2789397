#pragma once
// The answers the top floors give to what the lower floors ask of them (frame_port.h) and the
// handler of the game events (game_events.h), installed first thing at
// start-up.

void installGameHooks();
