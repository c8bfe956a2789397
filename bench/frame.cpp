// The cost of composing one frame of the game screen (drawGameScreen, without the flip) while the
// hero walks a fixed route across a generated, furnished and peopled level of each depth, from
// the square a descent puts him on: the camera follows him, square by square with the pixel slide
// between, the rooms he sees are discovered and their monsters placed and drawn, and every square
// of the level is remembered, so what lies out of view is drawn under shade; the portrait, six
// buffs, the message log and the minimap at its largest are drawn over it. Each frame is followed by one plain
// full-screen blit timed the same way, so the machine's drift moves both alike; the route is
// walked three times and each frame and blit keeps its fastest time; a depth's figure is the
// median over its frames of each frame in the blit that followed it. At 1024 x 768 and 1920 x 1080, headless (the dummy video
// driver), with the game's own loaders and art from the built data folder. Last, at 1920 x 1080 on
// the first level, the frame with the inventory and the character panel open and the pointer on
// a weapon in his hand, so that its tooltip shows.
#include "bench_levels.h"

#include "creatures/hero_skills.h"
#include "creatures/level_change.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/population.h"
#include "creatures/speech_db.h"
#include "engine/fonts.h"
#include "engine/message_log.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/tooltip_frame.h"
#include "engine/ui_resources.h"
#include "interface/buff_column.h"
#include "interface/char_panel.h"
#include "interface/inventory_window.h"
#include "interface/minimap.h"
#include "interface/portrait.h"
#include "levels/branch_db.h"
#include "levels/game_obj.h"
#include "levels/level.h"
#include "platform/input.h"
#include "things/item.h"
#include "shell/game_screen.h"
#include "world/buff.h"
#include "world/serializable.h"
#include "world/spell_db.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRouteSteps = 120;
// A route shorter than this shows too little of a level to time.
constexpr int kFewestRouteSteps = 20;
constexpr int kFramesPerStep = 4;
// The route is walked this many times; each frame and each blit keeps its fastest time, so that
// a moment when the shared machine was busy counts against neither.
constexpr int kPasses = 3;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// Floor the hero can walk over that nothing in his way stands on but doors, which he opens.
bool isRouteSquare(Level* level, int x, int y) {
    static const int doorId = getSerializableRegistry()->findTypeId("Door");
    if (!level->inMap(x, y)) return false;
    Square* square = level->squareAt(x, y);
    if (!isFloorLikeTerrain(square->terrain) || square->blocked) return false;
    for (GameObj* object : square->objects) {
        if (object->blocksMovement && object->getTypeId() != doorId) return false;
    }
    return true;
}

// The squares from the arrival square to the free square farthest from it (at most kRouteSteps
// steps), by a breadth-first walk over free squares.
std::vector<std::pair<int, int>> routeAcross(Level* level) {
    const int w = level->width, h = level->height;
    const auto [startX, startY] = benchArrivalSquare(level);
    const int start = startY * w + startX;
    std::vector<int> from(static_cast<size_t>(w * h), -1);
    std::queue<int> frontier;
    from[static_cast<size_t>(start)] = start;
    frontier.push(start);
    int last = start;
    while (!frontier.empty()) {
        last = frontier.front();
        frontier.pop();
        const int x = last % w, y = last / w;
        const int next[4][2] = {{x, y - 1}, {x, y + 1}, {x + 1, y}, {x - 1, y}};
        for (auto [nx, ny] : next) {
            if (!isRouteSquare(level, nx, ny) || from[static_cast<size_t>(ny * w + nx)] >= 0) continue;
            from[static_cast<size_t>(ny * w + nx)] = last;
            frontier.push(ny * w + nx);
        }
    }
    std::vector<std::pair<int, int>> route;
    for (int i = last; i != start; i = from[static_cast<size_t>(i)]) route.push_back({i % w, i / w});
    route.push_back({startX, startY});
    std::reverse(route.begin(), route.end());
    if (route.size() > kRouteSteps + 1) route.resize(kRouteSteps + 1);
    return route;
}

SDL_Surface* plainScreenPicture(int width, int height) {
    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0, 0, 0, 0);
    SDL_Surface* plain = SDL_DisplayFormat(picture);
    SDL_FreeSurface(picture);
    SDL_FillRect(plain, nullptr, SDL_MapRGB(plain->format, 40, 80, 120));
    return plain;
}

struct DepthFigures {
    size_t routeSteps = 0;
    // The most monsters shown at once along the route.
    size_t monstersInView = 0;
    double frameMs = 0;
    double blitMs = 0;
    // The median over the route's frames of each frame in the blit timed right after it.
    double ratio = 0;
};

