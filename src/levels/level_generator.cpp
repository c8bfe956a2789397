/*
 * Builds a level by accretion: one room template is stamped at a random spot, its connector
 * squares enter a queue, and each queued connector is either joined to another template that fits
 * or walled up. generate runs its passes in an order they depend on: layout, floor around
 * doorways, staircases, then the list of water squares. Growth and stampRoom communicate through
 * two globals, the connector queue and the floor count, so both are reset before an attempt
 * starts. levelLayoutDigest reduces a level's layout to one 64-bit value.
 */
#include "levels/level_generator.h"

#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/room_db.h"
#include "platform/log.h"
#include "platform/random.h"
#include "world/tweak_db.h"
#include "levels/object_queues.h"
#include "world/text_generators.h"

#include <memory>
#include <string>

// Level coordinates of connectors still to be handled, oldest first. stampRoom appends at the back
// while generateLayout takes from the front, so growth spreads breadth-first from the first room.
std::list<std::pair<int, int>> g_pendingConnectors;
// Raised by stampRoom for cells that are plain floor in the template. Shop and zoo floor count
// too, because they are converted after the count; blocked floor does not, and openAroundDoorways
// leaves the figure alone.
int g_floorSquareCount = 0;

namespace {

// Draws of templates not allowed here, in a row, before the search gives up: only a room
// database that the start-up check refuses gets that far.
constexpr int kMaxIneligibleDraws = 100000;
// Squares drawn for one staircase before the level is given up: any level has thousands.
constexpr int kMaxStairDraws = 1000000;
// Squared distance, which spares a square root: 400 is 20 squares. An offset of (12, 16) gives 144
// + 256 = 400 and is far enough, since the test is strictly less than.
constexpr int kStairSpacingSquared = 400;
// Rejections for closeness allowed per staircase. The 4001st close candidate is taken anyway, so a
// cramped level still gets its stairs.
constexpr int kMaxStairRejections = 4000;

// A range test, so it depends on the fluid codes staying contiguous from kTerrainWater to
// kTerrainIce.
bool isFluidCode(int t) { return t >= kTerrainWater && t <= kTerrainIce; }

void reportGenerationFailure(const Level& level, const std::string& why) {
    logLine("Could not generate the level of depth " + std::to_string(level.depth) + ": " + why);
}

// Needs the squares to be allocated already, as it walks all of them. Use counts, shop count and
// the zoo flag are cleared with the rooms, so a new attempt may draw once-only templates again.
void resetForGeneration(Level& level) {
    level.invalidateSight();
    g_floorSquareCount = 0;
    level.roomNames.clear();
    level.roomNodes.clear();
    g_roomUseCounts.assign(g_roomDefs.size(), 0);
    level.roomCount = 0;
    level.shopCount = 0;
    level.placedRooms.clear();
    level.zooPlaced = 0;
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            Square* s = level.squareAt(x, y);
            s->terrain = 0;
            s->roomIndex = 0;
            s->doorFlags = 0;
            s->stairIndex = 0;
            s->blocked = 0;
            s->oiled = 0;
            s->mapped = s->shown = s->lit = s->explored = s->inView = 0;
            s->pathNode.x = x;
            s->pathNode.y = y;
        }
    }
    // generateFromRoom and a failed growth can leave entries behind; they would refer to squares
    // of a layout that is gone.
    g_pendingConnectors.clear();
}

// x1 and y1 are exclusive: a room 7 wide at x = 10 gets x1 = 17, and its last column is 16.
std::unique_ptr<RoomNode> makeNode(int index, RoomDef* room, int x, int y) {
    auto node = std::make_unique<RoomNode>(index);
    node->room = room;
    node->x0 = x;
    node->y0 = y;
    node->x1 = x + room->width;
    node->y1 = y + room->height;
    return node;
}

// Also rejects a null template, which is how a failed draw or lookup is caught. The size limit
// keeps the argument of the later randomBelow calls at 1 or more: a room 98 wide on a level 100
// wide gives 100 - 98 - 1 = 1.
bool fitsInside(const Level& level, const RoomDef* room) {
    return room && room->width >= 1 && room->height >= 1 && room->width <= level.width - 2 &&
           room->height <= level.height - 2;
}

