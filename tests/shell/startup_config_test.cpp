#include "shell/startup_config.h"

#include "engine/image.h"
#include "engine/sound.h"
#include "platform/achievements.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "engine/screen.h"
#include "shell/startup.h"
#include "support/test_support.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SDL_Rect rect(int w, int h) { return SDL_Rect{0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h)}; }

// A null-terminated table as SDL_ListModes gives it.
struct ModeTable {
    std::vector<SDL_Rect> rects;
    std::vector<SDL_Rect*> pointers;
    explicit ModeTable(std::vector<SDL_Rect> r) : rects(std::move(r)) {
        for (SDL_Rect& each : rects) pointers.push_back(&each);
        pointers.push_back(nullptr);
    }
    SDL_Rect** get() { return pointers.data(); }
};

std::vector<std::pair<int, int>> listedModes() {
    std::vector<std::pair<int, int>> modes;
    for (const VideoMode& mode : g_videoModes) modes.push_back({mode.width, mode.height});
    EXPECT_EQ(g_videoModeCount, static_cast<int>(g_videoModes.size()));
    return modes;
}

const std::vector<std::pair<int, int>> kFallback = {{1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};

SDL_Event buttonEvent(Uint8 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
    return e;
}

SDL_Event motionEvent(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
    return e;
}

ConfigEventResult press(ConfigDragState& drag, int x, int y) {
    return handleConfigEvent(buttonEvent(SDL_MOUSEBUTTONDOWN, x, y), drag);
}
ConfigEventResult release(ConfigDragState& drag, int x, int y) {
    return handleConfigEvent(buttonEvent(SDL_MOUSEBUTTONUP, x, y), drag);
}
ConfigEventResult move(ConfigDragState& drag, int x, int y) { return handleConfigEvent(motionEvent(x, y), drag); }

// Ten modes, so the list can scroll.
void useTenModes() {
    std::vector<SDL_Rect> rects;
    for (int i = 0; i < 10; ++i) rects.push_back(rect(1024 + 100 * i, 768));
    ModeTable table(rects);
    buildVideoModeList(table.get());
}

int runGame() {
    char name[] = "murkdelve";
    char noSound[] = "-n";
    char* argv[] = {name, noSound, nullptr};
    return gameMain(2, argv);
}

std::string configFile() { return getSaveFolder() + "config.txt"; }

}  // namespace

TEST(VideoModeList, KeepsWideModesInOrderAndFallsBackWhenNoneIsUsable) {
    ModeTable mixed({rect(1920, 1080), rect(800, 600), rect(1280, 1024), rect(1023, 768), rect(1024, 600)});
    ModeTable narrow({rect(800, 600), rect(640, 480)});
    ModeTable empty({});
    struct Case {
        const char* what;
        SDL_Rect** modes;
        std::vector<std::pair<int, int>> expected;
    };
    const Case cases[] = {
        {"wide modes kept in SDL's order", mixed.get(), {{1920, 1080}, {1280, 1024}, {1024, 600}}},
        {"every mode narrower than 1024", narrow.get(), kFallback},
        {"an empty table", empty.get(), kFallback},
        {"no fullscreen mode (null)", nullptr, kFallback},
        {"any mode at all (-1)", reinterpret_cast<SDL_Rect**>(-1), kFallback},
    };
    for (const Case& c : cases) {
        buildVideoModeList(c.modes);
        EXPECT_EQ(listedModes(), c.expected) << c.what;
    }
}

TEST(ConfigText, TakesPresentLinesAndClampsEveryValue) {
    struct Case {
        const char* text;
        int mode, fullscreen, music, effects;
    };
    const Case cases[] = {
        {"", 0, 0, 100, 100},
        {"2\n1\n40\n60\n", 2, 1, 40, 60},
        {"3\n1\n", 3, 1, 100, 100},  // an older file of two lines keeps the volumes
        {"3\n1", 3, 1, 100, 100},
        {"1\n", 1, 0, 100, 100},
        {"7\n0\n-5\n250\n", 3, 0, 0, 100},  // a mode from another display, volumes out of range
        {"-2\n0\n50\n50\n", 0, 0, 50, 50},
        {"banana\nyes\n\n12abc\n", 0, 0, 0, 12},
        {"99999999999999999999\n1\n99999999999999999999\n-99999999999999999999\n", 3, 1, 100, 0},
        {"1\r\n1\r\n30\r\n70\r\n", 1, 1, 30, 70},
    };
    for (const Case& c : cases) {
        buildVideoModeList(nullptr);  // four modes
        g_videoModeIndex = 0;
        g_fullscreen = 0;
        g_musicVolume = g_effectsVolume = 100;
        applyConfigText(c.text);
        EXPECT_EQ(g_videoModeIndex, c.mode) << c.text;
        EXPECT_EQ(g_fullscreen, c.fullscreen) << c.text;
        EXPECT_EQ(g_musicVolume, c.music) << c.text;
        EXPECT_EQ(g_effectsVolume, c.effects) << c.text;
    }
}

