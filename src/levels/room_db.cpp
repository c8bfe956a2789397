/*
 * Turns the XML room database into the RoomDef templates of g_roomDefs and checks that they can
 * make a dungeon. A handler builds one template at a time: a room element opens it, the elements
 * inside fill its grids and record lists, and its closing tag completes and appends it. Bytes from
 * the file and from memory take the same path, which ends by sizing g_roomUseCounts to the list.
 * The check against the branches belongs after the load, since it reads the connector cells
 * indexed at the closing tags.
 */
#include "levels/room_db.h"

#include "engine/sprite.h"
#include "engine/sprite_file.h"
#include "levels/branch_db.h"
#include "platform/log.h"
#include "platform/xml_database.h"

#include <algorithm>
#include <memory>

// The list owns the templates through pointers, so a RoomDef* from findRoomDef() survives later
// appends and lasts until freeRooms().
std::vector<std::unique_ptr<RoomDef>> g_roomDefs;
std::vector<int> g_roomUseCounts;

namespace {


// Ranges of the numbers of the file.
constexpr int kMaxHordeNumber = 100;
constexpr int kMaxLootAmount = 1000;

// A shop needs a keeper's home and post; a template that draws neither gets its first floor cell.
void defaultShopkeeperCells(RoomDef& room, bool hasHome, bool hasPost) {
    if (hasHome && hasPost) return;
    int fx = 0, fy = 0;
    bool found = false;
    // Goes row by row from the top and ends at the first floor cell; without one, (0, 0) stands.
    // An 'S' or 's' is stored as floor too, so a template whose only row is "#S." has its home at
    // (1, 0) and gets its post there as well.
    for (int y = 0; y < room.height && !found; ++y) {
        for (int x = 0; x < room.width && !found; ++x) {
            if (room.cell(x, y) == kCellFloor) {
                fx = x;
                fy = y;
                found = true;
            }
        }
    }
    if (!hasHome) {
        room.shopkeeperHomeX = fx;
        room.shopkeeperHomeY = fy;
    }
    if (!hasPost) {
        room.shopkeeperPostX = fx;
        room.shopkeeperPostY = fy;
    }
}

// Builds templates from the parser's events. room_ is null outside a room element, which is how
// stray records are recognised; row_, hasHome_ and hasPost_ describe the room being built and are
// reset with each new one.
class RoomsHandler : public XmlDatabaseHandler {
public:
    explicit RoomsHandler(DatabaseScope scope) { setScope(scope, "rooms"); }
    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "room")) {
            std::string roomName = a.getString("name");
            int width = readInt(a, "width", 0, kMaxRoomSide, 0);
            int height = readInt(a, "height", 0, kMaxRoomSide, 0);
            room_ = std::make_unique<RoomDef>(roomName, width, height);
            row_ = 0;
            hasHome_ = hasPost_ = false;
            return;
        }
        // Records and rows outside a room are ignored.
        RoomDef* r = room_.get();
        if (!r) return;
        if (namesEqual(name, "flags")) {
            // The current value serves as the fallback, so a missing attribute keeps the range 0
            // to 25 set by RoomDef.
            r->minLevel = readInt(a, "minLevel", 0, kMaxDepthNumber, r->minLevel);
            r->maxLevel = readInt(a, "maxLevel", 0, kMaxDepthNumber, r->maxLevel);
            const struct {
                const char* attribute;
                int* flag;
            } flags[] = {{"shop", &r->shop},         {"zoo", &r->zoo},           {"quest", &r->quest},
                         {"special", &r->special},   {"notraps", &r->notraps},   {"nomonsters", &r->nomonsters},
                         {"noblockers", &r->noblockers}, {"notreasure", &r->notreasure}};
            for (const auto& f : flags) {
                if (a.has(f.attribute)) *f.flag = readFlag(a, f.attribute) ? 1 : 0;
            }
        } else if (namesEqual(name, "customblocker")) {
            r->customBlockers.push_back(readCustom(*r, a, true));
        } else if (namesEqual(name, "trap")) {
            r->traps.push_back(RoomTrapRecord{readX(*r, a), readY(*r, a), a.getString("name"), readPercent(a)});
        } else if (namesEqual(name, "monster")) {
            r->monsters.push_back(RoomMonsterRecord{readX(*r, a), readY(*r, a), a.getString("name"), readPercent(a)});
        } else if (namesEqual(name, "pedestal")) {
            r->pedestals.push_back(
                RoomSpawnRecord{readX(*r, a), readY(*r, a), a.getString("text"), a.getString("name"), readPercent(a)});
        } else if (namesEqual(name, "element")) {
            r->elements.push_back(RoomContentRecord{readX(*r, a), readY(*r, a), a.getString("type"), a.getString("contents")});
        } else if (namesEqual(name, "loot")) {
            r->loot.push_back(RoomElement{readX(*r, a), readY(*r, a), a.getString("type"), a.getString("subtype", "random"),
                                          readPercent(a), readInt(a, "amount", 1, kMaxLootAmount, 1)});
        } else if (namesEqual(name, "horde")) {
            r->hordes.push_back(RoomHordeRecord{readX(*r, a), readY(*r, a), a.getString("name"),
                                                readInt(a, "min", 0, kMaxHordeNumber, 0),
                                                readInt(a, "additional", 0, kMaxHordeNumber, 0), readPercent(a)});
        } else if (namesEqual(name, "customengraving")) {
            r->customEngravings.push_back(readCustom(*r, a, false));
        } else if (namesEqual(name, "row")) {
            readRow(*r, a.getString("text"));
        }
    }

    void endElement(const char* name) override {
        if (namesEqual(name, "room") && room_) {
            // The keeper's cells wait for the closing tag: only then have all the rows been read,
            // and the shop flag is known wherever the flags element stood.
            if (room_->shop) defaultShopkeeperCells(*room_, hasHome_, hasPost_);
            // Indexing needs the finished layout and must come before the move, which leaves room_
            // null and so closes the room to later records.
            room_->indexCells();
            g_roomDefs.push_back(std::move(room_));
        }
    }

