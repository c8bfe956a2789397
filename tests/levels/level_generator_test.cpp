/*
 * Checks how levels are put together, from a single room to a whole 100 by 100 map. The early
 * tests draw a tiny map and one or two room templates as text, call one step such as roomFits,
 * stampRoom or openAroundDoorways, and compare the squares as text. The later ones run the whole
 * generator under fixed random seeds and scan the result for rules that must hold. Templates,
 * tweaks, the floor count and the queue of doorways are globals, so the data object is declared
 * before the LevelFixture: the levels then go first, while the templates they point to still
 * exist.
 */
#include "levels/dungeon_data.h"
#include "levels/level.h"
#include "levels/level_generator.h"
#include "support/level_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <sstream>

using testsupport::LevelFixture;

namespace {

// Rooms and branches for hand-made cases, replacing whatever is loaded.
struct FixtureData {
    // Being a member, this is destroyed after the destructor body has run, so the databases are
    // freed while the game data is still mounted.
    testsupport::MountedGameData mounted;
    FixtureData(const std::string& rooms, const std::string& branches = R"(<b><branch id="0" name="All">
                    <leveldata min="0" max="9"/></branch></b>)") {
        std::string r = "<rooms>" + rooms + "</rooms>";
        // The parses are chained with &&: the first failure skips the ones after it and leaves ok
        // false. The default branch spans depths 0 to 9, so a test may pick a depth in that range
        // without writing a branch of its own.
        ok = parseBranchDB("b", branches.data(), branches.size()) && parseRooms("r", r.data(), r.size());
        std::string tweaks = R"(<t><tweak name="numstairs" ival="2"/><tweak name="max shops" ival="1"/></t>)";
        ok = ok && parseTweakDB("t", tweaks.data(), tweaks.size());
    }
    ~FixtureData() {
        freeRooms();
        freeBranchDB();
        clearTweakDB();
    }
    // Tests assert this before they index g_roomDefs, since a failed parse may have left no
    // template there to take.
    bool ok;
};

// Draws the whole map, one line for each row, for the message of a failed connectivity check.
std::string dump(Level& level) {
    static const char kChars[] = " .#<>,D~Lgi??sz";
    std::string out;
    for (int y = 0; y < level.height; ++y) {
        // The terrain number is the index into kChars: 2 gives '#', 6 gives 'D', 13 gives 's'. The
        // string has 15 characters, so the modulo keeps an unexpected terrain inside it; 15 would
        // print as a space, like 0.
        for (int x = 0; x < level.width; ++x) out += kChars[level.squareAt(x, y)->terrain % 15];
        out += '\n';
    }
    return out;
}

// The walkable squares that cannot be reached from (sx, sy) through walkable, unblocked squares.
int unreachableSquares(Level& level, int sx, int sy) {
    // Breadth-first flood fill over a row-major array of flags: on a map 100 wide, (13, 42) is
    // entry 4213. The start is marked without being tested, so the fill may begin on a staircase
    // set into a wall.
    std::vector<char> seen(static_cast<size_t>(level.width * level.height), 0);
    std::deque<std::pair<int, int>> queue{{sx, sy}};
    seen[static_cast<size_t>(sy * level.width + sx)] = 1;
    // The bounds test must come first, because the fill asks about squares one step outside the
    // map when it reaches an edge.
    auto open = [&](int x, int y) {
        return level.inMap(x, y) && isFloorLikeTerrain(level.squareAt(x, y)->terrain) && !level.squareAt(x, y)->blocked;
    };
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        // Steps go in four directions. Two floor squares that touch just at a corner count as
        // disconnected.
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
            int nx = x + dx[k], ny = y + dy[k];
            if (open(nx, ny) && !seen[static_cast<size_t>(ny * level.width + nx)]) {
                // Marked when queued, not when taken out, so a square with several reached
                // neighbours enters the queue once.
                seen[static_cast<size_t>(ny * level.width + nx)] = 1;
                queue.emplace_back(nx, ny);
            }
        }
    }
    int missing = 0;
    // The same test decides what the fill may enter and what is counted here, so a blocked square
    // is neither a way through nor reported as missing.
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if (open(x, y) && !seen[static_cast<size_t>(y * level.width + x)]) ++missing;
    return missing;
}

