#pragma once
// The state the level generator shares with the room furnishing while one level is generated:
// the connectors still open, the floor counted so far and the rooms stamped, in stamping order.
// Meaningless once Level::generate has returned; the next generation overwrites it.

#include <cstdint>
#include <list>
#include <string>
#include <utility>
#include <vector>

struct RoomDef;

struct PlacedRoom {
    int x0 = 0, y0 = 0;  // the template's top-left cell on the level
    int x1 = 0, y1 = 0;  // x0 + width, y0 + height (exclusive)
    std::string decorNoun;
    RoomDef* room = nullptr;
    int isShop = 0;
    int shopkeeperPostX = 0, shopkeeperPostY = 0;
    int shopkeeperHomeX = 0, shopkeeperHomeY = 0;
};

extern std::list<std::pair<int, int>> g_pendingConnectors;
extern int g_floorSquareCount;
extern std::vector<PlacedRoom> g_placedRooms;

// Levels hold at most this many rooms: a square keeps its room's index in one byte.
constexpr int kMaxRoomsPerLevel = 256;
// A generation that fails its acceptance this many times in a row gives up with a message.
constexpr int kMaxGenerationAttempts = 200;

// A digest of what generation decided (terrain, rooms, doors, stairs, the hero's start), for the
// determinism catalogue of the tests.
class Level;
uint64_t levelLayoutDigest(Level& level);
