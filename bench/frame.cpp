// The cost of composing one frame of the game screen (drawGameScreen, without the flip) on a
// generated level with objects on it, at 1024 x 768 and 1920 x 1080, next to the cost of one
// plain full-screen blit measured in the same run. Runs headless (the dummy video driver) from
// the built data folder, with the game's own loaders and art.
#include "creatures/hero_skills.h"
#include "creatures/player.h"
#include "engine/fonts.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/room_db.h"
#include "levels/game_obj.h"
#include "shell/game_screen.h"
#include "platform/random.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "world/tweak_db.h"
#include "engine/ui_resources.h"
#include "levels/object_queues.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <physfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The branch's decorations stand in for the furniture and creatures until the level's own
// population places them: one object on every twelfth free floor square.
void furnish(Level* level) {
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
    if (pictures.empty()) return;
    int n = 0;
    for (int y = 1; y < level->height - 1; ++y) {
        for (int x = 1; x < level->width - 1; ++x) {
            Square* square = level->squareAt(x, y);
            if (square->terrain != kTerrainFloor || !square->objects.empty() || ++n % 12 != 0) continue;
            GameObj* object = new GameObj();
            object->bob.setSprite(pictures[static_cast<size_t>(n / 12) % pictures.size()]);
            object->anchorMode = 1;
            object->blocksSight = (n / 12) % 3 == 0;
            object->placeAt(x, y, level, 0);
        }
    }
}

struct Figures {
    double frameMs = 0;
    double blitMs = 0;
};

Figures measure(int width, int height) {
    g_screenWidth = width;
    g_screenHeight = height;
    g_screen = SDL_SetVideoMode(width, height, 32, 0);
    if (!g_screen) {
        std::fprintf(stderr, "no video mode %dx%d: %s\n", width, height, SDL_GetError());
        std::exit(1);
    }
    computeScreenLayout();

    gameSrand(7);
    seedRandomMT(7);
    Level* level = new Level(0, 0);
    if (!level->build(100, 100)) {
        std::fprintf(stderr, "the level could not be generated\n");
        std::exit(1);
    }
    level->buildTileGraphics(0, 0, 100, 100);
    g_levels.push_back(level);
    g_currentLevel = level;
    furnish(level);
    g_player = new Player();
    g_player->placeAt(level->playerStartX, level->playerStartY, level, 0);
    // Late in a visit: everything mapped, the hero's view shown.
    for (int i = 0; i < level->width * level->height; ++i) level->squares[i].mapped = level->squares[i].explored = 1;
    level->computeFov(g_player->x, g_player->y);

    const int kFrames = 200;
    for (int i = 0; i < 20; ++i) drawGameScreen();
    std::vector<double> frames;
    for (int i = 0; i < kFrames; ++i) {
        Clock::time_point start = Clock::now();
        drawGameScreen();
        frames.push_back(msSince(start));
    }

    SDL_Surface* picture = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0, 0, 0, 0);
    SDL_Surface* plain = SDL_DisplayFormat(picture);
    SDL_FreeSurface(picture);
    SDL_FillRect(plain, nullptr, SDL_MapRGB(plain->format, 40, 80, 120));
    std::vector<double> blits;
    for (int i = 0; i < kFrames; ++i) {
        Clock::time_point start = Clock::now();
        SDL_BlitSurface(plain, nullptr, g_screen, nullptr);
        blits.push_back(msSince(start));
    }
    SDL_FreeSurface(plain);

    delete g_player;
    g_player = nullptr;
    flushDestroyed();
    g_currentLevel = nullptr;
    for (Level* l : g_levels) delete l;
    g_levels.clear();

    Figures figures;
    figures.frameMs = median(frames);
    figures.blitMs = median(blits);
    return figures;
}

}  // namespace

int main(int, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (chdir(MURK_BENCH_DATA_DIR) != 0) {
        std::fprintf(stderr, "no data folder %s\n", MURK_BENCH_DATA_DIR);
        return 1;
    }
    PHYSFS_init(argv[0]);
    PHYSFS_mount(".", "/", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL did not start: %s\n", SDL_GetError());
        return 1;
    }
    // Small first window: the fonts, the pictures and the tile sets are loaded once.
    g_screen = SDL_SetVideoMode(640, 480, 32, 0);
    if (!loadTweakDB() || !loadBranchDB() || !loadRooms() || !loadFonts()) {
        std::fprintf(stderr, "the game's data did not load\n");
        return 1;
    }
    buildExperienceTable();
    loadHudImages();
    loadGlobalUiResources();

    Figures small = measure(1024, 768);
    Figures large = measure(1920, 1080);
    std::printf("blit_ms_1024x768 %.3f\n", small.blitMs);
    std::printf("blit_ms_1920x1080 %.3f\n", large.blitMs);
    std::printf("frame_ms_1024x768 %.3f\n", small.frameMs);
    std::printf("frame_ms_1920x1080 %.3f\n", large.frameMs);
    std::printf("frame_vs_blit_1920x1080 %.2f\n", large.blitMs > 0 ? large.frameMs / large.blitMs : 0.0);
    return 0;
}
