/*
 * Draws and runs the title screens: the splash and main menu, the quit question, and the
 * difficulty and name screens. Each one builds its picture in the shared g_menuBackground, then
 * loops: repair and redraw the changed area, queue it as dirty, present the frame, drain the
 * events. Repairs come from an untouched copy, since drawing over the previous frame would let
 * translucent art pile up and old marks remain. Each screen releases its background before it
 * returns, and answers travel back as plain numbers, apart from the hero's name and the permadeath
 * switch, which go straight into shared state.
 */
#include "shell/title_menu.h"

#include "creatures/player.h"
#include "engine/fonts.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/dialog_images.h"
#include "engine/modal_dialog.h"
#include "platform/input.h"
#include "engine/menu_frame.h"
#include "platform/random.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"

// Set only when the splash ends normally, so the splash runs again on the next call if the window
// was closed during it.
bool g_titleShown = false;
// One row per menu entry: index 0 is the normal picture, index 1 the highlighted one. Filled when
// mainMenu starts and freed when it returns.
SDL_Surface* g_mainMenuImages[6][2] = {};

namespace {

constexpr Uint32 kTitleSplashMs = 4000;
constexpr Uint32 kCaretBlinkMs = 500;
constexpr int kEntryCount = 6;

// The row order is part of the menu's result: mainMenu returns the index of the clicked row, and
// the title loop compares it with its kMenu constants.
const char* const kMainMenuImageNames[kEntryCount][2] = {
    {"ui/menus/main_newgame0.png", "ui/menus/main_newgame1.png"},
    {"ui/menus/main_loadgame0.png", "ui/menus/main_loadgame1.png"},
    {"ui/menus/main_highscores0.png", "ui/menus/main_highscores1.png"},
    {"ui/menus/main_credits0.png", "ui/menus/main_credits1.png"},
    {"ui/menus/main_tutorial0.png", "ui/menus/main_tutorial1.png"},
    {"ui/menus/main_quit0.png", "ui/menus/main_quit1.png"},
};

// A missing picture counts as 0 by 0, so the layout sums need no null tests of their own.
int imageWidth(const SDL_Surface* image) { return image ? image->w : 0; }
int imageHeight(const SDL_Surface* image) { return image ? image->h : 0; }

// Clears the pointers too, so it can run both at the start of mainMenu and at its end.
void freeMainMenuImages() {
    for (auto& pair : g_mainMenuImages) {
        for (SDL_Surface*& image : pair) {
            SDL_FreeSurface(image);
            image = nullptr;
        }
    }
}

// Replaces the picture by an opaque copy of what it looks like drawn on the background there.
void bakeOnto(SDL_Surface*& image, SDL_Surface* background, int x, int y) {
    if (!image) return;
    // This also leaves the picture on the background itself; a caller that wants to bake another
    // one at the same place must restore the area first.
    blitImageAt(image, background, x, y);
    SDL_Surface* baked = cutArea(background, x, y, image->w, image->h);
    SDL_FreeSurface(image);
    image = baked;
}

// The title painting alone, until a key or button is released or four seconds pass. False when
// the window was closed.
bool showTitleSplash() {
    showMenuBackgroundNow();
    const Uint32 shownAt = getTicksLogged();
    for (;;) {
        presentMenuFrame();
        SDL_Event event;
        while (pollEventLogged(&event)) {
            if (event.type == SDL_QUIT) return false;
            // Waits for the release, not the press: the menu that follows acts on a button
            // release, and one left over from this click could choose an entry.
            if (event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP) return true;
        }
        // The unsigned difference stays right even when the tick counter wraps around.
        if (getTicksLogged() - shownAt >= kTitleSplashMs) return true;
    }
}

// Redraws a corner button whose hover state changed, at the mouse position of the last cursor draw.
void updateCorners(CornerButtons& corners) { corners.update(g_cursorHistory.previousX, g_cursorHistory.previousY); }

// Done occupies the top right corner of the screen and Back the top left one.
bool onDoneCorner(int x, int y) { return x > g_screenWidth - kCornerButtonWidth && y < kCornerButtonHeight; }
bool onBackCorner(int x, int y) { return x < kCornerButtonWidth && y < kCornerButtonHeight; }

// A titled background with a panel centred on it; the panel's top-left corner and size.
SDL_Surface* buildPanelScreen(const char* title, const char* panelName, SDL_Rect* panelRect) {
    // The finished surface belongs to the caller, which hands it to installMenuBackground; the
    // panel picture is freed here once it has been drawn.
    SDL_Surface* built = buildTitledBackground(title);
    SDL_Surface* panel = loadInterfaceImage(panelName);
    const int w = imageWidth(panel), h = imageHeight(panel);
    *panelRect = {static_cast<Sint16>(g_screenWidth / 2 - w / 2), static_cast<Sint16>(g_screenHeight / 2 - h / 2),
                  static_cast<Uint16>(w), static_cast<Uint16>(h)};
    blitImageAt(panel, built, panelRect->x, panelRect->y);
    SDL_FreeSurface(panel);
    return built;
}

// The name is kept one byte a letter and drawn as Latin-1: a letter beyond that range would be
// stored as another one, and a control byte can cut the name short when a save is read back.
bool isNameCharacter(Uint16 unicode) {
    const bool printableLatin1 = (unicode >= 32 && unicode < 127) || (unicode >= 160 && unicode <= 255);
    // A character the font has no glyph for is refused as well. Without a font only the range
    // counts.
    return printableLatin1 && (!g_fontLarge || TTF_GlyphIsProvided(g_fontLarge, unicode));
}

// The name and its caret stay inside the field of the name panel, whose text starts 154 pixels
// left of the centre and keeps the same margin on the right.
constexpr int kNameTextOffsetX = -154;
// Twice the 154 pixels of the text offset, so the field ends as far right of the centre as it
// starts left of it.
constexpr int kNameFieldTextWidth = 308;

bool nameFitsField(const std::string& name) {
    // Measured with the caret even while it is hidden, otherwise a name that just fits would spill
    // over at the next blink.
    const std::string withCaret = name + "_";
    return textWidth(withCaret.c_str(), g_fontLarge) <= kNameFieldTextWidth;
}

void storeHeroName(const std::string& name) {
    // Without a hero the name is dropped, and runNewGameChain then reports false.
    if (g_player) g_player->name = name;
}

}  // namespace

