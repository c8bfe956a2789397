#pragma once
// The maps both comparison benchmarks run on: 100 x 100 like the game's levels, open, with a
// quarter of the squares walled at random, and corridors (a maze of one-square passages).
// Deterministic: the same maps on every run.

#include <cstdint>
#include <string>
#include <vector>

struct BenchMap {
    std::string name;
    int width = 100;
    int height = 100;
    std::vector<uint8_t> wall;  // 1 blocks sight and movement
    bool isWall(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height || wall[static_cast<size_t>(y * width + x)];
    }
};

// A small fixed generator, so the maps never depend on the platform.
struct BenchRandom {
    uint32_t state;
    explicit BenchRandom(uint32_t seed) : state(seed) {}
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
};

inline std::vector<BenchMap> benchMaps() {
    std::vector<BenchMap> maps(3);
    BenchRandom rng(12345);
    maps[0].name = "open";
    maps[1].name = "walls25";
    maps[2].name = "corridors";
    for (BenchMap& m : maps) m.wall.assign(static_cast<size_t>(m.width * m.height), 0);
    for (BenchMap& m : maps) {
        for (int x = 0; x < m.width; ++x) m.wall[static_cast<size_t>(x)] = m.wall[static_cast<size_t>((m.height - 1) * m.width + x)] = 1;
        for (int y = 0; y < m.height; ++y) m.wall[static_cast<size_t>(y * m.width)] = m.wall[static_cast<size_t>(y * m.width + m.width - 1)] = 1;
    }
    for (uint8_t& w : maps[1].wall)
        if (rng.below(100) < 25) w = 1;
    // Corridors: a maze carved by a depth-first walk over odd cells, then a few extra openings.
    BenchMap& c = maps[2];
    c.wall.assign(c.wall.size(), 1);
    std::vector<std::pair<int, int>> stack{{1, 1}};
    c.wall[static_cast<size_t>(1 * c.width + 1)] = 0;
    const int dx[4] = {2, -2, 0, 0}, dy[4] = {0, 0, 2, -2};
    while (!stack.empty()) {
        auto [x, y] = stack.back();
        int options[4], n = 0;
        for (int d = 0; d < 4; ++d) {
            int nx = x + dx[d], ny = y + dy[d];
            if (nx > 0 && ny > 0 && nx < c.width - 1 && ny < c.height - 1 && c.wall[static_cast<size_t>(ny * c.width + nx)]) options[n++] = d;
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        int d = options[rng.below(n)];
        c.wall[static_cast<size_t>((y + dy[d] / 2) * c.width + x + dx[d] / 2)] = 0;
        c.wall[static_cast<size_t>((y + dy[d]) * c.width + x + dx[d])] = 0;
        stack.push_back({x + dx[d], y + dy[d]});
    }
    for (int i = 0; i < 300; ++i) {
        int x = 1 + rng.below(c.width - 2), y = 1 + rng.below(c.height - 2);
        c.wall[static_cast<size_t>(y * c.width + x)] = 0;
    }
    return maps;
}

// Open squares drawn from the map, the same on every run.
inline std::vector<std::pair<int, int>> benchOrigins(const BenchMap& m, int count, uint32_t seed) {
    BenchRandom rng(seed);
    std::vector<std::pair<int, int>> out;
    while (static_cast<int>(out.size()) < count) {
        int x = rng.below(m.width), y = rng.below(m.height);
        if (!m.isWall(x, y)) out.push_back({x, y});
    }
    return out;
}
