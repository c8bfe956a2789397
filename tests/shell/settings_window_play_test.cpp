// The settings window over a new game whose hero the real skills and name screens made: its
// sliders, its buttons in a normal and a permadeath game and with a dead hero, and every way the
// game screen opens it.

#include "interface/settings_window.h"

#include "creatures/player.h"
#include "creatures/saved_game.h"
#include "engine/menu_frame.h"
#include "engine/message_log.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "interface/hiscores.h"
#include "interface/hud.h"
#include "interface/inventory_window.h"
#include "interface/load_game_menu.h"
#include "interface/portrait.h"
#include "interface/skill_select.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "shell/game_flow.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"
#include "shell/title_menu.h"
#include "support/game_frames.h"
#include "support/new_game_data.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

// Drives the settings window with scripted input: a test queues mouse and key events first, then
// makes the blocking call or plays the game frames that read them, and checks the globals left
// behind. The first two tests call the window directly, while the last two go through the game
// screen. SetUp makes a hero, starts his game and works out the window's corner, from which the
// click points inside the window are measured. Volumes, session flags and hero state are globals,
// so the loops reset what they check before each case and TearDown restores the rest.
class SettingsWindowPlay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        testing::internal::CaptureStdout();
        ASSERT_TRUE(testsupport::loadNewGameData(11));
        script::begin(0);
        ASSERT_TRUE(testsupport::makeHeroOnNewGameScreens("Al"));
        // The difficulty screen's permadeath box starts ticked; these games are normal ones.
        g_player->permadeath = 0;
        // The two Returns are queued before startNewGame because its opening dialogs wait for
        // input inside that call; queued afterwards, they would come too late.
        for (int dialog = 0; dialog < 2; ++dialog) {
            script::waitFrames(2);
            script::key(SDLK_RETURN, '\r');
        }
        ASSERT_TRUE(startNewGame());
        // The image is loaded only to learn where a dialog of its size sits on the screen. The
        // corner goes into x and y, and the surface is freed at once.
        SDL_Surface* background = loadInterfaceImage("ui/gameplay/settings_bg.png");
        ASSERT_NE(background, nullptr);
        dialogOrigin(background, &x, &y);
        SDL_FreeSurface(background);
        g_endSession = false;
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT in SetUp has failed, so there may be no hero and no
        // session to end.
        if (g_player) endGameSession();
        clearMessageLog();
        script::end();
        testsupport::freeNewGameData();
        freeSaveThumbnail();
        g_saveOnExit = false;
        g_endSession = false;
        g_inventoryOpen = 0;
        g_mouseButtonHeld = 0;
        g_effectsVolume = effectsBefore;
        g_musicVolume = musicBefore;
        g_saveSlots.clear();
        // The game's output is held back during the test and shown only when it fails.
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    static void frames(int count) { testsupport::playGameFrames(count); }
    // Points of the window: the middle of its buttons (140 x 36) and a place on nothing.
    int buttonX(int left) const { return x + left + 70; }
    // The buttons' top edge is 146 below the window's corner, and half their height of 36 gives
    // the 18.
    int buttonY() const { return y + 146 + 18; }
    int leftX() const { return buttonX(38); }
    int middleX() const { return buttonX(190); }
    int rightX() const { return buttonX(374); }
    void clickAt(int px, int py) { script::click(px, py); }
    // Ends a press away from both tracks: y + 60 lies above the music track's row at 74 and the
    // effects track's at 106. The pointer moves there with the button still down, and the expected
    // volumes require that this move changes nothing.
    void releaseOnNothing() {
        script::mouseMove(x + 560, y + 60);
        script::mouseUp(x + 560, y + 60);
    }
    // The file name comes from the hero's name, so it must match the "Al" typed in SetUp.
    std::string saveFile() const { return getSaveFolder() + "Al.sav"; }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    // Must stay declared before documentsEnv: members are initialised in declaration order, and
    // documentsEnv takes this folder's path.
    testsupport::TempDir documents;
    testsupport::ScopedEnv documentsEnv{"XDG_DOCUMENTS_DIR", documents.path()};
    // Read while the fixture is constructed, before SetUp or a test can change the volumes.
    const int effectsBefore = g_effectsVolume;
    const int musicBefore = g_musicVolume;
    int x = 0, y = 0;
};