// Five eighths across and a quarter down: a 1280x720 screen puts the panel at 800, 180.
void mainMenuPanelPosition(int screenWidth, int screenHeight, int* x, int* y) {
    *x = screenWidth * 5 / 8;
    *y = screenHeight / 4;
}

int mainMenuHoveredEntry(int mouseX, int mouseY, int panelX, int panelY, int panelWidth, int panelHeight) {
    if (!(panelX < mouseX && mouseX < panelX + panelWidth && panelY + 33 <= mouseY && mouseY <= panelY + panelHeight)) {
        return -1;
    }
    // Division truncates toward zero, so the 31 pixels above the first entry count as it.
    const int entry = (mouseY - panelY - 64) / 44;
    // Entries are 44 pixels apart: 130 pixels below the panel's top gives (130 - 64) / 44 = 1, the
    // second entry. The space under the last entry is capped at kMenuNothing.
    return entry > kMenuNothing ? kMenuNothing : entry;
}

int mainMenu() {
    SDL_Surface* painting = loadInterfaceImage("ui/vashkel_main_big.jpg");
    SDL_Surface* titleText = loadInterfaceImage("ui/menus/main_titletext.png");
    freeMainMenuImages();
    for (int i = 0; i < kEntryCount; ++i) {
        g_mainMenuImages[i][0] = loadInterfaceImage(kMainMenuImageNames[i][0]);
        g_mainMenuImages[i][1] = loadInterfaceImage(kMainMenuImageNames[i][1]);
    }
    SDL_Surface* panel = loadInterfaceImage("ui/menus/main_menubg_short.png");

    releaseMenuBackground();
    g_menuBackground = buildPaintingBackground(painting);
    blitImageAt(titleText, g_menuBackground, 0, 0);
    SDL_FreeSurface(titleText);
    // The painting kept for repairs, and its offset on the screen.
    SDL_Surface* paintingCopy = toDisplayFormat(painting);
    int offsetX, offsetY;
    // Needs the original painting, which is why that is freed only after this call.
    paintingOffset(painting, &offsetX, &offsetY);
    SDL_FreeSurface(painting);

    // Every return of this function goes through here, so the pictures and the background are
    // released whichever way the menu ends.
    auto finish = [&](int result) {
        releaseMenuBackground();
        SDL_FreeSurface(paintingCopy);
        SDL_FreeSurface(panel);
        freeMainMenuImages();
        return result;
    };

    // Comes before the panel is drawn, so the splash shows only the painting and the title text.
    if (!g_titleShown) {
        if (!showTitleSplash()) return finish(kMenuNothing);
        g_titleShown = true;
    }

    int panelX, panelY;
    mainMenuPanelPosition(g_screenWidth, g_screenHeight, &panelX, &panelY);
    const int panelW = imageWidth(panel), panelH = imageHeight(panel);
    blitImageAt(panel, g_menuBackground, panelX, panelY);
    // The 64 and 44 are the same numbers mainMenuHoveredEntry divides by; they must change
    // together, or the highlight will not match the entry under the mouse.
    auto entryY = [&](int i) { return panelY + 64 + 44 * i; };
    const int entryX = panelX + 56;
    // The normal picture is baked over the bare panel, not over the highlighted one: a normal
    // picture that leaves the plate around its words transparent must not show the highlight.
    SDL_Surface* bare = toDisplayFormat(g_menuBackground);
    for (int i = 0; i < kEntryCount; ++i) {
        // The highlighted picture is baked first, the bare panel is then put back, and the normal
        // picture is baked last. That order also leaves the normal entries standing on the
        // background for the first frame.
        SDL_Surface*& lit = g_mainMenuImages[i][1];
        bakeOnto(lit, g_menuBackground, entryX, entryY(i));
        copyArea(bare, g_menuBackground, entryX, entryY(i), imageWidth(lit), imageHeight(lit));
        bakeOnto(g_mainMenuImages[i][0], g_menuBackground, entryX, entryY(i));
    }
    SDL_FreeSurface(bare);

    showMenuBackgroundNow();
    resetCursorHistory();
    playSound("turnpage");

    // Forces the first drawing; with the mouse off the panel, hover equals the initial shownHover
    // and nothing would count as changed.
    bool first = true;
    int shownHover = -1;
    for (;;) {
        int mx = 0, my = 0;
        getMouseStateLogged(&mx, &my);
        const int hover = mainMenuHoveredEntry(mx, my, panelX, panelY, panelW, panelH);
        if (first || hover != shownHover) {
            first = false;
            shownHover = hover;
            if (paintingCopy) {
                // The painting is positioned by its own offset, so the patch behind the panel lies
                // at that offset plus the panel's place on the screen.
                SDL_Rect src = {static_cast<Sint16>(offsetX + panelX), static_cast<Sint16>(offsetY + panelY),
                                static_cast<Uint16>(panelW), static_cast<Uint16>(panelH)};
                SDL_Rect dst = {static_cast<Sint16>(panelX), static_cast<Sint16>(panelY), 0, 0};
                SDL_BlitSurface(paintingCopy, &src, g_menuBackground, &dst);
            }
            blitImageAt(panel, g_menuBackground, panelX, panelY);
            for (int i = 0; i < kEntryCount; ++i) {
                // The baked pictures are opaque, so each one fully replaces the state drawn before
                // it.
                blitImageAt(g_mainMenuImages[i][i == hover ? 1 : 0], g_menuBackground, entryX, entryY(i));
            }
            queueDirtyRect(panelX, panelY, panelW, panelH);
            g_dirtyRectFrames = 2;
        }
        presentMenuFrame();
        SDL_Event event;
        while (pollEventLogged(&event)) {
            // Uses the hover found at the start of this frame, so the result is the entry that was
            // lit when the click came, not one recomputed from the event's position.
            if (event.type == SDL_MOUSEBUTTONUP && hover != -1) {
                playSound("large_wooden_drop");
                return finish(hover);
            }
            // The title loop ignores this result and opens the menu again.
            if (event.type == SDL_QUIT) return finish(kMenuNothing);
        }
    }
}