// Each frame of the route and the blit after it, each the fastest of its passes.
struct RouteTimes {
    size_t monstersInView = 0;
    std::vector<double> frames;
    std::vector<double> blits;
    void keepFastest(size_t i, double frame, double blit) {
        if (i >= frames.size()) {
            frames.push_back(frame);
            blits.push_back(blit);
            return;
        }
        frames[i] = std::min(frames[i], frame);
        blits[i] = std::min(blits[i], blit);
    }
};

size_t monstersShown(Level* level) {
    size_t shown = 0;
    for (Monster* monster : level->monsters) {
        if (level->inMap(monster->x, monster->y) && level->squareAt(monster->x, monster->y)->shown) ++shown;
    }
    return shown;
}

void walkRoute(Level* level, const std::vector<std::pair<int, int>>& route, SDL_Surface* plain, RouteTimes& times) {
    size_t counted = 0;
    auto frameAndBlit = [&](bool count) {
        Clock::time_point start = Clock::now();
        drawGameScreen();
        const double frame = msSince(start);
        start = Clock::now();
        SDL_BlitSurface(plain, nullptr, g_screen, nullptr);
        const double blit = msSince(start);
        if (count) times.keepFastest(counted++, frame, blit);
    };
    for (size_t i = 0; i < route.size(); ++i) {
        auto [x, y] = route[i];
        g_player->pixelOffsetX = g_player->pixelOffsetY = 0.0f;
        g_player->placeAt(x, y, level, 0);
        g_player->lookAround();
        times.monstersInView = std::max(times.monstersInView, monstersShown(level));
        if (i == 0) {
            for (int warm = 0; warm < 10; ++warm) frameAndBlit(false);
        }
        if (i + 1 == route.size()) {
            frameAndBlit(true);
            break;
        }
        // The slide toward the next square, as the step's frames show it.
        const int dx = route[i + 1].first - x, dy = route[i + 1].second - y;
        for (int f = 0; f < kFramesPerStep; ++f) {
            const float offset = static_cast<float>(g_tileWidth * f / kFramesPerStep);
            g_player->pixelOffsetX = offset * dx;
            g_player->pixelOffsetY = offset * dy;
            frameAndBlit(true);
        }
    }
}

DepthFigures walkOneLevel(int depth, SDL_Surface* plain) {
    Level* level = buildBenchLevel(depth, static_cast<uint32_t>(3000 + depth));
    if (!level) std::exit(1);
    const std::vector<std::pair<int, int>> route = routeAcross(level);
    // The rooms along the route are discovered (their monsters placed) as the hero first sees
    // them, which a remembered square would stop; then, late in a visit, everything remembered.
    for (auto [x, y] : route) {
        g_player->placeAt(x, y, level, 0);
        g_player->lookAround();
    }
    for (int i = 0; i < level->width * level->height; ++i) level->squares[i].mapped = level->squares[i].explored = 1;
    if (route.size() < kFewestRouteSteps + 1) {
        std::fprintf(stderr, "the route at depth %d has only %zu steps\n", depth, route.size() - 1);
        std::exit(1);
    }
    RouteTimes times;
    for (int pass = 0; pass < kPasses; ++pass) walkRoute(level, route, plain, times);
    level->removeObjectFromSquare(g_player);
    level->removeObject(g_player);
    g_player->GameObj::level = nullptr;
    deleteBenchLevels();
    std::vector<double> ratios;
    for (size_t i = 0; i < times.frames.size(); ++i) {
        if (times.blits[i] > 0) ratios.push_back(times.frames[i] / times.blits[i]);
    }
    return DepthFigures{route.size() - 1, times.monstersInView, benchMedian(times.frames), benchMedian(times.blits),
                        benchMedian(ratios)};
}

void measure(int width, int height, bool perDepth) {
    if (!setBenchScreen(width, height)) std::exit(1);
    SDL_Surface* plain = plainScreenPicture(width, height);
    std::vector<double> ratios, frameMs, blitMs;
    size_t fewestSteps = SIZE_MAX, depthsWithMonsters = 0;
    for (int depth = 0; depth <= kDeepestDepth; ++depth) {
        DepthFigures f = walkOneLevel(depth, plain);
        fewestSteps = std::min(fewestSteps, f.routeSteps);
        if (perDepth) std::printf("frame_vs_blit_%dx%d_depth_%d %.2f\n", width, height, depth, f.ratio);
        // The figures are over the depths whose route shows monsters.
        if (f.monstersInView == 0) continue;
        ++depthsWithMonsters;
        ratios.push_back(f.ratio);
        frameMs.push_back(f.frameMs);
        blitMs.push_back(f.blitMs);
    }
    SDL_FreeSurface(plain);
    if (depthsWithMonsters == 0) {
        std::fprintf(stderr, "no route at %dx%d saw a monster\n", width, height);
        std::exit(1);
    }
    std::printf("frame_route_steps_fewest_%dx%d %zu\n", width, height, fewestSteps);
    std::printf("frame_depths_with_monsters_%dx%d %zu\n", width, height, depthsWithMonsters);
    std::printf("frame_ms_%dx%d %.3f\n", width, height, benchMedian(frameMs));
    std::printf("blit_ms_%dx%d %.3f\n", width, height, benchMedian(blitMs));
    std::printf("frame_vs_blit_%dx%d_median %.2f\n", width, height, benchMedian(ratios));
    std::printf("frame_vs_blit_%dx%d_worst %.2f\n", width, height, *std::max_element(ratios.begin(), ratios.end()));
}

