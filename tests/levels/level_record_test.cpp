// A level written into a saved game and read back: a built level with its furniture, creatures,
// items and mines comes back the same; the bytes of a square and of a small level are as the
// format lays them out; and a damaged record refuses the load with a message.
#include "levels/level.h"

#include "creatures/level_building.h"
#include "creatures/monster_db.h"
#include "creatures/population.h"
#include "levels/dungeon_data.h"
#include "engine/sprite_purge.h"
#include "levels/game_obj.h"
#include "levels/object_queues.h"
#include "support/level_fixture.h"
#include "support/test_support.h"
#include "things/door.h"
#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using testsupport::LevelFixture;

namespace {

// The game's rooms, branches and spells, and its monsters for built levels.
struct LevelRecordData {
    // Destroyed after the destructor body, so the spells and monsters are freed before the rooms
    // and branches.
    DefaultDungeonData dungeon;
    bool ok = false;
    explicit LevelRecordData(bool monsters) {
        const std::string game = testsupport::sourceFolder() + "/data/game/";
        const std::string spells = testsupport::readFile(game + "spellDB.xml");
        // Spells are loaded for every test that uses this, as a mine is saved by its spell's index
        // and needs the table to find the spell again. Pictures are skipped.
        ok = dungeon.ok && parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip);
        if (monsters) {
            const std::string mons = testsupport::readFile(game + "monDB.xml");
            ok = ok && parseMonDB("monDB.xml", mons.data(), mons.size());
            buildMonsterDefsByLevel();
        }
    }
    ~LevelRecordData() {
        freeMonDB();
        // The lists by level are built from the monster definitions, so they are built again once
        // those are freed and do not keep entries for them.
        buildMonsterDefsByLevel();
        freeSpellDB();
    }
};

// A level read from bytes; it leaves g_levels and is deleted with the fixture.
struct LoadedLevel {
    // Made empty: size, depth and squares all come from the bytes. The error text is copied out
    // because the reader lives just as long as the constructor.
    std::unique_ptr<Level> level = std::make_unique<Level>();
    bool ok = false;
    std::string error;
    explicit LoadedLevel(const std::string& bytes) {
        SaveReader in(bytes);
        ok = level->load(in) && !in.failed();
        error = in.error();
        // Doors are not in the record, so they are placed again from the doorway squares. This is
        // done after a successful load alone, since a refused level may be half filled.
        if (ok) placeDoors(*level);
    }
    ~LoadedLevel() {
        // Taken out of g_levels before it is deleted, so that the list holds no dangling pointer.
        // If the level is not in the list, nothing is erased. Objects waiting to be destroyed are
        // flushed last.
        g_levels.erase(std::remove(g_levels.begin(), g_levels.end(), level.get()), g_levels.end());
        level.reset();
        flushDestroyed();
    }
};

std::string saved(Level& level) {
    SaveWriter out;
    level.save(out);
    return out.bytes();
}

// Drops the level from the list without deleting it; calling it for a level that is not there does
// nothing.
void forget(Level* level) { g_levels.erase(std::remove(g_levels.begin(), g_levels.end(), level), g_levels.end()); }

// The level leaves g_levels, so that one of the same depth may be read, and comes back for its
// fixture to delete.
struct SetAside {
    Level* level;
    explicit SetAside(Level* kept) : level(kept) { forget(level); }
    ~SetAside() {
        // Removing it first keeps the level from being listed twice when a test has already put it
        // back. It returns at the end of the list, not at its old place.
        forget(level);
        g_levels.push_back(level);
    }
};

// Lowest byte first, whatever the machine's own order: 300 becomes 2C 01 00 00. Negative numbers
// are passed as their unsigned pattern, so -1 is 0xffffffff.
std::string le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

int countOfType(Level& level, const char* className) {
    const int id = getSerializableRegistry()->findTypeId(className);
    return static_cast<int>(std::count_if(level.allObjects.begin(), level.allObjects.end(),
                                          [id](GameObj* object) { return object->getTypeId() == id; }));
}

