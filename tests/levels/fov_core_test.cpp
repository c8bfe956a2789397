#include "levels/fov_core.h"
#include "levels/ascii_grid.h"

#include <gtest/gtest.h>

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
    struct Case {
        std::vector<std::string> map;
        int radius;
        std::vector<std::string> view;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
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
