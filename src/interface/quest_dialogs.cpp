/*
 * Two dialogs that block their caller: a quest offer that returns which button was chosen, and a
 * reward notice that only waits to be dismissed. Each loops over redrawing the game, laying the
 * dialog on top, finishing the frame and polling events until one ends it. The backgrounds are
 * shared surfaces and are not freed here, while the offer's button images are loaded and released
 * within the call.
 */
#include "interface/quest_dialogs.h"

#include "creatures/player.h"
#include "engine/dialog_images.h"
#include "engine/fonts.h"
#include "engine/frame_port.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/item.h"

#include <string>

namespace {

constexpr int kButtonTop = 372;
constexpr int kButtonBottom = 404;
// Used both to measure the name and to draw it, so that the line breaks agree.
constexpr int kRewardNameWidth = 287;

}  // namespace

int showQuestOfferDialog(const char* text, const char* acceptButtonBase, const char* declineButtonBase) {
    ImageButton accept, decline;
    accept.load(acceptButtonBase);
    if (declineButtonBase) decline.load(declineButtonBase);
    stopHeroForDialog();
    beginModalDialog();
    SDL_Surface* background = g_questOfferSurface;
    int dx, dy;
    dialogOrigin(background, &dx, &dy);

    // -1 while unanswered, which keeps both loops going; a release on the accept button gives 0.
    int result = -1;
    while (result < 0) {
        g_framePort.drawGameScreen();
        blitImageAt(background, g_screen, dx, dy);
        drawWrappedText(text, dx + 20, dy + 196, dx + 364, dy + 364, g_fontPlain, kTextBlack);
        accept.draw(dx + 87, dy + kButtonTop, g_screen);
        if (declineButtonBase) decline.draw(dx + 204, dy + kButtonTop, g_screen);
        finishDialogFrame();

        SDL_Event event;
        while (result < 0 && pollEventLogged(&event)) {
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN && !declineButtonBase) result = 1;
            if (event.type != SDL_MOUSEBUTTONUP) continue;
            const int x = event.button.x, y = event.button.y;
            // The edges don't count: with dy at 0, a release hits from y = 373 to 403.
            if (!(dy + kButtonTop < y && y < dy + kButtonBottom)) continue;
            if (dx + 87 < x && x < dx + 179) result = 0;
            if (dx + 204 < x && x < dx + 296) result = 1;
        }
    }
    playSound("click");
    accept.release();
    decline.release();
    return result;
}

// Centres the name's wrapped height on dialogY + 312: a name 40 pixels tall starts at dialogY +
// 292. A null reward is measured as an empty name.
int questRewardNameTop(Item* reward, int dialogY) {
    const std::string name = reward ? reward->getDisplayName() : std::string();
    return dialogY + 312 - measureWrappedText(name.c_str(), g_fontMedium, kRewardNameWidth) / 2;
}

void showQuestCompleteDialog(Item* reward) {
    SDL_Surface* background = g_questCompleteSurface;
    int dx, dy;
    dialogOrigin(background, &dx, &dy);
    const std::string name = reward ? reward->getDisplayName() : std::string();
    const int nameTop = questRewardNameTop(reward, dy);
    for (;;) {
        g_framePort.drawGameScreen();
        blitImageAt(background, g_screen, dx, dy);
        if (reward && reward->icon) reward->icon->blitFrame(dx + 200, dy + 168, 0);
        drawWrappedTextCentred(name.c_str(), dx + 88, nameTop, dx + 88 + kRewardNameWidth, dy + 360, g_fontMedium,
                               kTextBlack);
        finishDialogFrame();
        SDL_Event event;
        while (pollEventLogged(&event)) {
            // A release of any mouse button dismisses the notice, wherever the pointer is.
            if (event.type == SDL_MOUSEBUTTONUP) return;
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN) return;
        }
    }
}
