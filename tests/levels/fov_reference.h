#pragma once
// The shadow casting of the field of view written out plainly, octant by octant, slow and without
// shared tricks, so the game's faster code can be compared with it on many maps. The map answers
// blocksSight(x, y) and markVisible(x, y) as for castFieldOfView.

#include "levels/fov_core.h"

#include <utility>

template <class Map>
class ReferenceView {
public:
    ReferenceView(Map& map, int ox, int oy) : map_(map), ox_(ox), oy_(oy) {}

    void cast(int radius) {
        map_.markVisible(ox_, oy_);
        if (radius < 1) return;
        // North, north-east, east, south-east, south, south-west, west, north-west.
        const int rayX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
        const int rayY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
        int reach[8];
        for (int r = 0; r < 8; ++r) {
            reach[r] = radius + 1;
            for (int k = 1; k <= radius; ++k) {
                map_.markVisible(ox_ + rayX[r] * k, oy_ + rayY[r] * k);
                if (map_.blocksSight(ox_ + rayX[r] * k, oy_ + rayY[r] * k)) {
                    reach[r] = k;
                    break;
                }
            }
        }
        const int N = 0, NE = 1, E = 2, SE = 3, S = 4, SW = 5, W = 6, NW = 7;
        const int bounds[9][2] = {{0, 0}, {N, NW}, {N, NE}, {NW, W}, {SW, W}, {SW, S}, {SE, S}, {NE, E}, {SE, E}};
        const double startSlope[9] = {0, 1.0, -1.0, 1.0, -1.0, -1.0, 1.0, -1.0, 1.0};
        for (int octant = 1; octant <= 8; ++octant) {
            if (reach[bounds[octant][0]] != 1 || reach[bounds[octant][1]] != 1) {
                scan(octant, 1, radius, startSlope[octant], 0.0);
            }
        }
    }

private:
    // Octants 1, 2, 5, 6 scan rows; 3, 4, 7, 8 scan columns.
    static bool scansRows(int octant) { return octant == 1 || octant == 2 || octant == 5 || octant == 6; }

    std::pair<int, int> cell(int octant, int row, int along) const {
        switch (octant) {
            case 1: case 2: return {along, oy_ - row};
            case 3: case 4: return {ox_ - row, along};
            case 5: case 6: return {along, oy_ + row};
            default: return {ox_ + row, along};
        }
    }

    int lineEnd(int octant, int row, double slope) const {
        switch (octant) {
            case 1: case 2: return static_cast<int>(ox_ + 0.5 - row * slope);
            case 3: case 4: return static_cast<int>(oy_ + 0.5 - row * slope);
            case 5: case 6: return static_cast<int>(ox_ + 0.5 + row * slope);
            default: return static_cast<int>(oy_ + 0.5 + row * slope);
        }
    }

    // The cell at distance `row` along the octant's diagonal ray.
    std::pair<int, int> diagonal(int octant, int row) const {
        switch (octant) {
            case 1: case 3: return {ox_ - row, oy_ - row};
            case 2: case 7: return {ox_ + row, oy_ - row};
            case 4: case 5: return {ox_ - row, oy_ + row};
            default: return {ox_ + row, oy_ + row};
        }
    }

    bool onStraightRay(int octant, std::pair<int, int> c) const { return scansRows(octant) ? c.first == ox_ : c.second == oy_; }

    double slopeTo(int octant, double px, double py) const {
        return scansRows(octant) ? fovSlope(ox_ + 0.5, oy_ + 0.5, px, py) : fovInverseSlope(ox_ + 0.5, oy_ + 0.5, px, py);
    }

    // The corner point of a cell where a wall starts (the new end slope).
    std::pair<double, double> wallStarts(int octant, int x, int y) const {
        switch (octant) {
            case 1: return {x - 0.000001, y + 0.999999};
            case 2: return {x + 1.0, y + 0.99999};
            case 3: return {x + 0.99999, y - 0.00001};
            case 4: return {x + 0.99999, y + 1.0};
            case 5: return {x - 0.00001, y};
            case 6: return {x + 1.0, y};
            case 7: return {x, y - 0.00001};
            default: return {x, y + 1.0};
        }
    }

    // The corner point of the first open cell after a wall (the new start slope).
    std::pair<double, double> wallEnds(int octant, int x, int y) const {
        switch (octant) {
            case 1: return {x, y};
            case 2: return {x + 0.9999999, y};
            case 3: return {x, y};
            case 4: return {x, y + 0.99999};
            case 5: return {x, y + 0.99999};
            case 6: return {x + 0.99999, y + 0.99999};
            case 7: return {x + 0.99999, y};
            default: return {x + 0.99999, y + 0.99999};
        }
    }

    void scan(int octant, int row, int radius, double start, double end) {
        const bool increasing = octant % 2 == 1;
        for (; row <= radius; ++row) {
            const int first = lineEnd(octant, row, start), last = lineEnd(octant, row, end);
            std::pair<int, int> c = cell(octant, row, first);
            if (c != diagonal(octant, row)) map_.markVisible(c.first, c.second);
            bool prevBlocked = map_.blocksSight(c.first, c.second);
            // Every further cell in scan order, up to and including the last.
            const int step = increasing ? 1 : -1;
            for (int along = first + step; increasing ? along <= last : along >= last; along += step) {
                c = cell(octant, row, along);
                if (!onStraightRay(octant, c)) map_.markVisible(c.first, c.second);
                const bool blocks = map_.blocksSight(c.first, c.second);
                if (blocks && !prevBlocked) {
                    std::pair<double, double> e = wallStarts(octant, c.first, c.second);
                    scan(octant, row + 1, radius, start, slopeTo(octant, e.first, e.second));
                    prevBlocked = true;
                } else if (!blocks && prevBlocked) {
                    std::pair<double, double> s = wallEnds(octant, c.first, c.second);
                    start = slopeTo(octant, s.first, s.second);
                    prevBlocked = false;
                }
            }
            if (prevBlocked) return;
        }
    }

    Map& map_;
    int ox_, oy_;
};
