/*
 * Tests which squares a level marks after computeFov casts a view from one square, and which lines
 * hasClearLine lets through. Levels are drawn as rows of characters and handed to a LevelFixture,
 * and the tests read the words of single squares back through squareAt. Being in view and being
 * shown are separate: the shadow casting decides the first, and later steps over tiles, walls and
 * zoo floor decide the rest. The last test runs computeFov and plainView from the same starting
 * words and demands equal results. g_monsterZooActive is global, so a test that sets it clears it
 * again before it ends.
 */
#include "world/buff.h"
#include "levels/branch_db.h"
#include "levels/dungeon_data.h"
#include "levels/fov_reference.h"
#include "levels/hero_fixture.h"
#include "levels/level.h"
#include "levels/game_obj.h"
#include "creatures/world_tick.h"
#include "support/level_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

using testsupport::LevelFixture;

namespace {

// The hero's plain sight.
constexpr int kSight = 5;

std::vector<std::string> openRows(int size) { return std::vector<std::string>(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.')); }

}  // namespace

TEST(LevelFov, AnOpenRoomShowsTheSquareOfRadiusFive) {
    LevelFixture world;
    Level* level = world.add(openRows(15));
    level->computeFov(7, 7, kSight);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            // The radius counts the squares beyond the hero's own, so 7 - 5 = 2 and 7 + 5 = 12 are
            // the first and last columns and rows in view.
            bool inside = x >= 2 && x <= 12 && y >= 2 && y <= 12;
            Square* s = level->squareAt(x, y);
            EXPECT_EQ(s->shown, inside) << x << "," << y;
            EXPECT_EQ(s->mapped, inside) << x << "," << y;
            EXPECT_EQ(s->explored, inside) << x << "," << y;
        }
}

TEST(LevelFov, WhatLeavesTheViewIsRememberedButNoLongerShown) {
    LevelFixture world;
    // Thirty squares a side keep the two views apart: the first covers 0 to 10 and the second 15
    // to 25 both ways, so no square belongs to both.
    Level* level = world.add(openRows(30));
    // Words left from elsewhere (a loaded level) are cleared by the first view.
    level->squareAt(29, 29)->shown = level->squareAt(29, 29)->lit = 1;
    level->computeFov(5, 5, kSight);
    EXPECT_EQ(level->squareAt(29, 29)->shown, 0);
    EXPECT_EQ(level->squareAt(29, 29)->lit, 0);
    level->computeFov(20, 20, kSight);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            Square* s = level->squareAt(x, y);
            bool nowInView = std::abs(x - 20) <= 5 && std::abs(y - 20) <= 5;
            bool before = std::abs(x - 5) <= 5 && std::abs(y - 5) <= 5;
            EXPECT_EQ(s->shown, nowInView) << x << "," << y;
            EXPECT_EQ(s->inView, nowInView) << x << "," << y;
            // mapped gathers over the views while shown and inView follow the latest one, so the
            // squares around (5, 5) stay mapped after the hero has moved on.
            EXPECT_EQ(s->mapped, nowInView || before) << x << "," << y;
        }
}

TEST(LevelFov, WallTopsLightTheSquareAboveAndRockOverVoidStaysHidden) {
    // Declared before the fixture, so the branches are read before the level is built and released
    // only after the fixture is gone.
    DefaultBranches branches;
    ASSERT_TRUE(branches.ok);
    LevelFixture world;
    Level* level = world.add({
        "         ",
        "         ",
        "  #####  ",
        "  #...#  ",
        "  #...#  ",
        "  #####  ",
        "         ",
        "         ",
        "         ",
    });
    level->buildTileGraphics(0, 0, 9, 9);
    level->computeFov(4, 4, kSight);
    // The side walls are roofed and have void below them on the outside: in view, never shown.
    EXPECT_EQ(level->squareAt(2, 5)->inView, 1);
    // Being in view is not enough here: a wall top with void under it loses shown and mapped
    // again. Square (2, 5) is the south-west corner, with void at (2, 6).
    EXPECT_EQ(level->squareAt(2, 5)->shown, 0);
    EXPECT_EQ(level->squareAt(2, 5)->mapped, 0);
    // The face of the north wall rises into the roofed square above it, which is lit.
    EXPECT_EQ(level->squareAt(4, 2)->shown, 1);
    EXPECT_EQ(level->squareAt(4, 1)->lit, 1);
    EXPECT_EQ(level->squareAt(4, 1)->explored, 1);
    // Lit and explored without shown: this square lies behind the north wall, so no ray reaches
    // it, and the light comes from the wall below it.
    EXPECT_EQ(level->squareAt(4, 1)->shown, 0);
    // Beyond the south wall only its own top is lit; nothing further.
    EXPECT_EQ(level->squareAt(4, 6)->lit, 0);
}