bool confirmQuit() {
    SDL_Surface* painting = loadInterfaceImage("ui/vashkel_main_big.jpg");
    releaseMenuBackground();
    g_menuBackground = buildPaintingBackground(painting);
    SDL_FreeSurface(painting);
    // A clean copy, so the panel is drawn each frame on the painting, not on itself.
    g_menuCanvas = toDisplayFormat(g_menuBackground);
    blitImageAt(g_menuBackground, g_screen, 0, 0);
    flipScreen(g_screen);
    delayLogged(10);

    ImageButton quit, stay;
    quit.load("ui/dialog_but_quit");
    stay.load("ui/dialog_but_dontquit");
    if (oneChanceIn(5)) playSound("pleasedontgo");

    // Borrowed from the shared dialog pictures, so it is not freed at the end as the two buttons
    // are.
    SDL_Surface* panel = g_dialogAlertSurface;
    const int dlgW = imageWidth(panel), dlgH = imageHeight(panel);
    const int dlgX = g_screenCentreX - dlgW / 2, dlgY = g_screenCentreY - dlgH / 2;
    // The buttons are centred on one quarter and three quarters of the dialog's width, 16 pixels
    // above its bottom edge. In a dialog 400 wide, a quit button 100 wide starts 50 pixels from
    // the left.
    const int quitX = dlgX + dlgW / 4 - quit.width() / 2, quitY = dlgY + dlgH - quit.height() - 16;
    const int stayX = dlgX + dlgW * 3 / 4 - stay.width() / 2, stayY = dlgY + dlgH - stay.height() - 16;

    bool answer = false;
    for (bool done = false; !done;) {
        copyArea(g_menuCanvas, g_menuBackground, dlgX, dlgY, dlgW, dlgH);
        blitImageAt(panel, g_menuBackground, dlgX, dlgY);
        drawWrappedTextCentred("Just one more game wouldn't hurt, would it?", dlgX + 32, dlgY + 96, dlgX + dlgW - 32,
                               dlgY + dlgH - 64, g_fontMedium, kTextBlack, g_menuBackground);
        queueDirtyRect(dlgX, dlgY, dlgW, dlgH);
        quit.draw(quitX, quitY, g_menuBackground);
        stay.draw(stayX, stayY, g_menuBackground);
        queueDirtyRect(quitX, quitY, quit.width(), quit.height());
        queueDirtyRect(stayX, stayY, stay.width(), stay.height());
        presentMenuFrame();

        SDL_Event event;
        while (!done && pollEventLogged(&event)) {
            if (event.type == SDL_MOUSEBUTTONUP) {
                // Only a release on the quit button means yes; a click anywhere else, inside the
                // dialog or out, keeps the game running.
                answer = quit.contains(quitX, quitY, event.button.x, event.button.y);
                done = true;
            }
        }
    }
    quit.release();
    stay.release();
    releaseMenuBackground();
    return answer;
}

