#include "levels/autotile.h"
#include "levels/branch_db.h"
#include "levels/dungeon_data.h"
#include "levels/level.h"
#include "support/level_fixture.h"

#include <gtest/gtest.h>

#include <map>

using testsupport::LevelFixture;

namespace {

// The default branches give every tile the autotiler names; tiles are told apart by address.
struct Tiling : DefaultBranches {
    Tiling() {
        // Wall decorations are chosen at random; these tests see the plain walls.
        for (auto& b : g_branches) b->wallDecor.clear();
    }

    std::string name(Level& level, const TileAnim* t) {
        if (!t) return "-";
        BranchDef* b = level.getBranch();
        for (auto& [n, tile] : b->tileAnims)
            if (&tile == t) return n;
        for (const TileAnim& f : b->floor)
            if (&f == t) return "floor";
        return "?";
    }
    // The tile names of row y, columns x0..x1-1, of one map, joined by spaces.
    std::string row(Level& level, const std::vector<TileAnim*>& map, int y, int x0, int x1) {
        std::string out;
        for (int x = x0; x < x1; ++x) out += (out.empty() ? "" : " ") + name(level, map[static_cast<size_t>(y * level.width + x)]);
        return out;
    }
};

}  // namespace

TEST(Autotile, ARoomShowsItsNorthFaceItsSouthWallAndTopsAround) {
    Tiling tiling;
    ASSERT_TRUE(tiling.ok);
    LevelFixture world;
    Level* level = world.add({
        "       ",
        " ##### ",
        " #...# ",
        " #...# ",
        " ##### ",
        "       ",
        "       ",
    });
    level->buildTileGraphics(0, 0, 7, 7);
    // The north wall between the corners shows its face; the corners have wall below and get tops.
    EXPECT_EQ(tiling.row(*level, level->baseTiles, 1, 1, 6), "- wall wall wall -");
    EXPECT_EQ(tiling.row(*level, level->wallTiles, 1, 1, 6), "- - - - -");
    // The south wall between the corners keeps its top-down wall; the side walls and the
    // corners get neither and are roofed.
    EXPECT_EQ(tiling.row(*level, level->wallTiles, 4, 1, 6), "- wall wall wall -");
    EXPECT_EQ(tiling.row(*level, level->topTiles, 4, 1, 2), "top_dia_ur");  // only the room's corner is open
    EXPECT_EQ(tiling.row(*level, level->baseTiles, 3, 0, 7), "- - floor floor floor - -");
    EXPECT_EQ(tiling.row(*level, level->topTiles, 3, 1, 2), "top_r");
    EXPECT_EQ(tiling.row(*level, level->topTiles, 3, 5, 6), "top_l");
    // Above a face the rock's top opens downward.
    EXPECT_EQ(tiling.row(*level, level->topTiles, 0, 2, 5), "top_d top_d top_d");
    EXPECT_EQ(tiling.row(*level, level->topTiles, 6, 3, 4), "top_c");
}

TEST(Autotile, WallFacesByWhatLiesAboveBelowAndBeside) {
    Tiling tiling;
    ASSERT_TRUE(tiling.ok);
    struct Case {
        std::vector<std::string> map;
        int x, y;
        const char* base;
        const char* wall;
    };
    const Case cases[] = {
        {{"     ", "  .  ", "  #  ", "     ", "     "}, 2, 2, "-", "wall"},      // floor above: seen from above
        {{"     ", "     ", "  #  ", "  .  ", "     "}, 2, 2, "wall_lr", "-"},   // void above, floor below: a face
        {{"     ", "     ", " ##  ", "  .  ", "     "}, 2, 2, "wall_r", "-"},
        {{"     ", "     ", "  ## ", "  .  ", "     "}, 2, 2, "wall_l", "-"},
        {{"     ", "     ", " ### ", "  .  ", "     "}, 2, 2, "wall", "-"},
        {{"     ", "     ", "     ", "  #  ", "     "}, 2, 3, "wall_lr", "-"},   // second-to-last row: a face over void
        {{"     ", "     ", "     ", "     ", "  #  "}, 2, 4, "wall_lr", "-"},   // last row
        {{"  #  ", "  .  ", "     ", "     ", "     "}, 2, 0, "-", "wall"},      // row 0 keeps its wall
        // The last column's right neighbour lies outside the map and counts as wall.
        {{"     ", "    #", "    .", "     ", "     "}, 4, 1, "wall_l", "-"},
    };
    for (const Case& c : cases) {
        LevelFixture world;
        Level* level = world.add(c.map);
        level->buildTileGraphics(0, 0, 5, 5);
        size_t i = static_cast<size_t>(c.y * 5 + c.x);
        EXPECT_EQ(tiling.name(*level, level->baseTiles[i]), c.base) << c.map[c.y];
        EXPECT_EQ(tiling.name(*level, level->wallTiles[i]), c.wall) << c.map[c.y];
    }
}

