#include "shell/startup.h"

#include "world/damage_types.h"
#include "creatures/hero_skills.h"
#include "creatures/man_template_db.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/population.h"
#include "creatures/saved_game.h"
#include "creatures/world_tick.h"
#include "creatures/skill_db.h"
#include "creatures/speech_db.h"
#include "engine/dungeon_music.h"
#include "engine/eye_candy.h"
#include "engine/fonts.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "engine/text_cache.h"
#include "engine/tooltip_frame.h"
#include "interface/buff_column.h"
#include "interface/char_panel.h"
#include "interface/minimap.h"
#include "interface/portrait.h"
#include "interface/settings_window.h"
#include "engine/dialog_images.h"
#include "levels/branch_db.h"
#include "levels/room_db.h"
#include "interface/hiscores.h"
#include "interface/recipe_book.h"
#include "interface/toolkit_windows.h"
#include "things/craft_db.h"
#include "things/toolkit.h"
#include "platform/achievements.h"
#include "platform/platform.h"
#include "platform/file_util.h"
#include "shell/game_flow.h"
#include "shell/game_screen.h"
#include "shell/hooks.h"
#include "platform/log.h"
#include "engine/menu_frame.h"
#include "platform/message_box.h"
#include "platform/physfs_rwops.h"
#include "platform/platform_client.h"
#include "platform/random.h"
#include "platform/termination.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "shell/startup_config.h"
#include "shell/title_loop.h"
#include "things/item_db.h"
#include "world/tweak_db.h"
#include "engine/ui_resources.h"
#include "world/spell_db.h"
#include "world/text_db.h"
#include "things/quest.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <physfs.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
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

// Safe at any point of start-up: each step releases only what was taken.
void shutDown() {
    freeGameScreenResources();
    stopMusic();
    shutDownAudio();
    SDL_Quit();
    PHYSFS_deinit();
}

// Ends start-up with a box the player can see, pointing at the log for the details, and
// releases what start-up took (the sound effects loaded by then among it).
int failStartUp(int code, const std::string& what, bool logOpen) {
    std::string text = what;
    char folder[PATH_MAX];
    if (logOpen && getcwd(folder, sizeof folder)) text += std::string("\nMore is in ") + folder + "/log.log.";
    messageBox(kCaption, text);
    shutDown();
    return code;
}

// The way out a termination takes from wherever the game was: a living hero's game is saved
// (outside a lesson), then the one shut-down.
void finishAfterTermination() {
    if (!terminationRequested()) return;
    if (g_player && !g_player->dead && !g_tutorialMode) {
        const SaveOutcome outcome = saveGame();
        if (!outcome.message.empty()) logLine(outcome.message);
    }
    if (g_player) endGameSession();
    shutDown();
}

std::string databaseFailure(const char* path) { return std::string("Couldn't load the database ") + path + "."; }

}  // namespace

void freeGameScreenResources() {
    // The game's objects are gone by now; nothing draws a cached sprite again.
    freeEverySprite();
    freeGlobalUiResources();
    freeTooltipIcons();
    freeCharPanelImages();
    freePortraitImages();
    freeBuffColumnSprites();
    freeMinimapResources();
    freeHudImages();
    freeSaveThumbnail();
    freeDialogImages();
    freeToolkitWindowImages();
    freeCraftingWindowImages();
    freeToolkitWindows();
    freeCraftDB();
    // The fonts stay open to the end, but the lines kept rendered in them are surfaces of ours.
    forgetRenderedText();
}

std::string checkDatabaseNames() {
    DatabaseNameCheck check;
    checkSpellNames(check);
    checkSummonedMonsters(check);
    checkSpellTemplates(check);
    checkMonsterNames(check);
    checkRoomCreatureNames(check);
    return check.summary();
}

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

