// The game's path finder, findPath on generated levels of every depth with a monster as the
// mover, against libtcod's A* (four-way moves, each step costing 1) on the same squares: what the
// game lets a monster enter is what libtcod may walk. Pairs of free squares near and far; the
// ratio is over the pairs both solve, by path length (under 20, 20 to 80, over 80 steps), with the
// share of pairs the game gives up on (its fixed node pool runs out on long paths) and a count of
// pairs where the two path lengths differ.
#include "bench_levels.h"
#include "libtcod_wire.h"

#include "levels/astar_square.h"
#include "levels/branch_db.h"
#include "levels/level.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPairsPerLevel = 300;
// Each side keeps its fastest of a few searches of each pair.
constexpr int kPasses = 3;

struct Pair {
    int x0, y0, x1, y1;
};

// A third of the goals within 12 squares of the start, a third within 40, a third anywhere.
std::vector<Pair> choosePairs(Level* level, BenchRandom& random) {
    std::vector<Pair> pairs;
    const int reach[3] = {12, 40, 1000};
    auto starts = benchFreeSquares(level, kPairsPerLevel, random);
    for (size_t i = 0; i < starts.size(); ++i) {
        auto [x0, y0] = starts[i];
        const int r = reach[i % 3];
        for (int attempt = 0; attempt < 10000; ++attempt) {
            int x1 = x0 - r + random.below(2 * r + 1), y1 = y0 - r + random.below(2 * r + 1);
            if ((x1 != x0 || y1 != y0) && isBenchFreeSquare(level, x1, y1)) {
                pairs.push_back({x0, y0, x1, y1});
                break;
            }
        }
    }
    return pairs;
}

struct Group {
    const char* name;
    double gameNs = 0;
    double libtcodNs = 0;
    long pairs = 0;
};

Group g_groups[3] = {{"short"}, {"medium"}, {"long"}};

Group& groupOf(int steps) { return g_groups[steps < 20 ? 0 : steps <= 80 ? 1 : 2]; }

void sendWalkableSquares(Level* level, WireEnd& libtcod) {
    std::vector<uint8_t> walkable;
    for (int y = 0; y < level->height; ++y)
        for (int x = 0; x < level->width; ++x) walkable.push_back(level->canEnterSquare(nullptr, x, y, false, false) ? 1 : 0);
    libtcod.put<int32_t>(kWirePathMap);
    libtcod.put<int32_t>(level->width);
    libtcod.put<int32_t>(level->height);
    libtcod.putBytes(walkable);
    libtcod.get<int32_t>();
}

}  // namespace

int main(int, char** argv) {
    if (!loadBenchGameData(argv[0])) return 1;
    WireEnd libtcod = startWirePeer(MURK_BENCH_LIBTCOD_SIDE);
    long solvedByLibtcod = 0, gaveUp = 0, onlyGame = 0, lengthDiffers = 0;
    for (int depth = 0; depth <= kDeepestDepth; ++depth) {
        Level* level = buildBenchLevel(depth, static_cast<uint32_t>(2000 + depth));
        if (!level) return 1;
        BenchRandom random(static_cast<uint32_t>(99 + depth));
        std::vector<Pair> pairs = choosePairs(level, random);

        std::vector<int> gameSteps;
        std::vector<double> gameNs;
        for (const Pair& p : pairs) {
            double fastest = 1e300;
            int steps = -1;
            for (int pass = 0; pass < kPasses; ++pass) {
                int length = 0;
                auto start = std::chrono::steady_clock::now();
                AStarSquare** path = findPath(p.x0, p.y0, p.x1, p.y1, &length, 0, 0, 0, nullptr);
                fastest = std::min(fastest, std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
                steps = path ? length - 1 : -1;
                delete[] path;
            }
            gameNs.push_back(fastest);
            gameSteps.push_back(steps);
        }

        sendWalkableSquares(level, libtcod);
        libtcod.put<int32_t>(kWirePaths);
        libtcod.put<int32_t>(static_cast<int32_t>(pairs.size()));
        libtcod.put<int32_t>(kPasses);
        for (const Pair& p : pairs)
            for (int v : {p.x0, p.y0, p.x1, p.y1}) libtcod.put<int32_t>(v);
        for (size_t i = 0; i < pairs.size(); ++i) {
            const int steps = libtcod.get<int32_t>();
            const double ns = static_cast<double>(libtcod.get<int64_t>());
            if (steps >= 0) ++solvedByLibtcod;
            if (steps >= 0 && gameSteps[i] < 0) ++gaveUp;
            if (steps < 0 && gameSteps[i] >= 0) ++onlyGame;
            if (steps < 0 || gameSteps[i] < 0) continue;
            if (steps != gameSteps[i]) {
                ++lengthDiffers;
                continue;
            }
            Group& g = groupOf(steps);
            g.gameNs += gameNs[i];
            g.libtcodNs += ns;
            ++g.pairs;
        }
        deleteBenchLevels();
    }
    stopWirePeer(libtcod);

    double gameNs = 0, libtcodNs = 0;
    long timed = 0;
    for (const Group& g : g_groups) {
        std::printf("astar_pairs_%s %ld\n", g.name, g.pairs);
        std::printf("astar_us_%s_game %.2f\n", g.name, g.pairs ? g.gameNs / g.pairs / 1000 : 0.0);
        std::printf("astar_us_%s_libtcod %.2f\n", g.name, g.pairs ? g.libtcodNs / g.pairs / 1000 : 0.0);
        std::printf("astar_ratio_%s %.3f\n", g.name, g.libtcodNs > 0 ? g.gameNs / g.libtcodNs : 0.0);
        gameNs += g.gameNs;
        libtcodNs += g.libtcodNs;
        timed += g.pairs;
    }
    std::printf("astar_pairs_timed %ld\n", timed);
    std::printf("astar_pairs_length_differs %ld\n", lengthDiffers);
    std::printf("astar_pairs_only_game_solves %ld\n", onlyGame);
    std::printf("astar_game_gave_up_fraction %.3f\n", solvedByLibtcod ? static_cast<double>(gaveUp) / solvedByLibtcod : 0.0);
    std::printf("astar_ratio_vs_libtcod %.3f\n", libtcodNs > 0 ? gameNs / libtcodNs : 0.0);
    return lengthDiffers == 0 && onlyGame == 0 ? 0 : 1;
}
