/*
 * Puts the process into the state the benchmarks time: data folder, databases, optional screen and
 * monsters, then one generated level at a time. loadBenchGameData comes first, because it changes
 * the working folder that later relative paths start from. buildBenchLevel leaves its level in
 * g_levels and g_currentLevel, and deleteBenchLevels ends its life, so pointers to it must not be
 * used after that. Random choices come from given seeds, so a run can be repeated.
 */
#include "bench_levels.h"

#include "creatures/level_building.h"
#include "creatures/hero_skills.h"
#include "creatures/level_change.h"
#include "creatures/monster_db.h"
#include "creatures/population.h"
#include "creatures/speech_db.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/ui_resources.h"
#include "levels/astar_square.h"
#include "levels/branch_db.h"
#include "levels/game_obj.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "shell/game_screen.h"
#include "shell/hooks.h"
#include "world/spell_db.h"
#include "world/text_db.h"
#include "world/tweak_db.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <physfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

bool loadBenchGameData(const char* argv0) {
    // Frames are drawn by the game screen and events opened as the game does.
    installGameHooks();
    // Sprite files and fonts are opened by path from the working folder, as the game runs.
    if (chdir(MURK_BENCH_DATA_DIR) != 0) {
        std::fprintf(stderr, "no data folder %s\n", MURK_BENCH_DATA_DIR);
        return false;
    }
    if (!PHYSFS_isInit() && !PHYSFS_init(argv0)) {
        std::fprintf(stderr, "the virtual file system did not start\n");
        return false;
    }
    // The mounted "." is the folder chdir has just entered, so this has to follow it.
    if (!PHYSFS_mount(".", "/", 0)) {
        std::fprintf(stderr, "the data folder could not be mounted\n");
        return false;
    }
    // Declared outside the block so that the result outlives the QuietLoaders, whose end restores
    // standard error before the message is printed.
    bool loaded;
    {
        QuietLoaders quiet;
        loaded = loadTweakDB() && loadBranchDB() && loadRooms() && loadTextDB();
    }
    if (!loaded) std::fprintf(stderr, "the game's databases did not load\n");
    return loaded;
}

bool startBenchGame(const char* argv0) {
    // The last argument 0 keeps a driver already named in the environment; SDL_Init reads these,
    // so they are set before it.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL did not start: %s\n", SDL_GetError());
        return false;
    }
    // A small first window: the fonts and the pictures are loaded once.
    g_screen = SDL_SetVideoMode(640, 480, 32, 0);
    if (!loadBenchGameData(argv0)) return false;
    {
        QuietLoaders quiet;
        if (!loadFonts() || !loadSpellDB() || !loadSpeech()) {
            std::fprintf(stderr, "the fonts, spells or speech did not load\n");
            return false;
        }
        buildExperienceTable();
        loadHudImages();
        loadGlobalUiResources();
    }
    return loadBenchMonsters();
}

bool setBenchScreen(int width, int height) {
    g_screenWidth = width;
    g_screenHeight = height;
    g_screen = SDL_SetVideoMode(width, height, 32, 0);
    if (!g_screen) {
        std::fprintf(stderr, "no video mode %dx%d: %s\n", width, height, SDL_GetError());
        return false;
    }
    computeScreenLayout();
    return true;
}