// Returns the selected row, 0 to 2, or -1 for Back. The permadeath switch is not part of the
// result: it is flipped directly in g_permadeathChoice and keeps its value even after Back.
int chooseDifficulty() {
    SDL_Rect panel;
    SDL_Surface* built = buildPanelScreen("ui/menus/title_choosedifficulty.png", "ui/menus/panel_choosedifficulty.png", &panel);
    installMenuBackground(built, true);
    SDL_Surface* bigMark = loadInterfaceImage("ui/menus/difficulty_x.png");
    SDL_Surface* smallMark = loadInterfaceImage("ui/menus/difficulty_x_small.png");
    CornerButtons corners;
    corners.load();

    int selection = 1;
    // Stands for "not decided yet", because -1 is already the answer for Back.
    int result = -2;
    while (result == -2) {
        // The panel as installed, then the marks on it.
        copyArea(g_menuCanvas, g_menuBackground, panel.x, panel.y, panel.w, panel.h);
        // Rows are 72 pixels apart, so the mark lands at 88, 160 or 232, the upper edges of the
        // click ranges tested below.
        blitImageAt(bigMark, g_menuBackground, panel.x + 116, panel.y + 88 + 72 * selection);
        if (g_permadeathChoice) blitImageAt(smallMark, g_menuBackground, panel.x + 112, panel.y + 344);
        queueDirtyRect(panel.x, panel.y, panel.w, panel.h);
        updateCorners(corners);
        presentMenuFrame();

        SDL_Event event;
        while (result == -2 && pollEventLogged(&event)) {
            if (event.type == SDL_MOUSEBUTTONUP) {
                const int x = event.button.x, y = event.button.y;
                if (onDoneCorner(x, y)) {
                    result = selection;
                } else if (onBackCorner(x, y)) {
                    result = -1;
                } else if (x >= panel.x && x <= panel.x + 596) {
                    // Each range covers 55 pixels, both ends included; a click in the gap between
                    // two rows changes nothing.
                    const int row = y - panel.y;
                    if (row >= 88 && row <= 142) selection = 0;
                    else if (row >= 160 && row <= 214) selection = 1;
                    else if (row >= 232 && row <= 286) selection = 2;
                    else if (row >= 320 && row <= 374) g_permadeathChoice = !g_permadeathChoice;
                }
            } else if (event.type == SDL_KEYUP) {
                // Releasing any key other than Escape accepts the current selection, just as Done
                // does.
                result = event.key.keysym.sym == SDLK_ESCAPE ? -1 : selection;
            }
        }
    }
    SDL_FreeSurface(bigMark);
    SDL_FreeSurface(smallMark);
    corners.release();
    releaseMenuBackground();
    return result;
}

