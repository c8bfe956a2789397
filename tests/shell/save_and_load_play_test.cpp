// A player's whole round from the title, on the shipped data: New Game through the real screens,
// Escape and save and quit in the settings window, then Load Game brings back the same hero on
// the same square with the same pack; there the window's close button and save and continue save
// the game again while play goes on.

#include "creatures/player.h"
#include "creatures/saved_game.h"
#include "engine/dialog_images.h"
#include "engine/message_log.h"
#include "engine/screen_layout.h"
#include "engine/sprite_purge.h"
#include "interface/settings_window.h"
#include "interface/skill_select.h"
#include "levels/level.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "shell/game_flow.h"
#include "shell/title_loop.h"
#include "shell/title_menu.h"
#include "support/new_game_data.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "support/title_fixture.h"
#include "things/inventory.h"
#include "things/item.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kCentreX = 512, kCentreY = 384;
// The settings window's shipped background is 630 x 200, centred; its buttons are 140 x 36.
constexpr int kSettingsX = kCentreX - 315, kSettingsY = kCentreY - 100;
constexpr int kSaveAndQuitX = kSettingsX + 38 + 70, kSaveAndContinueX = kSettingsX + 190 + 70;
constexpr int kButtonsY = kSettingsY + 146 + 18;

struct HeroSeen {
    std::string name;
    int depth = -1, x = -1, y = -1;
    std::vector<std::string> pack;
};

HeroSeen seeHero() {
    HeroSeen seen;
    seen.name = g_player->name;
    seen.depth = g_currentLevel->depth;
    seen.x = g_player->x;
    seen.y = g_player->y;
    for (int cell = 0; cell < kInventoryCells; ++cell) {
        if (Item* item = g_inventoryGrid[cell]) {
            seen.pack.push_back(std::to_string(cell) + " " + item->getName() + " x" + std::to_string(item->count));
        }
    }
    for (int slot = 0; slot < kBeltSlots; ++slot) {
        if (Item* item = g_player->belt[slot]) {
            seen.pack.push_back("belt " + std::to_string(slot) + " " + item->getName() + " x" + std::to_string(item->count));
        }
    }
    return seen;
}

struct Round {
    int phase = 0;
    HeroSeen beforeSaving, afterLoading;
    bool savedByContinue = false;
    bool stillPlaying = false;
};
Round g_round;

std::string saveFile() { return getSaveFolder() + "Al.sav"; }

void fail(const char* where) {
    std::fprintf(stderr, "the script ran dry %s\n", where);
    std::abort();
}

// Called each time the script runs dry in the game; scripts the next part of the round.
void nextPartOfTheRound() {
    if (!g_player || !g_currentLevel) fail("outside a game");
    switch (g_round.phase++) {
    case 0:
        g_round.beforeSaving = seeHero();
        script::key(SDLK_ESCAPE, 27);
        script::waitFrames(3);
        script::click(kSaveAndQuitX, kButtonsY);
        // Back on the title: Load Game, and the first book twice.
        script::waitFrames(3);
        testsupport::scriptMainMenuChoice(kMenuLoadGame);
        for (int click = 0; click < 2; ++click) {
            script::waitFrames(3);
            script::click(kCentreX - 400 + 20, kCentreY - 180 + 20);
        }
        break;
    case 1:
        g_round.afterLoading = seeHero();
        std::remove(saveFile().c_str());
        script::quitEvent();
        script::waitFrames(3);
        script::click(kSaveAndContinueX, kButtonsY);
        break;
    case 2:
        g_round.savedByContinue = testsupport::exists(saveFile());
        g_round.stillPlaying = g_player != nullptr && !g_endSession;
        // Leave without saving, then quit from the title.
        g_saveOnExit = false;
        script::key(SDLK_F4, 0, KMOD_LALT);
        script::waitFrames(3);
        testsupport::scriptMainMenuChoice(kMenuQuit);
        testsupport::scriptConfirmQuit(true);
        break;
    default:
        fail("after the round");
    }
}

}  // namespace

