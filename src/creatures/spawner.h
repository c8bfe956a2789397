#pragma once
// Room discovery and the timed monster spawner, on the current level. A room gets its ordinary
// monsters the first time the hero sees an empty floor square of it; a monster zoo is filled
// when seen. Every so often one more monster comes into a room next to the hero's, while a threat
// counter, raised by fighting and by freshly peopled rooms and falling with the turns, is low
// enough. None of the spawner's state is saved.

class Level;
struct RoomNode;
struct SquareRect;

// The threat counter: timed spawns come only while it is below 60.
extern int g_spawnThreat;
// The spawner's own turns, counted by spawnMonstersOverTime.
extern int g_spawnerTurn;
extern int g_lastSpawnTurn;
extern int g_lastThreatDropTurn;
// Rooms populated in this game.
extern int g_roomsPopulated;

// The start values, before every game.
void resetSpawner();
// Event 0, an attack by or on the hero, raises the threat by 10; any other changes nothing.
void spawnerNoteAttack(int event);

// Every room of the current level not populated yet, in index order, of which an empty floor or
// zoo floor square is shown: the hero hears its name, it is populated (plain floor seen) and a
// zoo is filled, its picture (a game event), tune and message coming once per level visit.
void discoverRoom();
// The same for a view of `level` whose shown squares all lie in `seen` (what Level::computeFov
// returns); nothing unless `level` is the current one. The hero's look round calls it after
// every view.
void discoverRoomsInView(Level* level, const SquareRect& seen);
// The first population of a room: its ordinary monsters, or a horde, and maybe a named monster;
// the start room of depth 0 and a tutorial lesson's room stay empty.
void spawnRoomMonsters(RoomNode* node);
// A monster (one in 50 a named one) on every zoo floor square of the room on which no creature
// stands.
void fillMonsterZoo(RoomNode* node);
// One spawner turn: the threat falls, and now and then a monster comes; none in a tutorial lesson.
void spawnMonstersOverTime();
