#pragma once
// The modal dialogs over the game screen. A dialog is a free function with a loop of its own: each
// frame it draws the live game screen (through the frame port), its background centred on the
// screen centre, its content and its image buttons, the cursor, then ends the frame and reads the
// pending events; it returns only when the player closes it. The message dialog, with one or two
// buttons, is the one every part of the game calls for questions, warnings and flavour text; a
// caller in the middle of a game stops the hero first (stopHeroForDialog), the dialog knowing
// nothing of him.

#include <SDL.h>

// Three pictures from one base name: base + "0.png" (normal), "1.png" (under the mouse) and
// "2.png" (under the mouse with the left button held). The dialog that loads one frees it.
struct ImageButton {
    SDL_Surface* images[3] = {nullptr, nullptr, nullptr};

    void load(const char* baseName);
    void release();
    // The size of the normal picture (0 when it is missing).
    int width() const;
    int height() const;
    // Inside the button at (x, y), both edges included.
    bool contains(int x, int y, int pointX, int pointY) const;
    // The picture to show for the mouse state.
    SDL_Surface* imageFor(int x, int y, int mouseX, int mouseY, Uint8 mouseButtons) const;
    // Draws the picture for the current mouse state onto `target`.
    void draw(int x, int y, SDL_Surface* target) const;
};

// The top-left corner that centres a background of this size on the screen centre.
void dialogOrigin(const SDL_Surface* background, int* x, int* y);
// On entry of a dialog with buttons: every click or key made before the dialog opened is
// forgotten.
void beginModalDialog();
// The frame's end: cursor, flip, timers.
void finishDialogFrame();

// A message box. `secondButtonBase` null makes a one-button box, which always returns 1 (Return
// closes it too); a two-button box returns 0 for the left button and 1 for the right one.
int showMessageDialog(const char* text, const char* buttonBase, const char* secondButtonBase);
