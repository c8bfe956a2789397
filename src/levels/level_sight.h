#pragma once
// The field of view's state of one level, so that a view costs about what its own squares cost:
//   - per square, one byte saying what blocks sight there and what a view of the square lights
//     around it, made from the terrain, the wall tiles and the object lists when first needed;
//     the level keeps it current as objects come and go (noteObjects) and drops it when its
//     terrain or tiles are made anew (invalidate);
//   - the squares the last view marked and lit, so that the next view clears only those.
// Whether an object there blocks sight is asked of the level when a view looks at the square, so
// an object's blocksSight may change at any time. Level::computeFov runs it.

#include <cstdint>
#include <vector>

class Level;

class LevelSight {
public:
    // One cell of a view's square (level_sight.cpp): a type of its own, not a character, so that
    // storing a cell cannot be taken to change anything else.
    enum class Cell : uint8_t {};

    // The view of that radius from (ox, oy): clears the last view's words, casts the rays and
    // octants (fov_core.h) and shows and lights the squares in view. Zoo floor is shown whole
    // while `zoo` is set; the view after such a one clears every square.
    void compute(Level& level, int ox, int oy, int radius, bool zoo);
    // Every square's view words were cleared (`cleared`), or must be by the next view.
    void forgetLastView(bool cleared);
    // The objects standing on square `index` changed; `any` tells whether some remain.
    void noteObjects(int index, bool any);
    // The terrain or the tiles changed: the flags are made again before the next view.
    void invalidate() { flagsValid_ = false; }

private:
    enum Flag : uint8_t {
        kBlocks = 1,  // void or wall
        kObjects = 2,
        kLightsAbove = 4,
        kHidden = 8,  // a wall top over void: never shown
        kLightsBelow = 16,
    };
    void buildFlags(Level& level);
    // Copies what blocks sight in the size x size square from (x0, y0) into cells_.
    void copyViewSquare(const Level& level, int x0, int y0, int size);
    void clearLastView(Level& level);
    void showMarked(Level& level);

    std::vector<uint8_t> flags_;
    bool flagsValid_ = false;
    // The view's square, one byte a cell; the squares the cast marked, in the order it marked
    // them; and the squares lit beside them.
    std::vector<Cell> cells_;
    std::vector<int> marked_;
    int markedCount_ = 0;
    std::vector<int> lit_;
    int litCount_ = 0;
    bool lastViewKnown_ = false;
};
