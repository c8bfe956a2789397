#pragma once
// Hand-drawn room templates, read once from "game//rooms.xml". Saved levels name a template by its
// index in g_roomDefs, so the file's order is part of the save format.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/xml_database.h"

inline constexpr char kRoomsPath[] = "game//rooms.xml";

// Terrain codes a template cell may hold; 15 exists only in templates and becomes blocked floor.
enum RoomCell : uint8_t {
    kCellVoid = 0,
    kCellFloor = 1,
    kCellWall = 2,
    kCellConnector = 6,
    kCellWater = 7,
    kCellLava = 8,
    kCellGoo = 9,
    kCellIce = 10,
    kCellBlockedFloor = 15,
};

struct RoomTrapRecord {
    int x = 0, y = 0;
    std::string name;
    int percent = 100;
};

struct RoomMonsterRecord {
    int x = 0, y = 0;
    std::string name;
    int percent = 100;
};

struct RoomHordeRecord {
    int x = 0, y = 0;
    std::string name;
    int min = 0;
    int additional = 0;
    int percent = 100;
};

struct RoomElement {
    int x = 0, y = 0;
    std::string type;
    std::string subtype = "random";
    int percent = 100;
    int amount = 1;
};

struct RoomSpawnRecord {
    int x = 0, y = 0;
    std::string text;
    std::string name;
    int percent = 100;
};

struct RoomContentRecord {
    int x = 0, y = 0;
    std::string type;
    std::string contents;
};

struct RoomCustomRecord {
    std::string name;
    std::string sprite;
    std::string description;
    bool passable = false;
    int x = 0, y = 0;
    std::string pngSprite;
    int pngFirst = 0;
    int pngNum = 0;
    int pngRate = 0;
    bool visblock = false;
};

// A cell of a template that changes the level, at its place in the template.
struct RoomCellRef {
    int x, y;
    uint8_t cell;
};

struct RoomDef {
    RoomDef(std::string name, int width, int height);

    int width;
    int height;
    int minLevel = 0;
    int maxLevel = 25;
    std::string name;
    std::vector<uint8_t> layout;      // terrain code per cell, row-major; 0 leaves the level as it is
    std::vector<uint8_t> doorGrid;    // 1 for a 'd' connector
    std::vector<uint8_t> markerGrid;  // decoration marker: 1 'P', 2 '@', 3 '^'
    int shopkeeperHomeX = 0, shopkeeperHomeY = 0;
    int shopkeeperPostX = 0, shopkeeperPostY = 0;
    std::list<RoomTrapRecord> traps;
    std::list<RoomMonsterRecord> monsters;
    std::list<RoomHordeRecord> hordes;
    std::list<RoomElement> loot;
    std::list<RoomSpawnRecord> pedestals;
    std::list<RoomContentRecord> elements;
    std::vector<std::pair<int, int>> itemPositions;
    std::vector<RoomCustomRecord> customBlockers;
    std::vector<RoomCustomRecord> customEngravings;
    int shop = 0;
    int zoo = 0;
    int quest = 0;
    int special = 0;
    int notraps = 0;
    int nomonsters = 0;
    int noblockers = 0;
    int notreasure = 0;

    uint8_t cell(int x, int y) const { return layout[static_cast<size_t>(y) * width + x]; }
    uint8_t doorCell(int x, int y) const { return doorGrid[static_cast<size_t>(y) * width + x]; }
    uint8_t markerCell(int x, int y) const { return markerGrid[static_cast<size_t>(y) * width + x]; }
    int connectorCount() const { return static_cast<int>(connectorCells.size()); }
    // Derived from the grids once the template is read: what the generator walks, in its order.
    void indexCells();
    std::vector<RoomCellRef> solidCells;            // the non-void cells, column by column
    std::vector<std::pair<int, int>> connectorCells;  // the connector cells, row by row
};

// A template side may be at most this many cells: a larger one could never fit inside the margins
// of a 100 x 100 level.
constexpr int kMaxRoomSide = 94;

extern std::vector<std::unique_ptr<RoomDef>> g_roomDefs;
// One entry per template: 1 once the generator has used it in the level being generated.
extern std::vector<int> g_roomUseCounts;

// Loads "game//rooms.xml" as a whole database. False, with a message naming the file, when it is
// missing or malformed, its root is not <rooms>, or it holds a template whose size is out of
// range.
bool loadRooms();
// The same over bytes in memory; appends to g_roomDefs and sizes g_roomUseCounts. A fragment may
// have any root.
bool parseRooms(const char* name, const char* data, size_t size, DatabaseScope scope = DatabaseScope::Fragment);
// The template of exactly that name, or null.
RoomDef* findRoomDef(const std::string& name);
// False, with a message, when the rooms cannot make a level at some depth of the branches: a seed
// room that does not exist, no template eligible as a first room or for growth, no start room.
bool checkRoomsAgainstBranches();
// Deletes every template (tests and fuzzing start again from nothing).
void freeRooms();
