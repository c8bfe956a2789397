#include "shell/title_loop.h"

#include "creatures/player.h"
#include "interface/dialog_images.h"
#include "shell/game_flow.h"
#include "shell/input.h"
#include "shell/platform.h"
#include "shell/screen_layout.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The title screens on a headless 1024 x 768 window with fixture art, past the title painting.
struct TitleLoopFixture {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    TitleLoopFixture() {
        computeScreenLayout();
        testsupport::useFixtureUi(folder);
        testsupport::writeTitleFixtureArt();
        loadDialogImages();
        g_titleShown = true;
        script::begin();
    }
    ~TitleLoopFixture() { script::end(); }
};

// A click on the difficulty screen's permadeath row, which flips g_permadeathChoice: proof that
// the screen ran.
void scriptTogglePermadeath() {
    int x, y;
    testsupport::difficultyPanelCorner(&x, &y);
    script::waitFrames(2);
    script::click(x + 10, y + 340);
}

}  // namespace

TEST(TitleLoop, ClosingTheWindowIsIgnoredAndOnlyAConfirmedQuitEndsTheLoop) {
    TitleLoopFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    script::quitEvent();
    script::waitFrames(2);
    testsupport::scriptMainMenuChoice(kMenuQuit);
    testsupport::scriptConfirmQuit(false);
    script::waitFrames(2);
    script::quitEvent();
    script::waitFrames(2);
    testsupport::scriptMainMenuChoice(kMenuQuit);
    testsupport::scriptConfirmQuit(true);
    runTitleLoop();
    // Every step was read: the loop did not leave early on the closed window or on Don't quit.
    EXPECT_EQ(script::remaining(), 0u);
}

TEST(TitleLoop, NewGameOpensTheDifficultyScreenAndBackReturnsToTheMenu) {
    TitleLoopFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    g_permadeathChoice = true;
    // Back by Escape, then by the Back corner; each visit flips the permadeath box once.
    const std::function<void()> backs[] = {[] { script::key(SDLK_ESCAPE, 27); }, [] { script::click(10, 10); }};
    for (const auto& back : backs) {
        const bool permadeathBefore = g_permadeathChoice;
        g_tutorialMode = 1;
        testsupport::scriptMainMenuChoice(kMenuNewGame);
        scriptTogglePermadeath();
        script::waitFrames(1);
        back();
        script::waitFrames(3);
        testsupport::scriptMainMenuChoice(kMenuQuit);
        testsupport::scriptConfirmQuit(true);
        runTitleLoop();
        EXPECT_EQ(script::remaining(), 0u);
        EXPECT_EQ(g_tutorialMode, 0);
        EXPECT_NE(g_permadeathChoice, permadeathBefore);
        EXPECT_EQ(g_player, nullptr);
    }
}

TEST(GameMain, QuitConfirmedOnTheTitleMenuExitsWithZeroAndWritesTheConfiguration) {
    testsupport::GameWorkingFolder folder;
    testsupport::useFixtureUi(folder);
    testsupport::writeTitleFixtureArt();
    const std::string config = getSaveFolder() + "config.txt";
    std::remove(config.c_str());
    const int code = testsupport::runInChildProcess(
        [] {
            testsupport::scriptConfigWindowStart();
            script::waitFrames(3);
            script::key(SDLK_SPACE, ' ');  // past the title painting
            script::waitFrames(2);
            script::quitEvent();  // ignored on the title menu
            script::waitFrames(2);
            testsupport::scriptMainMenuChoice(kMenuQuit);
            testsupport::scriptConfirmQuit(true);
            char name[] = "murkdelve", noSound[] = "-n";
            char* argv[] = {name, noSound, nullptr};
            const int result = gameMain(2, argv);
            // A script left unread would mean the program ended before the confirmed Quit.
            return script::remaining() == 0 ? result : 100 + result;
        },
        folder.file("output.txt"));
    ASSERT_EQ(code, 0) << testsupport::readFile(folder.file("output.txt"));
    EXPECT_EQ(testsupport::readFile(config), "0\n0\n100\n100\n");
    EXPECT_TRUE(testsupport::exists(folder.file("achievements.dat")));
}