// What the interface draws over a game in full swing: six buffs with turns and counters, a few
// messages and the largest minimap.
void dressTheHud() {
    const char* const icons[] = {"abominations_form", "acid_splash", "acid_spray",
                                 "aimed_shot",        "arc_discharge", "arcane_bolt"};
    for (const char* icon : icons) {
        Buff* buff = new Buff(icon, std::string("skills/spells/") + icon + ".png");
        buff->turnsLeft = 12;
        buff->removable = 1;
        buff->brittle = 2;
        buff->manaUpkeep = 3;
        buff->manaUpkeepLeft = 1;
        g_player->buffs.push_back(buff);
    }
    addMessage("You have discovered the Hall of Bench Marks!");
    addMessage("The Burrowling bites you.");
    addMessage("You dodge the Burrowling's blow.");
    g_minimapZoom = 3;
}

constexpr int kPanelFrames = 200;

// The frame with both windows open and a weapon's tooltip at the pointer, against a plain blit.
void measurePanels() {
    const int width = 1920, height = 1080;
    if (!setBenchScreen(width, height)) std::exit(1);
    SDL_Surface* plain = plainScreenPicture(width, height);
    Level* level = buildBenchLevel(0, 3000);
    if (!level) std::exit(1);
    const auto [x, y] = benchArrivalSquare(level);
    g_player->placeAt(x, y, level, 0);
    g_player->lookAround();

    // A weapon of every damage type and statistic, so its tooltip has every row.
    ItemDef def;
    def.name = "Bench Blade";
    def.description = "A blade made to be looked at rather than swung, which it bears with some grace.";
    def.quality = 5;
    for (int t = 0; t < kDamageTypeCount; ++t) def.damage[t] = t + 1;
    for (int i = 0; i < kPrimaryStatCount; ++i) def.primaryBonus[i] = i + 1;
    for (int i = 0; i < kSecondaryStatCount; ++i) def.secondaryBonus[i] = i + 1;
    Item weapon;
    weapon.type = kItemWeapon;
    weapon.def = &def;
    *g_player->equipmentSlot(kEquipFirstHand) = &weapon;
    g_inventoryOpen = 1;
    g_charPanelOpen = 1;
    script::begin(0);
    script::mouseMove(kCharPanelX + 243 + 16, kCharPanelY + 90 + 16);
    flipScreen(nullptr);
    discardPendingEvents();

    std::vector<double> frames, ratios;
    for (int i = -10; i < kPanelFrames; ++i) {
        g_tooltipAllowed = 1;
        Clock::time_point start = Clock::now();
        drawGameScreen();
        const double frame = msSince(start);
        start = Clock::now();
        SDL_BlitSurface(plain, nullptr, g_screen, nullptr);
        const double blit = msSince(start);
        if (i < 0) continue;
        frames.push_back(frame);
        if (blit > 0) ratios.push_back(frame / blit);
    }
    script::end();
    g_inventoryOpen = 0;
    g_charPanelOpen = 0;
    *g_player->equipmentSlot(kEquipFirstHand) = nullptr;
    level->removeObjectFromSquare(g_player);
    level->removeObject(g_player);
    g_player->GameObj::level = nullptr;
    deleteBenchLevels();
    SDL_FreeSurface(plain);
    std::printf("frame_ms_%dx%d_panels %.3f\n", width, height, benchMedian(frames));
    std::printf("frame_panels_vs_blit_%dx%d %.2f\n", width, height, benchMedian(ratios));
}

}  // namespace

int main(int, char** argv) {
    if (!startBenchGame(argv[0])) return 1;
    {
        QuietLoaders quiet;
        loadPortraitImages();
        loadBuffColumnSprites();
        loadTooltipIcons();
        loadCharPanelImages();
        g_player = new Player();
        dressTheHud();
    }

    measure(1024, 768, false);
    measure(1920, 1080, true);
    measurePanels();

    {
        QuietLoaders quiet;
        delete g_player;
        g_player = nullptr;
    }
    return 0;
}