TEST(ConfigFile, IsWrittenAsFourLinesAndReadBack) {
    // The defaults and the file not yet read are how a process starts.
    if (testsupport::ranInFreshProcess()) return;
    buildVideoModeList(nullptr);
    readConfig();  // none yet: the defaults stand
    EXPECT_EQ(g_videoModeIndex, 0);
    g_videoModeIndex = 2;
    g_fullscreen = 1;
    g_musicVolume = 35;
    g_effectsVolume = 0;
    writeConfig();
    EXPECT_EQ(testsupport::readFile(configFile()), "2\n1\n35\n0\n");

    g_videoModeIndex = g_fullscreen = 0;
    g_musicVolume = g_effectsVolume = 100;
    readConfig();
    EXPECT_EQ(configText(), "2\n1\n35\n0\n");
}

TEST(ConfigFile, StartUpFailingBeforeTheWindowLeavesThePlayersFileAlone) {
    if (testsupport::ranInFreshProcess()) return;
    // The exit handler runs on every exit; before the file is read it must not write defaults.
    testsupport::writeFile(configFile(), "3\n1\n20\n30\n");
    writeConfig();
    EXPECT_EQ(testsupport::readFile(configFile()), "3\n1\n20\n30\n");
}

TEST(ConfigWindowEvents, SlidersSetTheVolumeFromXAndDragOnlyInsideTheirTrack) {
    g_musicVolume = g_effectsVolume = 100;
    ConfigDragState drag;
    EXPECT_EQ(sliderVolumeAt(248), 0);
    EXPECT_EQ(sliderVolumeAt(538), 100);
    EXPECT_EQ(sliderVolumeAt(277), 10);
    EXPECT_EQ(sliderVolumeAt(276), 9);

    press(drag, 393, 375);
    EXPECT_EQ(g_musicVolume, 50);
    EXPECT_TRUE(drag.music);
    move(drag, 300, 388);
    EXPECT_EQ(g_musicVolume, 17);
    move(drag, 560, 380);  // past the end: ignored, the last value inside stays
    EXPECT_EQ(g_musicVolume, 17);
    move(drag, 400, 389);  // below the track
    EXPECT_EQ(g_musicVolume, 17);
    EXPECT_EQ(g_effectsVolume, 100);
    release(drag, 560, 380);
    EXPECT_FALSE(drag.music);
    move(drag, 400, 375);  // no longer dragging
    EXPECT_EQ(g_musicVolume, 17);

    press(drag, 248, 400);
    EXPECT_TRUE(drag.effects);
    EXPECT_EQ(g_effectsVolume, 0);
    release(drag, 538, 412);  // a release on the track sets it too
    EXPECT_EQ(g_effectsVolume, 100);
    EXPECT_EQ(g_musicVolume, 17);
}

