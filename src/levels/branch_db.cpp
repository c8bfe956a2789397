/*
 * Reads the dungeon's branches from an XML database and answers which branch belongs to a depth or
 * an id. The handler builds one branch at a time from the elements between its opening and closing
 * tags, then hands it to the global list that the lookups search. Loading has to come before any
 * lookup, and a whole database passes only if every depth has a branch. The tile animations live
 * inside the branches, where levels point at them and where they are advanced.
 */
#include "levels/branch_db.h"

#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_file.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/xml_database.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Owns the branches. Each is a separate allocation, so a BranchDef pointer from the lookups stays
// good while the list grows, until freeBranchDB.
std::vector<std::unique_ptr<BranchDef>> g_branches;

namespace {

const char* const kBranchDbPath = "game//branchDB.xml";

// Ranges of the numbers of the file. A tile set is at most kMaxImageSide pixels wide and tall at
// half size, in cells of half a square.
constexpr int kTilesetCells = kMaxImageSide / 32;
constexpr int kMaxBranchId = 255;

// A breakable without a png has a single sprite; one with a png has three pictures, for the whole
// object, its breaking and its remains. When both are given, the png wins and the sprite is not
// loaded.
void loadBreakablePictures(BreakableEntry& e) {
    if (e.png.empty()) {
        std::string path = dataPath(e.sprite);
        e.spriteImage = getOrLoadSprSprite(path.c_str(), path.c_str(), "", false, false, false);
        return;
    }
    std::string png = dataPath(e.png), series = dataPath(e.pngSeriesBreak), broken = dataPath(e.pngBroken);
    e.pngImage = getOrLoadPngSprite(png.c_str(), png.c_str(), true);
    e.breakAnim = getOrLoadAnimation(series.c_str(), series.c_str(), e.pngBreakNum, e.pngBreakFirst, e.pngBreakRate, true);
    e.brokenImage = getOrLoadPngSprite(broken.c_str(), broken.c_str(), true);
}

// The first source that is named wins, in the order sprite, pngSprite (an animated series), png.
// This differs from the breakables, where the png goes before the sprite.
void loadBlockerPicture(BlockerEntry& e) {
    if (!e.sprite.empty()) {
        std::string path = dataPath(e.sprite);
        e.image = getOrLoadSprSprite(path.c_str(), path.c_str(), "", false, false, false);
    } else if (e.pngSprite.empty()) {
        std::string path = dataPath(e.png);
        e.image = getOrLoadPngSprite(path.c_str(), path.c_str(), true);
    } else {
        std::string path = dataPath(e.pngSprite);
        e.image = getOrLoadAnimation(path.c_str(), path.c_str(), e.pngNum, e.pngFirst, e.pngRate, true);
    }
}

// Keeps the open branch to itself until its end tag, so a branch cut off in the middle never
// reaches g_branches.
class BranchDbHandler : public XmlDatabaseHandler {
public:
    BranchDbHandler(BranchPictures pictures, DatabaseScope scope) : pictures_(pictures) { setScope(scope, "branches"); }

    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "branch")) {
            // A branch left open by a malformed file is replaced, never leaked.
            parsing_ = std::make_unique<BranchDef>();
            parsing_->name = a.getString("name");
            parsing_->id = readInt(a, "id", 0, kMaxBranchId, 0);
            parsing_->depth = readInt(a, "depth", 0, kMaxDepthNumber, 0);
            parsing_->generator = readInt(a, "generator", 0, kMaxBranchId, 0);
            parsing_->corners = readFlag(a, "corners");
            return;
        }
        // Every other element belongs to the branch being parsed; before any branch it is ignored.
        BranchDef* b = parsing_.get();
        if (!b) return;
        if (namesEqual(name, "leveldata")) {
            // Both ends of the range are inclusive; findBranchForDepth and the coverage check go
            // by these two numbers.
            b->minLevel = readInt(a, "min", 0, kMaxDepthNumber, 0);
            b->maxLevel = readInt(a, "max", 0, kMaxDepthNumber, 0);
            b->bannerName = a.getString("banner");
            b->genshops = readFlag(a, "genshops");
            b->genlakes = readFlag(a, "genlakes");
            b->gencoffins = readFlag(a, "gencoffins");
        } else if (namesEqual(name, "map")) {
            b->levelMaps.push_back(BranchMapEntry{a.getString("map"), readInt(a, "level", 0, kMaxDepthNumber, 0)});
        } else if (namesEqual(name, "tileset")) {
            b->tilesetName = a.getString("name");
        } else if (namesEqual(name, "breakable")) {
            BreakableEntry e;
            e.name = a.getString("name");
            e.png = a.getString("png");
            e.pngBroken = a.getString("pngBroken");
            e.pngSeriesBreak = a.getString("pngSeriesBreak");
            e.pngBreakFirst = readInt(a, "pngBreakFirst", 0, kMaxSeriesFirst, 0);
            e.pngBreakNum = readInt(a, "pngBreakNum", 0, kMaxSprFrames, 0);
            e.pngBreakRate = readInt(a, "pngBreakRate", 0, kMaxFrameMs, 0);
            e.vis = readInt(a, "vis", INT_MIN, INT_MAX, 0);  // handed on to the object as it stands
            e.sfx = a.getString("sfx", "breakable");
            e.sprite = a.getString("sprite");
            // Pictures are loaded before the entry is copied into the list, since the copy would
            // not see what is loaded afterwards. After a reported fault no more are loaded, but
            // the entries are still read.
            if (pictures_ == BranchPictures::Load && !faulted()) loadBreakablePictures(e);
            b->breakables.push_back(e);
        } else if (namesEqual(name, "blocker")) {
            BlockerEntry e;
            e.sprite = a.getString("sprite");
            e.png = a.getString("png");
            e.pngSprite = a.getString("pngSprite");
            e.pngFirst = readInt(a, "pngFirst", 0, kMaxSeriesFirst, 0);
            e.pngNum = readInt(a, "pngNum", 0, kMaxSprFrames, 0);
            e.pngRate = readInt(a, "pngRate", 0, kMaxFrameMs, 0);
            // Non-zero means yes; the number is kept as it stands.
            e.passable = readInt(a, "passable", INT_MIN, INT_MAX, 0);
            e.animate = readInt(a, "animate", INT_MIN, INT_MAX, 0);
            if (pictures_ == BranchPictures::Load && !faulted()) loadBlockerPicture(e);
            b->blockers.push_back(e);
        } else if (namesEqual(name, "chestinfo")) {
            // Asking for the attribute first lets a missing one leave the branch's present value
            // in place; the doors below work the same way.
            if (a.has("open")) b->chestOpen = a.getString("open");
            if (a.has("closed")) b->chestClosed = a.getString("closed");
            if (a.has("broken")) b->chestBroken = a.getString("broken");
        } else if (namesEqual(name, "doorinfo")) {
            if (a.has("ew_top")) b->doorEwTop = a.getString("ew_top");
            if (a.has("ew_bottom")) b->doorEwBottom = a.getString("ew_bottom");
            if (a.has("ns_left")) b->doorNsLeft = a.getString("ns_left");
            if (a.has("ns_right")) b->doorNsRight = a.getString("ns_right");
        } else if (namesEqual(name, "seed")) {
            b->seedRooms.push_back(a.getString("name"));
        } else if (namesEqual(name, "tile")) {
            std::string tileName = a.getString("name");
            TileAnim t = readTile(a);
            // "wallDecor" and "floor" may occur many times: each adds a variant, from which
            // buildTileGraphics draws at random. Any other name is a key, and a later tile of the
            // same name replaces the earlier one.
            if (tileName == "wallDecor") {
                b->wallDecor.push_back(t);
            } else if (tileName == "floor") {
                b->floor.push_back(t);
            } else {
                b->tileAnims[tileName] = t;
            }
        } else if (namesEqual(name, "music")) {
            b->music = a.getString("name");
        }
    }

    void endElement(const char* name) override {
        if (namesEqual(name, "branch") && parsing_) {
            // The move leaves `parsing_` null, so elements between this tag and the next branch
            // are ignored.
            g_branches.push_back(std::move(parsing_));
        }
    }

