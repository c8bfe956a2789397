/*
 * Shows an item with its price and one to three picture buttons, and blocks until one is chosen.
 * The number of buttons decides the wording: three make the title use the buying price, fewer the
 * selling price. Title and description are fetched once before the loop, which then redraws the
 * game screen and the panel each frame and reads the events after it.
 */
#include "interface/shop_dialog.h"

#include "creatures/player.h"
#include "engine/dialog_images.h"
#include "engine/fonts.h"
#include "engine/frame_port.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/item.h"
#include "things/shop.h"

#include <cstdio>
#include <string>

void shopDialogTitle(Item* item, bool purchase, char* out, int size) {
    const int price = purchase ? buyingPrice(item) : sellingPrice(item);
    // The text is cut to fit size and keeps its terminator. An item named Rope at price 12 gives
    // "Rope (12 groats)".
    std::snprintf(out, static_cast<size_t>(size), "%s (%i groats)", item->getName().c_str(), price);
}

int showShopDialog(Item* item, const char* firstButtonBase, const char* secondButtonBase, const char* thirdButtonBase) {
    playSound("turnpage");
    const bool threeButtons = thirdButtonBase != nullptr;
    ImageButton buttons[3];
    buttons[0].load(firstButtonBase);
    if (secondButtonBase) buttons[1].load(secondButtonBase);
    if (threeButtons) buttons[2].load(thirdButtonBase);
    const int buttonCount = threeButtons ? 3 : (secondButtonBase ? 2 : 1);
    stopHeroForDialog();
    beginModalDialog();

    char title[256];
    shopDialogTitle(item, threeButtons, title, sizeof title);
    const std::string description = item->getDescription();
    // A shared picture that is not freed here; if it is missing, the sizes fall back to 0.
    SDL_Surface* background = g_dialogAlertBiggerSurface;
    const int w = background ? background->w : 0;
    const int h = background ? background->h : 0;
    int dx, dy;
    dialogOrigin(background, &dx, &dy);
    // All buttons are drawn from pictures of the first one's size.
    const int bw = buttons[0].width(), bh = buttons[0].height();
    // Button centres lie at one sixth, one half and five sixths of the width: with w 480 and bw
    // 120 the offsets are 20, 180 and 340. Two buttons take the left and middle places.
    const int lefts[3] = {dx + w / 6 - bw / 2, dx + w / 2 - bw / 2, dx + 5 * w / 6 - bw / 2};
    const int top = dy + h - bh - 16;
    const int bandY = g_screenCentreY + h / 2 - bh;

    int result = -1;
    for (;;) {
        g_framePort.drawGameScreen();
        blitImageAt(background, g_screen, dx, dy);
        if (item->icon) item->icon->blitFrame(dx + 32, dy + 32, 0);
        drawWrappedText(title, dx + 100, dy + 40, dx + w - 32, dy + h - 64, g_fontPlain, kTextBlack);
        if (!description.empty()) {
            drawWrappedText(description.c_str(), dx + 32, dy + 100, dx + w - 32, dy + h - 64, g_fontPlain, kTextBlack);
        }
        for (int i = 0; i < buttonCount; ++i) buttons[i].draw(lefts[i], top, g_screen);
        finishDialogFrame();

        SDL_Event event;
        while (pollEventLogged(&event)) {
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN && !secondButtonBase) result = 1;
            if (event.type != SDL_MOUSEBUTTONUP || event.button.button != SDL_BUTTON_LEFT) continue;
            const int x = event.button.x, y = event.button.y;
            // A release must pass this band of rows as well as the button's own rectangle below.
            if (!(bandY - 16 < y && y < bandY + 16)) continue;
            for (int i = 0; i < buttonCount; ++i) {
                if (pointInRect(x, y, lefts[i], top, lefts[i] + bw, top + bh)) {
                    playSound("click");
                    result = i;
                }
            }
        }
        // Tested only once the queue is empty, so events that came with the choice are used up
        // here and the last hit in the queue counts.
        if (result >= 0) break;
    }
    for (ImageButton& button : buttons) button.release();
    return result;
}
