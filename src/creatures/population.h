#pragma once
// The monsters of the levels: the per-level lists every random monster is drawn from, the makers
// of single monsters, hordes and named monsters, and the creatures a new level and its rooms'
// template records get (buildLevel, level_building.h, calls those two). Monster stats read
// the current level's depth, which during a descent is still the level above; squares are
// always sought on the level passed.

#include <array>
#include <string>
#include <vector>

class DatabaseNameCheck;
class Level;
class Monster;
class Quest;
struct MonsterDef;
struct PlacedRoom;

constexpr int kMonsterLevelCount = 10;

// The definitions that are not special, by monster level 0..9, in database order.
extern std::array<std::vector<MonsterDef*>, kMonsterLevelCount> g_monsterDefsByLevel;

// Fills the lists from g_monsterDefs anew; a definition of a level outside 0..9 is skipped with a
// line in the log.
void buildMonsterDefsByLevel();

// One ordinary monster of the level's depth (one deeper by "monster boost chance"), never a
// swimmer unless allowed, placed on (x, y) of the level; one in five is peaceful and one in ten
// asleep. When x or y is -1 the square is drawn: a swimmer's among the level's water squares,
// anyone else's on empty floor or zoo floor. Null, with nothing made, when the list of that
// level is empty or no square is found.
Monster* spawnMonsterAt(Level* level, int x, int y, bool allowSwimmers);

// A horde on the level: a leader on (x, y) (drawn on empty floor when either is -1) with a name,
// a horde name and better stats, and up to size + 1 followers on free floor of the leader's room,
// all of one kind: `monsterName` (a display name) or one drawn that does not swim, of the depth
// above the level's unless the horde is overpowered. With a quest every member carries it, the
// horde takes the quest's horde name and the quest counts its members. Returns the leader; null
// when no horde can be made (unknown name, empty list, no square).
Monster* spawnHorde(Level* level, int x, int y, const char* monsterName, Quest* quest = nullptr);

// A named monster of the level's depth plus `levelBonus` (within 0..9), with extra stat points
// and extra damage and resistances of the non-physical types, not placed. Null when the list of
// that level is empty.
Monster* createNamedMonster(Level* level, const std::string& name, int levelBonus);

// The monsters and hordes the room's template records name, each record with its percent roll.
void furnishRoomCreatures(Level* level, const PlacedRoom& room);
// Once every database is loaded: a monster or horde record of a room that names a kind must
// name one shown by that name (a fault otherwise).
void checkRoomCreatureNames(DatabaseNameCheck& check);

// What a new level gets besides its rooms: at depth 9, Lord Vashkel on a free floor square.
void populateNewLevel(Level* level);