StartupFailure loadGameData() {
    auto databaseFailed = [](const char* path) { return StartupFailure{1, databaseFailure(path)}; };
    // The spells come first: the monsters' speech, the monsters, the abilities and the items name them.
    if (!loadSpellDB()) return databaseFailed("game//spellDB.xml");
    if (!loadSpeech()) return databaseFailed("game//speech.xml");
    if (!loadMonDB()) return databaseFailed("game//monDB.xml");
    if (!loadSkillDB()) return databaseFailed("game//skillDB.xml");
    buildMonsterDefsByLevel();
    if (!loadItemDB()) return databaseFailed("game//itemDB.xml");
    createToolkitWindows();
    // Recipes name items: the item database comes first.
    if (!loadCraftDB()) return databaseFailed(kCraftDBPath);
    if (!loadBranchDB()) return databaseFailed("game//branchDB.xml");
    if (!loadManTemplateDB()) return databaseFailed("game//manTemplateDB.xml");
    loadImpactAnimations();

    loadHudImages();
    if (!loadFonts()) return StartupFailure{2, std::string("Couldn't open the font ") + kFontPath + "."};
    loadGlobalUiResources();
    loadTooltipIcons();
    loadCharPanelImages();
    loadStatusIcons();
    loadPortraitImages();
    loadBuffColumnSprites();
    loadDialogImages();
    loadCraftingWindowImages();

    if (!loadRooms() || !checkRoomsAgainstBranches()) return databaseFailed("game//rooms.xml");
    if (!loadTextDB()) return databaseFailed("game//text.xml");
    // Its records load their pictures at once, so the sprite cache is ready by now.
    if (!loadQuests()) return databaseFailed("game//quests.xml");
    const std::string unresolved = checkDatabaseNames();
    if (!unresolved.empty()) return StartupFailure{1, unresolved};
    // A toolkit's window is drawn from its background and crafts through its button.
    std::string missingPicture;
    if (!loadToolkitWindowImages(missingPicture)) {
        return StartupFailure{1, "Couldn't load the toolkit window picture " + missingPicture + "."};
    }
    return StartupFailure{};
}

int gameMain(int argc, char** argv) {
    installGameHooks();
    setenv("SDL_VIDEO_CENTERED", "1", 1);
    platformClient().init();
    std::printf("murkdelve: version %i.%i.%i\n", kVersionMajor, kVersionMinor, kVersionPatch);
    rotateLogs("log.log", "lastlog.log");
    const bool logOpen = openLogFile("log.log");
    setMessageBoxFontFile(kFontPath);
    parseArguments(argc, argv);
    // A run killed while it replaced a file left the temporary beside it.
    removeOrphanTemporaries("");
    removeOrphanTemporaries(getSaveFolder());

    if (!PHYSFS_mount(".", "/", 0)) {
        logLine(std::string("Could not mount the working folder: ") + physfsLastError());
    }
    SDL_WM_SetCaption(kCaption, kCaption);

    if (!initSdl()) {
        return failStartUp(1, std::string("Unable to init SDL: ") + SDL_GetError(), logOpen);
    }
    installTerminationSignal();
    const SDL_version* linked = SDL_Linked_Version();
    std::printf("SDL version %d.%d.%d\n", linked->major, linked->minor, linked->patch);
    SDL_EnableUNICODE(1);
    std::atexit(SDL_Quit);
    // A termination from here on leaves through the one shut-down (saving a game in play), before
    // SDL goes.
    std::atexit(finishAfterTermination);

    initLeaderboards();
    std::atexit(saveAchievements);
    std::atexit(writeConfig);
    loadAchievements();
    if (!loadTweakDB()) {
        return failStartUp(1, databaseFailure("game//tweakDB.xml"), logOpen);
    }

    if (TTF_Init() != 0) {
        return failStartUp(2, std::string("Couldn't initialize TTF: ") + SDL_GetError(), logOpen);
    }
    buildExperienceTable();

    if (!runStartupConfigWindow()) {
        // Quit in the configuration window: the same way out as Quit on the title menu.
        shutDown();
        return 0;
    }

    SDL_EnableUNICODE(1);
    setSoundEnabled(g_soundArgument);
    initAudio();
    if (!loadSoundFx()) {
        return failStartUp(1, databaseFailure("game//soundfx.xml"), logOpen);
    }
    loadHiscores();
    std::atexit(TTF_Quit);

    if (!openGameWindow()) {
        return failStartUp(1, std::string("Unable to set video mode: ") + SDL_GetError(), logOpen);
    }
    SDL_ShowCursor(0);

    const StartupFailure failure = loadGameData();
    if (failure.exitCode != 0) {
        return failStartUp(failure.exitCode, failure.message, logOpen);
    }

    seedRandomGenerators();
    playMusic(kTitleTune, "");

    runTitleLoop();

    shutDown();
    return 0;
}
