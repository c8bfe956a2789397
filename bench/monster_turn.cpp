// The cost of one world tick with 80 monsters on a generated level of depth 9, half of them
// aware of the hero, against the cost of composing one frame of the game screen at 1920 x 1080
// (drawGameScreen, without the flip) over the same level. The monsters crowd the free squares
// nearest the hero, none close enough to strike him in the tick, so the aware ones chase him
// (along A* paths where the crowd blocks them) and the others wander. Every sample starts from
// the same placement; each figure is the median of its samples, and the ratio is tick over frame.
#include "bench_levels.h"

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/speech_db.h"
#include "creatures/world_tick.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/ui_resources.h"
#include "levels/level.h"
#include "shell/game_screen.h"
#include "world/spell_db.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDepth = 9;
constexpr int kMonsters = 80;
constexpr int kSamples = 60;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

struct Placement {
    Monster* monster;
    int x, y;
    int aware;
};

// Ordinary definitions of the depth's monster level, or of any level when it has none.
std::vector<MonsterDef*> definitionsFor(int depth) {
    std::vector<MonsterDef*> found, any;
    for (const auto& def : g_monsterDefs) {
        if (def->special) continue;
        any.push_back(def.get());
        if (def->level == depth) found.push_back(def.get());
    }
    return found.empty() ? any : found;
}

// The free squares nearest the hero, none of them within two steps of him.
std::vector<std::pair<int, int>> squaresAround(Level* level, int heroX, int heroY) {
    std::vector<std::pair<int, int>> squares;
    for (int y = 0; y < level->height; ++y) {
        for (int x = 0; x < level->width; ++x) {
            if (std::abs(x - heroX) + std::abs(y - heroY) > 2 && isBenchFreeSquare(level, x, y)) squares.push_back({x, y});
        }
    }
    auto distance = [&](const std::pair<int, int>& s) {
        return (s.first - heroX) * (s.first - heroX) + (s.second - heroY) * (s.second - heroY);
    };
    std::stable_sort(squares.begin(), squares.end(), [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
    if (squares.size() > kMonsters) squares.resize(kMonsters);
    return squares;
}

void restore(Level* level, std::vector<Placement>& placements) {
    for (Placement& p : placements) {
        Monster* m = p.monster;
        m->placeAt(p.x, p.y, level, 1);
        m->aware = p.aware;
        m->awareTurns = 0;
        m->statusBits = 0;
        m->speechTurns = 0;
        m->moveQueued = 0;
        m->hp = m->secondaryTotal[kStatLife];
    }
    g_player->hp = g_player->secondaryTotal[kStatLife];
}

}  // namespace

int main(int, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL did not start: %s\n", SDL_GetError());
        return 1;
    }
    g_screen = SDL_SetVideoMode(640, 480, 32, 0);
    if (!loadBenchGameData(argv[0]) || !loadFonts() || !loadSpellDB() || !loadSpeech() || !loadMonDB()) return 1;
    // The monster database writes its file in the working folder, here the built data folder,
    // which the tests mirror: it is not left there.
    std::remove("test.csv");
    buildExperienceTable();
    loadHudImages();
    loadGlobalUiResources();
    g_screenWidth = kWidth;
    g_screenHeight = kHeight;
    g_screen = SDL_SetVideoMode(kWidth, kHeight, 32, 0);
    if (!g_screen) {
        std::fprintf(stderr, "no video mode %dx%d: %s\n", kWidth, kHeight, SDL_GetError());
        return 1;
    }
    computeScreenLayout();

    Level* level = buildBenchLevel(kDepth, 9009);
    if (!level) return 1;
    g_player = new Player();
    g_player->placeAt(level->playerStartX, level->playerStartY, level, 0);
    const std::vector<MonsterDef*> defs = definitionsFor(kDepth);
    if (defs.empty()) {
        std::fprintf(stderr, "no monster definitions\n");
        return 1;
    }
    std::vector<Placement> placements;
    int n = 0;
    for (auto [x, y] : squaresAround(level, g_player->x, g_player->y)) {
        Monster* m = new Monster(defs[static_cast<size_t>(n) % defs.size()]);
        m->placeAt(x, y, level, 1);
        placements.push_back({m, x, y, n % 2});
        ++n;
    }

    std::vector<double> ticks, frames;
    for (int sample = 0; sample < kSamples; ++sample) {
        restore(level, placements);
        g_player->lookAround();
        Clock::time_point start = Clock::now();
        endTurn();
        ticks.push_back(msSince(start));
        start = Clock::now();
        drawGameScreen();
        frames.push_back(msSince(start));
    }
    const double tick = benchMedian(ticks);
    const double frame = benchMedian(frames);
    level->removeObjectFromSquare(g_player);
    level->removeObject(g_player);
    g_player->GameObj::level = nullptr;
    deleteBenchLevels();
    delete g_player;
    g_player = nullptr;
    freeMonDB();
    freeSpeech();
    freeSpellDB();
    TTF_Quit();
    SDL_Quit();
    std::printf("monsters_placed %d\n", n);
    std::printf("tick_ms_depth9 %.3f\n", tick);
    std::printf("frame_ms_1920x1080 %.3f\n", frame);
    std::printf("tick_vs_frame_1920x1080 %.2f\n", frame > 0 ? tick / frame : 0.0);
    return 0;
}