bool loadBenchMonsters() {
    std::ifstream in("game/monDB.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string data = text.str();
    bool loaded;
    {
        QuietLoaders quiet;
        // A file that cannot be opened also leaves data empty, so this first test covers both
        // cases. The lists by depth are built only from a database that parsed and passed its
        // check.
        loaded = !data.empty() && parseMonDB(kMonDbPath, data.data(), data.size(), DatabaseScope::Whole) &&
                 checkMonDB(kMonDbPath);
        if (loaded) buildMonsterDefsByLevel();
    }
    if (!loaded) std::fprintf(stderr, "the monster database did not load\n");
    return loaded;
}

QuietLoaders::QuietLoaders() {
    // Text still buffered from before must reach the real streams now, or it would be flushed into
    // /dev/null later.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = dup(STDOUT_FILENO);
    savedErr_ = dup(STDERR_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
}

QuietLoaders::~QuietLoaders() {
    // Flushed while the descriptors still point at /dev/null; otherwise the loaders' buffered text
    // would come out among the figures after the restore.
    std::fflush(stdout);
    std::fflush(stderr);
    if (savedOut_ >= 0) {
        dup2(savedOut_, STDOUT_FILENO);
        close(savedOut_);
    }
    if (savedErr_ >= 0) {
        dup2(savedErr_, STDERR_FILENO);
        close(savedErr_);
    }
}

Level* buildBenchLevel(int depth, uint32_t seed) {
    // Both generators are seeded before anything is built, so the level does not depend on how
    // many were made earlier.
    gameSrand(seed);
    seedRandomMT(seed);
    Level* level;
    {
        QuietLoaders quiet;
        level = buildLevel(depth, 100, 100).release();
    }
    if (!level) {
        std::fprintf(stderr, "no level of depth %d from seed %u\n", depth, seed);
        return nullptr;
    }
    level->buildTileGraphics(0, 0, level->width, level->height);
    g_levels.push_back(level);
    g_currentLevel = level;
    furnishBenchLevel(level);
    initPathGrid();
    return level;
}

void deleteBenchLevels() {
    flushDestroyed();
    // Cleared before the deletes, so it never points at a freed level.
    g_currentLevel = nullptr;
    for (Level* level : g_levels) delete level;
    g_levels.clear();
}

std::pair<int, int> benchArrivalSquare(Level* level) {
    int x = level->playerStartX, y = level->playerStartY;
    if (level->depth > 0) findStairSquare(level, kTerrainStairsUp, 0, &x, &y);
    return {x, y};
}

void furnishBenchLevel(Level* level) {
    std::vector<Sprite*> pictures;
    if (BranchDef* branch = level->getBranch()) {
        for (const BreakableEntry& entry : branch->breakables) {
            for (Sprite* s : {entry.spriteImage, entry.pngImage}) {
                if (s) pictures.push_back(s);
            }
        }
        for (const BlockerEntry& entry : branch->blockers) {
            if (entry.image) pictures.push_back(entry.image);
        }
    }
    int n = 0;
    for (int y = 1; y < level->height - 1; ++y) {
        for (int x = 1; x < level->width - 1; ++x) {
            Square* square = level->squareAt(x, y);
            // The count rises only for empty squares with floor around them, because || stops at
            // the first true test. Objects land at n = 12, 24, 36 and so on; n / 12 numbers them
            // 1, 2, 3, which picks the picture in turn and makes the third, at 36, block sight.
            if (!square->objects.empty() || !level->isSurroundedByFloor(x, y) || ++n % 12 != 0) continue;
            GameObj* object = new GameObj();
            if (!pictures.empty()) object->bob.setSprite(pictures[static_cast<size_t>(n / 12) % pictures.size()]);
            object->anchorMode = 1;
            object->blocksSight = (n / 12) % 3 == 0;
            object->placeAt(x, y, level, 0);
        }
    }
}

bool isBenchFreeSquare(Level* level, int x, int y) {
    // inMap guards squareAt: callers may pass squares far outside, as choosePairs does with a
    // reach of 1000.
    return level->inMap(x, y) && isFloorLikeTerrain(level->squareAt(x, y)->terrain) &&
           !level->isSquareOccupied(x, y, true);
}

std::vector<std::pair<int, int>> benchFreeSquares(Level* level, int count, BenchRandom& random) {
    std::vector<std::pair<int, int>> squares;
    // Draws until enough squares are found, so the level needs at least one free square; the same
    // square may appear twice.
    while (static_cast<int>(squares.size()) < count) {
        int x = random.below(level->width), y = random.below(level->height);
        if (isBenchFreeSquare(level, x, y)) squares.push_back({x, y});
    }
    return squares;
}

double benchMedian(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: 1, 2, 3, 4 gives 3.
    return values[values.size() / 2];
}
