// The cost of one world tick with 80 monsters on a generated level of depth 9, the hero on its
// arrival square among them, half of them aware of him, against the cost of composing one frame
// of the game screen at 1920 x 1080 (drawGameScreen, without the flip) over the same level. The
// monsters crowd the free squares nearest the hero, none close enough to strike him in the first
// tick, so the aware ones chase him (along A* paths where the crowd blocks them), cast at him
// when in reach, and the others wander or notice him. Every sample starts from the same
// placement. A tick in which a cast plays its blocking animation lasts as long as the animation,
// so such ticks are timed apart from the others, which make the ratio. A few longer samples let
// the crowd reach the hero and strike. The calls to the path finder, to the spell caster and to
// the monsters' blows are counted by wrapping them at link time (see the CMakeLists); the figures
// are refused when any count is 0.
#include "bench_levels.h"

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/speech_db.h"
#include "creatures/world_tick.h"
#include "engine/frame_port.h"
#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/ui_resources.h"
#include "levels/astar_square.h"
#include "levels/level.h"
#include "shell/game_screen.h"
#include "world/spell_db.h"
#include "magic/spell_casting.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// What a tick did, counted by the wrappers below and the frames the game screen composed.
struct TickCounts {
    int pathSearches = 0;
    int casts = 0;
    int strikes = 0;
    int frames = 0;
};
static TickCounts g_counts;

// The linker sends the game's own calls of these functions here (--wrap): each counts and calls
// the real one.
extern "C" {
AStarSquare** __real__Z8findPathiiiiPiiiiP7GameObj(int, int, int, int, int*, int, int, int, GameObj*);
AStarSquare** __wrap__Z8findPathiiiiPiiiiP7GameObj(int x0, int y0, int x1, int y1, int* length, int a, int b, int c,
                                                   GameObj* mover) {
    ++g_counts.pathSearches;
    return __real__Z8findPathiiiiPiiiiP7GameObj(x0, y0, x1, y1, length, a, b, c, mover);
}
int __real__Z9castSpellP8SpellDefiiiiP8HittablePKc(SpellDef*, int, int, int, int, Hittable*, const char*);
int __wrap__Z9castSpellP8SpellDefiiiiP8HittablePKc(SpellDef* spell, int x0, int y0, int x1, int y1, Hittable* caster,
                                                   const char* cause) {
    ++g_counts.casts;
    return __real__Z9castSpellP8SpellDefiiiiP8HittablePKc(spell, x0, y0, x1, y1, caster, cause);
}
// A member function takes its object first.
void __real__ZN7Monster6attackEP8Hittable(Monster*, Hittable*);
void __wrap__ZN7Monster6attackEP8Hittable(Monster* self, Hittable* target) {
    if (target == g_player) ++g_counts.strikes;
    __real__ZN7Monster6attackEP8Hittable(self, target);
}
}