// Looks at the 3 by 3 block centred on (x, y), cut off at the map's edges. The centre is included,
// so a doorway counts as beside itself.
bool besideDoorway(Level& level, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (level.inMap(x + dx, y + dy) && level.squareAt(x + dx, y + dy)->terrain == kTerrainDoorway) return true;
    return false;
}

// Cuts a w by h window out of the map with the same letters as dump, so that an expected map can
// be written as rows of text. The window is not clipped: the caller must keep it inside the level.
std::vector<std::string> cells(Level& level, int x0, int y0, int w, int h) {
    static const char kChars[] = " .#<>,D~Lgi??sz";
    std::vector<std::string> rows;
    for (int y = y0; y < y0 + h; ++y) {
        std::string row;
        for (int x = x0; x < x0 + w; ++x) row += kChars[level.squareAt(x, y)->terrain % 15];
        rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(RoomFits, KeepsAMarginAndOverlapsOnlyWallOnWallOrDoorwayOnDoorway) {
    FixtureData data(R"(<room name="R" width="3" height="3"><row text="#D#"/><row text=" . "/><row text="#D#"/></room>)");
    ASSERT_TRUE(data.ok);
    LevelFixture world;
    // A 14 by 14 void with a doorway at (7, 6) between two walls, and three floor squares below
    // it. It leaves space for a 3 by 3 room both clear of this fragment and overlapping it.
    std::vector<std::string> rows(14, std::string(14, ' '));
    rows[6] = "      #D#     ";
    rows[7] = "      ...     ";
    Level* level = world.add(rows);
    RoomDef* room = g_roomDefs[0].get();
    struct Case {
        int x, y;
        bool fits;
    };
    // Each x, y is where the room's top left corner would go. At x = 8 the room covers columns 8
    // to 10 and leaves 11, 12 and 13 free, which fits; at x = 9 two columns are left, which does
    // not. At (6, 4) the room's bottom row lands on row 6, where wall meets wall and doorway meets
    // doorway.
    const Case cases[] = {
        {3, 3, true},  {2, 3, false}, {3, 2, false},  // three squares from the top and left edges
        {8, 3, true},  {9, 3, false},                 // and from the right edge
        {6, 4, true},                                 // its bottom wall and doorway on the level's
        {6, 6, false},                                // floor over floor
        {6, 5, false},                                // floor over a doorway
        {4, 7, false},                                // wall over floor
        {5, 5, false},                                // doorway over wall
    };
    for (const Case& c : cases) EXPECT_EQ(level->roomFits(room, c.x, c.y), c.fits) << c.x << "," << c.y;
}

TEST(StampRoom, FluidsTakeTheColourOfTheDepthAndBlockedCellsBecomeBlockedFloor) {
    // One row holds four fluid letters, a blocked cell and a plain floor cell, so a single stamp
    // shows how each is turned into terrain.
    FixtureData data(R"(<room name="R" width="6" height="1"><row text="WLGIX."/></room>)");
    ASSERT_TRUE(data.ok);
    struct Case {
        int depth;
        std::string terrain;
    };
    // At depths 0 and 5 the four fluids stay as drawn. At 3 they all turn to '~', at 6 to 'i', and
    // at 8 and 9 to 'L'. The last two characters are floor at each of these depths, so the depth
    // affects the fluids alone.
    const Case cases[] = {{0, "~Lgi.."}, {3, "~~~~.."}, {6, "iiii.."}, {8, "LLLL.."}, {9, "LLLL.."}, {5, "~Lgi.."}};
    for (const Case& c : cases) {
        LevelFixture world;
        Level* level = world.add({"      "}, c.depth);
        // stampRoom adds to this global and does not start it afresh, so it is cleared before each
        // case. The level itself is new in each pass, which is why roomCount ends at 1 each time.
        g_floorSquareCount = 0;
        level->stampRoom(g_roomDefs[0].get(), 0, 0, 0);
        EXPECT_EQ(cells(*level, 0, 0, 6, 1)[0], c.terrain) << c.depth;
        EXPECT_EQ(level->squareAt(4, 0)->blocked, 1);
        EXPECT_EQ(level->squareAt(5, 0)->blocked, 0);
        EXPECT_EQ(g_floorSquareCount, 1);  // blocked floor is not counted
        EXPECT_EQ(level->roomCount, 1);
    }
}

TEST(StampRoom, ShopsAndZoosTurnTheirFloorAndDoorwaysGetTheirDoorFlags) {
    FixtureData data(R"(<room name="Shop" width="3" height="1"><flags shop="1"/><row text=".D."/></room>
                        <room name="Zoo" width="3" height="1"><flags zoo="1"/><row text=".d."/></room>)");
    ASSERT_TRUE(data.ok);
    LevelFixture world;
    Level* level = world.add({"   ", "   "});
    // Locks are drawn at random. A fixed seed makes the count further down the same on each run.
    seedBoth(5);
    // The queue is global and may hold doorways from an earlier test; the size checks below need
    // it to start empty.
    g_pendingConnectors.clear();
    level->stampRoom(g_roomDefs[0].get(), 0, 0, 0);
    level->stampRoom(g_roomDefs[1].get(), 0, 1, 0);
    EXPECT_EQ(cells(*level, 0, 0, 3, 2), (std::vector<std::string>{"sDs", "zDz"}));
    EXPECT_EQ(level->squareAt(1, 0)->doorFlags & 1, 1);  // 'D': the leaves lie east and west
    EXPECT_EQ(level->squareAt(1, 1)->doorFlags & 1, 0);
    EXPECT_EQ(level->shopCount, 1);
    // Rooms are numbered in the order they are stamped, so the second one has index 1.
    EXPECT_EQ(level->squareAt(0, 1)->roomIndex, 1);
    EXPECT_EQ(g_pendingConnectors.size(), 2u);

    // Over many doorways about half are locked.
    int locked = 0;
    // Stamping the same shop again draws its lock anew. Bit 2 of doorFlags means locked, apart
    // from bit 1, which holds the direction. Of 400 draws about 200 should be locked, and the
    // limits of 150 and 250 leave wide room for chance.
    for (int i = 0; i < 400; ++i) {
        level->stampRoom(g_roomDefs[0].get(), 0, 0, 0);
        locked += (level->squareAt(1, 0)->doorFlags & 2) != 0;
    }
    EXPECT_GT(locked, 150);
    EXPECT_LT(locked, 250);
    // A doorway stamped over a doorway is not queued again.
    EXPECT_EQ(g_pendingConnectors.size(), 2u);
}

TEST(StampRoom, FaultVoidCellsLeaveNeighbouringRoomsAlone) {
    FixtureData data(R"(<room name="Shop" width="3" height="2"><flags shop="1"/><row text="  ."/><row text="..."/></room>)");
    ASSERT_TRUE(data.ok);
    LevelFixture world;
    // The top row plays the part of a neighbouring room's floor. The template's two void cells
    // fall on its first two squares.
    Level* level = world.add({"...", "   "});
    g_floorSquareCount = 0;
    // Pretends that one room has been placed already. The stamped room then gets index 1, which
    // tells its squares from those of index 0.
    level->roomCount = 1;
    level->stampRoom(g_roomDefs[0].get(), 0, 0, 0);
    // The first row's two squares under void cells stay the other room's plain floor.
    EXPECT_EQ(cells(*level, 0, 0, 3, 2), (std::vector<std::string>{"..s", "sss"}));
    EXPECT_EQ(level->squareAt(0, 0)->roomIndex, 0);
    EXPECT_EQ(level->squareAt(2, 0)->roomIndex, 1);
    // One square in the first row and three in the second. Shop floor counts as floor, and the
    // void cells add nothing.
    EXPECT_EQ(g_floorSquareCount, 4);
}

TEST(Furnishing, EveryDoorwayGetsFloorOnItsEightSidesAndVoidAboveNewFloorBecomesWall) {
    struct Case {
        const char* what;
        std::vector<std::string> before, after;
    };
    // In the second case the eight squares around (2, 3) become floor, and the void in row 1,
    // above the new floor, becomes wall; void beside or below it stays void. In the third, opening
    // (2, 1) turns the doorway at (3, 1) to floor before its turn comes, so column 4 is not
    // opened. The new floor there lies on row 0, with no row above it to take a wall.
    const Case cases[] = {
        {"a doorway on a wall line",
         {"#####", "#...#", "##D##", "#...#", "#####"},
         {"#####", "#...#", "#.D.#", "#...#", "#####"}},
        {"a doorway in void",
         {"     ", "     ", "     ", "  D  ", "     "},
         {"     ", " ### ", " ... ", " .D. ", " ... "}},
        {"two doorways side by side: the first opened turns the second to floor",
         {"      ", "  DD  ", "      "},
         {" ...  ", " .D.  ", " ...  "}},
    };
    for (const Case& c : cases) {
        LevelFixture world;
        Level* level = world.add(c.before);
        level->openAroundDoorways();
        EXPECT_EQ(cells(*level, 0, 0, level->width, level->height), c.after) << c.what;
    }
}

TEST(Generator, AcceptsOnlyLevelsWithSixteenRoomsAndThreeThousandFloor) {
    // A narrow room can never make enough floor: generation gives up with a message, never hangs.
    FixtureData data(R"(<room name="Cell" width="3" height="3"><row text="#D#"/><row text="d.d"/><row text="#D#"/></room>)");
    ASSERT_TRUE(data.ok);
    LevelFixture world;
    // The one-square map is a placeholder that carries the depth; generate is given the real size.
    Level* level = world.add({" "}, 4);
    ::testing::internal::CaptureStderr();
    // Each room has a single floor cell, so 3000 floor would take 3000 rooms.
    EXPECT_FALSE(level->generate(100, 100));
    std::string message = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("depth 4"), std::string::npos) << message;
    EXPECT_NE(message.find("3000 floor"), std::string::npos) << message;
}

TEST(Generator, FaultNoRoomAllowedToGrowEndsWithAMessage) {
    // The seed room may begin the level, but every template is a quest room that growth never
    // takes: the search for one ends.
    FixtureData data(R"(<room name="Seed" width="3" height="3"><flags quest="1"/><row text="#D#"/><row text="d.d"/><row text="#D#"/></room>)",
                     R"(<b><branch id="0"><leveldata min="0" max="9"/><seed name="Seed"/></branch></b>)");
    ASSERT_TRUE(data.ok);
    LevelFixture world;
    Level* level = world.add({" "}, 2);
    ::testing::internal::CaptureStderr();
    // Were the search for a template to go on without end, this call would hang rather than fail.
    EXPECT_FALSE(level->generate(100, 100));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("no room may grow"), std::string::npos);
}

TEST(Generator, StairsByDepthWithTheirIndicesInWallsAboveFloor) {
    DefaultDungeonData data;
    ASSERT_TRUE(data.ok);
    const int n = getTweakInt("numstairs");
    ASSERT_GE(n, 1);
    // Both ends of the dungeon and two depths between them: the first has no stairs up and the
    // last none down.
    for (int depth : {0, 1, 5, 9}) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            // Gives each pair its own seed: seed 2 at depth 5 uses 205.
            seedBoth(seed * 100 + static_cast<uint32_t>(depth));
            LevelFixture world;
            Level* level = world.add({" "}, depth);
            ASSERT_TRUE(level->generate(100, 100));
            std::map<int, std::vector<std::pair<int, int>>> byKind;
            std::map<int, std::vector<int>> indices;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    Square* s = level->squareAt(x, y);
                    if (s->terrain != kTerrainStairsUp && s->terrain != kTerrainStairsDown) continue;
                    byKind[s->terrain].emplace_back(x, y);
                    indices[s->terrain].push_back(s->stairIndex);
                    // A staircase sits in a wall line and is entered from the south: wall to the
                    // north, west and east, floor below.
                    EXPECT_EQ(level->squareAt(x, y - 1)->terrain, kTerrainWall);
                    EXPECT_EQ(level->squareAt(x - 1, y)->terrain, kTerrainWall);
                    EXPECT_EQ(level->squareAt(x + 1, y)->terrain, kTerrainWall);
                    EXPECT_EQ(level->squareAt(x, y + 1)->terrain, kTerrainFloor);
                }
            size_t ups = depth == 0 ? 0u : static_cast<size_t>(n);
            size_t downs = depth == 9 ? 0u : static_cast<size_t>(n);
            EXPECT_EQ(byKind[kTerrainStairsUp].size(), ups) << depth;
            EXPECT_EQ(byKind[kTerrainStairsDown].size(), downs) << depth;
            for (auto& [kind, list] : indices) {
                // The scan meets staircases in map order, not index order, so the indices are
                // sorted first. They must then read 0, 1, 2 and so on: {1, 0} passes, while {1, 1}
                // or {0, 2} fails. A kind with no stairs has no entry here and is skipped.
                std::sort(list.begin(), list.end());
                for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i], static_cast<int>(i)) << depth;
            }
        }
    }
}