// The first room: the start room at depth 0, else a seed room of the branch, else any template
// allowed at this depth with three connectors or more.
RoomDef* drawFirstRoom(Level& level, BranchDef* branch) {
    if (level.depth == 0) return g_roomDefs[0].get();
    if (!branch->seedRooms.empty()) {
        // A seed room is taken whatever its depth range or connector count; those tests apply to
        // the open draw below.
        int pick = randomBelow(static_cast<int>(branch->seedRooms.size()));
        return findRoomDef(branch->seedRooms[static_cast<size_t>(pick)]);
    }
    for (int draws = 0; draws < kMaxIneligibleDraws; ++draws) {
        RoomDef* room = g_roomDefs[static_cast<size_t>(randomBelow(static_cast<int>(g_roomDefs.size())))].get();
        if (room->minLevel <= level.depth && level.depth <= room->maxLevel && room->width * room->height >= 1 &&
            room->connectorCount() >= 3) {
            return room;
        }
    }
    return nullptr;
}

void placeFirstRoom(Level& level, RoomDef* room) {
    // Leaves a border of one square. With a level 100 wide and a room 20 wide, x runs from 1 to
    // 79, so the last column is at most 98. This is looser than the three squares roomFits demands
    // of later rooms.
    int x = 1 + randomBelow(level.width - room->width - 1);
    int y = 1 + randomBelow(level.height - room->height - 1);
    level.stampRoom(room, x, y, 0);
    if (level.depth == 0) {
        level.playerStartX = x + 4;
        level.playerStartY = y + 3;
    }
    // Node 0 matches the room index 0 that stampRoom has just written. Growth keeps this pairing
    // by adding one node for each stamped room, and uses it to find a connector's owner.
    level.roomNodes.push_back(makeNode(0, room, x, y));
}

// Depth limits are inclusive. Zoo and special templates are limited to one placement by growth,
// shops by a tweakable count; the state consulted here is updated as rooms are placed, so the
// answer for one template can change during an attempt.
bool allowedInGrowth(const Level& level, const RoomDef& room, int index) {
    if (room.quest) return false;
    if (room.zoo && level.zooPlaced) return false;
    if (room.shop && level.shopCount >= getTweakInt("max shops")) return false;
    if (room.special && g_roomUseCounts[static_cast<size_t>(index)]) return false;
    return room.minLevel <= level.depth && level.depth <= room.maxLevel;
}

enum class Growth { Placed, NothingFits, NoRoomAllowed };

// Up to five allowed templates are tried on the connector (cx, cy), each at its connector cells
// in row order.
Growth growAtConnector(Level& level, int cx, int cy) {
    const int templates = static_cast<int>(g_roomDefs.size());
    for (int tries = 0; tries < 5; ++tries) {
        int index = -1;
        for (int draws = 0; draws < kMaxIneligibleDraws && index < 0; ++draws) {
            int candidate = randomBelow(templates);
            if (allowedInGrowth(level, *g_roomDefs[static_cast<size_t>(candidate)], candidate)) index = candidate;
        }
        // No template passed the filter in all those draws, which retrying other connectors would
        // not cure, so the caller gives up the whole level.
        if (index < 0) return Growth::NoRoomAllowed;
        // At the cap the tries run out and the result is NothingFits, so remaining connectors are
        // walled up and the queue still drains. Room indices are stored in 8 bits, so the cap must
        // not let them pass 255.
        if (static_cast<int>(level.roomNodes.size()) >= kMaxRoomsPerLevel) continue;
        RoomDef* room = g_roomDefs[static_cast<size_t>(index)].get();
        for (const auto& connector : room->connectorCells) {
            // Shifts the template so that its connector lands on the open one: connector cell (0,
            // 4) on square (30, 20) puts the room's corner at (30, 16).
            int x = cx - connector.first, y = cy - connector.second;
            if (!level.roomFits(room, x, y)) continue;
            auto node = makeNode(static_cast<int>(level.roomNodes.size()), room, x, y);
            node->shopOrZoo = room->shop || room->zoo ? 1 : 0;
            // Must be read before stampRoom, which overwrites the shared square's room index with
            // that of the new room.
            RoomNode* owner = level.roomNodes[level.squareAt(cx, cy)->roomIndex].get();
            node->neighbours.push_back(owner);
            // Neighbours are raw pointers. They stay valid when roomNodes grows, because the
            // vector holds unique_ptrs and the nodes themselves do not move.
            owner->neighbours.push_back(node.get());
            level.roomNodes.push_back(std::move(node));
            level.stampRoom(room, x, y, 0);
            g_roomUseCounts[static_cast<size_t>(index)] = 1;
            if (room->zoo) level.zooPlaced = 1;
            return Growth::Placed;
        }
    }
    return Growth::NothingFits;
}