// Returns 1 once a name has been accepted and stored in the hero, 0 for Back. The text lives in a
// local string until then, so Back leaves the hero's name untouched.
int chooseName() {
    SDL_Rect panel;
    installMenuBackground(buildPanelScreen("ui/menus/title_choosename.png", "ui/menus/panel_choosename.png", &panel));
    CornerButtons corners;
    corners.load();

    const int centreX = g_screenWidth / 2, centreY = g_screenHeight / 2;
    std::string name;
    bool caretShown = false;
    Uint32 lastToggle = getTicksLogged();
    auto redraw = [&] {
        // Restores the 480 by 196 area around the screen's centre before writing, so a deleted
        // letter or a hidden caret leaves no trace.
        copyArea(g_menuCanvas, g_menuBackground, centreX - 240, centreY - 98, 480, 196);
        const std::string shown = caretShown ? name + "_" : name;
        if (!shown.empty()) drawTextLargeBlack(centreX + kNameTextOffsetX, centreY - 20, shown.c_str(), g_menuBackground);
        queueDirtyRect(centreX - 240, centreY - 98, 480, 196);
    };

    int result = -1;
    while (result == -1) {
        // The caret starts hidden, so it first appears about half a second after the screen opens.
        if (getTicksLogged() - lastToggle > kCaretBlinkMs) {
            caretShown = !caretShown;
            lastToggle = getTicksLogged();
            redraw();
        }
        updateCorners(corners);
        presentMenuFrame();

        SDL_Event event;
        while (result == -1 && pollEventLogged(&event)) {
            if (event.type == SDL_KEYDOWN) {
                const Uint16 unicode = event.key.keysym.unicode;
                const SDLKey key = event.key.keysym.sym;
                // Return and Backspace carry the codes 13 and 8, which are below 32, so they fall
                // through to the key tests further down.
                if (unicode >= 32) {
                    playSound("click");
                    // The cast keeps only the low byte: code 0x0141 would turn into 'A'. The
                    // string is therefore only a candidate, and isNameCharacter rejects such a
                    // code before it is stored.
                    const std::string longer = name + static_cast<char>(unicode);
                    if (name.size() < kMaxHeroNameLength && isNameCharacter(unicode) && nameFitsField(longer)) {
                        name = longer;
                        redraw();
                    }
                } else if (key >= SDLK_a && key <= SDLK_z) {
                    playSound("click");
                } else if (key == SDLK_RETURN) {
                    // An empty name is not accepted, neither here nor through the Done corner; the
                    // screen just stays open.
                    if (!name.empty()) result = 1;
                } else if (key == SDLK_BACKSPACE) {
                    if (!name.empty()) name.pop_back();
                    redraw();
                }
            } else if (event.type == SDL_MOUSEBUTTONUP) {
                const int x = event.button.x, y = event.button.y;
                if (onDoneCorner(x, y)) {
                    if (!name.empty()) result = 1;
                } else if (onBackCorner(x, y)) {
                    result = 0;
                }
            }
        }
    }
    // Only an accepted name reaches the hero; after Back the caller deletes that hero anyway.
    if (result == 1) storeHeroName(name);
    corners.release();
    releaseMenuBackground();
    return result;
}
