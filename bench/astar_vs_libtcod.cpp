// The game's A* against libtcod's A* with diagonal moves off, on the same maps and end points.
// Only pairs where both find a path of the same length are timed; the pairs where the game's
// fixed node pool or step budget gave up on a path libtcod found are counted apart.
#include "bench_maps.h"
#include "levels/astar.h"

#include <libtcod/fov.h>
#include <libtcod/path.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

struct BenchNode : aiNode {
    const BenchMap* map = nullptr;
    std::vector<BenchNode>* all = nullptr;
    int x = 0, y = 0;
    double leastCostEstimate(aiNode* goal) override {
        auto* g = static_cast<BenchNode*>(goal);
        return std::abs(x - g->x) + std::abs(y - g->y);
    }
    float stepCost() override { return 1.0f; }
    // North, south, east, west, as the game's squares list them.
    int neighbourCount() override {
        return !map->isWall(x, y - 1) + !map->isWall(x, y + 1) + !map->isWall(x + 1, y) + !map->isWall(x - 1, y);
    }
    aiNode* neighbour(int i) override {
        static const int dx[4] = {0, 0, 1, -1}, dy[4] = {-1, 1, 0, 0};
        for (int k = 0; k < 4; ++k) {
            if (!map->isWall(x + dx[k], y + dy[k]) && i-- == 0) return &(*all)[static_cast<size_t>((y + dy[k]) * map->width + x + dx[k])];
        }
        return nullptr;
    }
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
    const int kPairs = 600;
    double gameTotal = 0, tcodTotal = 0;
    long timed = 0, gaveUp = 0, both = 0, differ = 0;
    for (const BenchMap& m : benchMaps()) {
        std::vector<BenchNode> nodes(static_cast<size_t>(m.width * m.height));
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                BenchNode& n = nodes[static_cast<size_t>(y * m.width + x)];
                n.map = &m;
                n.all = &nodes;
                n.x = x;
                n.y = y;
            }
        TCOD_Map* tmap = TCOD_map_new(m.width, m.height);
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) TCOD_map_set_properties(tmap, x, y, !m.isWall(x, y), !m.isWall(x, y));
        TCOD_path_t tpath = TCOD_path_new_using_map(tmap, 0.0f);
        auto from = benchOrigins(m, kPairs, 7);
        auto to = benchOrigins(m, kPairs, 8);
        double game = 0, tcod = 0;
        long mapTimed = 0, mapGaveUp = 0;
        std::vector<aiNode*> path;
        for (int i = 0; i < kPairs; ++i) {
            auto [x0, y0] = from[static_cast<size_t>(i)];
            auto [x1, y1] = to[static_cast<size_t>(i)];
            auto t0 = std::chrono::steady_clock::now();
            int state = runAStar(&nodes[static_cast<size_t>(y0 * m.width + x0)], &nodes[static_cast<size_t>(y1 * m.width + x1)], path);
            auto t1 = std::chrono::steady_clock::now();
            bool found = TCOD_path_compute(tpath, x0, y0, x1, y1);
            int tcodLength = found ? TCOD_path_size(tpath) : -1;
            auto t2 = std::chrono::steady_clock::now();
            bool ours = state == kSearchSucceeded;
            if (found && !ours) ++mapGaveUp;
            if (!found || !ours) continue;
            ++both;
            if (static_cast<int>(path.size()) - 1 != tcodLength) {
                ++differ;
                continue;
            }
            game += seconds(t1 - t0);
            tcod += seconds(t2 - t1);
            ++mapTimed;
        }
        std::printf("astar_us_%s_game %.2f\n", m.name.c_str(), game / mapTimed * 1e6);
        std::printf("astar_us_%s_libtcod %.2f\n", m.name.c_str(), tcod / mapTimed * 1e6);
        std::printf("astar_pairs_%s_timed %ld\n", m.name.c_str(), mapTimed);
        std::printf("astar_pairs_%s_game_gave_up %ld\n", m.name.c_str(), mapGaveUp);
        gameTotal += game;
        tcodTotal += tcod;
        timed += mapTimed;
        gaveUp += mapGaveUp;
        TCOD_path_delete(tpath);
        TCOD_map_delete(tmap);
    }
    std::printf("astar_pairs_timed %ld\n", timed);
    std::printf("astar_pairs_length_differs %ld\n", differ);
    std::printf("astar_game_gave_up_fraction %.3f\n", static_cast<double>(gaveUp) / (gaveUp + both));
    std::printf("astar_ratio_vs_libtcod %.3f\n", gameTotal / tcodTotal);
    return 0;
}