// Rooms accrete from the first one until no connector is open; an attempt with too few rooms
// or too little floor starts again, a bounded number of times.
bool generateLayout(Level& level) {
    BranchDef* branch = level.getBranch();
    if (!branch) {
        reportGenerationFailure(level, "no branch holds it");
        return false;
    }
    // drawFirstRoom indexes the template list without checking it, so an empty list has to stop
    // here.
    if (g_roomDefs.empty()) {
        reportGenerationFailure(level, "there are no rooms");
        return false;
    }
    // Only a layout that ends too small is retried. A missing first room or a lack of allowed
    // templates fails at once.
    for (int attempt = 0; attempt < kMaxGenerationAttempts; ++attempt) {
        resetForGeneration(level);
        RoomDef* first = drawFirstRoom(level, branch);
        if (!fitsInside(level, first)) {
            reportGenerationFailure(level, "no room can begin it");
            return false;
        }
        placeFirstRoom(level, first);
        while (!g_pendingConnectors.empty()) {
            auto [cx, cy] = g_pendingConnectors.front();
            Growth growth = growAtConnector(level, cx, cy);
            if (growth == Growth::NoRoomAllowed) {
                reportGenerationFailure(level, "no room may grow it");
                return false;
            }
            // Removing the front after growth is sound because stampRoom only appends, so the
            // handled connector is still first.
            g_pendingConnectors.pop_front();
            // A connector that leads nowhere is closed, otherwise a doorway would open onto void
            // or a foreign room.
            if (growth == Growth::NothingFits) level.squareAt(cx, cy)->terrain = kTerrainWall;
        }
        // Shops do not count towards the 16 rooms: 18 rooms with 3 shops make 15 and the attempt
        // is discarded.
        if (level.roomCount - level.shopCount >= 16 && g_floorSquareCount >= 3000) return true;
    }
    reportGenerationFailure(level, std::to_string(kMaxGenerationAttempts) +
                                       " attempts gave fewer than 16 rooms or 3000 floor squares");
    return false;
}

// A staircase sits in a run of three walls, under wall or void, above free plain floor.
bool isStairCandidate(Level& level, int x, int y) {
    // Reads all eight surrounding squares between the checks, so callers must keep x and y at
    // least one square inside the map.
    auto terrain = [&level](int tx, int ty) { return level.squareAt(tx, ty)->terrain; };
    auto wallOrVoid = [&](int tx, int ty) { return terrain(tx, ty) == kTerrainWall || terrain(tx, ty) == kTerrainVoid; };
    if (terrain(x, y) != kTerrainWall || terrain(x - 1, y) != kTerrainWall || terrain(x + 1, y) != kTerrainWall) {
        return false;
    }
    if (!wallOrVoid(x, y - 1) || !wallOrVoid(x - 1, y - 1) || !wallOrVoid(x + 1, y - 1)) return false;
    if (terrain(x, y + 1) != kTerrainFloor || level.isSquareOccupied(x, y + 1, false)) return false;
    return level.squareAt(x, y)->objects.empty() && level.squareAt(x, y - 1)->objects.empty() &&
           level.squareAt(x, y + 1)->objects.empty();
}

// Up staircases with indices 0..n-1 (none at depth 0), then down staircases 0..n-1 (none at
// depth 9), kept 20 squares apart while that can be had.
bool chooseStairSquares(Level& level) {
    const int n = getTweakInt("numstairs");
    // With n = 3, k runs over 0..2 for up and 3..5 for down, and k % n gives the index, so k = 4
    // is down staircase 1. Depth 0 starts at k = 3 and depth 9 stops before it.
    const int end = level.depth == 9 ? n : 2 * n;
    std::vector<std::pair<int, int>> chosen;
    for (int k = level.depth == 0 ? n : 0; k < end; ++k) {
        int rejections = 0;
        int x = 0, y = 0;
        for (int draws = 0;; ++draws) {
            if (draws >= kMaxStairDraws) {
                reportGenerationFailure(level, "no wall has room for a staircase");
                return false;
            }
            x = 1 + randomBelow(level.width - 2);
            y = 1 + randomBelow(level.height - 2);
            if (!isStairCandidate(level, x, y)) continue;
            bool close = false;
            for (auto [sx, sy] : chosen) {
                if ((sx - x) * (sx - x) + (sy - y) * (sy - y) < kStairSpacingSquared) close = true;
            }
            if (!close || ++rejections > kMaxStairRejections) break;
        }
        Square* s = level.squareAt(x, y);
        // Written at once, so later draws see it: a wall beside this square no longer has walls on
        // both sides and cannot become a staircase, even when spacing is waived.
        s->terrain = k < n ? kTerrainStairsUp : kTerrainStairsDown;
        s->stairIndex = static_cast<uint8_t>(k % n);
        chosen.emplace_back(x, y);
    }
    return true;
}

}  // namespace

