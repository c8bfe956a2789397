// Saving and loading a whole game of ten levels, one of each depth, built from fixed seeds with
// their furniture and creatures and a new hero on the first: the time to write the save file's
// bytes, the time to read them back into a game, and that load against building the same ten
// levels in the same run (the goal: loading takes no longer than building). Each figure is the
// fastest of a few passes, so a moment when the shared machine was busy counts against none.
#include "bench_levels.h"

#include "creatures/level_building.h"
#include "creatures/player.h"
#include "creatures/saved_game.h"
#include "levels/astar_square.h"
#include "levels/level.h"
#include "platform/random.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLevels = 10;
constexpr int kPasses = 5;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// The ten levels, as a game meets them; false when one cannot be built.
bool buildTenLevels() {
    for (int depth = 0; depth < kLevels; ++depth) {
        const uint32_t seed = static_cast<uint32_t>(1000 + depth);
        gameSrand(seed);
        seedRandomMT(seed);
        Level* level;
        {
            QuietLoaders quiet;
            level = buildLevel(depth, 100, 100).release();
        }
        if (!level) {
            std::fprintf(stderr, "no level of depth %d\n", depth);
            return false;
        }
        level->buildTileGraphics(0, 0, level->width, level->height);
        g_levels.push_back(level);
        // Creatures are made for the current level's depth.
        g_currentLevel = level;
    }
    g_currentLevel = g_levels.front();
    return true;
}

}  // namespace

int main(int, char** argv) {
    if (!startBenchGame(argv[0])) return 1;
    double buildMs = 1e30, saveMs = 1e30, loadMs = 1e30;
    std::string bytes;
    for (int pass = 0; pass < kPasses; ++pass) {
        const Clock::time_point built = Clock::now();
        if (!buildTenLevels()) return 1;
        buildMs = std::min(buildMs, msSince(built));
        {
            QuietLoaders quiet;
            g_player = new Player();
        }
        g_player->name = "Bench";
        g_player->placeAt(g_currentLevel->playerStartX, g_currentLevel->playerStartY, g_currentLevel, 0);
        initPathGrid();
        const Clock::time_point saving = Clock::now();
        bytes = savedGameBytes();
        saveMs = std::min(saveMs, msSince(saving));
        releaseGame();

        SaveOutcome loaded;
        const Clock::time_point loading = Clock::now();
        {
            QuietLoaders quiet;
            loaded = loadGameFromBytes(bytes.data(), bytes.size());
        }
        loadMs = std::min(loadMs, msSince(loading));
        if (!loaded.ok) {
            std::fprintf(stderr, "the saved game does not load: %s\n", loaded.message.c_str());
            return 1;
        }
        releaseGame();
    }
    std::printf("save_bytes_10_levels %zu\n", bytes.size());
    std::printf("save_ms_10_levels %.1f\n", saveMs);
    std::printf("load_ms_10_levels %.1f\n", loadMs);
    std::printf("load_vs_build_10_levels %.2f\n", loadMs / buildMs);
    return 0;
}