private:
    // A record's place is a cell of its template.
    int readX(const RoomDef& r, const XmlAttributes& a) { return readInt(a, "x", 0, std::max(0, r.width - 1), 0); }
    int readY(const RoomDef& r, const XmlAttributes& a) { return readInt(a, "y", 0, std::max(0, r.height - 1), 0); }
    int readPercent(const XmlAttributes& a) { return readInt(a, "percent", 0, 100, 100); }

    // Reads the fields that blockers and engravings share; visblock is looked up only for a
    // blocker and stays false for an engraving.
    RoomCustomRecord readCustom(const RoomDef& room, const XmlAttributes& a, bool blocker) {
        RoomCustomRecord r;
        r.name = a.getString("name");
        r.sprite = a.getString("sprite");
        r.description = a.getString("description");
        r.passable = readFlag(a, "passable");
        r.x = readX(room, a);
        r.y = readY(room, a);
        r.pngSprite = a.getString("pngSprite");
        r.pngFirst = readInt(a, "pngFirst", 0, kMaxSeriesFirst, 0);
        r.pngNum = readInt(a, "pngNum", 0, kMaxSprFrames, 0);
        r.pngRate = readInt(a, "pngRate", 0, kMaxFrameMs, 0);
        r.visblock = blocker && readFlag(a, "visblock");
        return r;
    }

    // Stores one line of the drawing, a character per cell. Text shorter than the width leaves the
    // remaining cells void, and characters beyond the width are dropped.
    void readRow(RoomDef& r, const std::string& text) {
        // Rows past the template's height are ignored.
        if (row_ >= r.height) return;
        // The row counts even when its text is empty, so an empty row element makes a whole row of
        // void.
        int y = row_++;
        for (int x = 0; x < r.width && x < static_cast<int>(text.size()); ++x) {
            // Row-major, as RoomDef::cell() reads it: in a template 5 wide, column 3 of row 2 is 2
            // * 5 + 3 = 13.
            size_t i = static_cast<size_t>(y) * r.width + x;
            uint8_t cell = kCellVoid;
            switch (text[static_cast<size_t>(x)]) {
                case '#': cell = kCellWall; break;
                case '.': cell = kCellFloor; break;
                case '@': cell = kCellFloor; r.markerGrid[i] = 2; break;
                case 'P': cell = kCellWall; r.markerGrid[i] = 1; break;
                case '^': cell = kCellFloor; r.markerGrid[i] = 3; break;
                case 'D': cell = kCellConnector; break;
                case 'd': cell = kCellConnector; r.doorGrid[i] = 1; break;
                case 'W': cell = kCellWater; break;
                case 'L': cell = kCellLava; break;
                case 'G': cell = kCellGoo; break;
                case 'I': cell = kCellIce; break;
                case 'X': cell = kCellBlockedFloor; break;
                // One home and one post are kept per template, so a later 'S' or 's' replaces the
                // place of an earlier one, though both cells become floor.
                case 'S':
                    cell = kCellFloor;
                    r.shopkeeperHomeX = x;
                    r.shopkeeperHomeY = y;
                    hasHome_ = true;
                    break;
                case 's':
                    cell = kCellFloor;
                    r.shopkeeperPostX = x;
                    r.shopkeeperPostY = y;
                    hasPost_ = true;
                    break;
                case 'i':
                    cell = kCellFloor;
                    r.itemPositions.emplace_back(x, y);
                    break;
                default: break;
            }
            r.layout[i] = cell;
        }
    }

    std::unique_ptr<RoomDef> room_;
    int row_ = 0;
    bool hasHome_ = false;
    bool hasPost_ = false;
};