// The wall fills the last row, so the step that lights the square under a visible wall has no
// square to go to; the wall itself must still be shown and lit.
TEST(LevelFov, FaultAWallOnTheLastRowLightsNothingBelowIt) {
    LevelFixture world;
    Level* level = world.add({"...", "...", "###"});
    level->computeFov(1, 0, kSight);
    EXPECT_EQ(level->squareAt(1, 2)->shown, 1);
    EXPECT_EQ(level->squareAt(1, 2)->lit, 1);
}

TEST(LevelFov, ObjectsThatBlockSightCastShadowsTheHeroDoesNot) {
    LevelFixture world;
    Level* level = world.add({"........"});
    GameObj pillar;
    pillar.blocksSight = 1;
    pillar.placeAt(3, 0, level, 0);
    level->computeFov(0, 0, kSight);
    EXPECT_EQ(level->squareAt(3, 0)->shown, 1);
    EXPECT_EQ(level->squareAt(4, 0)->shown, 0);
    // The flag is read afresh by each view, so clearing it is enough to open (4, 0); the pillar
    // need not be placed again.
    pillar.blocksSight = 0;
    level->computeFov(0, 0, kSight);
    EXPECT_EQ(level->squareAt(4, 0)->shown, 1);
    // The pillar is a local declared after the fixture and so dies before it. It is taken off its
    // square and off the level first, or the level would keep a pointer to a dead object.
    level->removeObjectFromSquare(&pillar);
    level->removeObject(&pillar);
}

TEST(HasClearLine, WallsVoidAndWhateverOccupiesASquareStopALine) {
    LevelFixture world;
    Level* level = world.add({
        "........",
        "....#...",
        "........",
        ".X......",
        "..  ....",
    });
    // The crate keeps the defaults of a new GameObj and stops the line along row 2. The rug
    // differs only in blocksMovement = 0, and the line along row 0 passes over it.
    GameObj crate;
    crate.placeAt(3, 2, level, 0);
    GameObj rug;
    rug.blocksMovement = 0;
    rug.placeAt(5, 0, level, 0);
    struct Case {
        int x0, y0, x1, y1;
        bool clear;
    };
    // The row from (0, 2) to (3, 2) ends on the crate and is clear, while the one to (7, 2) has to
    // cross it and is not. The last row starts on the crate's own square, which does not count
    // against the line either.
    const Case cases[] = {
        {0, 0, 7, 0, true},   // the rug only blocks sight
        {0, 1, 7, 1, false},  // a wall
        {0, 2, 7, 2, false},  // something in the way
        {0, 2, 3, 2, true},   // but never the target itself
        {0, 3, 3, 3, false},  // a blocked square
        {0, 4, 5, 4, false},  // void
        {3, 2, 4, 3, true},   // neighbours
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasClearLine(c.x0, c.y0, c.x1, c.y1), c.clear) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
    for (GameObj* o : {&crate, &rug}) {
        level->removeObjectFromSquare(o);
        level->removeObject(o);
    }
}

