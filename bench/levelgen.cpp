// Level generation from the default databases: the median time to build one 100 x 100 level with
// the creatures its rooms' records and its depth give it, over 100 seeds at each depth (one line
// per depth, then the median over all of them).
#include "creatures/level_building.h"
#include "creatures/monster_db.h"
#include "creatures/population.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "shell/hooks.h"
#include "world/tweak_db.h"

#include <physfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readSource(const char* name) {
    std::ifstream in(std::string(MURK_SOURCE_DIR) + "/data/game/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main(int, char** argv) {
    // The monsters are made by the floor above the levels, as in the game.
    installGameHooks();
    // New levels load their branch's tile set from the built data folder, monsters their sprite
    // files from the working folder.
    PHYSFS_init(argv[0]);
    PHYSFS_mount(MURK_BENCH_DATA_DIR, "/", 0);
    if (chdir(MURK_BENCH_DATA_DIR) != 0) {
        std::fprintf(stderr, "no data folder %s\n", MURK_BENCH_DATA_DIR);
        return 1;
    }
    std::string branches = readSource("branchDB.xml"), rooms = readSource("rooms.xml"), tweaks = readSource("tweakDB.xml");
    std::string monsters = readSource("monDB.xml");
    if (!parseBranchDB("branchDB.xml", branches.data(), branches.size()) ||
        !parseRooms("rooms.xml", rooms.data(), rooms.size()) || !parseTweakDB("tweakDB.xml", tweaks.data(), tweaks.size()) ||
        !parseMonDB("monDB.xml", monsters.data(), monsters.size())) {
        std::fprintf(stderr, "the default databases did not load\n");
        return 1;
    }
    buildMonsterDefsByLevel();
    const int kSeeds = 100;
    std::vector<double> all;
    int failed = 0;
    for (int depth = 0; depth <= kDeepestDepth; ++depth) {
        std::vector<double> times;
        for (int seed = 1; seed <= kSeeds; ++seed) {
            gameSrand(static_cast<uint32_t>(seed * 16 + depth));
            seedRandomMT(static_cast<uint32_t>(seed * 16 + depth));
            auto t0 = std::chrono::steady_clock::now();
            std::unique_ptr<Level> level = buildLevel(depth, 100, 100);
            if (level) level->buildTileGraphics(0, 0, 100, 100);
            auto t1 = std::chrono::steady_clock::now();
            if (!level) ++failed;
            times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::printf("levelgen_ms_depth_%d %.3f\n", depth, median(times));
        all.insert(all.end(), times.begin(), times.end());
    }
    std::printf("levelgen_failed_levels %d\n", failed);
    std::printf("levelgen_ms_per_level %.3f\n", median(all));
    freeBranchDB();
    PHYSFS_deinit();
    return failed == 0 ? 0 : 1;
}
