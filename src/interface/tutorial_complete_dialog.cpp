/*
 * Runs the dialog as a loop of its own: a pass redraws the game screen, lays the dialog and its
 * buttons over it, then drains the waiting events. The offsets that place the buttons also test
 * the releases, so a moved button takes its click area along. The button pictures are loaded per
 * call and released just before the return.
 */
#include "interface/tutorial_complete_dialog.h"

#include <SDL.h>

#include "creatures/player.h"
#include "engine/dialog_images.h"
#include "engine/frame_port.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "platform/input.h"
#include "platform/platform.h"

namespace {

constexpr int kButtonTop = 408;
constexpr int kButtonBottom = 448;
constexpr int kBackLeft = 84;
constexpr int kBackRight = 280;
constexpr int kNextLeft = 308;
constexpr int kNextRight = 580;

}  // namespace

int tutorialCompleteChoiceAt(int x, int y, int pointX, int pointY) {
    // The edges miss: with the corner at (0, 0), a release at (84, 420) gives -1 and one at (85,
    // 420) gives 0.
    if (pointY <= y + kButtonTop || pointY >= y + kButtonBottom) return -1;
    if (pointX > x + kBackLeft && pointX < x + kBackRight) return 0;
    if (pointX > x + kNextLeft && pointX < x + kNextRight) return 1;
    return -1;
}

int showTutorialCompleteDialog() {
    ImageButton back, next;
    back.load("ui/tutorial/back_to_menu");
    next.load("ui/tutorial/next_tutorial");
    if (g_player) {
        g_player->setIdleSprite();
        g_player->pixelOffsetX = 0.0f;
        g_player->pixelOffsetY = 0.0f;
    }
    beginModalDialog();
    int x, y;
    dialogOrigin(g_tutorialCompleteSurface, &x, &y);
    for (;;) {
        g_framePort.drawGameScreen();
        blitImageAt(g_tutorialCompleteSurface, g_screen, x, y);
        back.draw(x + kBackLeft, y + kButtonTop, g_screen);
        next.draw(x + kNextLeft, y + kButtonTop, g_screen);
        finishDialogFrame();
        SDL_Event event;
        while (pollEventLogged(&event)) {
            if (event.type != SDL_MOUSEBUTTONUP) continue;
            const int choice = tutorialCompleteChoiceAt(x, y, event.button.x, event.button.y);
            // A release off both buttons is dropped, and the dialog stays up.
            if (choice < 0) continue;
            playSound("click");
            back.release();
            next.release();
            return choice;
        }
    }
}