bool Level::roomFits(RoomDef* room, int x, int y) {
    if (room->width < 1 || room->height < 1) return false;
    // Every cell of the rectangle, void or not, keeps three squares from the map's edge.
    if (x < 3 || y < 3 || x + room->width > width - 3 || y + room->height > height - 3) return false;
    // A template may overlap existing squares only where wall meets wall or doorway meets doorway.
    // That lets adjoining rooms share a wall and the connector between them; any other clash
    // rejects the position.
    for (const RoomCellRef& c : room->solidCells) {
        int t = squareAt(x + c.x, y + c.y)->terrain;
        if (t == kTerrainVoid) continue;
        if (t == c.cell && (t == kTerrainWall || t == kTerrainDoorway)) continue;
        return false;
    }
    return true;
}

void Level::stampRoom(RoomDef* room, int x, int y, int) {
    // Only the template's own cells change the level: a void cell leaves whatever lies under it,
    // so a neighbouring room keeps its floor, its doors and its room index.
    for (const RoomCellRef& c : room->solidCells) {
        int sx = x + c.x, sy = y + c.y;
        Square* s = squareAt(sx, sy);
        // Tested before the terrain is overwritten. A connector landing on an existing doorway is
        // the join itself, and queuing it again would make growth try to build there once more.
        if (c.cell == kCellConnector && s->terrain != kTerrainDoorway) g_pendingConnectors.emplace_back(sx, sy);
        s->terrain = c.cell;
        if (s->terrain == kTerrainFloor) ++g_floorSquareCount;
        if (s->terrain == kTerrainDoorway) {
            // A shared doorway is stamped twice, so the newer room's template and a fresh draw
            // decide its flags.
            s->doorFlags = room->doorCell(c.x, c.y) != 1 ? 1 : 0;
            if (randomBelowMT(2) == 0) s->doorFlags |= 2;
        }
        // Depths 3, 6, 8 and 9 force one fluid whatever the template says; other depths keep the
        // template's own.
        if (isFluidCode(s->terrain)) {
            if (depth == 3) s->terrain = kTerrainWater;
            else if (depth == 6) s->terrain = kTerrainIce;
            else if (depth == 8 || depth == 9) s->terrain = kTerrainLava;
        }
        // Has to follow the floor count and precede the shop and zoo conversion: a blocked square
        // is left out of the count but still becomes shop or zoo floor.
        if (s->terrain == kCellBlockedFloor) {
            s->terrain = kTerrainFloor;
            s->blocked = 1;
        }
        if (room->shop && s->terrain == kTerrainFloor) s->terrain = kTerrainShopFloor;
        if (room->zoo && s->terrain == kTerrainFloor) s->terrain = kTerrainZooFloor;
        // roomCount is raised only at the end, so it is still this room's index. Shared walls and
        // doorways pass to the newest room.
        s->roomIndex = static_cast<uint8_t>(roomCount);
    }
    PlacedRoom placed;
    roomNames.push_back(makeRoomName(placed.decorNoun));
    placed.x0 = x;
    placed.y0 = y;
    placed.x1 = x + room->width;
    placed.y1 = y + room->height;
    placed.room = room;
    // Every stamped shop gets its keeper's cells, the first room and a lesson's room too.
    if (room->shop) {
        placed.isShop = 1;
        placed.shopkeeperPostX = x + room->shopkeeperPostX;
        placed.shopkeeperPostY = y + room->shopkeeperPostY;
        placed.shopkeeperHomeX = x + room->shopkeeperHomeX;
        placed.shopkeeperHomeY = y + room->shopkeeperHomeY;
    }
    placedRooms.push_back(placed);
    ++roomCount;
    if (room->shop) ++shopCount;
}

// Goes by terrain, not by the chosen list. Its main effect is to turn void above a staircase into
// wall; starting at row 1 keeps y - 1 on the map.
void Level::placeStairs() {
    for (int x = 0; x < width; ++x) {
        for (int y = height - 2; y >= 1; --y) {
            Square* s = squareAt(x, y);
            bool placed = false;
            if (s->terrain == kTerrainStairsDown) {
                placed = depth < 10;
            } else if (s->terrain == kTerrainStairsUp) {
                if (depth <= 0) s->terrain = kTerrainFloor;
                else placed = true;
            }
            if (placed) squareAt(x, y - 1)->terrain = kTerrainWall;
        }
    }
}

