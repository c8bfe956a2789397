/*
 * Drives everything between start-up and shut-down as two nested state machines. The outer one
 * shows the main menu and hands each choice to the screen or game it names, returning to the menu
 * afterwards. The inner one walks through the hero-creation screens and leaves its result in the
 * shared g_player, which the new game then plays.
 */
#include "shell/title_loop.h"

#include "creatures/player.h"
#include "engine/dungeon_music.h"
#include "engine/sound.h"
#include "interface/credits.h"
#include "interface/end_screens.h"
#include "interface/load_game_menu.h"
#include "interface/skill_select.h"
#include "interface/tutorial_menu.h"
#include "shell/game_flow.h"
#include "engine/menu_frame.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "engine/screen_layout.h"
#include "shell/title_menu.h"
#include "shell/tutorial_flow.h"
#include "creatures/world_tick.h"

#include <string>

namespace {

// The new hero's game, from the intro pictures until he leaves it, then the title music again.
void playNewGame() {
    updateBackgroundMusic(true);
    showIntro();
    // The hero exists here: the title loop calls this only after runNewGameChain has returned
    // true, which requires g_player to be set.
    g_player->pixelOffsetX = 0.0f;
    g_player->pixelOffsetY = 0.0f;
    g_cameraX = g_cameraY = 0;
    g_scrollPixelX = g_scrollPixelY = 0;
    if (startNewGame()) {
        endTurn();
        runGameSession();
    } else {
        // No first level: back to the title rather than into a game without one.
        messageBox("Murkdelve", "The first level could not be built; see log.log.");
        endGameSession();
    }
    // Reached after a finished game and after a failed start alike, so the menu gets its tune back
    // either way.
    playMusic(kTitleTune, "");
}

}  // namespace

void showIntro() {
    for (const char* picture : {"ui/vashkel_intro1.jpg", "ui/vashkel_intro2.jpg"}) {
        installMenuBackground(buildMenuBackground(picture, nullptr));
        bool dismissed = false;
        while (!dismissed) {
            presentMenuFrame();
            SDL_Event event;
            // The rest of the frame's events are drained too, so none reaches the next picture.
            while (pollEventLogged(&event)) {
                // Return carries the control code 13, which passes the test for codes below 32.
                if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN && event.key.keysym.unicode < 32) {
                    dismissed = true;
                }
                if (event.type == SDL_MOUSEBUTTONUP) dismissed = true;
            }
        }
        releaseMenuBackground();
    }
}

bool runNewGameChain() {
    enum Step { kDifficulty, kSkills, kName, kStart };
    Step step = kDifficulty;
    // Kept outside the steps, so going back from the name to the skills reuses the chosen
    // difficulty.
    int difficulty = 0;
    for (;;) {
        switch (step) {
        case kDifficulty: {
            const int chosen = chooseDifficulty();
            if (chosen < 0) return false;
            difficulty = chosen;
            step = kSkills;
            break;
        }
        case kSkills:
            // Any result but 1 counts as Back and asks for the difficulty again.
            step = runSkillSelectScreen(difficulty) == 1 ? kName : kDifficulty;
            break;
        case kName:
            if (chooseName() == 1) {
                step = kStart;
            } else {
                // The hero the skills screen made goes with the step back; it makes another.
                delete g_player;
                g_player = nullptr;
                step = kSkills;
            }
            break;
        case kStart:
            return g_player != nullptr;
        }
    }
}

void runTitleLoop() {
    for (;;) {
        switch (mainMenu()) {
        case kMenuNewGame:
            g_tutorialMode = 0;
            if (runNewGameChain()) playNewGame();
            break;
        case kMenuLoadGame: {
            std::string fileName;
            loadGameMenu(&fileName);
            // The name stays empty when no saved game was picked, and the menu simply comes back.
            if (!fileName.empty()) playSavedGame(fileName);
            break;
        }
        case kMenuHighScores:
            showHighScores();
            break;
        case kMenuCredits:
            showCredits();
            break;
        case kMenuTutorial: {
            const int chosen = runTutorialMenu();
            // A negative choice means the tutorial menu was left without picking one.
            if (chosen >= 0) playTutorialChain(chosen);
            break;
        }
        case kMenuQuit:
            // The only way out of the loop; a refused quit shows the menu again.
            if (confirmQuit()) return;
            break;
        default:
            // A closed window is ignored.
            break;
        }
    }
}
