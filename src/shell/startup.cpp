#include "shell/startup.h"

#include "creatures/damage_types.h"
#include "creatures/hero_skills.h"
#include "engine/fonts.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "interface/dialog_images.h"
#include "levels/branch_db.h"
#include "levels/room_db.h"
#include "shell/achievements.h"
#include "shell/game_flow.h"
#include "shell/game_screen.h"
#include "shell/log.h"
#include "shell/menu_frame.h"
#include "shell/physfs_rwops.h"
#include "shell/platform_client.h"
#include "shell/random.h"
#include "shell/screen.h"
#include "shell/screen_layout.h"
#include "shell/startup_config.h"
#include "shell/title_loop.h"
#include "shell/tweak_db.h"
#include "shell/ui_resources.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <physfs.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>

bool g_soundArgument = true;

namespace {

const char* const kCaption = "Murkdelve";

bool startsWithSwitch(const char* argument, const char* flag) { return strncasecmp(argument, flag, 2) == 0; }

// Video is required; a machine without a sound device still plays, silently.
bool initSdl() {
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO) == 0) {
        return true;
    }
    std::string audioError = SDL_GetError();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    logLine("No sound: " + audioError);
    g_soundArgument = false;
    return true;
}

bool openGameWindow() {
    g_screen = SDL_SetVideoMode(g_screenWidth, g_screenHeight, 32, g_fullscreen ? SDL_FULLSCREEN : 0);
    computeScreenLayout();
    SDL_WM_SetCaption(kCaption, kCaption);
    return g_screen != nullptr;
}

void shutDown() {
    stopMusic();
    shutDownAudio();
    SDL_Quit();
    PHYSFS_deinit();
}

}  // namespace

void rotateLogs(const char* current, const char* previous) {
    std::remove(previous);
    std::rename(current, previous);
}

void parseArguments(int argc, char** argv) {
    std::printf("argv[i]: %s\n", argc > 0 ? argv[0] : "");
    PHYSFS_init(argc > 0 ? argv[0] : nullptr);
    g_soundArgument = true;
    for (int i = 1; i < argc; ++i) {
        if (startsWithSwitch(argv[i], "-w")) {
            continue;
        }
        if (startsWithSwitch(argv[i], "-n")) {
            g_soundArgument = false;
        }
    }
}

int gameMain(int argc, char** argv) {
    setenv("SDL_VIDEO_CENTERED", "1", 1);
    platformClient().init();
    std::printf("murkdelve: version %i.%i.%i\n", kVersionMajor, kVersionMinor, kVersionPatch);
    rotateLogs("log.log", "lastlog.log");
    openLogFile("log.log");
    parseArguments(argc, argv);

    if (!PHYSFS_mount(".", "/", 0)) {
        logLine(std::string("Could not mount the working folder: ") + physfsLastError());
    }
    SDL_WM_SetCaption(kCaption, kCaption);

    if (!initSdl()) {
        std::printf("Unable to init SDL: %s\n", SDL_GetError());
        return 1;
    }
    const SDL_version* linked = SDL_Linked_Version();
    std::printf("SDL version %d.%d.%d\n", linked->major, linked->minor, linked->patch);
    SDL_EnableUNICODE(1);
    std::atexit(SDL_Quit);

    initLeaderboards();
    std::atexit(saveAchievements);
    std::atexit(writeConfig);
    loadAchievements();
    if (!loadTweakDB()) {
        std::fprintf(stderr, "Couldn't load the database %s\n", "game//tweakDB.xml");
        return 1;
    }

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "Couldn't initialize TTF: %s\n", SDL_GetError());
        return 2;
    }
    buildExperienceTable();

    runStartupConfigWindow();

    SDL_EnableUNICODE(1);
    setSoundEnabled(g_soundArgument);
    initAudio();
    if (!loadSoundFx()) {
        std::fprintf(stderr, "Couldn't load the database %s\n", "game//soundfx.xml");
        return 1;
    }
    std::atexit(TTF_Quit);

    if (!openGameWindow()) {
        std::printf("Unable to set video mode: %s\n", SDL_GetError());
        return 1;
    }
    SDL_ShowCursor(0);

    if (!loadBranchDB()) {
        return 1;
    }
    loadImpactAnimations();

    loadHudImages();
    if (!loadFonts()) {
        std::fprintf(stderr, "Couldn't open the font %s\n", kFontPath);
        return 2;
    }
    loadGlobalUiResources();
    loadDialogImages();

    if (!loadRooms() || !checkRoomsAgainstBranches()) {
        return 1;
    }

    seedRandomGenerators();
    playMusic(kTitleTune, "");

    runTitleLoop();

    shutDown();
    return 0;
}