private:
    TileAnim readTile(const XmlAttributes& a) {
        TileAnim t;
        t.startX = readInt(a, "startX", -1, kTilesetCells - 1, -1);
        t.startY = readInt(a, "startY", -1, kTilesetCells - 1, -1);
        t.endX = readInt(a, "endX", -1, kTilesetCells - 1, -1);
        t.endY = readInt(a, "endY", -1, kTilesetCells - 1, -1);
        t.numframes = readInt(a, "numframes", -1, kTilesetCells, -1);
        t.skip = readInt(a, "skip", 0, kTilesetCells - 1, 0);
        t.framerate = readInt(a, "framerate", 0, kMaxFrameMs, 0);
        t.pingpong = readFlag(a, "pingpong") ? 1 : 0;
        // A tile without an end is one cell in size. This has to come before the check, which
        // would take the -1 for an end that lies before the start.
        if (t.endX == -1) t.endX = t.startX;
        if (t.endY == -1) t.endY = t.startY;
        checkTileInsideTheTileset(a, t);
        return t;
    }

    // Every frame of a placed tile must lie inside the largest tile set, with its end cells at or
    // after its start cells.
    void checkTileInsideTheTileset(const XmlAttributes& a, const TileAnim& t) {
        // A tile without a start cell has no place in the tile set, so there is nothing to check.
        if (t.startX < 0 || t.startY < 0) return;
        // Each frame lies `skip` columns to the right of the one before. A tile that ends at
        // column 3, with a skip of 2 and 4 frames, reaches column 3 + 2 * 3 = 9. Rows need no such
        // sum, because the frames do not move down and readTile limits the end row.
        const int lastFrame = t.numframes > 1 ? t.numframes - 1 : 0;
        const std::string tile = "<tile> \"" + a.getString("name") + "\"";
        if (t.endX < t.startX || t.endY < t.startY) {
            reportFault(tile + " ends at cell (" + std::to_string(t.endX) + ", " + std::to_string(t.endY) +
                        "), before its start (" + std::to_string(t.startX) + ", " + std::to_string(t.startY) + ")");
        } else if (t.endX + t.skip * lastFrame >= kTilesetCells) {
            reportFault(tile + " reaches cell column " + std::to_string(t.endX + t.skip * lastFrame) +
                        " in its last frame; a tile set has columns 0 to " + std::to_string(kTilesetCells - 1));
        }
    }

    BranchPictures pictures_;
    std::unique_ptr<BranchDef> parsing_;
};

}  // namespace

