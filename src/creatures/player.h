#pragma once
// The hero: the one global Player, null outside a game.

class GameObj;
class Player;

extern Player* g_player;

// The hero as an object standing on the map (g_player through its GameObj base); null outside
// a game. The map code compares objects with it.
GameObj* playerObject();
