#include "levels/room_db.h"

#include "levels/branch_db.h"
#include "platform/log.h"
#include "platform/xml_database.h"

#include <memory>

std::vector<std::unique_ptr<RoomDef>> g_roomDefs;
std::vector<int> g_roomUseCounts;

namespace {

const char* const kRoomsPath = "game//rooms.xml";

int flag(const XmlAttributes& a, const char* name) { return a.getInt(name) != 0 ? 1 : 0; }

RoomCustomRecord readCustom(const XmlAttributes& a, bool blocker) {
    RoomCustomRecord r;
    r.name = a.getString("name");
    r.sprite = a.getString("sprite");
    r.description = a.getString("description");
    r.passable = a.getInt("passable") != 0;
    r.x = a.getInt("x");
    r.y = a.getInt("y");
    r.pngSprite = a.getString("pngSprite");
    r.pngFirst = a.getInt("pngFirst");
    r.pngNum = a.getInt("pngNum");
    r.pngRate = a.getInt("pngRate");
    r.visblock = blocker && a.getInt("visblock") != 0;
    return r;
}

// A shop needs a keeper's home and post; a template that draws neither gets its first floor cell.
void defaultShopkeeperCells(RoomDef& room, bool hasHome, bool hasPost) {
    if (hasHome && hasPost) return;
    int fx = 0, fy = 0;
    bool found = false;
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

class RoomsHandler : public XmlDatabaseHandler {
public:
    explicit RoomsHandler(const char* fileName) : fileName_(fileName) {}

    void startElement(const char* name, const XmlAttributes& a) override {
        if (namesEqual(name, "room")) {
            std::string roomName = a.getString("name");
            int width = a.getInt("width");
            int height = a.getInt("height");
            if (width < 0 || height < 0 || width > kMaxRoomSide || height > kMaxRoomSide) {
                logLine(std::string("The database ") + fileName_ + ": the room \"" + roomName + "\" is " +
                        std::to_string(width) + " by " + std::to_string(height) + "; each side must be 0 to " +
                        std::to_string(kMaxRoomSide));
                failed_ = true;
                width = height = 0;
            }
            room_ = std::make_unique<RoomDef>(roomName, width, height);
            row_ = 0;
            hasHome_ = hasPost_ = false;
            return;
        }
        // Records and rows outside a room are ignored.
        RoomDef* r = room_.get();
        if (!r) return;
        if (namesEqual(name, "flags")) {
            if (a.has("minLevel")) r->minLevel = a.getInt("minLevel");
            if (a.has("maxLevel")) r->maxLevel = a.getInt("maxLevel");
            if (a.has("shop")) r->shop = flag(a, "shop");
            if (a.has("zoo")) r->zoo = flag(a, "zoo");
            if (a.has("quest")) r->quest = flag(a, "quest");
            if (a.has("special")) r->special = flag(a, "special");
            if (a.has("notraps")) r->notraps = flag(a, "notraps");
            if (a.has("nomonsters")) r->nomonsters = flag(a, "nomonsters");
            if (a.has("noblockers")) r->noblockers = flag(a, "noblockers");
            if (a.has("notreasure")) r->notreasure = flag(a, "notreasure");
        } else if (namesEqual(name, "customblocker")) {
            r->customBlockers.push_back(readCustom(a, true));
        } else if (namesEqual(name, "trap")) {
            r->traps.push_back(RoomTrapRecord{a.getInt("x"), a.getInt("y"), a.getString("name"), a.getInt("percent", 100)});
        } else if (namesEqual(name, "monster")) {
            r->monsters.push_back(
                RoomMonsterRecord{a.getInt("x"), a.getInt("y"), a.getString("name"), a.getInt("percent", 100)});
        } else if (namesEqual(name, "pedestal")) {
            r->pedestals.push_back(RoomSpawnRecord{a.getInt("x"), a.getInt("y"), a.getString("text"), a.getString("name"),
                                                   a.getInt("percent", 100)});
        } else if (namesEqual(name, "element")) {
            r->elements.push_back(
                RoomContentRecord{a.getInt("x"), a.getInt("y"), a.getString("type"), a.getString("contents")});
        } else if (namesEqual(name, "loot")) {
            r->loot.push_back(RoomElement{a.getInt("x"), a.getInt("y"), a.getString("type"),
                                          a.getString("subtype", "random"), a.getInt("percent", 100),
                                          a.getInt("amount", 1)});
        } else if (namesEqual(name, "horde")) {
            r->hordes.push_back(RoomHordeRecord{a.getInt("x"), a.getInt("y"), a.getString("name"), a.getInt("min"),
                                                a.getInt("additional"), a.getInt("percent", 100)});
        } else if (namesEqual(name, "customengraving")) {
            r->customEngravings.push_back(readCustom(a, false));
        } else if (namesEqual(name, "row")) {
            readRow(*r, a.getString("text"));
        }
    }

    void endElement(const char* name) override {
        if (namesEqual(name, "room") && room_) {
            if (room_->shop) defaultShopkeeperCells(*room_, hasHome_, hasPost_);
            room_->indexCells();
            g_roomDefs.push_back(std::move(room_));
        }
    }

    bool failed() const { return failed_; }

private:
    void readRow(RoomDef& r, const std::string& text) {
        // Rows past the template's height are ignored.
        if (row_ >= r.height) return;
        int y = row_++;
        for (int x = 0; x < r.width && x < static_cast<int>(text.size()); ++x) {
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

    const char* fileName_;
    std::unique_ptr<RoomDef> room_;
    int row_ = 0;
    bool hasHome_ = false;
    bool hasPost_ = false;
    bool failed_ = false;
};

bool parseWith(const char* name, const char* data, size_t size, bool fromFile) {
    RoomsHandler handler(name);
    bool ok = fromFile ? loadXmlDatabase(name, handler)
                       : parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
    g_roomUseCounts.assign(g_roomDefs.size(), 0);
    return ok && !handler.failed();
}

}  // namespace

RoomDef::RoomDef(std::string roomName, int w, int h)
    : width(w),
      height(h),
      name(std::move(roomName)),
      layout(static_cast<size_t>(w) * h, 0),
      doorGrid(static_cast<size_t>(w) * h, 0),
      markerGrid(static_cast<size_t>(w) * h, 0) {}

void RoomDef::indexCells() {
    solidCells.clear();
    connectorCells.clear();
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (cell(x, y) != kCellVoid) solidCells.push_back(RoomCellRef{x, y, cell(x, y)});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (cell(x, y) == kCellConnector) connectorCells.emplace_back(x, y);
}

bool parseRooms(const char* name, const char* data, size_t size) { return parseWith(name, data, size, false); }

bool loadRooms() { return parseWith(kRoomsPath, nullptr, 0, true); }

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