TEST(LevelFov, TheHerosSightIsFiveSevenWithPerceptionAndChangedByBuffs) {
    struct Case {
        bool perception;
        std::vector<int> sightBuffs;
        int radius;  // -1: only the hero's own square
    };
    // Each buff's amount is added to the base of 5, or 7 with perception: 7 + 2 = 9 and 5 + 1 + 1
    // = 7. With -5 or -9 the sum is zero or less, and only the hero's own square remains.
    const Case cases[] = {
        {false, {}, 5},
        {true, {}, 7},
        {true, {2}, 9},
        {false, {1, 1}, 7},
        {false, {-5}, -1},
        {false, {-9}, -1},
    };
    for (const Case& c : cases) {
        DungeonHero hero;
        hero->skillLevel[kSkillPerception] = c.perception ? 1 : 0;
        for (int sight : c.sightBuffs) {
            Buff* buff = new Buff("sight", "");
            // Entry 18 of secondary is the one that changes the sight radius.
            buff->secondary[18] = sight;
            hero->buffs.push_back(buff);
        }
        LevelFixture world;
        Level* level = world.add(openRows(25));
        level->computeFov(12, 12, hero->sightRadius());
        // The largest r at which both the square r to the east and the square r to the north-west
        // are shown, so straight and diagonal reach must agree. It stays -1 when not even a
        // neighbour is shown.
        int reach = -1;
        for (int r = 1; r <= 12; ++r)
            if (level->squareAt(12 + r, 12)->shown && level->squareAt(12 - r, 12 - r)->shown) reach = r;
        EXPECT_EQ(reach, c.radius) << c.perception << " " << c.sightBuffs.size();
        EXPECT_EQ(level->squareAt(12, 12)->shown, 1);
        // With a radius of -1 the square probed would be 12 - 1 + 1 = 12, the hero's own, which is
        // shown.
        if (c.radius > 0) {
            EXPECT_EQ(level->squareAt(12 + c.radius + 1, 12)->shown, 0);
        }
    }
}

TEST(LevelFov, AViewReturnsTheRectangleItsShownSquaresLieIn) {
    LevelFixture world;
    Level* level = world.add(openRows(11));
    const SquareRect seen = level->computeFov(2, 3, 4);
    // The far edges are exclusive and nothing is clipped to the map: 2 - 4 = -2 and 3 - 4 = -1 on
    // the near side, 2 + 4 + 1 = 7 and 3 + 4 + 1 = 8 on the far side. Whoever walks the rectangle
    // has to keep to the map himself.
    EXPECT_EQ(std::vector<int>({seen.x0, seen.y0, seen.x1, seen.y1}), std::vector<int>({-2, -1, 7, 8}));
    // A negative radius sees only the square itself.
    const SquareRect own = level->computeFov(5, 5, -3);
    EXPECT_EQ(std::vector<int>({own.x0, own.y0, own.x1, own.y1}), std::vector<int>({5, 5, 6, 6}));
    EXPECT_EQ(level->squareAt(6, 5)->shown, 0);
    // While a zoo is active its floor is shown wherever it lies: the whole level.
    g_monsterZooActive = 1;
    const SquareRect zoo = level->computeFov(5, 5, 2);
    g_monsterZooActive = 0;
    EXPECT_EQ(std::vector<int>({zoo.x0, zoo.y0, zoo.x1, zoo.y1}), std::vector<int>({0, 0, 11, 11}));
}

TEST(LevelFov, TheHeroNeverBlocksHisOwnSight) {
    LevelFixture world;
    DungeonHero hero;  // taken off the level before the level goes
    Level* level = world.add(openRows(11));
    // The flag would hide everything if the square the view is cast from could block. The two
    // squares probed lie at the full distance of 5, one along the row and one along the diagonal.
    hero->blocksSight = 1;
    hero->placeAt(5, 5, level, 0);
    level->computeFov(5, 5, kSight);
    EXPECT_EQ(level->squareAt(0, 5)->shown, 1);
    EXPECT_EQ(level->squareAt(10, 10)->shown, 1);
}

