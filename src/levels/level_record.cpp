// The level record of a saved game. Everything read is checked against what it indexes, so a
// damaged or hostile file refuses the load with a message instead of reading out of step.

#include "levels/level.h"

#include "engine/image.h"
#include "levels/branch_db.h"
#include "levels/game_obj.h"
#include "levels/room_db.h"
#include "platform/log.h"
#include "world/serializable.h"
#include "world/spell_db.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kSquareEndMarker = 0xBAADF00Du;
// A square's room index is one byte.
constexpr int kMostRooms = 255;
constexpr int kMostLevelSide = 100;
constexpr int kDeepest = 9;
// Far beyond what play puts on one square, small enough that a damaged count fails at once.
constexpr int kMostObjectsOnSquare = 1000;
constexpr int kMostSpellsOnSquare = 1000;

int doorTypeId() {
    static const int id = getSerializableRegistry()->findTypeId("Door");
    return id;
}

bool isDoor(GameObj* object) { return object->getTypeId() == doorTypeId(); }

void writePadding(SaveWriter& out, int bytes) {
    for (int i = 0; i < bytes; ++i) out.writeByte(0);
}

void saveRoomNode(SaveWriter& out, const RoomNode& node, const std::vector<std::unique_ptr<RoomNode>>& nodes) {
    out.writeInt(static_cast<int32_t>(node.neighbours.size()));
    for (RoomNode* neighbour : node.neighbours) {
        int identity = -1;
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].get() == neighbour) identity = static_cast<int>(i);
        }
        out.writeInt(identity);
    }
    out.writeInt(node.populated);
    out.writeInt(node.shopOrZoo);
    out.writeInt(node.index);
    out.writeInt(node.x0);
    out.writeInt(node.y0);
    out.writeInt(node.x1);
    out.writeInt(node.y1);
    int templateIndex = -1;
    for (size_t i = 0; i < g_roomDefs.size(); ++i) {
        if (g_roomDefs[i].get() == node.room) templateIndex = static_cast<int>(i);
    }
    out.writeInt(templateIndex);
}

// One room entry after its name: the node with its neighbours still as identities.
struct ReadRoom {
    int identity = 0;
    std::vector<int> neighbourIdentities;
    std::unique_ptr<RoomNode> node;
};

ReadRoom readRoomNode(SaveReader& in, int identity) {
    ReadRoom room;
    room.identity = identity;
    room.node = std::make_unique<RoomNode>(0);
    int neighbours = in.readCount(kMostRooms, "room neighbours");
    for (int i = 0; i < neighbours; ++i) room.neighbourIdentities.push_back(in.readInt());
    RoomNode& node = *room.node;
    node.populated = in.readInt();
    node.shopOrZoo = in.readInt();
    node.index = in.readInt();
    node.x0 = in.readInt();
    node.y0 = in.readInt();
    node.x1 = in.readInt();
    node.y1 = in.readInt();
    int templateIndex = in.readInt();
    if (in.failed()) return room;
    if (templateIndex < 0 || templateIndex >= static_cast<int>(g_roomDefs.size())) {
        in.fail("the save file names room template " + std::to_string(templateIndex) + ", which the room database does not have");
        return room;
    }
    node.room = g_roomDefs[static_cast<size_t>(templateIndex)].get();
    return room;
}

// Neighbour identities become the nodes read with them; one that names no room fails the load.
void relinkRooms(SaveReader& in, std::vector<ReadRoom>& rooms) {
    for (ReadRoom& room : rooms) {
        for (int identity : room.neighbourIdentities) {
            RoomNode* found = nullptr;
            for (ReadRoom& other : rooms) {
                if (other.identity == identity) {
                    found = other.node.get();
                    break;
                }
            }
            if (!found) {
                in.fail("the save file links a room to room " + std::to_string(identity) + ", which the level does not have");
                return;
            }
            room.node->neighbours.push_back(found);
        }
    }
}

bool hasLevelOfDepth(int depth) {
    for (Level* other : g_levels) {
        if (other->depth == depth) return true;
    }
    return false;
}

// A read object must have put itself on the square being read: anything else (another level, no
// level, another square) would be read out of the level's keeping.
void checkObjectLanded(SaveReader& in, GameObj* object, Level* level, Square* square, int x, int y) {
    if (object->level == level && object->square == square) return;
    in.fail("the save file puts an object of square " + std::to_string(x) + "," + std::to_string(y) +
            " somewhere else");
    if (!object->level) delete object;
}

void loadSquareSpells(SaveReader& in, Level* level, Square* square) {
    int count = in.readCount(kMostSpellsOnSquare, "spells on a square");
    for (int i = 0; i < count && !in.failed(); ++i) {
        int turnsLeft = in.readInt();
        int spellIndex = in.readInt();
        if (in.failed()) return;
        if (spellIndex < 0 || spellIndex >= static_cast<int>(g_spellDefs.size())) {
            in.fail("the save file lays spell " + std::to_string(spellIndex) + ", which the spell database does not have");
            return;
        }
        auto* spell = new SquareSpell;
        spell->square = square;
        spell->spellIndex = spellIndex;
        spell->spell = g_spellDefs[static_cast<size_t>(spellIndex)].get();
        spell->turnsLeft = turnsLeft;
        square->spells.push_back(spell);
        level->spells.push_back(spell);
    }
}

// The fixed head of a square's record, up to its object count.
constexpr size_t kSquareHeadBytes = 33;

