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

inline int wrap(int v, int period) {
    if (period <= 0) return v;
    int m = v % period;
    return m < 0 ? m + period : m;
}

inline float lattice(int x, int y, uint32_t seed, int px, int py) {
    return (hash3(wrap(x, px), wrap(y, py), seed) & 0xffffff) / 16777215.0f;
}

inline float smooth(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

float valueNoise(float x, float y, uint32_t seed, int periodX, int periodY) {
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
        periodX *= 2;
        periodY *= 2;
    }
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