// The same mine goes into two lists, its square's and the level's, and both must hold it.
// spellIndex must be a valid place in g_spellDefs. A turnsLeft of -1 stands for a mine that never
// runs out.
void addMine(Level& level, int x, int y, int turnsLeft, int spellIndex) {
    auto* mine = new SquareSpell;
    mine->square = level.squareAt(x, y);
    mine->spellIndex = spellIndex;
    mine->spell = g_spellDefs[static_cast<size_t>(spellIndex)].get();
    mine->turnsLeft = turnsLeft;
    level.squareAt(x, y)->spells.push_back(mine);
    level.spells.push_back(mine);
}

// The doors, creatures and tile sets the levels load go with each test.
struct LevelRecord : testing::Test {
    // Runs after the test body has ended, when the levels and fixtures declared in it are already
    // gone.
    void TearDown() override { freeEverySprite(); }
};

}  // namespace

TEST_F(LevelRecord, ABuiltLevelComesBackWithEverythingOnItAndSavesToTheSameBytes) {
    LevelRecordData data(true);
    ASSERT_TRUE(data.ok);
    testing::internal::CaptureStdout();
    // A seed whose rooms bring monsters of their own.
    seedBoth(78);
    LevelFixture world;
    Level* built = world.keep(buildLevel(3, 100, 100));
    ASSERT_TRUE(built);
    g_currentLevel = built;
    // Part of it explored, two mines, one of them everlasting.
    for (int x = 10; x < 30; ++x) built->squareAt(x, 12)->explored = built->squareAt(x, 12)->mapped = 1;
    addMine(*built, 5, 5, -1, 0);
    // The last spell in the table, to test the top end of the range of valid indices.
    addMine(*built, 6, 5, 4, static_cast<int>(g_spellDefs.size()) - 1);
    // Saved before the level is set aside. On the way out the loaded level goes first, then the
    // built one returns to g_levels, and then its fixture deletes it.
    const std::string before = saved(*built);
    SetAside aside(built);
    g_currentLevel = nullptr;

    LoadedLevel loaded(before);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    Level& level = *loaded.level;
    EXPECT_EQ(level.depth, 3);
    EXPECT_EQ(level.roomNodes.size(), built->roomNodes.size());
    EXPECT_EQ(level.roomNames, built->roomNames);
    for (const char* kind : {"Door", "Stairs", "Monster", "Breakable", "Blocker", "Groats"}) {
        EXPECT_EQ(countOfType(level, kind), countOfType(*built, kind)) << kind;
    }
    // Without this, two levels with no monsters at all would pass the comparison of counts.
    EXPECT_GT(countOfType(level, "Monster"), 0);
    EXPECT_EQ(level.monsters.size(), built->monsters.size());
    EXPECT_EQ(level.squareAt(20, 12)->explored, 1);
    EXPECT_EQ(level.squareAt(20, 12)->mapped, 1);
    ASSERT_EQ(level.spells.size(), 2u);
    EXPECT_EQ(level.squareAt(5, 5)->spells.front()->turnsLeft, -1);
    // The record holds an index, so the loaded mine must point at the very definition in the
    // table.
    EXPECT_EQ(level.squareAt(6, 5)->spells.front()->spell, g_spellDefs.back().get());
    // Room links come back between the new nodes.
    for (size_t i = 0; i < level.roomNodes.size(); ++i) {
        ASSERT_EQ(level.roomNodes[i]->neighbours.size(), built->roomNodes[i]->neighbours.size());
        for (RoomNode* neighbour : level.roomNodes[i]->neighbours) {
            // A neighbour must be one of the loaded level's own nodes; a pointer into the built
            // level would dangle once that one is deleted.
            EXPECT_TRUE(std::any_of(level.roomNodes.begin(), level.roomNodes.end(),
                                    [neighbour](const auto& node) { return node.get() == neighbour; }));
        }
    }
    // Saving the copy must give the same bytes, which also covers fields and orderings that are
    // not compared above.
    EXPECT_EQ(saved(level), before);
    testing::internal::GetCapturedStdout();
}