int32_t intAt(const unsigned char* b) {
    return static_cast<int32_t>(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
}

// The head is read in one piece: the record is written per square, and ten levels of separate
// field reads were a good part of a load.
void loadSquare(SaveReader& in, Level* level, int x, int y) {
    unsigned char head[kSquareHeadBytes];
    if (!in.readBytes(head, sizeof head)) return;
    Square* square = level->squareAt(x, y);
    // The room index is written twice, around the terrain; the second one holds.
    square->terrain = head[1];
    square->roomIndex = head[2];
    square->doorFlags = intAt(head + 5);
    square->blocked = intAt(head + 9);
    square->stairIndex = head[13];
    square->mapped = intAt(head + 17);
    square->shown = intAt(head + 21);
    square->lit = intAt(head + 25);
    square->explored = intAt(head + 29);
    if (square->terrain > kTerrainZooFloor) {
        in.fail("the save file gives square " + std::to_string(x) + "," + std::to_string(y) + " the unknown terrain " +
                std::to_string(square->terrain));
        return;
    }
    int objects = in.readCount(kMostObjectsOnSquare, "objects on a square");
    for (int i = 0; i < objects && !in.failed(); ++i) {
        GameObj* object = readObject(in);
        if (object) checkObjectLanded(in, object, level, square, x, y);
    }
    loadSquareSpells(in, level, square);
    uint32_t marker = static_cast<uint32_t>(in.readInt());
    if (!in.failed() && marker != kSquareEndMarker) {
        in.fail("the save file's square " + std::to_string(x) + "," + std::to_string(y) + " does not end where it should");
    }
}

}  // namespace

void Square::save(SaveWriter& out) {
    out.writeByte(roomIndex);
    out.writeByte(terrain);
    out.writeByte(roomIndex);
    writePadding(out, 2);
    out.writeInt(doorFlags);
    out.writeInt(blocked);
    out.writeByte(stairIndex);
    writePadding(out, 3);
    out.writeInt(mapped);
    out.writeInt(shown);
    out.writeInt(lit);
    out.writeInt(explored);
    std::vector<GameObj*> kept;
    for (GameObj* object : objects) {
        if (!isDoor(object)) kept.push_back(object);
    }
    out.writeInt(static_cast<int32_t>(kept.size()));
    for (GameObj* object : kept) writeObject(out, object);
    out.writeInt(static_cast<int32_t>(spells.size()));
    for (SquareSpell* spell : spells) {
        out.writeInt(spell->turnsLeft);
        out.writeInt(spell->spellIndex);
    }
    out.writeInt(static_cast<int32_t>(kSquareEndMarker));
}

void Level::save(SaveWriter& out) {
    out.writeInt(static_cast<int32_t>(roomNodes.size()));
    for (size_t i = 0; i < roomNodes.size(); ++i) {
        writeString(out, i < roomNames.size() ? roomNames[i] : std::string());
        // A node's identity is its index: only equality with the neighbours' matters.
        out.writeInt(static_cast<int32_t>(i));
        saveRoomNode(out, *roomNodes[i], roomNodes);
    }
    out.writeInt(width);
    out.writeInt(height);
    out.writeInt(depth);
    out.writeInt(branchId);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) squareAt(x, y)->save(out);
    }
}

bool Level::load(SaveReader& in) {
    int rooms = in.readCount(kMostRooms, "rooms");
    roomNames.clear();
    std::vector<ReadRoom> read;
    for (int i = 0; i < rooms && !in.failed(); ++i) {
        roomNames.push_back(readString(in));
        int identity = in.readInt();
        read.push_back(readRoomNode(in, identity));
    }
    if (!in.failed()) relinkRooms(in, read);
    if (in.failed()) return false;
    for (ReadRoom& room : read) roomNodes.push_back(std::move(room.node));
    roomCount = static_cast<int>(roomNodes.size());

    int newWidth = in.readInt();
    int newHeight = in.readInt();
    depth = in.readInt();
    branchId = in.readInt();
    if (in.failed()) return false;
    if (newWidth < 1 || newWidth > kMostLevelSide || newHeight < 1 || newHeight > kMostLevelSide) {
        in.fail("the save file gives a level the size " + std::to_string(newWidth) + " by " + std::to_string(newHeight));
        return false;
    }
    BranchDef* branch = findBranchForDepth(depth);
    if (depth < 0 || depth > kDeepest || !branch) {
        in.fail("the save file holds a level of depth " + std::to_string(depth) + ", which no branch has");
        return false;
    }
    if (hasLevelOfDepth(depth)) {
        in.fail("the save file holds two levels of depth " + std::to_string(depth));
        return false;
    }
    allocateSquares(newWidth, newHeight);
    // Objects find their level here by depth and branch as they are read.
    g_levels.push_back(this);
    const bool traceSquares = debugLogEnabled();
    for (int x = 0; x < width && !in.failed(); ++x) {
        for (int y = 0; y < height && !in.failed(); ++y) {
            if (traceSquares) logDebug("loading square: " + std::to_string(x) + " " + std::to_string(y));
            loadSquare(in, this, x, y);
        }
    }
    if (in.failed()) return false;

    if (!branch->tilesetImage) {
        branch->tilesetImage = std::make_unique<TilesetImage>();
        loadPalettedImage(branch->tilesetImage.get(), branch->tilesetName);
    }
    tileset = branch->tilesetImage.get();
    branchId = branch->id;
    // Tiled when first shown: a game's other levels may never be entered again.
    clearScratchMap();
    listWaterSquares();
    return true;
}
