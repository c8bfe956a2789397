#pragma once
// The dungeon's branches: consecutive depth ranges sharing a tile set, decorations, door and chest
// pictures, seed rooms and a tune, read once from "game//branchDB.xml".

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/xml_database.h"

class Sprite;
struct TilesetImage;

// One tile of a tile set, in tile units of the picture; a tile may cover several cells.
struct TileAnim {
    int startX = -1;
    int startY = -1;
    int endX = -1;
    int endY = -1;
    int frame = 0;
    int numframes = -1;  // -1: a still tile
    int skip = 0;        // cell columns the picture moves from one frame to the next
    int framerate = 0;   // milliseconds per frame
    int timer = 0;
    int step = 1;
    int pingpong = 0;

    void advance(int ms);
};

struct BranchMapEntry {
    std::string map;
    int level = 0;
};

struct BreakableEntry {
    std::string name;
    std::string png;  // empty: the sprite-file form
    std::string pngBroken;
    std::string pngSeriesBreak;
    int pngBreakFirst = 0;
    int pngBreakNum = 0;
    int pngBreakRate = 0;
    Sprite* spriteImage = nullptr;
    Sprite* pngImage = nullptr;
    Sprite* breakAnim = nullptr;
    Sprite* brokenImage = nullptr;
    int vis = 0;
    std::string sfx = "breakable";
    std::string sprite;  // the sprite file, used when png is empty
};

struct BlockerEntry {
    std::string png;
    std::string pngSprite;
    Sprite* image = nullptr;
    int pngFirst = 0;
    int pngNum = 0;
    int pngRate = 0;
    int passable = 0;
    int animate = 0;
    std::string sprite;  // a sprite file, which wins over the pictures
};

struct BranchDef {
    BranchDef();
    ~BranchDef();
    BranchDef(const BranchDef&) = delete;
    BranchDef& operator=(const BranchDef&) = delete;

    int id = 0;
    std::string name;
    std::string tilesetName;
    std::string bannerName;
    std::vector<std::string> seedRooms;
    std::string music;
    int minLevel = 0;
    int maxLevel = 0;
    int depth = 0;
    bool corners = false;
    bool genlakes = false;
    bool genshops = false;
    bool gencoffins = false;
    int generator = 0;
    // Loaded by the first level of the branch and shared by its later ones.
    std::unique_ptr<TilesetImage> tilesetImage;
    std::map<std::string, TileAnim> tileAnims;
    std::vector<BreakableEntry> breakables;
    std::vector<BlockerEntry> blockers;
    std::vector<BranchMapEntry> levelMaps;
    std::vector<TileAnim> wallDecor;
    std::vector<TileAnim> floor;
    std::string doorEwTop = "dungeon/door_wood3x3_ew_top.spr";
    std::string doorEwBottom = "dungeon/door_wood3x3_ew_bottom.spr";
    std::string doorNsLeft = "dungeon/door_wood3x3_ns_left.spr";
    std::string doorNsRight = "dungeon/door_wood3x3_ns_right.spr";
    std::string chestOpen = "dungeon/chest1_open.png";
    std::string chestClosed = "dungeon/chest1_closed.png";
    std::string chestBroken = "dungeon/chest1_broken.png";

    TileAnim* findTileAnimation(const std::string& name);
    void updateTileAnimations(int ms);
};

// File order (order of the closing tags); kept for the whole run.
extern std::vector<std::unique_ptr<BranchDef>> g_branches;

// The deepest depth the dungeon has; every depth from 0 to it must lie in a branch.
constexpr int kDeepestDepth = 9;
// The largest depth a database may name (a branch's or a room's range may reach past the dungeon).
constexpr int kMaxDepthNumber = 99;

// Loads "game//branchDB.xml" as a whole database. False, with a message naming the file, when it
// is missing or malformed, its root is not <branches>, or some depth of the dungeon lies in no
// branch.
bool loadBranchDB();
// Whether the loader fetches the decorations' pictures through the sprite cache.
enum class BranchPictures { Skip, Load };
// The same over bytes in memory (tests, fuzzing); `name` labels the messages. Appends to
// g_branches. A whole database's coverage of the depths is checked by `checkBranchCoverage`; a
// fragment may have any root and cover any depths.
bool parseBranchDB(const char* name, const char* data, size_t size, BranchPictures pictures = BranchPictures::Skip,
                   DatabaseScope scope = DatabaseScope::Fragment);
// False, with a message, when a depth from 0 to kDeepestDepth lies in no branch.
bool checkBranchCoverage();
// The first branch whose depth range holds `depth`, or null.
BranchDef* findBranchForDepth(int depth);
BranchDef* findBranchById(int id);
// Deletes every branch (tests and fuzzing start again from nothing).
void freeBranchDB();
