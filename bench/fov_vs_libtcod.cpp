// The game's field of view against libtcod's shadow casting (FOV_SHADOW) on the same maps, from
// the same squares, at the same radii. Each call clears the previous view and casts a new one as
// each library does in play: libtcod clears its whole map, the game the square its last view
// covered, then walks the new view's square once more as the level's post-pass does. Prints
// nanoseconds per call of each and their ratio.
#include "bench_maps.h"
#include "levels/fov_core.h"

#include <libtcod/fov.h>

#include <chrono>
#include <cstdio>

namespace {

// The game's per-square view words, as the level keeps them.
struct Cell {
    int inView, lit, explored, shown;
};

struct GameView {
    const BenchMap* map;
    std::vector<Cell> cells;
    bool blocksSight(int x, int y) const { return map->isWall(x, y); }
    void markVisible(int x, int y) {
        if (x < 0 || y < 0 || x >= map->width || y >= map->height) return;
        Cell& c = cells[static_cast<size_t>(y * map->width + x)];
        c.inView = c.lit = c.explored = 1;
    }
    FovRect last;
    void compute(int ox, int oy, int radius) {
        for (int y = last.y0; y < last.y1; ++y)
            for (int x = last.x0; x < last.x1; ++x) {
                Cell& c = cells[static_cast<size_t>(y * map->width + x)];
                c.inView = c.lit = c.shown = 0;
            }
        castFieldOfView(*this, ox, oy, radius);
        last = fovRect(ox, oy, radius, map->width, map->height);
        for (int y = last.y0; y < last.y1; ++y)
            for (int x = last.x0; x < last.x1; ++x) {
                Cell& c = cells[static_cast<size_t>(y * map->width + x)];
                if (c.inView) c.shown = 1;
            }
    }
};

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
    const int radii[] = {5, 7, 10};
    const int kOrigins = 400, kRepeats = 20;
    double gameTotal = 0, tcodTotal = 0;
    long calls = 0, checksum = 0;
    for (const BenchMap& m : benchMaps()) {
        auto origins = benchOrigins(m, kOrigins, 99);
        GameView view{&m, std::vector<Cell>(static_cast<size_t>(m.width * m.height)), FovRect{}};
        TCOD_Map* tmap = TCOD_map_new(m.width, m.height);
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) TCOD_map_set_properties(tmap, x, y, !m.isWall(x, y), !m.isWall(x, y));
        for (int radius : radii) {
            auto t0 = std::chrono::steady_clock::now();
            for (int r = 0; r < kRepeats; ++r)
                for (auto [x, y] : origins) {
                    view.compute(x, y, radius);
                    checksum += view.cells[static_cast<size_t>(y * m.width + x)].inView;
                }
            auto t1 = std::chrono::steady_clock::now();
            for (int r = 0; r < kRepeats; ++r)
                for (auto [x, y] : origins) {
                    TCOD_map_compute_fov(tmap, x, y, radius, true, FOV_SHADOW);
                    checksum += TCOD_map_is_in_fov(tmap, x, y);
                }
            auto t2 = std::chrono::steady_clock::now();
            double game = seconds(t1 - t0), tcod = seconds(t2 - t1);
            long n = static_cast<long>(kRepeats) * kOrigins;
            std::printf("fov_ns_%s_r%d_game %.0f\n", m.name.c_str(), radius, game / n * 1e9);
            std::printf("fov_ns_%s_r%d_libtcod %.0f\n", m.name.c_str(), radius, tcod / n * 1e9);
            gameTotal += game;
            tcodTotal += tcod;
            calls += n;
        }
        TCOD_map_delete(tmap);
    }
    std::printf("fov_checksum %ld\n", checksum);
    std::printf("fov_ns_per_call_game %.0f\n", gameTotal / calls * 1e9);
    std::printf("fov_ns_per_call_libtcod %.0f\n", tcodTotal / calls * 1e9);
    std::printf("fov_ratio_vs_libtcod %.3f\n", gameTotal / tcodTotal);
    return 0;
}