TEST(Generator, LevelsAreConnectedAndTheirRoomsConsistent) {
    DefaultDungeonData data;
    ASSERT_TRUE(data.ok);
    for (int depth = 0; depth <= 9; ++depth) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            // Ten depths with twelve seeds each make 120 levels. The failing pair can be read back
            // from the number: 3007 is seed 3 at depth 7.
            seedBoth(seed * 1000 + static_cast<uint32_t>(depth));
            LevelFixture world;
            Level* level = world.add({" "}, depth);
            ASSERT_TRUE(level->generate(100, 100)) << depth << " " << seed;
            SCOPED_TRACE("depth " + std::to_string(depth) + " seed " + std::to_string(seed));
            // From the hero's start at depth 0, else from the first up staircase.
            int sx = level->playerStartX, sy = level->playerStartY;
            if (depth > 0) {
                for (int i = 0; i < 10000; ++i)
                    if (level->squares[i].terrain == kTerrainStairsUp) {
                        // Squares are stored row by row, so entry 4213 is x = 13, y = 42.
                        sx = i % 100;
                        sy = i / 100;
                        break;
                    }
            } else {
                EXPECT_EQ(level->squareAt(sx, sy)->terrain, kTerrainFloor);
            }
            EXPECT_EQ(unreachableSquares(*level, sx, sy), 0) << dump(*level);
            EXPECT_EQ(static_cast<int>(level->roomNodes.size()), level->roomCount);
            EXPECT_EQ(static_cast<int>(level->roomNames.size()), level->roomCount);
            // Each room is named, and keeps for its decorations the noun its name ends in.
            ASSERT_EQ(level->placedRooms.size(), level->roomNames.size());
            for (size_t r = 0; r < level->placedRooms.size(); ++r) {
                const std::string& name = level->roomNames[r];
                const std::string& noun = level->placedRooms[r].decorNoun;
                EXPECT_EQ(name.compare(0, 4, "The "), 0) << name;
                // For "The Hall of Bones" with the noun "Bones", the 17 letters less 5 for the
                // noun and 4 for " of " give 8, where " of Bones" starts. A room without a noun
                // must have no " of " in its name.
                if (noun.empty()) EXPECT_EQ(name.find(" of "), std::string::npos) << name;
                else EXPECT_EQ(name.substr(name.size() - noun.size() - 4), " of " + noun) << name;
            }
            EXPECT_LE(level->roomCount, kMaxRoomsPerLevel);
            // Shops do not count towards the sixteen rooms a level needs: 17 rooms with one shop
            // pass, 16 with one shop do not.
            EXPECT_GE(level->roomCount - level->shopCount, 16);
            for (auto& node : level->roomNodes) {
                // x0 and y0 are the first column and row of a room, x1 and y1 one past the last. A
                // limit of 99 therefore means that the last column used is 98 at most, and the
                // outermost ring of the map stays free of rooms.
                EXPECT_GE(node->x0, 1);
                EXPECT_GE(node->y0, 1);
                EXPECT_LE(node->x1, 99);
                EXPECT_LE(node->y1, 99);
                EXPECT_EQ(node->x1 - node->x0, node->room->width);
                // Links go both ways: whoever adds or removes one must do the same in the other
                // room's list.
                for (RoomNode* other : node->neighbours) {
                    EXPECT_NE(std::find(other->neighbours.begin(), other->neighbours.end(), node.get()),
                              other->neighbours.end());
                }
            }
            int floor = 0;
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    Square* s = level->squareAt(x, y);
                    // Counts the map afresh, leaving out blocked floor as stampRoom does, so that
                    // the total can be set against the generator's own count.
                    floor += !s->blocked && (s->terrain == kTerrainFloor || s->terrain == kTerrainShopFloor ||
                                             s->terrain == kTerrainZooFloor);
                    EXPECT_LT(s->roomIndex, level->roomCount);
                    // Squares opened around a doorway keep the room index they had, and so does
                    // a staircase in a wall made above such a square.
                    const bool stairs = s->terrain == kTerrainStairsUp || s->terrain == kTerrainStairsDown;
                    // Other squares must lie inside the bounds of the room whose index they carry.
                    // Void and wall are left out, as are the squares covered by the exceptions
                    // above.
                    if (s->terrain != kTerrainVoid && s->terrain != kTerrainWall && !stairs && !besideDoorway(*level, x, y)) {
                        RoomNode& node = *level->roomNodes[s->roomIndex];
                        EXPECT_TRUE(x >= node.x0 && x < node.x1 && y >= node.y0 && y < node.y1) << x << "," << y;
                    }
                    // A doorway opens onto walkable squares on both sides of its wall.
                    if (s->terrain == kTerrainDoorway) {
                        bool eastWest = s->doorFlags & 1;
                        // With leaves lying east and west the way through runs north and south, so
                        // the step is (0, 1); otherwise it is (1, 0).
                        int ax = eastWest ? 0 : 1, ay = eastWest ? 1 : 0;
                        EXPECT_TRUE(isFloorLikeTerrain(level->squareAt(x - ax, y - ay)->terrain)) << x << "," << y;
                        EXPECT_TRUE(isFloorLikeTerrain(level->squareAt(x + ax, y + ay)->terrain)) << x << "," << y;
                    }
                }
            // Every floor square was counted when its room was stamped; opening the doorways'
            // surroundings adds more.
            EXPECT_GE(floor, g_floorSquareCount);
            EXPECT_GE(floor, 3000);
            // The list of water squares must agree with the map: no entry may point to a square
            // that has since become something else.
            for (auto [x, y] : level->waterSquares) EXPECT_EQ(level->squareAt(x, y)->terrain, kTerrainWater);
        }
    }
}

