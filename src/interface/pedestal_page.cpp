/*
 * A blocking loop that redraws the game each pass, lays the scroll and its text over it, and ends
 * at the first release event.
 */
#include "interface/pedestal_page.h"

#include "engine/fonts.h"
#include "engine/frame_port.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "platform/input.h"
#include "platform/platform.h"

bool closesPedestalPage(const SDL_Event& event) { return event.type == SDL_MOUSEBUTTONUP || event.type == SDL_KEYUP; }

void showPedestalPage(const std::string& text) {
    SDL_Surface* scroll = loadImage(dataPath("ui/scroll_bg.png").c_str());
    // A release still queued from the click that opened the page would otherwise close it at once.
    if (g_framePort.flushInput) g_framePort.flushInput();
    bool closed = false;
    while (!closed) {
        if (g_framePort.drawGameScreen) g_framePort.drawGameScreen();
        int dx, dy;
        dialogOrigin(scroll, &dx, &dy);
        blitImageAt(scroll, g_screen, dx, dy);
        if (g_fontMedium) drawWrappedText(text.c_str(), dx + 90, dy + 51, dx + 359, dy + 217, g_fontMedium, kTextBlack);
        finishDialogFrame();
        // Polling stops at the closing event, so later ones stay queued for the caller.
        SDL_Event event;
        while (!closed && pollEventLogged(&event)) closed = closesPedestalPage(event);
    }
    if (scroll) SDL_FreeSurface(scroll);
}