TEST(Autotile, WaterEdgesFollowTheFluidsAround) {
    Tiling tiling;
    ASSERT_TRUE(tiling.ok);
    LevelFixture world;
    Level* level = world.add({
        ".........",
        ".~.......",
        ".........",
        "...~.....",
        "...L.....",
        "...g.....",
        "......~~~",
        "......~i~",
        "......~~~",
    });
    level->buildTileGraphics(0, 0, 9, 9);
    EXPECT_EQ(tiling.row(*level, level->baseTiles, 1, 1, 2), "water_vert_cap_t");
    EXPECT_EQ(tiling.row(*level, level->baseTiles, 3, 3, 4), "water_vert_cap_t");
    EXPECT_EQ(tiling.row(*level, level->baseTiles, 4, 3, 4), "water_vert");  // every fluid tiles with every other
    EXPECT_EQ(tiling.row(*level, level->baseTiles, 5, 3, 4), "water_vert_cap_b");
    EXPECT_EQ(tiling.row(*level, level->baseTiles, 7, 7, 8), "water");
    EXPECT_EQ(tiling.row(*level, level->baseTiles, 6, 6, 7), "water_ul");
    EXPECT_EQ(tiling.row(*level, level->wallTiles, 6, 6, 7), "water_corner_dl");
    EXPECT_EQ(tiling.row(*level, level->wallTiles, 7, 7, 8), "-");
}

TEST(Autotile, RetilingARectangleReadsTheTilesAroundItAsTheyAre) {
    Tiling tiling;
    ASSERT_TRUE(tiling.ok);
    const std::vector<std::string> before = {
        "       ", "       ", "  ###  ", "  #.#  ", "  ###  ", "       ", "       ",
    };
    std::vector<std::string> after = before;
    after[3][2] = '.';
    LevelFixture world;
    Level* level = world.add(before);
    Level* fresh = world.add(after);
    level->buildTileGraphics(0, 0, 7, 7);
    fresh->buildTileGraphics(0, 0, 7, 7);
    // A lever opens the room's west wall: only a rectangle around it is retiled.
    level->squareAt(2, 3)->terrain = kTerrainFloor;
    std::string outside = tiling.row(*level, level->topTiles, 2, 1, 2);
    level->buildTileGraphics(1, 3, 3, 5);
    EXPECT_EQ(tiling.row(*level, level->baseTiles, 3, 2, 3), "floor");
    // Inside the rectangle the tiles are those of a whole retiling of the new terrain...
    for (int y = 3; y < 5; ++y) {
        EXPECT_EQ(tiling.row(*level, level->topTiles, y, 1, 3), tiling.row(*fresh, fresh->topTiles, y, 1, 3)) << y;
        EXPECT_EQ(tiling.row(*level, level->baseTiles, y, 1, 3), tiling.row(*fresh, fresh->baseTiles, y, 1, 3)) << y;
    }
    // ...and outside it the old tiles stay, though a whole retiling would change them.
    EXPECT_EQ(tiling.row(*level, level->topTiles, 2, 1, 2), outside);
    EXPECT_NE(outside, tiling.row(*fresh, fresh->topTiles, 2, 1, 2));
}

TEST(Autotile, AFirstTilingOfPartOfALevelTilesAllOfIt) {
    Tiling tiling;
    ASSERT_TRUE(tiling.ok);
    const std::vector<std::string> map = {
        "       ", " ##### ", " #...# ", " #.~.# ", " ##### ", "       ",
    };
    LevelFixture world;
    Level* level = world.add(map);
    Level* whole = world.add(map);
    whole->buildTileGraphics(0, 0, 7, 6);
    // A level never tiled (one read from a save) asked for a corner: every square is tiled.
    level->buildTileGraphics(0, 0, 2, 2);
    for (int y = 0; y < 6; ++y) {
        EXPECT_EQ(tiling.row(*level, level->baseTiles, y, 0, 7), tiling.row(*whole, whole->baseTiles, y, 0, 7)) << y;
        EXPECT_EQ(tiling.row(*level, level->wallTiles, y, 0, 7), tiling.row(*whole, whole->wallTiles, y, 0, 7)) << y;
        EXPECT_EQ(tiling.row(*level, level->topTiles, y, 0, 7), tiling.row(*whole, whole->topTiles, y, 0, 7)) << y;
    }
}

TEST(Autotile, GeneratedLevelsGetATileOnEverySquareTheyShow) {
    DefaultDungeonData data;
    ASSERT_TRUE(data.ok);
    for (int depth : {0, 4, 7, 9}) {
        seedBoth(static_cast<uint32_t>(31 + depth));
        LevelFixture world;
        Level* level = world.add({" "}, depth);
        ASSERT_TRUE(level->generate(100, 100));
        level->buildTileGraphics(0, 0, 100, 100);
        for (int i = 0; i < 100 * 100; ++i) {
            // Each square has a base tile or a top; fluids and walkable squares have a base tile.
            EXPECT_TRUE(level->baseTiles[static_cast<size_t>(i)] || level->topTiles[static_cast<size_t>(i)]) << i;
            int t = level->squares[i].terrain;
            if (isFloorLikeTerrain(t) || (t >= kTerrainWater && t <= kTerrainIce)) {
                EXPECT_NE(level->baseTiles[static_cast<size_t>(i)], nullptr) << i;
            }
        }
    }
}
