// Level generation and room population from the default databases.
//
// First the median time to build one 100 x 100 level with the creatures its rooms' records and
// its depth give it and its items, over 100 seeds at each depth (one line per depth, then the median of all).
//
// Then, as the game meets a new level in a descent: the monsters' sprites are those the level
// above left (every one purged, then the kinds living at the depth above made), the level change
// keeps those of the kinds living at the new depth and makes the missing ones, the level is
// built, and every room is discovered in turn as a view of it would discover it (its squares
// shown, then discoverRoomsInView), all its monsters placed. The level change's sprites count
// with the build. Each level is met three times from the same start and each build and each
// discovery keeps its fastest time, so a moment when the shared machine was busy counts against
// neither. Filling the rooms is set against the build,
// level by level; the slowest single discovery against a 1920 x 1080 frame of the game screen
// (drawGameScreen, without the flip) with the hero on the level's arrival square, timed in the
// same run.
#include "bench_levels.h"

#include "creatures/kind_sprites.h"
#include "creatures/level_building.h"
#include "creatures/player.h"
#include "creatures/spawner.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite_purge.h"
#include "engine/ui_resources.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "platform/random.h"
#include "shell/game_screen.h"
#include "things/item_db.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kBuildSeeds = 100;
constexpr int kPopulationSeeds = 8;
constexpr int kPopulationPasses = 3;
constexpr int kFramesPerLevel = 20;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

uint32_t seedFor(int seed, int depth) { return static_cast<uint32_t>(seed * 16 + depth); }

void measureBuilds() {
    std::vector<double> all;
    int failed = 0;
    for (int depth = 0; depth <= kDeepestDepth; ++depth) {
        std::vector<double> times;
        {
            QuietLoaders quiet;
            for (int seed = 1; seed <= kBuildSeeds; ++seed) {
                gameSrand(seedFor(seed, depth));
                seedRandomMT(seedFor(seed, depth));
                Clock::time_point start = Clock::now();
                std::unique_ptr<Level> level = buildLevel(depth, 100, 100);
                if (level) level->buildTileGraphics(0, 0, 100, 100);
                times.push_back(msSince(start));
                if (!level) ++failed;
            }
        }
        std::printf("levelgen_ms_depth_%d %.3f\n", depth, benchMedian(times));
        all.insert(all.end(), times.begin(), times.end());
    }
    std::printf("levelgen_failed_levels %d\n", failed);
    std::printf("levelgen_ms_per_level %.3f\n", benchMedian(all));
}

// One meeting of a new level: its build and the discovery of each of its rooms, in index order.
struct LevelMeeting {
    double buildMs = 0;
    std::vector<double> discoveryMs;
};

// The monster sprites a descent from the depth above brings along.
void leaveLevelAbove(int depth) {
    purgeLevelSprites();
    if (depth > 0) stockKindSpritesFor(depth - 1);
}

// A level change's sprites, then the level built as a descent builds it; it becomes the current
// level. Null when it cannot be made.
Level* meetNewLevel(int depth, uint32_t seed, LevelMeeting& meeting) {
    deleteBenchLevels();
    leaveLevelAbove(depth);
    // Deep in a game: past every grace period of the spawner.
    resetSpawner();
    g_roomsPopulated = std::max(getTweakInt("additional monsters grace period"), getTweakInt("horde room grace period")) + 1;
    gameSrand(seed);
    seedRandomMT(seed);
    Clock::time_point start = Clock::now();
    stockKindSpritesFor(depth);
    std::unique_ptr<Level> level = buildLevel(depth, 100, 100);
    if (level) level->buildTileGraphics(0, 0, 100, 100);
    meeting.buildMs = msSince(start);
    if (!level) return nullptr;
    g_levels.push_back(level.get());
    g_currentLevel = level.get();
    return level.release();
}

void setShown(Level* level, const RoomNode& node, int shown) {
    for (int y = std::max(node.y0, 0); y < std::min(node.y1, level->height); ++y) {
        for (int x = std::max(node.x0, 0); x < std::min(node.x1, level->width); ++x) level->squareAt(x, y)->shown = shown;
    }
}

