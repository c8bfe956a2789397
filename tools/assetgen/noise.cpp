/*
 * Turns coordinates and a seed into repeatable pseudo-random patterns. valueNoise blends the four
 * lattice values around a point, reading them from a shared permutation table when neither axis
 * has a period and from a hash of the wrapped cell otherwise. The two sources give different
 * patterns for one seed, so turning tiling on changes the picture. fbm layers valueNoise at
 * doubling frequencies, while cellular hashes cells itself to place a feature point in each.
 */
#include "noise.h"

#include <cmath>

namespace gen {

namespace {

inline uint32_t hash3(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x9e3779b1u;
    h ^= static_cast<uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xc2b2ae35u;
    h *= 0x27d4eb2fu;
    h ^= h >> 15;
    h *= 0x165667b1u;
    h ^= h >> 13;
    return h;
}

// The C++ remainder keeps the sign of v, so negative cells need correcting: with period 4, -1
// first gives -1, then 3.
inline int wrap(int v, int period) {
    if (period <= 0) return v;
    int m = v % period;
    return m < 0 ? m + period : m;
}

inline float lattice(int x, int y, uint32_t seed, int px, int py) {
    return (hash3(wrap(x, px), wrap(y, py), seed) & 0xffffff) / 16777215.0f;
}

// The slope is zero at both 0 and 1, which hides cell borders where neighbouring blends meet.
inline float smooth(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

namespace {

// Lattice values through a permutation table: much cheaper than hashing each corner, used when
// the noise need not tile. The seed shifts the lattice by a pseudo-random whole number of cells.
struct Lattice {
    uint8_t perm[512];
    float value[256];
    Lattice() {
        // A fixed start gives the same table in every run. It must not be zero, since xorshift
        // would then stay at zero.
        uint32_t h = 0x9e3779b9u;
        for (int i = 0; i < 256; ++i) perm[i] = static_cast<uint8_t>(i);
        for (int i = 255; i > 0; --i) {
            h ^= h << 13;
            h ^= h >> 17;
            h ^= h << 5;
            int j = static_cast<int>(h % static_cast<uint32_t>(i + 1));
            uint8_t t = perm[i];
            perm[i] = perm[j];
            perm[j] = t;
        }
        for (int i = 0; i < 256; ++i) {
            // The second copy lets lookups add two values of up to 255 each, at most 510, without
            // wrapping the sum.
            perm[256 + i] = perm[i];
            h ^= h << 13;
            h ^= h >> 17;
            h ^= h << 5;
            value[i] = (h & 0xffffff) / 16777215.0f;
        }
    }
};

const Lattice& lattice256() {
    static const Lattice l;
    return l;
}

}  // namespace

float valueNoise(float x, float y, uint32_t seed, int periodX, int periodY) {
    if (periodX <= 0 && periodY <= 0) {
        const Lattice& L = lattice256();
        uint32_t s = seed * 0x9e3779b1u;
        x += static_cast<float>((s >> 8) & 1023);
        y += static_cast<float>((s >> 20) & 1023);
        float fx = std::floor(x), fy = std::floor(y);
        int ix = static_cast<int>(fx) & 255, iy = static_cast<int>(fy) & 255;
        float tx = smooth(x - fx), ty = smooth(y - fy);
        int sx = static_cast<int>(seed & 255);
        int r0 = L.perm[iy + sx], r1 = L.perm[((iy + 1) & 255) + sx];
        float a = L.value[L.perm[ix + r0]], b = L.value[L.perm[((ix + 1) & 255) + r0]];
        float c = L.value[L.perm[ix + r1]], d = L.value[L.perm[((ix + 1) & 255) + r1]];
        float top = a + (b - a) * tx;
        float bottom = c + (d - c) * tx;
        return top + (bottom - top) * ty;
    }
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = smooth(x - fx), ty = smooth(y - fy);
    float a = lattice(ix, iy, seed, periodX, periodY);
    float b = lattice(ix + 1, iy, seed, periodX, periodY);
    float c = lattice(ix, iy + 1, seed, periodX, periodY);
    float d = lattice(ix + 1, iy + 1, seed, periodX, periodY);
    float top = a + (b - a) * tx;
    float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float fbm(float x, float y, uint32_t seed, int octaves, float gain, int periodX, int periodY) {
    float sum = 0, weight = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise(x, y, seed + 101u * i, periodX, periodY);
        total += weight;
        weight *= gain;
        x *= 2;
        y *= 2;
        // Periods grow with the coordinates, so each octave still repeats over the same original
        // span. Zero stays zero and keeps the table path.
        periodX *= 2;
        periodY *= 2;
    }
    // Needs at least one octave, because total is the divisor; three octaves at gain 0.5 make it
    // 1.75.
    return sum / total;
}

void cellular(float x, float y, uint32_t seed, float* nearest, float* second, uint32_t* cellId,
              int periodX, int periodY) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float best = 1e9f, next = 1e9f;
    uint32_t bestId = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int cx = ix + dx, cy = iy + dy;
            // The hash takes wrapped coordinates but the point is placed from the unwrapped cell,
            // so distances hold across a seam and both sides report the same id.
            uint32_t h = hash3(wrap(cx, periodX), wrap(cy, periodY), seed);
            float px = cx + 0.15f + 0.7f * ((h & 0xffff) / 65535.0f);
            float py = cy + 0.15f + 0.7f * ((h >> 16) / 65535.0f);
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < best) {
                next = best;
                best = d;
                bestId = h;
            } else if (d < next) {
                next = d;
            }
        }
    }
    if (nearest) *nearest = best;
    if (second) *second = next;
    if (cellId) *cellId = bestId;
}

}  // namespace gen