bool parseWith(const char* name, const char* data, size_t size, bool fromFile, DatabaseScope scope) {
    RoomsHandler handler(scope);
    bool ok = fromFile ? loadXmlDatabase(name, handler)
                       : parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
    // Done even after a failed parse, because rooms closed before the error are already in the
    // list and the counts must match it index by index. It also zeroes the marks of templates
    // loaded earlier.
    g_roomUseCounts.assign(g_roomDefs.size(), 0);
    return ok;
}

}  // namespace

// The grids start as zeros, which is kCellVoid, so cells that no row reaches are void.
RoomDef::RoomDef(std::string roomName, int w, int h)
    : width(w),
      height(h),
      name(std::move(roomName)),
      layout(static_cast<size_t>(w) * h, 0),
      doorGrid(static_cast<size_t>(w) * h, 0),
      markerGrid(static_cast<size_t>(w) * h, 0) {}

// Rebuilds both lists from the layout, clearing them first so that a second call does not double
// them. A later change to the layout needs another call.
void RoomDef::indexCells() {
    solidCells.clear();
    connectorCells.clear();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (cell(x, y) != kCellVoid) solidCells.push_back(RoomCellRef{x, y, cell(x, y)});
    // Row by row, while the walk above goes column by column; the generator follows these orders,
    // so the two loops must not be merged.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (cell(x, y) == kCellConnector) connectorCells.emplace_back(x, y);
}

bool parseRooms(const char* name, const char* data, size_t size, DatabaseScope scope) {
    return parseWith(name, data, size, false, scope);
}

bool loadRooms() { return parseWith(kRoomsPath, nullptr, 0, true, DatabaseScope::Whole); }

// Compares names in list order, so the first of two templates with the same name is found.
RoomDef* findRoomDef(const std::string& roomName) {
    for (auto& r : g_roomDefs) {
        if (r->name == roomName) return r.get();
    }
    return nullptr;
}

bool checkRoomsAgainstBranches() {
    auto fail = [](const std::string& what) {
        logLine(std::string("The database ") + kRoomsPath + " cannot make the dungeon: " + what);
        return false;
    };
    if (g_roomDefs.empty() || g_roomDefs[0]->width < 1 || g_roomDefs[0]->height < 1) {
        return fail("its first room, where a new game starts, is missing or empty");
    }
    for (int depth = 0; depth <= kDeepestDepth; ++depth) {
        BranchDef* branch = findBranchForDepth(depth);
        if (!branch) return fail("no branch holds depth " + std::to_string(depth));
        // Depth 0 begins with the first room, already checked above, so it needs no seed room or
        // other candidate.
        bool canStart = depth == 0;
        for (const std::string& seed : branch->seedRooms) {
            RoomDef* r = findRoomDef(seed);
            if (!r || r->width < 1 || r->height < 1) {
                return fail("the seed room \"" + seed + "\" of the branch \"" + branch->name + "\" is missing or empty");
            }
            canStart = true;
        }
        bool canGrow = false;
        for (auto& r : g_roomDefs) {
            bool inRange = r->minLevel <= depth && depth <= r->maxLevel;
            // Beginning a level takes three connectors; growing one takes a single connector, but
            // a room without the quest, shop, zoo or special flag. A plain template for levels 2
            // to 5 with two connectors can therefore grow those depths but begin none of them.
            if (inRange && r->width * r->height >= 1 && r->connectorCount() >= 3) canStart = true;
            if (inRange && !r->quest && !r->shop && !r->zoo && !r->special && r->connectorCount() >= 1) canGrow = true;
        }
        if (!canStart) return fail("no room can begin a level at depth " + std::to_string(depth));
        if (!canGrow) return fail("no room can grow a level at depth " + std::to_string(depth));
    }
    return true;
}

void freeRooms() {
    g_roomDefs.clear();
    g_roomUseCounts.clear();
}