TEST_F(LevelRecord, ASquareIsLaidOutAtItsOffsetsWithoutItsDoors) {
    DefaultBranches branches;
    ASSERT_TRUE(branches.ok);
    LevelFixture world;
    Level* level = world.add({"...", ".D.", "..."});
    Square* square = level->squareAt(1, 1);
    square->roomIndex = 7;
    square->doorFlags = 5;
    square->stairIndex = 2;
    square->mapped = 1;
    square->explored = 1;
    placeDoors(*level);
    // Makes sure that a door really stands on the square. The count of 1 expected below then shows
    // that the door was left out and just the plain object written.
    ASSERT_FALSE(square->objects.empty());
    auto* thing = new GameObj;
    thing->placeAt(1, 1, level, 0);
    auto* mine = new SquareSpell;
    mine->square = square;
    mine->turnsLeft = -1;
    // The spell pointer is not needed here, as the record takes the index.
    mine->spellIndex = 3;
    square->spells.push_back(mine);
    level->spells.push_back(mine);

    SaveWriter out;
    square->save(out);
    SaveWriter thingRecord;
    thing->save(thingRecord);
    // Room index and terrain are the first two bytes, the door flags start at offset 5 and the
    // stair index at 13. After the object count come the type id and the object's own record, then
    // the mine count, turns left, spell index and end marker. The lengths are given explicitly
    // because a plain string literal would end at its first zero byte.
    const std::string expected = std::string("\x07\x06\x07\0\0", 5) + le32(5) + le32(0) + std::string("\x02\0\0\0", 4) +
                                 le32(1) + le32(0) + le32(0) + le32(1) + le32(1) + le32(22) + thingRecord.bytes() +
                                 le32(1) + le32(0xffffffffu) + le32(3) + le32(0xBAADF00Du);
    EXPECT_EQ(out.bytes(), expected);
    // The object count sits at offset 33.
    EXPECT_EQ(out.bytes().substr(33, 4), le32(1));
}

TEST_F(LevelRecord, ASmallLevelWithoutRoomsIsItsSizeDepthBranchAndSquares) {
    DefaultBranches branches;
    ASSERT_TRUE(branches.ok);
    LevelFixture world;
    Level* level = world.add({".#"}, 2);
    SaveWriter floor, wall;
    level->squareAt(0, 0)->save(floor);
    level->squareAt(1, 0)->save(wall);
    // The first number is the room count; at 0 it is followed directly by width, height, depth and
    // branch. That makes 20 bytes ahead of the first square.
    EXPECT_EQ(saved(*level), le32(0) + le32(2) + le32(1) + le32(2) + le32(static_cast<uint32_t>(level->branchId)) +
                                 floor.bytes() + wall.bytes());
}

TEST_F(LevelRecord, TwoLinkedRoomsComeBackLinkedToEachOther) {
    LevelRecordData data(false);
    ASSERT_TRUE(data.ok);
    LevelFixture world;
    Level* level = world.add({"...", "..."}, 1);
    for (int i = 0; i < 2; ++i) {
        level->roomNodes.push_back(std::make_unique<RoomNode>(i));
        level->roomNodes.back()->room = g_roomDefs[static_cast<size_t>(i)].get();
        level->roomNames.push_back(i == 0 ? "the Hall" : "the Nook");
    }
    // Room 0 links forward to a later room and room 1 back to an earlier one, so the loader has to
    // resolve both directions.
    level->roomNodes[0]->neighbours.push_back(level->roomNodes[1].get());
    level->roomNodes[1]->neighbours.push_back(level->roomNodes[0].get());
    const std::string bytes = saved(*level);
    SetAside aside(level);
    LoadedLevel loaded(bytes);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    auto& nodes = loaded.level->roomNodes;
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0]->neighbours, std::vector<RoomNode*>{nodes[1].get()});
    EXPECT_EQ(nodes[1]->neighbours, std::vector<RoomNode*>{nodes[0].get()});
    EXPECT_EQ(nodes[1]->room, g_roomDefs[1].get());
    EXPECT_EQ(loaded.level->roomNames[1], "the Nook");
}