TEST_F(SettingsWindowPlay, APressNearATracksLeftEndSilencesItAndADragThereGivesTheEffectsOnePercent) {
    struct Case {
        const char* what;
        bool effects;
        int pressAt;  // pixels into the track
        int dragTo;   // -1: no drag
        int volume;
    };
    const Case cases[] = {
        {"a press 5 pixels into the effects track", true, 5, -1, 0},
        {"a press 5 pixels into the music track", false, 5, -1, 0},
        {"the effects thumb dragged to 5 pixels", true, 150, 5, 1},
        {"the music thumb dragged to 5 pixels snaps to silence", false, 150, 5, 0},
        {"a press at the middle", true, 145, -1, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both start at 100, a value no case expects for the track it touches, so a missed press
        // shows up, and so does a change to the other volume.
        g_effectsVolume = g_musicVolume = 100;
        // Aims 9 pixels below the track's top: y + 115 for the effects, y + 83 for the music.
        const int trackY = y + (c.effects ? 106 : 74) + 9;
        script::mouseMove(x + 243 + c.pressAt, trackY);
        script::mouseDown(x + 243 + c.pressAt, trackY);
        if (c.dragTo >= 0) script::mouseMove(x + 243 + c.dragTo, trackY);
        releaseOnNothing();
        script::waitFrames(1);
        // Nothing else in these cases closes the window; without this key runSettingsWindow would
        // go on waiting.
        script::key(SDLK_ESCAPE);
        EXPECT_EQ(runSettingsWindow(), 0);
        EXPECT_EQ(c.effects ? g_effectsVolume : g_musicVolume, c.volume);
        EXPECT_EQ(c.effects ? g_musicVolume : g_effectsVolume, 100);
        EXPECT_EQ(script::remaining(), 0u);
    }
}

TEST_F(SettingsWindowPlay, ItsButtonsEndOrGoOnWithTheGameAndSaveOnlyALivingHeroWithoutPermadeath) {
    // Positions, not meanings: the middle button saves and continues in a normal game, but saves
    // and quits under permadeath, where the left one quits without saving.
    enum Button { kLeft, kMiddle, kRight, kClose };
    struct Case {
        const char* what;
        int permadeath;
        int dead;
        Button button;
        // What runSettingsWindow returns: 1 to end the session, 0 to go on playing.
        int result;
        // Quitting with a save only raises g_saveOnExit, and no file exists yet when the window
        // returns. Save and continue is the reverse: the file is written at once and the flag
        // stays down.
        bool saveOnExit;
        bool savedNow;
    };
    const Case cases[] = {
        {"save and quit", 0, 0, kLeft, 1, true, false},
        {"save and continue", 0, 0, kMiddle, 0, false, true},
        {"save and continue with a dead hero does nothing", 0, 1, kMiddle, 0, false, false},
        {"return", 0, 0, kRight, 0, false, false},
        {"the close box", 0, 0, kClose, 0, false, false},
        {"permadeath: just quit", 1, 0, kLeft, 1, false, false},
        {"permadeath: save and quit", 1, 0, kMiddle, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the file from "save and continue" would still be there for the dead hero's
        // case, which expects none.
        std::remove(saveFile().c_str());
        g_heroSaveFile.clear();
        g_saveOnExit = false;
        g_player->permadeath = c.permadeath;
        g_player->dead = c.dead;
        const int px = c.button == kLeft ? leftX() : c.button == kMiddle ? middleX() : c.button == kRight ? rightX() : x + 619;
        const int py = c.button == kClose ? y + 11 : buttonY();
        clickAt(px, py);
        // Only this case needs a second input. In the others the click itself closes the window,
        // and an Escape left unread would fail the check on script::remaining().
        if (c.dead) {
            // The click left the window open: Escape closes it.
            script::waitFrames(2);
            script::key(SDLK_ESCAPE);
        }
        EXPECT_EQ(runSettingsWindow(), c.result);
        EXPECT_EQ(script::remaining(), 0u);
        EXPECT_EQ(g_saveOnExit, c.saveOnExit);
        EXPECT_EQ(testsupport::exists(saveFile()), c.savedNow);
        if (c.savedNow) {
            // The thumbnail of the window's opening went with the save, and reads back.
            SDL_Surface* thumbnail = loadSaveThumbnail("Al.sav");
            ASSERT_NE(thumbnail, nullptr);
            EXPECT_EQ(thumbnail->w, 360);
            EXPECT_EQ(thumbnail->h, 240);
            SDL_FreeSurface(thumbnail);
        }
    }
    g_player->dead = 0;
    g_player->permadeath = 0;
}

TEST_F(SettingsWindowPlay, EscapeMTheMenuButtonAndTheCloseButtonOpenItAndItsSaveAndQuitEndsTheSession) {
    struct Case {
        const char* what;
        bool packOpen;
        // Called inside the loop, so the Menu button's place is worked out when the click is
        // queued, not when the table is built.
        std::function<void()> open;
        // Also the value expected of g_endSession and g_saveOnExit, since an opened window is
        // always left by save and quit.
        bool opens;
    };
    const Case cases[] = {
        {"Escape with the pack open only closes the pack", true, [] { script::key(SDLK_ESCAPE); }, false},
        {"a second Escape opens it", true, [] { script::key(SDLK_ESCAPE); script::waitFrames(2); script::key(SDLK_ESCAPE); }, true},
        {"\"m\"", false, [] { script::key(SDLK_m, 'm'); }, true},
        {"the window's close button", false, [] { script::quitEvent(); }, true},
        {"the Menu button", false, [] { script::click(g_hudX + 20, hudBarTop() + 30); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_endSession = false;
        g_saveOnExit = false;
        g_inventoryOpen = c.packOpen ? 1 : 0;
        // Pretends a button is held down, so the later check can show that opening the window lets
        // go of it.
        g_mouseButtonHeld = 1;
        c.open();
        // Gives the window time to open, so that the click lands on its button and not on the game
        // screen.
        script::waitFrames(3);
        // Save and quit in the window.
        if (c.opens) clickAt(leftX(), buttonY());
        // The window is not called directly here: the game screen must open it during these frames
        // from the queued input, and the window then reads the click.
        frames(12);
        EXPECT_EQ(script::remaining(), 0u);
        EXPECT_EQ(g_inventoryOpen, 0);
        EXPECT_EQ(g_endSession, c.opens);
        EXPECT_EQ(g_saveOnExit, c.opens);
        if (c.opens) EXPECT_EQ(g_mouseButtonHeld, 0);
        g_mouseButtonHeld = 0;
    }
}

TEST_F(SettingsWindowPlay, ADeadHerosGameEndedThroughItStillShowsHisGraveAndHighScore) {
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"\"m\"", [] { script::key(SDLK_m, 'm'); }},
        {"the window's close button", [] { script::quitEvent(); }},
    };
    // The hero is marked dead by hand, without a fight; the cause set here must come back as the
    // text of his high score.
    g_player->dead = 1;
    g_player->hp = 0;
    g_player->deathCause = "by a test's falling anvil";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_endSession = false;
        // Scores are cleared in memory and on disk, so that the single entry expected below can
        // only come from this case.
        clearHiscores();
        std::remove((getSaveFolder() + "hiscores.txt").c_str());
        // Set anew for each case, or the second would start with the first one's time of death.
        g_player->diedAtTicks = getTicksLogged();
        script::waitFrames(70);
        c.open();
        // Quit in the window, then a click each on the grave and the high scores.
        script::waitFrames(3);
        clickAt(leftX(), buttonY());
        // One pass for the grave and one for the high scores, each given five frames to appear
        // before its click.
        for (int screen = 0; screen < 2; ++screen) {
            script::waitFrames(5);
            script::click(400, 300);
        }
        // The limit of 100 makes a session that does not end fail the next check instead of
        // looping forever.
        for (int frame = 0; frame < 100 && !g_endSession; ++frame) frames(1);
        EXPECT_TRUE(g_endSession);
        EXPECT_EQ(script::remaining(), 0u);
        ASSERT_EQ(g_hiscores.size(), 1u);
        EXPECT_EQ(g_hiscores[0].text, "by a test's falling anvil");
    }
    clearHiscores();
    g_player->dead = 0;
}

}  // namespace
