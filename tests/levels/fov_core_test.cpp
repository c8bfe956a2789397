#include "levels/fov_core.h"
#include "levels/ascii_grid.h"
#include "levels/fov_reference.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<std::string> viewFrom(std::vector<std::string> rows, int radius) {
    AsciiGrid g(std::move(rows));
    auto origin = g.find('@');
    castFieldOfView(g, origin.first, origin.second, radius);
    return g.view();
}

std::string joined(const std::vector<std::string>& rows) {
    std::string s;
    for (const std::string& r : rows) s += r + "\n";
    return s;
}

// A map with the hero '@', the radius, and what he sees (AsciiGrid::view).
struct ViewCase {
    std::vector<std::string> map;
    int radius;
    std::vector<std::string> view;
};

}  // namespace

TEST(FieldOfView, AnOpenRoomShowsTheWholeSquareOfTheRadius) {
    std::vector<std::string> open(15, std::string(15, '.'));
    open[7][7] = '@';
    std::vector<std::string> expected(15, std::string(15, ' '));
    for (int y = 2; y <= 12; ++y)
        for (int x = 2; x <= 12; ++x) expected[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'o';
    EXPECT_EQ(joined(viewFrom(open, 5)), joined(expected));
}

TEST(FieldOfView, WallsAreSeenAndHideWhatLiesBehindThem) {
    const ViewCase cases[] = {
        // A pillar two squares north shades the squares behind it; the top row is beyond the radius.
        {{".......",
          ".......",
          "...#...",
          ".......",
          "...@...",
          "......."},
         3,
         {"       ",
          "ooo ooo",
          "ooo#ooo",
          "ooooooo",
          "ooooooo",
          "ooooooo"}},
        // In a corridor the walls beside the hero are seen, and nothing past them.
        {{"#########",
          "#...@...#",
          "#########"},
         5,
         {"#########",
          "#ooooooo#",
          "#########"}},
        // A gap in a wall lets a cone through, split by a pillar beyond it.
        {{".........",
          ".........",
          "....#....",
          "###...###",
          "#.......#",
          "#...@...#",
          "#########"},
         4,
         {"         ",
          "  oo oo  ",
          "  oo#oo  ",
          "###ooo###",
          "#ooooooo#",
          "#ooooooo#",
          "#########"}},
        // Radius 0 shows the hero's square alone.
        {{"...", ".@.", "..."}, 0, {"   ", " o ", "   "}},
    };
    for (const ViewCase& c : cases) {
        EXPECT_EQ(joined(viewFrom(c.map, c.radius)), joined(c.view)) << joined(c.map);
    }
}

TEST(FieldOfView, SlopeHelpersAnswerZeroForAFlatOrVerticalLine) {
    EXPECT_DOUBLE_EQ(fovSlope(3.0, 2.0, 1.0, 1.0), 2.0);
    EXPECT_DOUBLE_EQ(fovSlope(3.0, 2.0, 1.0, 2.0), 0.0);
    EXPECT_DOUBLE_EQ(fovInverseSlope(3.0, 2.0, 1.0, 1.0), 0.5);
    EXPECT_DOUBLE_EQ(fovInverseSlope(1.0, 2.0, 1.0, 1.0), 0.0);
}

TEST(ClearLine, StepsAlongTheMajorAxisAndNeverTestsTheTarget) {
    struct Case {
        std::vector<std::string> map;
        int x0, y0, x1, y1;
        bool clear;
    };
    const Case cases[] = {
        {{"....", "...."}, 0, 0, 3, 1, true},
        {{"..#.", "...."}, 0, 0, 3, 1, false},   // (2, 0) lies on the line
        {{"....", "..#."}, 0, 0, 3, 1, true},    // (2, 1) does not
        {{"...#", "...."}, 0, 0, 3, 0, true},    // the target is never tested
        {{".#", ".."}, 0, 0, 1, 1, true},        // neighbours always see each other
        {{"..m..."}, 0, 0, 5, 0, false},         // a creature between blocks
        {{"......"}, 2, 0, 2, 0, true},
        // Not symmetric: single-precision steps land on (3, 1) going east, on (3, 0) coming back.
        {{"...#...", ".......", "......."}, 0, 0, 6, 2, true},
        {{"...#...", ".......", "......."}, 6, 2, 0, 0, false},
    };
    for (const Case& c : cases) {
        AsciiGrid g(c.map);
        EXPECT_EQ(clearLine(g, c.x0, c.y0, c.x1, c.y1), c.clear)
            << joined(c.map) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
}

namespace {

// One of the eight turns and mirrors of the square: the offset (dx, dy) from the origin becomes
// (a·dx + b·dy, c·dx + d·dy).
struct Turn {
    int a, b, c, d;
};
constexpr Turn kTurns[8] = {{1, 0, 0, 1},  {-1, 0, 0, 1},  {1, 0, 0, -1},  {-1, 0, 0, -1},
                            {0, 1, 1, 0},  {0, -1, 1, 0},  {0, 1, -1, 0},  {0, -1, -1, 0}};

// The square drawing turned about its centre.
std::vector<std::string> turned(const std::vector<std::string>& rows, const Turn& t) {
    const int size = static_cast<int>(rows.size()), c = size / 2;
    std::vector<std::string> out = rows;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int dx = x - c, dy = y - c;
            int tx = c + t.a * dx + t.b * dy, ty = c + t.c * dx + t.d * dy;
            out[static_cast<size_t>(ty)][static_cast<size_t>(tx)] = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
        }
    return out;
}

}  // namespace

// Each drawing has its walls in the north-north-west octant and on the north ray; turned and
// mirrored eight ways it puts them in each octant in turn, and every octant must cast the same
// shadows: a wrong slope or corner point in any one of them shows.
TEST(FieldOfView, EveryOctantCastsTheSameShadowsTurnedToItsSide) {
    const ViewCase cases[] = {
        // Pillars and a short wall: shadows begin at one corner of a wall and end at another.
        {{"....#........",
          ".............",
          "...#.........",
          "......#......",
          "......#......",
          ".............",
          "......@......",
          ".............",
          ".............",
          ".............",
          ".............",
          ".............",
          "............."},
         6,
         {"o  o#   ooooo",
          "oo oo   ooooo",
          "ooo#oo oooooo",
          "oooooo?oooooo",
          "oooooo#oooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo"}},
        // A wall of two beyond a pillar: the pillar's shadow hides part of the wall.
        {{".............",
          "..##.........",
          ".............",
          ".....#.......",
          ".............",
          "......@......",
          ".............",
          ".............",
          ".............",
          ".............",
          ".............",
          ".............",
          "............."},
         6,
         {"o    oooooooo",
          "oo#? oooooooo",
          "oooo oooooooo",
          "ooooo#ooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "ooooooooooooo",
          "             "}},
    };
    for (const ViewCase& c : cases) {
        for (const Turn& t : kTurns) {
            EXPECT_EQ(joined(viewFrom(turned(c.map, t), c.radius)), joined(turned(c.view, t)))
                << joined(turned(c.map, t));
        }
    }
}

// The shadow casting is not symmetric in general (a corner seen one way may hide the other way),
// so random maps are compared with the rules written out plainly instead.
TEST(FieldOfView, MatchesThePlainRulesOnRandomMaps) {
    std::mt19937 random(20240611);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int trial = 0; trial < 3000; ++trial) {
        const int width = 1 + below(24), height = 1 + below(24), density = below(60);
        std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
        for (std::string& row : rows)
            for (char& c : row)
                if (below(100) < density) c = '#';
        const int ox = below(width), oy = below(height), radius = below(11);
        AsciiGrid game(rows), plain(rows);
        castFieldOfView(game, ox, oy, radius);
        ReferenceView<AsciiGrid>(plain, ox, oy).cast(radius);
        ASSERT_EQ(joined(game.view()), joined(plain.view()))
            << "from " << ox << "," << oy << " radius " << radius << "\n" << joined(rows);
    }
}