TEST(Generator, TheTutorialLevelIsItsOneRoom) {
    FixtureData data(R"(<room name="Other" width="3" height="3"><row text="###"/><row text="#.#"/><row text="###"/></room>
                        <room name="Lesson" width="5" height="4"><row text="#####"/><row text="#...D"/><row text="#...#"/><row text="#####"/></room>)");
    ASSERT_TRUE(data.ok);
    LevelFixture world;
    Level* level = world.add({" "});
    // The last two arguments place the hero inside the room, counted from its top left corner,
    // wherever on the map the room is put.
    ASSERT_TRUE(level->generateFromRoom("Lesson", 2, 1));
    EXPECT_EQ(level->width, 100);
    EXPECT_EQ(level->roomCount, 1);
    ASSERT_EQ(level->roomNodes.size(), 1u);
    EXPECT_EQ(level->placedRooms.size(), 1u);
    EXPECT_EQ(level->roomNodes[0]->index, 1);  // the template's place in the database
    RoomNode& node = *level->roomNodes[0];
    EXPECT_EQ(level->playerStartX, node.x0 + 2);
    EXPECT_EQ(level->playerStartY, node.y0 + 1);
    // The room as stamped: the furnishing (buildTutorialLevel) opens around its doorway.
    EXPECT_EQ(cells(*level, node.x0, node.y0, 6, 4), (std::vector<std::string>{"##### ", "#...D ", "#...# ", "##### "}));
    ::testing::internal::CaptureStderr();
    // Template names are matched with regard to case, and the message quotes the name that was not
    // found.
    EXPECT_FALSE(level->generateFromRoom("lesson", 0, 0));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("\"lesson\""), std::string::npos);
}
