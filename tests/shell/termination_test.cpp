// SIGTERM ends the whole program within a frame with exit code 0, through the one shut-down: at
// the title, and in play with the hero's game saved whole.

#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/population.h"
#include "creatures/saved_game.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "shell/game_flow.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "support/new_game_data.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "support/title_fixture.h"

#include "things/quest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Where the script ran dry: the program is sent SIGTERM and must end at its next read of input.
void terminate() {
    std::raise(SIGTERM);
    // Input the game would act on if it did not end.
    script::key(SDLK_ESCAPE, 27);
}

int runGameThen(bool intoAGame) {
    testsupport::scriptConfigWindowStart();
    script::waitFrames(3);
    script::key(SDLK_SPACE, ' ');  // past the title painting
    if (intoAGame) {
        script::waitFrames(2);
        testsupport::scriptNewGameFromMainMenu("Al");
    }
    script::setExhaustedHandler(terminate, 5);
    char name[] = "murkdelve", noSound[] = "-n";
    char* argv[] = {name, noSound, nullptr};
    gameMain(2, argv);
    // Reached only when the program ended some other way than by the signal.
    return 100;
}

}  // namespace

TEST(Termination, SigtermEndsTheProgramWithZeroAtTheTitleAndInPlayWithTheGameSaved) {
    // Runs of the game from its start: the settings of earlier tests must not be in them.
    if (testsupport::ranInFreshProcess()) return;
    testsupport::GameWorkingFolder folder;
    testsupport::TempDir documents;
    testsupport::ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", documents.path());
    testsupport::writeTitleFixtureArt();
    const std::string config = getSaveFolder() + "config.txt";
    for (bool inPlay : {false, true}) {
        SCOPED_TRACE(inPlay ? "in play" : "at the title");
        std::remove(config.c_str());
        const int code = testsupport::runInChildProcess([inPlay] { return runGameThen(inPlay); }, folder.file("output.txt"));
        const std::string output = testsupport::readFile(folder.file("output.txt"));
        EXPECT_EQ(code, 0) << output;
        EXPECT_FALSE(testsupport::hasSanitizerReport(output)) << output;
        // The exit handlers ran.
        EXPECT_TRUE(testsupport::exists(config));
        EXPECT_EQ(testsupport::exists(getSaveFolder() + "Al.sav"), inPlay);
    }

    // The game saved in play loads whole.
    testsupport::HeadlessScreen screen{1024, 768};
    ASSERT_TRUE(screen.ok());
    testing::internal::CaptureStdout();
    ASSERT_TRUE(testsupport::loadNewGameData(11));
    // The game the child played had monsters and quest blockers; their databases go after the load.
    struct MonstersAndQuests {
        ~MonstersAndQuests() {
            freeQuests();
            freeMonDB();
            buildMonsterDefsByLevel();
        }
    } monstersAndQuests;
    ASSERT_TRUE(loadMonDB());
    ASSERT_TRUE(loadQuests());
    std::string error;
    EXPECT_TRUE(readSaveSlots(&error)) << error;
    ASSERT_EQ(g_saveSlots.size(), 1u);
    EXPECT_EQ(g_saveSlots[0].fileName, "Al.sav");
    g_saveSlots.clear();
    resetGameState();
    const SaveOutcome loaded = loadGame("Al.sav");
    EXPECT_TRUE(loaded.ok) << loaded.message;
    ASSERT_NE(g_player, nullptr);
    EXPECT_EQ(g_player->name, "Al");
    endGameSession();
    g_saveSlots.clear();
    testsupport::freeNewGameData();
    testing::internal::GetCapturedStdout();
}