BranchDef::BranchDef() = default;
BranchDef::~BranchDef() = default;

// Moves on by one frame at most in a call and keeps the rest of the time. With a frame rate of 100
// and the timer at 90, 30 ms more make 120: the frame changes and 20 remain. After a long pause
// the animation catches up by one frame a call.
void TileAnim::advance(int ms) {
    if (numframes == -1) return;
    // A still-running timer (a frame rate of 0, long frames) saturates instead of wrapping.
    timer = static_cast<int>(std::clamp<long long>(static_cast<long long>(timer) + ms, INT_MIN, INT_MAX));
    if (timer <= framerate) return;
    timer -= framerate;
    frame += step;
    if (pingpong) {
        // Turns at the last frame of the strip, so no frame past it is ever shown.
        if (numframes <= 1) {
            frame = 0;
        } else if (frame >= numframes - 1) {
            frame = numframes - 1;
            step = -1;
        } else if (frame <= 0) {
            frame = 0;
            step = 1;
        }
    } else if (frame <= 0 || frame >= numframes) {
        frame = 0;
    }
}

// Gives null for an unknown name. The result points into the branch itself, so all squares with
// the same tile share one animation and move in step.
TileAnim* BranchDef::findTileAnimation(const std::string& tileName) {
    auto it = tileAnims.find(tileName);
    return it == tileAnims.end() ? nullptr : &it->second;
}

// Meant to be called once per time step and not once per square, because the squares share these
// tiles. The floor variants are not advanced.
void BranchDef::updateTileAnimations(int ms) {
    for (auto& entry : tileAnims) entry.second.advance(ms);
    for (TileAnim& t : wallDecor) t.advance(ms);
}

bool parseBranchDB(const char* name, const char* data, size_t size, BranchPictures pictures, DatabaseScope scope) {
    BranchDbHandler handler(pictures, scope);
    const bool ok = parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
    // A fragment need not cover all depths, so only a whole database is checked. The check looks
    // at everything in g_branches, including branches that were there before this call.
    return ok && (scope == DatabaseScope::Fragment || checkBranchCoverage());
}

// Stops at the first gap and logs that depth alone: with branches for 0 to 3 and 5 upwards, it
// names depth 4. Once it has passed, findBranchForDepth finds a branch for every depth from 0 to
// kDeepestDepth.
bool checkBranchCoverage() {
    for (int depth = 0; depth <= kDeepestDepth; ++depth) {
        if (!findBranchForDepth(depth)) {
            logLine(std::string("The database ") + kBranchDbPath + " has no branch for depth " + std::to_string(depth));
            return false;
        }
    }
    return true;
}

// Adds to g_branches without emptying it. After a second load without freeBranchDB in between, the
// lookups would still find the older branches first.
bool loadBranchDB() {
    BranchDbHandler handler(BranchPictures::Load, DatabaseScope::Whole);
    if (!loadXmlDatabase(kBranchDbPath, handler, ParseAnnounce::Quiet)) return false;
    for (auto& b : g_branches) b->tilesetImage.reset();
    return checkBranchCoverage();
}

// Where ranges overlap, the branch that was read first wins: with 1 to 5 followed by 5 to 8, depth
// 5 belongs to the first. A depth outside all ranges gives null.
BranchDef* findBranchForDepth(int depth) {
    for (auto& b : g_branches) {
        if (b->minLevel <= depth && depth <= b->maxLevel) return b.get();
    }
    return nullptr;
}

// Ids are not checked for duplicates; the first branch with the id is returned, or null if there
// is none.
BranchDef* findBranchById(int id) {
    for (auto& b : g_branches) {
        if (b->id == id) return b.get();
    }
    return nullptr;
}

// Ends the life of every branch and its tiles. Levels keep pointers to those tiles in their tile
// maps, so none of these may be used afterwards.
void freeBranchDB() { g_branches.clear(); }