namespace {

void countedGameScreen() {
    ++g_counts.frames;
    drawGameScreen();
}

using Clock = std::chrono::steady_clock;

constexpr int kDepth = 9;
constexpr int kMonsters = 80;
constexpr int kSamples = 60;
constexpr int kNearestCasters = 12;
constexpr uint32_t kFirstSeed = 9009;
constexpr int kSturdyHeroLife = 1000000;
constexpr uint32_t kSeedsTried = 100;
// How far a monster casts at the hero from.
constexpr int kSpellReach = 5;
// Samples of several ticks, in which the crowd reaches the hero.
constexpr int kLongSamples = 3;
constexpr int kTicksPerLongSample = 6;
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

// Where the crowd stands: casters on the free squares nearest the hero that are within spell
// reach and see him along an open line, the others on the nearest free squares out of that reach,
// so none of them closes a caster's line. None within two steps of him.
struct Crowd {
    std::vector<std::pair<int, int>> casterSquares;
    std::vector<std::pair<int, int>> otherSquares;
};

Crowd crowdAround(Level* level, int heroX, int heroY) {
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
    Crowd crowd;
    for (const auto& square : squares) {
        const bool inReach = distance(square) <= kSpellReach * kSpellReach;
        if (inReach && static_cast<int>(crowd.casterSquares.size()) < kNearestCasters &&
            hasClearLine(square.first, square.second, heroX, heroY)) {
            crowd.casterSquares.push_back(square);
        } else if (!inReach && static_cast<int>(crowd.otherSquares.size()) < kMonsters - kNearestCasters) {
            crowd.otherSquares.push_back(square);
        }
    }
    return crowd;
}

// Deletes every monster of the level that is not one of the crowd: those the level was built
// with, and those a tick brought (summoned, spawned, wandering in), so that each sample starts
// alike.
void removeOtherMonsters(Level* level, const std::vector<Placement>& placements) {
    std::vector<Monster*> others;
    for (Monster* m : level->monsters) {
        if (std::none_of(placements.begin(), placements.end(), [m](const Placement& p) { return p.monster == m; })) {
            others.push_back(m);
        }
    }
    for (Monster* m : others) {
        level->removeObjectFromSquare(m);
        level->removeObject(m);
        delete m;
    }
}

// A hero fresh from the new-game screens dies of one blow at this depth; here he outlives the
// crowd's blows and spells, so that every tick is a whole one.
void keepHeroStanding() {
    g_player->dead = 0;
    g_player->hp = kSturdyHeroLife;
}

void restore(Level* level, std::vector<Placement>& placements) {
    removeOtherMonsters(level, placements);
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
    keepHeroStanding();
}

// Everything the ticks counted, and each tick's time by kind.
struct Tally {
    int noticed = 0;
    TickCounts counts;
    std::vector<double> plainTicks;
    std::vector<double> castTicks;
};

// One tick, timed and counted; noticing is a monster aware after it that was not before.
void timedTick(Level* level, Tally& tally) {
    std::vector<int> awareBefore;
    for (Monster* m : level->monsters) awareBefore.push_back(m->aware);
    g_counts = TickCounts{};
    Clock::time_point start = Clock::now();
    endTurn();
    const double ms = msSince(start);
    for (size_t i = 0; i < level->monsters.size() && i < awareBefore.size(); ++i) {
        if (!awareBefore[i] && level->monsters[i]->aware) ++tally.noticed;
    }
    if (g_counts.casts > 0 && g_counts.frames > 0) tally.castTicks.push_back(ms);
    else if (g_counts.frames == 0) tally.plainTicks.push_back(ms);
    tally.counts.pathSearches += g_counts.pathSearches;
    tally.counts.casts += g_counts.casts;
    tally.counts.strikes += g_counts.strikes;
    tally.counts.frames += g_counts.frames;
}

// The first level of depth 9 from the seeds tried whose arrival square opens onto enough room
// for every caster to see the hero (a staircase at the end of a corridor leaves one or two);
// it is the current level. Null, with a message, when none does.
Level* levelWithOpenArrival() {
    for (uint32_t seed = kFirstSeed; seed < kFirstSeed + kSeedsTried; ++seed) {
        Level* level = buildBenchLevel(kDepth, seed);
        if (!level) return nullptr;
        auto [x, y] = benchArrivalSquare(level);
        if (static_cast<int>(crowdAround(level, x, y).casterSquares.size()) >= kNearestCasters) return level;
        deleteBenchLevels();
    }
    std::fprintf(stderr, "no level of depth %d with room around its arrival\n", kDepth);
    return nullptr;
}

// The level, the hero and the crowd, the samples, and everything freed again; the loaders and
// the game's messages are silent meanwhile. False, with a message, when the level or the
// monsters cannot be made.
bool measure(Tally& tally, double& frame, int& placed) {
    QuietLoaders quiet;
    Level* level = levelWithOpenArrival();
    if (!level) return false;
    g_player = new Player();
    auto [heroX, heroY] = benchArrivalSquare(level);
    g_player->placeAt(heroX, heroY, level, 0);
    const std::vector<MonsterDef*> defs = definitionsFor(kDepth);
    if (defs.empty()) {
        std::fprintf(stderr, "no monster definitions\n");
        return false;
    }
    removeOtherMonsters(level, {});
    std::vector<MonsterDef*> casters;
    for (MonsterDef* def : defs) {
        if (!def->spells.empty() && def->spellPercentage > 0) casters.push_back(def);
    }
    if (casters.empty()) casters = defs;
    std::vector<Placement> placements;
    const Crowd crowd = crowdAround(level, heroX, heroY);
    // The casters are aware of the hero; of the others every second one.
    for (auto [x, y] : crowd.casterSquares) {
        Monster* m = new Monster(casters[placements.size() % casters.size()]);
        m->placeAt(x, y, level, 1);
        placements.push_back({m, x, y, 1});
    }
    for (auto [x, y] : crowd.otherSquares) {
        Monster* m = new Monster(defs[placements.size() % defs.size()]);
        m->placeAt(x, y, level, 1);
        placements.push_back({m, x, y, static_cast<int>(placements.size() % 2)});
    }
    const int n = static_cast<int>(placements.size());

    // Blocking animations compose the game screen through the frame port: counted, they tell a
    // tick that played one.
    g_framePort.drawGameScreen = countedGameScreen;
    std::vector<double> frames;
    for (int sample = 0; sample < kSamples; ++sample) {
        restore(level, placements);
        g_player->lookAround();
        timedTick(level, tally);
        Clock::time_point start = Clock::now();
        drawGameScreen();
        frames.push_back(msSince(start));
    }
    for (int sample = 0; sample < kLongSamples; ++sample) {
        restore(level, placements);
        g_player->lookAround();
        for (int tick = 0; tick < kTicksPerLongSample; ++tick) {
            keepHeroStanding();
            timedTick(level, tally);
        }
    }
    g_framePort.drawGameScreen = drawGameScreen;
    frame = benchMedian(frames);
    placed = n;
    level->removeObjectFromSquare(g_player);
    level->removeObject(g_player);
    g_player->GameObj::level = nullptr;
    deleteBenchLevels();
    delete g_player;
    g_player = nullptr;
    freeMonDB();
    freeSpeech();
    freeSpellDB();
    return true;
}

}  // namespace

