#pragma once
// The state of the level generator while one level is generated: the connectors still open and
// the floor counted so far. Meaningless once the generation has returned; the next one
// overwrites it. The rooms it stamped stay with the level (Level::placedRooms).

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

extern std::list<std::pair<int, int>> g_pendingConnectors;
extern int g_floorSquareCount;

// Levels hold at most this many rooms: a square keeps its room's index in one byte.
constexpr int kMaxRoomsPerLevel = 256;
// A generation that fails its acceptance this many times in a row gives up with a message.
constexpr int kMaxGenerationAttempts = 200;

// A digest of what generation decided (terrain, rooms, doors, stairs, the hero's start), for the
// determinism catalogue of the tests.
class Level;
uint64_t levelLayoutDigest(Level& level);