// Must run before staircases are chosen, since it turns any terrain next to a doorway into floor.
// That includes another doorway: of two at (10, 5) and (11, 5), the first turns the second into
// floor, which then opens nothing itself.
void Level::openAroundDoorways() {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (squareAt(x, y)->terrain != kTerrainDoorway) continue;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if ((dx != 0 || dy != 0) && inMap(x + dx, y + dy)) squareAt(x + dx, y + dy)->terrain = kTerrainFloor;
                }
            }
        }
    }
    // A separate pass, because the clearing above can remove a wall and leave floor directly under
    // void. Only the square above the floor is closed.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y + 1 < height; ++y) {
            Square* s = squareAt(x, y);
            if (s->terrain == kTerrainVoid && squareAt(x, y + 1)->terrain == kTerrainFloor) s->terrain = kTerrainWall;
        }
    }
    invalidateSight();
}

bool Level::generateRooms(int newWidth, int newHeight) {
    allocateSquares(newWidth, newHeight);
    return generateLayout(*this);
}

bool Level::addStaircases() {
    flushMoves();
    if (!chooseStairSquares(*this)) return false;
    placeStairs();
    flushMoves();
    return true;
}

// Rebuilt from the current terrain, so it belongs after the passes that can change water into
// something else.
void Level::listWaterSquares() {
    waterSquares.clear();
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (squareAt(x, y)->terrain == kTerrainWater) waterSquares.emplace_back(x, y);
        }
    }
}

// A false return does not roll anything back: the squares stay as the failing step left them.
bool Level::generate(int newWidth, int newHeight) {
    if (!generateRooms(newWidth, newHeight)) return false;
    openAroundDoorways();
    if (!addStaircases()) return false;
    listWaterSquares();
    return true;
}

// Stamps a single named room on a 100 by 100 level. Its connectors stay queued and no growth,
// doorway clearing, staircases or water list follow. The start offsets are relative to the room's
// corner and are not checked against its size.
bool Level::generateFromRoom(const char* roomName, int startDX, int startDY) {
    allocateSquares(100, 100);
    resetForGeneration(*this);
    RoomDef* room = findRoomDef(roomName ? roomName : "");
    if (!fitsInside(*this, room)) {
        reportGenerationFailure(*this, std::string("the room \"") + (roomName ? roomName : "") + "\" does not exist");
        return false;
    }
    int x = 1 + randomBelow(100 - room->width - 1);
    int y = 1 + randomBelow(100 - room->height - 1);
    stampRoom(room, x, y, 0);
    playerStartX = x + startDX;
    playerStartY = y + startDY;
    int index = 0;
    while (g_roomDefs[static_cast<size_t>(index)].get() != room) ++index;
    // The node takes the template's position in g_roomDefs here, not its order on the level. The
    // search above has no end test, so room must be a pointer that g_roomDefs holds.
    roomNodes.push_back(makeNode(index, room, x, y));
    return true;
}

uint64_t levelLayoutDigest(Level& level) {
    uint64_t h = 1469598103934665603ull;
    // Feeds a value in byte by byte, lowest first, by shifting, so the result does not depend on
    // the machine's byte order. It does depend on the order of the calls.
    auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<uint64_t>(level.width));
    mix(static_cast<uint64_t>(level.height));
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            Square* s = level.squareAt(x, y);
            // Each field gets its own bits so they cannot mask each other: terrain 2, room 5 and
            // door flags 3 pack to 0x30502. Sight and exploration flags are left out, so playing
            // on a level does not alter its digest through them.
            mix(static_cast<uint64_t>(s->terrain) | static_cast<uint64_t>(s->roomIndex) << 8 |
                static_cast<uint64_t>(s->doorFlags & 3) << 16 | static_cast<uint64_t>(s->stairIndex) << 24 |
                static_cast<uint64_t>(s->blocked) << 32);
        }
    }
    mix(static_cast<uint64_t>(level.roomCount));
    for (auto& node : level.roomNodes) {
        mix(static_cast<uint64_t>(node->x0) | static_cast<uint64_t>(node->y0) << 16 |
            static_cast<uint64_t>(node->x1) << 32 | static_cast<uint64_t>(node->y1) << 48);
        mix(node->neighbours.size());
    }
    mix(static_cast<uint64_t>(level.playerStartX) | static_cast<uint64_t>(level.playerStartY) << 32);
    for (const std::string& name : level.roomNames) {
        for (char c : name) mix(static_cast<unsigned char>(c));
        // The length marks where a name ends; without it "ab", "c" and "a", "bc" would feed in the
        // same sequence.
        mix(name.size());
    }
    return h;
}