TEST(ConfigWindowEvents, BoxesStartAndQuit) {
    g_fullscreen = 0;
    g_smoothScaling = 1;
    g_modeListOpen = 0;
    ConfigDragState drag;
    struct Case {
        int x, y;
        ConfigEventResult result;
        int fullscreen, smooth;
    };
    const Case cases[] = {
        {195, 312, ConfigEventResult::Continue, 1, 1},
        {217, 334, ConfigEventResult::Continue, 0, 1},
        {218, 320, ConfigEventResult::Continue, 0, 1},
        {200, 336, ConfigEventResult::Continue, 0, 0},
        {217, 358, ConfigEventResult::Continue, 0, 1},
        {376, 426, ConfigEventResult::Start, 0, 1},
        {596, 460, ConfigEventResult::Start, 0, 1},
        {597, 440, ConfigEventResult::Continue, 0, 1},
        {42, 430, ConfigEventResult::Quit, 0, 1},
        {262, 458, ConfigEventResult::Quit, 0, 1},
        {262, 459, ConfigEventResult::Continue, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(press(drag, c.x, c.y), ConfigEventResult::Continue);
        EXPECT_EQ(release(drag, c.x, c.y), c.result) << c.x << "," << c.y;
        EXPECT_EQ(g_fullscreen, c.fullscreen) << c.x << "," << c.y;
        EXPECT_EQ(g_smoothScaling, c.smooth) << c.x << "," << c.y;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(handleConfigEvent(quit, drag), ConfigEventResult::Quit);
}

TEST(ConfigWindowEvents, TheModeListOpensScrollsAndChooses) {
    useTenModes();
    g_videoModeIndex = 0;
    g_modeListOpen = 0;
    g_modeListTop = 0;
    ConfigDragState drag;

    release(drag, 560, 330);  // the arrow
    ASSERT_TRUE(g_modeListOpen);
    // Presses and moves inside the open box end the frame's event handling and change nothing.
    EXPECT_EQ(press(drag, 420, 400), ConfigEventResult::EndFrame);
    EXPECT_EQ(move(drag, 420, 400), ConfigEventResult::EndFrame);

    EXPECT_EQ(release(drag, 560, 355), ConfigEventResult::Continue);  // up at the top: nothing
    EXPECT_EQ(g_modeListTop, 0);
    for (int i = 0; i < 8; ++i) release(drag, 560, 410);  // down, as far as four rows stay filled
    EXPECT_EQ(g_modeListTop, 6);
    release(drag, 560, 355);
    EXPECT_EQ(g_modeListTop, 5);

    // Row 2 (y 384..402); where rows 1 and 2 meet, the upper wins.
    EXPECT_EQ(release(drag, 450, 390), ConfigEventResult::EndFrame);
    EXPECT_EQ(g_videoModeIndex, 7);
    EXPECT_FALSE(g_modeListOpen);
    release(drag, 552, 346);
    ASSERT_TRUE(g_modeListOpen);
    release(drag, 450, 384);
    EXPECT_EQ(g_videoModeIndex, 6);

    // A release outside the box closes it and does nothing else.
    release(drag, 560, 330);
    ASSERT_TRUE(g_modeListOpen);
    g_fullscreen = 0;
    EXPECT_EQ(release(drag, 200, 320), ConfigEventResult::EndFrame);
    EXPECT_FALSE(g_modeListOpen);
    EXPECT_EQ(g_fullscreen, 0);
}

TEST(ConfigWindowEvents, ShortListDoesNotScrollAndItsEmptyRowsChooseNoModePastTheList) {
    ModeTable two({rect(1280, 720), rect(1024, 768)});
    buildVideoModeList(two.get());
    g_videoModeIndex = 1;
    g_modeListOpen = 1;
    g_modeListTop = 0;
    ConfigDragState drag;
    release(drag, 560, 410);
    EXPECT_EQ(g_modeListTop, 0);
    release(drag, 450, 410);  // row 3 holds no mode
    EXPECT_EQ(g_videoModeIndex, 1);
    release(drag, 450, 350);
    EXPECT_EQ(g_videoModeIndex, 0);
}

TEST(ConfigWindow, StartFixesTheWindowSizeAndTheChoiceIsOfferedNextTime) {
    // Runs of the game from its start: the values of earlier tests must not be in them.
    if (testsupport::ranInFreshProcess()) return;
    testsupport::GameWorkingFolder folder;
    // First run: open the list, choose the second mode, music at 50, Start.
    auto firstRun = [] {
        SDL_Init(SDL_INIT_VIDEO);
        TTF_Init();  // as start-up does before the window
        script::begin();
        script::click(560, 330);
        script::waitFrames(1);
        script::click(450, 370);
        script::waitFrames(1);
        script::click(393, 380);
        script::click(486, 443);
        runStartupConfigWindow();
        return g_screenWidth == 1280 && g_screenHeight == 720 ? 0 : 1;
    };
    ASSERT_EQ(testsupport::runInChildProcess(firstRun), 0);
    EXPECT_EQ(testsupport::readFile(configFile()), "1\n0\n50\n100\n");

    // The whole program: Quit in the window ends it with 0; the exit handlers write both files
    // with the values read back.
    testsupport::writeFile(configFile(), "9\n0\n10\n20\n");
    int code = testsupport::runInChildProcess([] {
        script::begin();
        script::click(100, 440);
        return runGame();
    }, folder.file("output.txt"));
    EXPECT_EQ(code, 0) << testsupport::readFile(folder.file("output.txt"));
    EXPECT_EQ(testsupport::readFile(configFile()), "3\n0\n10\n20\n");
    EXPECT_EQ(testsupport::readFile(folder.file("achievements.dat")).size(), static_cast<size_t>(kAchievementsFileSize));

    // Closing the window ends the program the same way, through the one shut-down.
    code = testsupport::runInChildProcess([] {
        script::begin();
        script::quitEvent();
        return runGame();
    });
    EXPECT_EQ(code, 0);
}

TEST(ConfigWindow, TheEventsAfterStartInTheSameFrameStillCount) {
    if (testsupport::ranInFreshProcess()) return;
    testsupport::GameWorkingFolder folder;
    auto run = [] {
        SDL_Init(SDL_INIT_VIDEO);
        TTF_Init();  // as start-up does before the window
        script::begin();
        script::click(486, 443);  // Start, then the fullscreen box in the same frame
        script::click(200, 320);
        runStartupConfigWindow();
        return g_fullscreen == 1 ? 0 : 1;
    };
    EXPECT_EQ(testsupport::runInChildProcess(run), 0);
    EXPECT_EQ(testsupport::readFile(configFile()), "0\n1\n100\n100\n");
}