TEST(SaveAndLoadPlay, ANewHeroSavedAndQuitFromTheSettingsWindowLoadsBackFromTheTitleAsHeWas) {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    ASSERT_TRUE(screen.ok());
    computeScreenLayout();
    testsupport::TempDir documents;
    testsupport::ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", documents.path());
    // The title screens' art of known sizes; the rest is as shipped.
    testsupport::writeTitleFixtureArt();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(testsupport::loadNewGameData(11));
    const bool titleShownBefore = g_titleShown, permadeathBefore = g_permadeathChoice;
    g_titleShown = true;
    g_permadeathChoice = false;
    g_round = Round{};
    script::begin();

    testsupport::scriptNewGameFromMainMenu("Al");
    script::setExhaustedHandler(nextPartOfTheRound, 5);
    runTitleLoop();

    EXPECT_EQ(g_round.phase, 3);
    EXPECT_EQ(script::remaining(), 0u);
    EXPECT_EQ(g_round.beforeSaving.name, "Al");
    EXPECT_FALSE(g_round.beforeSaving.pack.empty());
    EXPECT_EQ(g_round.afterLoading.name, g_round.beforeSaving.name);
    EXPECT_EQ(g_round.afterLoading.depth, g_round.beforeSaving.depth);
    EXPECT_EQ(g_round.afterLoading.x, g_round.beforeSaving.x);
    EXPECT_EQ(g_round.afterLoading.y, g_round.beforeSaving.y);
    EXPECT_EQ(g_round.afterLoading.pack, g_round.beforeSaving.pack);
    EXPECT_TRUE(g_round.savedByContinue);
    EXPECT_TRUE(g_round.stillPlaying);
    EXPECT_EQ(g_player, nullptr);

    clearMessageLog();
    script::end();
    g_titleShown = titleShownBefore;
    g_permadeathChoice = permadeathBefore;
    g_saveOnExit = false;
    g_saveSlots.clear();
    // The settings window made the thumbnail; a later save must not write one.
    freeSaveThumbnail();
    testsupport::freeNewGameData();
    const std::string output = testing::internal::GetCapturedStdout();
    if (HasFailure()) std::fputs(output.c_str(), stderr);
}

TEST(SaveAndLoadPlay, AGameThatCannotBeLoadedIsToldAndTheTitleComesBackWithTheListAsItWas) {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    ASSERT_TRUE(screen.ok());
    computeScreenLayout();
    testsupport::TempDir documents;
    testsupport::ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", documents.path());
    testsupport::writeTitleFixtureArt();
    loadDialogImages();
    const bool titleShownBefore = g_titleShown;
    g_titleShown = true;
    SaveSlot slot;
    slot.fileName = "Al.sav";
    slot.heroLine = "Al the Hopeful";
    ASSERT_TRUE(writeSaveSlots({slot}));
    testsupport::writeFile(saveFile(), "not a saved game");
    const std::string listBefore = testsupport::readFile(getSaveFolder() + "loadsave.dat");
    script::begin();

    testsupport::scriptMainMenuChoice(kMenuLoadGame);
    for (int click = 0; click < 2; ++click) {
        script::waitFrames(3);
        script::click(kCentreX - 400 + 20, kCentreY - 180 + 20);
    }
    script::waitFrames(3);
    testsupport::scriptMainMenuChoice(kMenuQuit);
    testsupport::scriptConfirmQuit(true);
    testing::internal::CaptureStderr();
    runTitleLoop();
    const std::string told = testing::internal::GetCapturedStderr();

    EXPECT_EQ(script::remaining(), 0u);
    EXPECT_EQ(g_player, nullptr);
    EXPECT_TRUE(g_levels.empty());
    // The box (written out under the dummy driver) names the cause.
    EXPECT_NE(told.find("cannot be loaded"), std::string::npos) << told;
    EXPECT_EQ(testsupport::readFile(getSaveFolder() + "loadsave.dat"), listBefore);
    EXPECT_TRUE(testsupport::exists(saveFile()));

    script::end();
    g_titleShown = titleShownBefore;
    g_saveSlots.clear();
    freeDialogImages();
}
