// The game's field of view, Level::computeFov on generated levels of every depth, against
// libtcod's shadow casting (FOV_SHADOW) on copies of the same levels cropped to the game's view:
// a square of the view's radius around each origin, so both compute the same region and libtcod
// clears only that region. From many free squares of each level, at the hero's sight radii
// (5, 7 with Perception, 9 with a buff of sight as well). Prints nanoseconds per view of each,
// their ratio, the share of views where the two visible sets are the same and how many squares
// the sets differ by on average (the two shadow castings round the edges of shadows differently).
#include "bench_levels.h"
#include "libtcod_wire.h"

#include "levels/branch_db.h"
#include "levels/level.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kOrigins = 300;
// The two sides take turns every chunk of origins, so that both meet the same machine.
constexpr int kChunk = 30;
constexpr int kRepeats = 10;
// Each side keeps its fastest pass over the chunk.
constexpr int kPasses = 3;
// The hero's sight radii: plain, with Perception, with Perception and a buff of sight.
constexpr int kSightRadii[] = {5, 7, 9};

struct Tally {
    double gameNs = 0;
    double libtcodNs = 0;
    long views = 0;
    long agree = 0;
    long cellsDiffering = 0;
    void add(const Tally& t) {
        cellsDiffering += t.cellsDiffering;
        gameNs += t.gameNs;
        libtcodNs += t.libtcodNs;
        views += t.views;
        agree += t.agree;
    }
};

// The view's square around (ox, oy), row by row: what lets sight through, and what is in view.
void cropView(Level* level, int ox, int oy, int radius, std::vector<uint8_t>& seeThrough, std::vector<uint8_t>& inView) {
    for (int y = oy - radius; y <= oy + radius; ++y)
        for (int x = ox - radius; x <= ox + radius; ++x) {
            seeThrough.push_back(level->blocksSight(x, y) ? 0 : 1);
            inView.push_back(level->inMap(x, y) && level->squareAt(x, y)->inView ? 1 : 0);
        }
}

Tally compareAtRadius(Level* level, const std::vector<std::pair<int, int>>& origins, int radius, WireEnd& libtcod) {
    Tally t;
    t.gameNs = 1e300;
    for (int p = 0; p < kPasses; ++p) {
        auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < kRepeats; ++r)
            for (auto [x, y] : origins) level->computeFov(x, y, radius);
        t.gameNs = std::min(t.gameNs, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
    }

    std::vector<uint8_t> seeThrough, gameView;
    for (auto [x, y] : origins) {
        level->computeFov(x, y, radius);
        cropView(level, x, y, radius, seeThrough, gameView);
    }
    const int size = 2 * radius + 1;
    libtcod.put<int32_t>(kWireFov);
    libtcod.put<int32_t>(static_cast<int32_t>(origins.size()));
    libtcod.put<int32_t>(size);
    libtcod.put<int32_t>(kRepeats);
    libtcod.put<int32_t>(kPasses);
    libtcod.putBytes(seeThrough);
    t.libtcodNs = static_cast<double>(libtcod.get<int64_t>());
    std::vector<uint8_t> libtcodView = libtcod.getBytes(gameView.size());
    const size_t cells = static_cast<size_t>(size) * static_cast<size_t>(size);
    for (size_t v = 0; v < origins.size(); ++v) {
        long differing = 0;
        for (size_t i = v * cells; i < (v + 1) * cells; ++i) differing += gameView[i] != libtcodView[i];
        ++t.views;
        t.agree += differing == 0;
        t.cellsDiffering += differing;
    }
    return t;
}

}  // namespace

int main(int, char** argv) {
    if (!loadBenchGameData(argv[0])) return 1;
    WireEnd libtcod = startWirePeer(MURK_BENCH_LIBTCOD_SIDE);

    Tally byRadius[std::size(kSightRadii)];
    for (int depth = 0; depth <= kDeepestDepth; ++depth) {
        Level* level = buildBenchLevel(depth, static_cast<uint32_t>(1000 + depth));
        if (!level) return 1;
        BenchRandom random(static_cast<uint32_t>(77 + depth));
        auto origins = benchFreeSquares(level, kOrigins, random);
        for (size_t s = 0; s < std::size(kSightRadii); ++s) {
            for (size_t c = 0; c < origins.size(); c += kChunk) {
                std::vector<std::pair<int, int>> chunk(origins.begin() + static_cast<long>(c),
                                                       origins.begin() + static_cast<long>(std::min(c + kChunk, origins.size())));
                byRadius[s].add(compareAtRadius(level, chunk, kSightRadii[s], libtcod));
            }
        }
        deleteBenchLevels();
    }
    stopWirePeer(libtcod);

    Tally all;
    for (size_t s = 0; s < std::size(kSightRadii); ++s) {
        const Tally& t = byRadius[s];
        const int r = kSightRadii[s];
        const double calls = static_cast<double>(t.views) * kRepeats;
        std::printf("fov_ns_r%d_game %.0f\n", r, t.gameNs / calls);
        std::printf("fov_ns_r%d_libtcod %.0f\n", r, t.libtcodNs / calls);
        std::printf("fov_ratio_r%d %.3f\n", r, t.gameNs / t.libtcodNs);
        std::printf("fov_agree_r%d %.3f\n", r, static_cast<double>(t.agree) / t.views);
        all.add(t);
    }
    const double calls = static_cast<double>(all.views) * kRepeats;
    std::printf("fov_views %ld\n", all.views);
    std::printf("fov_ns_per_call_game %.0f\n", all.gameNs / calls);
    std::printf("fov_ns_per_call_libtcod %.0f\n", all.libtcodNs / calls);
    std::printf("fov_views_agree_fraction %.3f\n", static_cast<double>(all.agree) / all.views);
    std::printf("fov_cells_differing_per_view %.2f\n", static_cast<double>(all.cellsDiffering) / all.views);
    std::printf("fov_ratio_vs_libtcod %.3f\n", all.gameNs / all.libtcodNs);
    return 0;
}
