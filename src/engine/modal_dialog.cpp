/*
 * Runs message boxes as a blocking loop over the live game screen, using three-state picture
 * buttons. Each pass draws the game, the box, its text and buttons, then the cursor, and only then
 * reads events. The buttons' drawing follows the mouse state, while the answer comes from click
 * ranges measured from the screen centre, so moving a button means changing both.
 */
#include "engine/modal_dialog.h"

#include "engine/dialog_images.h"
#include "engine/fonts.h"
#include "engine/frame_port.h"
#include "engine/menu_frame.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/ui_resources.h"
#include "platform/input.h"

#include <string>

void ImageButton::load(const char* baseName) {
    // Frees pictures from an earlier load, which would otherwise leak.
    release();
    for (int i = 0; i < 3; ++i) {
        images[i] = loadInterfaceImage((std::string(baseName) + static_cast<char>('0' + i) + ".png").c_str());
    }
}

void ImageButton::release() {
    for (SDL_Surface*& image : images) {
        SDL_FreeSurface(image);
        image = nullptr;
    }
}

int ImageButton::width() const { return images[0] ? images[0]->w : 0; }

int ImageButton::height() const { return images[0] ? images[0]->h : 0; }

// With both edges included, a 100-pixel button at x = 10 takes 10 to 110. If the normal picture is
// missing, only the corner point itself counts.
bool ImageButton::contains(int x, int y, int pointX, int pointY) const {
    return pointX >= x && pointX <= x + width() && pointY >= y && pointY <= y + height();
}

SDL_Surface* ImageButton::imageFor(int x, int y, int mouseX, int mouseY, Uint8 mouseButtons) const {
    if (!contains(x, y, mouseX, mouseY)) return images[0];
    return (mouseButtons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? images[2] : images[1];
}

void ImageButton::draw(int x, int y, SDL_Surface* target) const {
    int mouseX = 0, mouseY = 0;
    const Uint8 buttons = getMouseStateLogged(&mouseX, &mouseY);
    blitImageAt(imageFor(x, y, mouseX, mouseY, buttons), target, x, y);
}

// A 400 x 300 background on a 1024 x 768 screen starts at (312, 234). A null one counts as size 0
// and gives the centre itself.
void dialogOrigin(const SDL_Surface* background, int* x, int* y) {
    const int w = background ? background->w : 0;
    const int h = background ? background->h : 0;
    *x = g_screenCentreX - w / 2;
    *y = g_screenCentreY - h / 2;
}

void beginModalDialog() { g_framePort.flushInput(); }

void finishDialogFrame() {
    drawMouseCursor();
    g_framePort.endFrame();
}

int showMessageDialog(const char* text, const char* buttonBase, const char* secondButtonBase) {
    const bool twoButtons = secondButtonBase != nullptr;
    ImageButton first, second;
    first.load(buttonBase);
    if (twoButtons) second.load(secondButtonBase);
    beginModalDialog();

    SDL_Surface* background = g_dialogAlertSurface;
    const int w = background ? background->w : 0;
    const int h = background ? background->h : 0;
    int dx, dy;
    dialogOrigin(background, &dx, &dy);
    const int cx = g_screenCentreX, cy = g_screenCentreY;
    // The hit band is fixed from the centre, not taken from the drawn buttons.
    const int bandY = cy + h / 2 - first.height();

    // Every way out goes through here, so the pictures are freed once the answer is known.
    // Releasing `second` is harmless in a one-button box, as its pointers are still null.
    auto close = [&](int result, bool withSound) {
        if (withSound) playSound("click");
        first.release();
        second.release();
        return result;
    };

    for (;;) {
        g_framePort.drawGameScreen();
        blitImageAt(background, g_screen, dx, dy);
        drawWrappedText(text, dx + 32, dy + 48, dx + w - 32, dy + h - 64, g_fontPlain, kTextBlack);
        if (twoButtons) {
            first.draw(dx + w / 4 - first.width() / 2, dy + h - first.height() - 16, g_screen);
            second.draw(dx + (3 * w) / 4 - second.width() / 2, dy + h - second.height() - 16, g_screen);
        } else {
            first.draw(dx + w / 2 - first.width() / 2, dy + h - first.height() - 16, g_screen);
        }
        finishDialogFrame();

        SDL_Event event;
        while (pollEventLogged(&event)) {
            // Return is ignored with two buttons, where the player has to choose.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN && !twoButtons) {
                return close(1, false);
            }
            if (event.type != SDL_MOUSEBUTTONUP || event.button.button != SDL_BUTTON_LEFT) continue;
            const int x = event.button.x, y = event.button.y;
            // With the centre at y = 384, a box 300 high and a button 40 high, bandY is 494 and
            // clicks from 479 to 509 count; others leave the box open.
            if (!(bandY - 16 < y && y < bandY + 16)) continue;
            if (!twoButtons) {
                if (cx - 78 < x && x < cx + 78) return close(1, true);
            } else if (cx - 318 < x && x < cx) {
                return close(0, true);
            } else if (cx + 16 < x && x < cx + 167) {
                return close(1, true);
            }
        }
    }
}
