#pragma once
// The field of view's shadow casting and the line-of-fire test, over any map that answers
//   bool blocksSight(int x, int y)   (true outside the map)
//   void markVisible(int x, int y)   (nothing outside the map)
// for the view, and
//   bool stopsLine(int x, int y)
// for the line. The view is the square of Chebyshev radius r around the origin: eight straight
// rays first, then recursive shadow casting in eight octants between them. Header only and free
// of SDL and of the level, so it is tested alone over any map.

// (a - c) / (b - d), 0 when b - d is 0.
inline double fovSlope(double a, double b, double c, double d) {
    double den = b - d;
    return den == 0.0 ? 0.0 : (a - c) / den;
}

// 1 / fovSlope, 0 when that slope is 0.
inline double fovInverseSlope(double a, double b, double c, double d) {
    double s = fovSlope(a, b, c, d);
    return s == 0.0 ? 0.0 : 1.0 / s;
}

namespace fovdetail {

// Per octant: whether the scanned line is a row (y fixed) or a column; the direction of the
// fixed coordinate from the origin; the sign in the cell formula; the scan direction; and the
// corner offsets of the end slope (E) and start slope (S) points.
struct Octant {
    bool horizontal;
    int lineDir;
    int sign;
    bool increasing;
    double ex, ey, sx, sy;
};

constexpr Octant kOctants[9] = {
    {},
    {true, -1, -1, true, -0.000001, 0.999999, 0.0, 0.0},
    {true, -1, -1, false, 1.0, 0.99999, 0.9999999, 0.0},
    {false, -1, -1, true, 0.99999, -0.00001, 0.0, 0.0},
    {false, -1, -1, false, 0.99999, 1.0, 0.0, 0.99999},
    {true, 1, 1, true, -0.00001, 0.0, 0.0, 0.99999},
    {true, 1, 1, false, 1.0, 0.0, 0.99999, 0.99999},
    {false, 1, 1, true, 0.0, -0.00001, 0.99999, 0.0},
    {false, 1, 1, false, 0.0, 1.0, 0.99999, 0.99999},
};

template <int N, class Map>
void scanOctant(Map& map, int ox, int oy, int row, int radius, double startSlope, double endSlope) {
    constexpr Octant o = kOctants[N];
    const double cx = ox + 0.5, cy = oy + 0.5;
    // The scanned coordinate runs along x on a row, along y on a column.
    const int along0 = o.horizontal ? ox : oy;
    const double alongCentre = along0 + 0.5;
    auto slopeOf = [&](double px, double py) {
        return o.horizontal ? fovSlope(cx, cy, px, py) : fovInverseSlope(cx, cy, px, py);
    };
    while (row <= radius) {
        const int line = (o.horizontal ? oy : ox) + o.lineDir * row;
        const int first = static_cast<int>(alongCentre + o.sign * row * startSlope);
        const int last = static_cast<int>(alongCentre + o.sign * row * endSlope);
        const int diagonal = o.increasing ? along0 - row : along0 + row;
        auto xOf = [&](int c) { return o.horizontal ? c : line; };
        auto yOf = [&](int c) { return o.horizontal ? line : c; };

        if (first != diagonal) map.markVisible(xOf(first), yOf(first));
        bool prevBlocked = map.blocksSight(xOf(first), yOf(first));
        const int step = o.increasing ? 1 : -1;
        for (int c = first + step; o.increasing ? c <= last : c >= last; c += step) {
            const int x = xOf(c), y = yOf(c);
            if (c != along0) map.markVisible(x, y);
            const bool blocks = map.blocksSight(x, y);
            if (blocks && !prevBlocked) {
                double newEnd = slopeOf(x + o.ex, y + o.ey);
                scanOctant<N>(map, ox, oy, row + 1, radius, startSlope, newEnd);
                prevBlocked = true;
            } else if (!blocks && prevBlocked) {
                startSlope = slopeOf(x + o.sx, y + o.sy);
                prevBlocked = false;
            }
        }
        if (prevBlocked) return;
        ++row;
    }
}

}  // namespace fovdetail

// Marks the origin, the eight rays and the eight octants of the view of radius `radius` from
// (ox, oy). Clearing the previous view is the caller's.
template <class Map>
void castFieldOfView(Map& map, int ox, int oy, int radius) {
    map.markVisible(ox, oy);
    if (radius < 1) return;
    // North, north-east, east, south-east, south, south-west, west, north-west.
    static constexpr int kRayX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int kRayY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    int reach[8];
    for (int r = 0; r < 8; ++r) {
        reach[r] = radius + 1;
        for (int k = 1; k <= radius; ++k) {
            int x = ox + kRayX[r] * k, y = oy + kRayY[r] * k;
            map.markVisible(x, y);
            if (map.blocksSight(x, y)) {
                reach[r] = k;
                break;
            }
        }
    }
    enum { N, NE, E, SE, S, SW, W, NW };
    auto open = [&](int a, int b) { return reach[a] != 1 || reach[b] != 1; };
    if (open(N, NW)) fovdetail::scanOctant<1>(map, ox, oy, 1, radius, 1.0, 0.0);
    if (open(N, NE)) fovdetail::scanOctant<2>(map, ox, oy, 1, radius, -1.0, 0.0);
    if (open(NW, W)) fovdetail::scanOctant<3>(map, ox, oy, 1, radius, 1.0, 0.0);
    if (open(SW, W)) fovdetail::scanOctant<4>(map, ox, oy, 1, radius, -1.0, 0.0);
    if (open(SW, S)) fovdetail::scanOctant<5>(map, ox, oy, 1, radius, -1.0, 0.0);
    if (open(SE, S)) fovdetail::scanOctant<6>(map, ox, oy, 1, radius, 1.0, 0.0);
    if (open(NE, E)) fovdetail::scanOctant<7>(map, ox, oy, 1, radius, -1.0, 0.0);
    if (open(SE, E)) fovdetail::scanOctant<8>(map, ox, oy, 1, radius, 1.0, 0.0);
}

// Whether a missile passes from (x0, y0) to (x1, y1): the cells stepped through along the major
// axis, the target excepted, must not stop the line. Not symmetric.
template <class Map>
bool clearLine(Map& map, int x0, int y0, int x1, int y1) {
    int dx = x1 - x0, dy = y1 - y0;
    if (dx == 0 && dy == 0) return true;
    int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    bool xMajor = adx > ady;
    int n = xMajor ? adx : ady;
    int s = (xMajor ? dx : dy) >= 0 ? 1 : -1;
    float m = static_cast<float>(xMajor ? static_cast<double>(dy) / dx : static_cast<double>(dx) / dy);
    float fx = static_cast<float>(x0), fy = static_cast<float>(y0);
    for (int i = 1; i <= n; ++i) {
        if (xMajor) {
            fx += s;
            fy += s * m;
        } else {
            fy += s;
            fx += s * m;
        }
        int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
        if (cx == x1 && cy == y1) continue;
        if (map.stopsLine(cx, cy)) return false;
    }
    return true;
}