TEST_F(LevelRecord, ADamagedRecordRefusesTheLoadWithAMessage) {
    LevelRecordData data(false);
    ASSERT_TRUE(data.ok);
    LevelFixture world;
    Level* level = world.add({"..", ".D"}, 1);
    level->roomNodes.push_back(std::make_unique<RoomNode>(0));
    level->roomNodes[0]->room = g_roomDefs[0].get();
    level->roomNames.push_back("the Hall");
    (new GameObj)->placeAt(0, 0, level, 0);
    // The mine stands on the last square of the 2 by 2 map, so its spell index and end marker are
    // the last eight bytes of the record.
    addMine(*level, 1, 1, 3, 0);
    const std::string good = saved(*level);
    SetAside aside(level);

    // Offsets into the record: room count 0, name at 4 ("the Hall", 8 bytes), identity 16,
    // neighbour count 20, template index 52, width 56, height 60, depth 64, first square 72.
    const size_t firstSquare = 72;
    // The count lies 33 bytes into a square, so here at 72 + 33 = 105, and the first object's type
    // id at 109.
    const size_t objectCount = firstSquare + 33;
    struct Case {
        const char* what;
        size_t offset;
        uint32_t value;
        const char* message;
    } cases[] = {
        {"too many rooms", 0, 256, "rooms"},
        {"a negative room count", 0, 0xffffffffu, "rooms"},
        {"an over-long room name", 4, 5000, "string"},
        {"a neighbour that is no room", 20, 1, "does not have"},
        {"a room template one past the end", 52, static_cast<uint32_t>(g_roomDefs.size()), "room template"},
        {"a width of 0", 56, 0, "size"},
        {"a width of 101", 56, 101, "size"},
        {"a negative height", 60, 0xfffffff0u, "size"},
        {"a depth of 10", 64, 10, "depth"},
        {"unknown terrain", firstSquare, 0x0000ff00u, "terrain"},
        {"a huge object count", objectCount, 0x7fffffffu, "objects"},
        {"an unknown type id", objectCount + 4, 50, ""},
        {"a non-object type id", objectCount + 4, 0xffffffffu, ""},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        std::string value = le32(c.value);
        if (c.offset == 20) {
            // One neighbour more: its identity follows the count.
            bytes.insert(24, le32(9));
        }
        bytes.replace(c.offset, 4, value);
        LoadedLevel loaded(bytes);
        EXPECT_FALSE(loaded.ok) << c.what;
        EXPECT_NE(loaded.error.find(c.message), std::string::npos) << c.what << ": " << loaded.error;
    }
    // The last square's mine names a spell one past the end, and then its end marker is wrong.
    const size_t markerAt = good.size() - 4;
    for (auto [offset, value, message] : {std::tuple<size_t, uint32_t, const char*>{markerAt - 4, static_cast<uint32_t>(g_spellDefs.size()), "spell"},
                                         {markerAt, 0xBAADF00Eu, "end"}}) {
        std::string bytes = good;
        bytes.replace(offset, 4, le32(value));
        LoadedLevel loaded(bytes);
        EXPECT_FALSE(loaded.ok) << message;
        EXPECT_NE(loaded.error.find(message), std::string::npos) << loaded.error;
    }
    // Cut anywhere: refused, nothing left behind.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        LoadedLevel loaded(good.substr(0, cut));
        EXPECT_FALSE(loaded.ok) << cut;
        EXPECT_FALSE(loaded.error.empty()) << cut;
    }
    // A second level of a depth already read.
    g_levels.push_back(level);
    LoadedLevel twin(good);
    EXPECT_FALSE(twin.ok);
    EXPECT_NE(twin.error.find("two levels"), std::string::npos) << twin.error;
    forget(level);
    // The same bytes load once the original is out of the list, which shows that the refusal came
    // from the depth and not from the record.
    LoadedLevel whole(good);
    EXPECT_TRUE(whole.ok) << whole.error;
}