namespace {

// A level of the drawn terrain whose tiles are drawn too: 'T' a wall top, 'W' a wall tile two
// rows high, 'B' a base tile two rows high, anything else none.
Level* levelWithTiles(LevelFixture& world, const std::vector<std::string>& terrain, const std::vector<std::string>& tiles) {
    // Static because the level stores bare pointers to them and outlives this call. A tile counts
    // as tall when endY is greater than startY, so flat covers one row and tall covers two.
    static TileAnim flat, tall;
    flat.startY = flat.endY = 0;
    tall.startY = 0;
    tall.endY = 1;
    Level* level = world.add(terrain);
    const size_t count = static_cast<size_t>(level->width) * level->height;
    // The three maps hold one entry per square, row by row, and start empty, so just the tiles
    // drawn in the test can have an effect.
    level->topTiles.assign(count, nullptr);
    level->wallTiles.assign(count, nullptr);
    level->baseTiles.assign(count, nullptr);
    for (int y = 0; y < level->height; ++y)
        for (int x = 0; x < level->width; ++x) {
            const size_t i = static_cast<size_t>(y) * level->width + x;
            switch (tiles[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
                case 'T': level->topTiles[i] = &flat; break;
                case 'W': level->wallTiles[i] = &tall; break;
                case 'B': level->baseTiles[i] = &tall; break;
                default: break;
            }
        }
    return level;
}

// Gathers four words of a square so that one comparison checks them together and a failure prints
// them all through the operator below.
struct Words {
    int shown, mapped, lit, explored;
    bool operator==(const Words& o) const { return shown == o.shown && mapped == o.mapped && lit == o.lit && explored == o.explored; }
};

std::ostream& operator<<(std::ostream& out, const Words& w) {
    return out << "shown " << w.shown << " mapped " << w.mapped << " lit " << w.lit << " explored " << w.explored;
}

Words wordsOf(Level* level, int x, int y) {
    Square* s = level->squareAt(x, y);
    return {s->shown, s->mapped, s->lit, s->explored};
}

}  // namespace

// One case for each step after the shadow casting. The hero stands at (5, 7) of an 11 x 15 map and
// sees to radius 5: rows 0, 1, 13 and 14 lie out of his sight.
TEST(LevelFov, EachStepAfterTheShadowCastingMarksItsSquares) {
    const std::vector<std::string> open(15, std::string(11, '.'));
    const std::vector<std::string> none(15, std::string(11, ' '));
    // Takes the rows by value, so open and none stay unchanged and each case alters its own copy.
    auto with = [](std::vector<std::string> rows, int x, int y, char c) {
        rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
        return rows;
    };
    auto with2 = [&](std::vector<std::string> rows, int x, int y, char c, int x2, int y2, char c2) {
        return with(with(std::move(rows), x, y, c), x2, y2, c2);
    };
    // litOnly is what a square gets when a neighbour lights it: lit and explored, yet neither
    // shown nor mapped.
    const Words unseen{0, 0, 0, 0}, litOnly{0, 0, 1, 1}, seen{1, 1, 1, 1};
    struct Case {
        const char* step;
        std::vector<std::string> terrain, tiles;
        bool zoo;
        int x, y;
        Words words;
    };
    // From (5, 7) rows 2 to 12 are in view, so a tile or wall at (5, 2) or (5, 12) sits on the
    // outermost row. The squares at (5, 1) and (5, 13) lie one beyond it and can be lit by the
    // step under test alone. Zoo floor is the reverse of litOnly: shown and mapped, but not lit or
    // explored.
    const Case cases[] = {
        {"the hero's own square", open, none, false, 5, 7, seen},
        {"a wall top in view lights the square above it", open, with(none, 5, 2, 'T'), false, 5, 1, litOnly},
        {"without the wall top nothing lights it", open, none, false, 5, 1, unseen},
        {"a wall top over void is never shown", with(open, 8, 8, ' '), with(none, 8, 7, 'T'), false, 8, 7, litOnly},
        {"a tall wall tile lights the wall top above it", open, with2(none, 5, 2, 'W', 5, 1, 'T'), false, 5, 1, litOnly},
        {"a tall base tile lights the wall top above it", open, with2(none, 5, 2, 'B', 5, 1, 'T'), false, 5, 1, litOnly},
        {"a tall tile lights no square above without a wall top", open, with(none, 5, 2, 'W'), false, 5, 1, unseen},
        {"a visible wall lights the wall below it", with2(open, 5, 12, '#', 5, 13, '#'), none, false, 5, 13, litOnly},
        {"a visible wall lights the void below it", with2(open, 5, 12, '#', 5, 13, ' '), none, false, 5, 13, litOnly},
        {"a visible wall lights no floor below it", with(open, 5, 12, '#'), none, false, 5, 13, unseen},
        {"a discovered zoo shows its floor out of sight", with(open, 0, 14, 'z'), none, true, 0, 14, {1, 1, 0, 0}},
        {"an undiscovered zoo does not", with(open, 0, 14, 'z'), none, false, 0, 14, unseen},
    };
    for (const Case& c : cases) {
        LevelFixture world;
        Level* level = levelWithTiles(world, c.terrain, c.tiles);
        g_monsterZooActive = c.zoo ? 1 : 0;
        level->computeFov(5, 7, kSight);
        g_monsterZooActive = 0;
        EXPECT_EQ(wordsOf(level, c.x, c.y), c.words) << c.step;
    }
}

TEST(LevelFov, AZooShownWholeIsHiddenAgainOnceItIsNoLongerActive) {
    LevelFixture world;
    // The zoo square at (0, 0) is ten columns from the hero, so the zoo rule alone can show it.
    // The second view must therefore clear shown far outside its own radius, while mapped stays.
    Level* level = world.add({"z..........", "...........", "...........", "...........", "...........", "...........",
                              "...........", "..........z"});
    g_monsterZooActive = 1;
    level->computeFov(10, 7, kSight);
    EXPECT_EQ(wordsOf(level, 0, 0), (Words{1, 1, 0, 0}));
    g_monsterZooActive = 0;
    level->computeFov(10, 7, kSight);
    EXPECT_EQ(wordsOf(level, 0, 0), (Words{0, 1, 0, 0}));
}

namespace {

// The level's view words by the rules read plainly: the shadow casting of the reference, then
// the pass over every square, x outside and y inside.
struct PlainSight {
    Level* level;
    bool blocksSight(int x, int y) {
        // ReferenceView follows its rays and rows without checking the map's edge, so squares
        // outside must answer as blocking here and be ignored in markVisible.
        if (!level->inMap(x, y)) return true;
        const int t = level->squareAt(x, y)->terrain;
        return t == kTerrainVoid || t == kTerrainWall;
    }
    void markVisible(int x, int y) {
        if (!level->inMap(x, y)) return;
        Square* s = level->squareAt(x, y);
        // shown and mapped are left to the pass in plainView, since a wall top over void is in
        // view and still not shown.
        s->inView = s->lit = s->explored = 1;
    }
};

void plainView(Level* level, int ox, int oy) {
    // mapped and explored are not cleared, because they carry over from earlier views.
    for (int i = 0; i < level->width * level->height; ++i) level->squares[i].inView = level->squares[i].shown = level->squares[i].lit = 0;
    PlainSight sight{level};
    // The radius must equal kSight, which the random test passes to computeFov.
    ReferenceView<PlainSight>(sight, ox, oy).cast(5);
    auto tile = [level](const std::vector<TileAnim*>& map, int x, int y) { return map[static_cast<size_t>(y) * level->width + x]; };
    // Sets two words that the pass never tests, so a lit neighbour cannot go on to light others.
    auto light = [](Square* s) { s->lit = s->explored = 1; };
    for (int x = 0; x < level->width; ++x)
        for (int y = 0; y < level->height; ++y) {
            Square* s = level->squareAt(x, y);
            if (g_monsterZooActive && s->terrain == kTerrainZooFloor) s->mapped = s->shown = 1;
            if (s->inView) {
                s->mapped = s->shown = 1;
                const bool top = tile(level->topTiles, x, y) != nullptr;
                if (top && y > 0) light(level->squareAt(x, y - 1));
                // Has to come before the wall test further down: a wall hidden here is no longer
                // shown and so does not light the void below it. It also takes back a mapped word
                // left by an earlier view.
                if (top && y < level->height - 1 && level->squareAt(x, y + 1)->terrain == kTerrainVoid) s->shown = s->mapped = 0;
                const TileAnim* wall = tile(level->wallTiles, x, y);
                const TileAnim* base = tile(level->baseTiles, x, y);
                const bool tall = (wall && wall->endY > wall->startY) || (base && base->endY > base->startY);
                // A tall tile needs y > 1 where a wall top needs just y > 0, so on row 1 a tall
                // tile alone does not light row 0.
                if (tall && y > 1 && tile(level->topTiles, x, y - 1)) light(level->squareAt(x, y - 1));
            }
            if (s->terrain == kTerrainWall && s->shown && y + 1 < level->height) {
                const int below = level->squareAt(x, y + 1)->terrain;
                if (below == kTerrainWall || below == kTerrainVoid) light(level->squareAt(x, y + 1));
            }
        }
}

// Rooms of floor walled in, in void, with some squares changed at random.
std::vector<std::string> randomRooms(std::mt19937& random, int width, int height) {
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), ' '));
    for (int room = 0; room < 8; ++room) {
        // Rooms are 3 to 11 wide and 3 to 9 high. The map must be at least 12 by 10, or below
        // could be asked for a number under 1 and divide by zero.
        const int w = 3 + below(9), h = 3 + below(7), x0 = below(width - w), y0 = below(height - h);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const bool edge = x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1;
                char& c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
                // Floor overwrites whatever is there, but an edge is drawn on void alone, so
                // overlapping rooms open into each other instead of being cut by a wall.
                if (!edge) c = '.';
                else if (c == ' ') c = '#';
            }
    }
    const char kinds[] = {' ', '.', '#', '#', '~', 'z', '<'};
    // A 40 by 30 map gets 1200 / 12 = 100 random changes, some of which may hit the same square.
    // The 7 must match the number of entries in kinds.
    for (int n = 0; n < width * height / 12; ++n) rows[static_cast<size_t>(below(height))][static_cast<size_t>(below(width))] = kinds[below(7)];
    return rows;
}