int main(int, char** argv) {
    if (!startBenchGame(argv[0]) || !setBenchScreen(kWidth, kHeight)) return 1;

    Tally tally;
    double frame = 0;
    int placed = 0;
    if (!measure(tally, frame, placed)) return 1;
    TTF_Quit();
    SDL_Quit();
    const double tick = benchMedian(tally.plainTicks);
    std::printf("monsters_placed %d\n", placed);
    std::printf("monsters_noticing %d\n", tally.noticed);
    std::printf("monster_path_searches %d\n", tally.counts.pathSearches);
    std::printf("monster_strikes %d\n", tally.counts.strikes);
    std::printf("monster_casts %d\n", tally.counts.casts);
    std::printf("ticks_plain %zu\n", tally.plainTicks.size());
    std::printf("ticks_with_blocking_cast %zu\n", tally.castTicks.size());
    if (tally.noticed == 0 || tally.counts.pathSearches == 0 || tally.counts.strikes == 0 || tally.counts.casts == 0 ||
        tally.plainTicks.empty() || tally.castTicks.empty()) {
        std::fprintf(stderr, "the monsters did not all of notice, chase, strike and cast: no figures\n");
        return 1;
    }
    std::printf("tick_ms_depth9 %.3f\n", tick);
    std::printf("tick_ms_with_blocking_cast %.3f\n", benchMedian(tally.castTicks));
    std::printf("frame_ms_1920x1080 %.3f\n", frame);
    std::printf("tick_vs_frame %.3f\n", frame > 0 ? tick / frame : 0.0);
    return 0;
}