void discoverEveryRoom(Level* level, LevelMeeting& meeting) {
    for (size_t i = 0; i < level->roomNodes.size(); ++i) {
        const RoomNode& node = *level->roomNodes[i];
        setShown(level, node, 1);
        Clock::time_point start = Clock::now();
        discoverRoomsInView(level, {node.x0, node.y0, node.x1, node.y1});
        meeting.discoveryMs.push_back(msSince(start));
        setShown(level, node, 0);
    }
}

// The median of frames with the hero on the level's arrival square, every room peopled.
double frameMsOn(Level* level) {
    auto [x, y] = benchArrivalSquare(level);
    g_player->placeAt(x, y, level, 0);
    g_player->lookAround();
    std::vector<double> frames;
    for (int i = 0; i < kFramesPerLevel + 3; ++i) {
        Clock::time_point start = Clock::now();
        drawGameScreen();
        if (i >= 3) frames.push_back(msSince(start));
    }
    level->removeObjectFromSquare(g_player);
    level->removeObject(g_player);
    g_player->GameObj::level = nullptr;
    return benchMedian(frames);
}

void keepFaster(LevelMeeting& kept, const LevelMeeting& again) {
    kept.buildMs = std::min(kept.buildMs, again.buildMs);
    for (size_t i = 0; i < kept.discoveryMs.size() && i < again.discoveryMs.size(); ++i) {
        kept.discoveryMs[i] = std::min(kept.discoveryMs[i], again.discoveryMs[i]);
    }
}

bool measurePopulation() {
    std::vector<double> depthRatios, frames;
    double worstRoom = 0;
    int rooms = 0;
    for (int depth = 0; depth <= kDeepestDepth; ++depth) {
        std::vector<double> ratios, populationMs;
        for (int seed = 1; seed <= kPopulationSeeds; ++seed) {
            LevelMeeting kept;
            for (int pass = 0; pass < kPopulationPasses; ++pass) {
                LevelMeeting meeting;
                Level* level;
                {
                    QuietLoaders quiet;
                    level = meetNewLevel(depth, seedFor(seed, depth), meeting);
                    if (level) discoverEveryRoom(level, meeting);
                }
                if (!level) {
                    std::fprintf(stderr, "no level of depth %d from seed %d\n", depth, seed);
                    return false;
                }
                if (pass == 0) kept = meeting;
                else keepFaster(kept, meeting);
                if (seed == 1 && pass + 1 == kPopulationPasses) {
                    QuietLoaders quiet;
                    frames.push_back(frameMsOn(level));
                }
            }
            double population = 0;
            for (double ms : kept.discoveryMs) {
                population += ms;
                worstRoom = std::max(worstRoom, ms);
            }
            rooms += static_cast<int>(kept.discoveryMs.size());
            populationMs.push_back(population);
            if (kept.buildMs > 0) ratios.push_back(population / kept.buildMs);
        }
        depthRatios.push_back(benchMedian(ratios));
        std::printf("population_ms_depth_%d %.3f\n", depth, benchMedian(populationMs));
        std::printf("population_vs_build_depth_%d %.2f\n", depth, depthRatios.back());
    }
    deleteBenchLevels();
    const double frame = benchMedian(frames);
    std::printf("rooms_discovered %d\n", rooms);
    std::printf("room_discovery_worst_ms %.3f\n", worstRoom);
    std::printf("frame_ms_1920x1080 %.3f\n", frame);
    std::printf("population_vs_build %.2f\n", benchMedian(depthRatios));
    std::printf("room_discovery_worst_vs_frame %.2f\n", frame > 0 ? worstRoom / frame : 0.0);
    return true;
}

}  // namespace

int main(int, char** argv) {
    if (!startBenchGame(argv[0]) || !setBenchScreen(kWidth, kHeight)) return 1;
    {
        QuietLoaders quiet;
        g_player = new Player();
        // A level's food, treasures and reagents are part of its build.
        if (!loadItemDB()) return 1;
    }

    measureBuilds();
    const bool populated = measurePopulation();

    {
        QuietLoaders quiet;
        delete g_player;
        g_player = nullptr;
        freeItemDB();
        freeSpellDB();
    }
    resetSpawner();
    TTF_Quit();
    SDL_Quit();
    return populated ? 0 : 1;
}