std::vector<int> viewWords(Level* level) {
    std::vector<int> words;
    for (int i = 0; i < level->width * level->height; ++i) {
        const Square& s = level->squares[i];
        // Five words per square in this order; setViewWords reads them back with the same order
        // and stride, so the two must change together.
        words.insert(words.end(), {s.inView, s.shown, s.lit, s.mapped, s.explored});
    }
    return words;
}

void setViewWords(Level* level, const std::vector<int>& words) {
    for (int i = 0; i < level->width * level->height; ++i) {
        Square& s = level->squares[i];
        const int* w = &words[static_cast<size_t>(i) * 5];
        s.inView = w[0], s.shown = w[1], s.lit = w[2], s.mapped = w[3], s.explored = w[4];
    }
}

}  // namespace

// The hero walks about random tiled levels (a zoo found now and then); after every step each
// square's words equal those of the rules read plainly over the whole map.
TEST(LevelFov, MatchesThePlainRulesOnRandomTiledLevels) {
    DefaultBranches branches;
    ASSERT_TRUE(branches.ok);
    std::mt19937 random(77);
    for (int trial = 0; trial < 40; ++trial) {
        LevelFixture world;
        Level* level = world.add(randomRooms(random, 40, 30));
        level->buildTileGraphics(0, 0, level->width, level->height);
        for (int step = 0; step < 25; ++step) {
            // The origin may be any square, even wall or void, and need not be near the last one.
            const int ox = static_cast<int>(random() % 40), oy = static_cast<int>(random() % 30);
            g_monsterZooActive = random() % 8 == 0 ? 1 : 0;
            // mapped and explored depend on earlier views, so both runs must start from the same
            // words: they are saved here, and put back once the game's result has been copied.
            const std::vector<int> before = viewWords(level);
            level->computeFov(ox, oy, kSight);
            const std::vector<int> game = viewWords(level);
            setViewWords(level, before);
            plainView(level, ox, oy);
            // Cleared before the assertion, because a failing ASSERT_EQ leaves the test at once
            // and would keep the flag set for later tests.
            g_monsterZooActive = 0;
            ASSERT_EQ(game, viewWords(level)) << "trial " << trial << " step " << step << " from " << ox << "," << oy;
        }
    }
}
