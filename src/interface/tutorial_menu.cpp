/*
 * Shows the lessons as a scrolling column of plates and returns the index of the one clicked. A
 * page is drawn into g_menuBackground and copied to g_menuCanvas; the loop then restores the area
 * under the back and arrow buttons from that copy and draws them again on each pass. Clicks are
 * tested against the same offsets the drawing uses, so the two must change together. The plain
 * background is kept apart, because a scroll needs it to wipe the old plates.
 */
#include "interface/tutorial_menu.h"

#include <SDL.h>

#include <string>

#include "engine/fonts.h"
#include "engine/menu_frame.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/platform.h"
#include "things/tutorial_db.h"

namespace {

constexpr int kPlatesPerPage = 6;
constexpr int kPlateLeft = 148;
constexpr int kPlateTop = 77;
constexpr int kPlateSpacing = 86;
constexpr int kArrowLeft = 683;
constexpr int kUpArrowTop = 281;
constexpr int kDownArrowTop = 345;

// Both edges count, so a picture 20 wide at x = 0 takes 0 to 20. A picture that failed to load is
// never hit, which leaves its button dead instead of crashing.
bool inside(SDL_Surface* image, int x, int y, int pointX, int pointY) {
    if (!image) return false;
    return pointX >= x && pointX <= x + image->w && pointY >= y && pointY <= y + image->h;
}

// The menu's pictures, owned while it is open.
struct MenuImages {
    SDL_Surface* back[2] = {};
    SDL_Surface* up[3] = {};
    SDL_Surface* down[3] = {};
    SDL_Surface* panel = nullptr;
    SDL_Surface* plate = nullptr;
    SDL_Surface* star = nullptr;

    MenuImages() {
        back[0] = loadInterfaceImage("ui/skillselect_back0.png");
        back[1] = loadInterfaceImage("ui/skillselect_back2.png");
        for (int i = 0; i < 3; ++i) {
            up[i] = loadInterfaceImage(("ui/gameplay/skilltome_arrowbutton_up" + std::to_string(i) + ".png").c_str());
            down[i] = loadInterfaceImage(("ui/gameplay/skilltome_arrowbutton_down" + std::to_string(i) + ".png").c_str());
        }
        panel = loadInterfaceImage("ui/menus/tutorial_panel.png");
        plate = loadInterfaceImage("ui/menus/tutorial_widget0.png");
        star = loadInterfaceImage("ui/menus/gold_star.png");
    }
    // The destructor frees the surfaces, so a copy would free them twice.
    MenuImages(const MenuImages&) = delete;
    MenuImages& operator=(const MenuImages&) = delete;
    ~MenuImages() {
        // SDL_FreeSurface ignores null, so pictures that did not load need no test.
        for (SDL_Surface* image : {back[0], back[1], up[0], up[1], up[2], down[0], down[1], down[2], panel, plate, star}) {
            SDL_FreeSurface(image);
        }
    }
};

// The picture of an arrow for the mouse: pressed, under the mouse, or normal.
SDL_Surface* arrowImage(SDL_Surface* const images[3], int x, int y, int mouseX, int mouseY, Uint8 buttons) {
    // The normal picture's size decides the hit whichever picture is showing, so a state picture
    // of another size cannot make the button flicker.
    if (!inside(images[0], x, y, mouseX, mouseY)) return images[0];
    return (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? images[2] : images[1];
}

// Draws the picture over the page under it, and has the area shown.
void drawOnFrameBuffer(SDL_Surface* image, int x, int y) {
    if (!image) return;
    // Puts the page back first; otherwise the see-through parts of the new picture would show the
    // state drawn on the pass before.
    copyArea(g_menuCanvas, g_menuBackground, x, y, image->w, image->h);
    blitImageAt(image, g_menuBackground, x, y);
    queueDirtyRect(x, y, image->w, image->h);
    // Raised to at least 1 but not lowered, so a larger count already set is kept.
    if (g_dirtyRectFrames < 1) g_dirtyRectFrames = 1;
}

void showWholeFrameBuffer() { copyArea(g_menuBackground, g_screen, 0, 0, g_screenWidth, g_screenHeight); }

bool loadTutorialsOnce() {
    if (g_tutorialsLoaded) return true;
    // Set before the read, so a file that fails is reported once and not tried again at the next
    // opening.
    g_tutorialsLoaded = 1;
    if (loadTutorialDB()) return true;
    messageBox("Murkdelve", std::string("The lessons of ") + kTutorialDbPath + " could not be read; see log.log.");
    return false;
}

}  // namespace

void drawTutorialMenuPage(int first, int panelX, int panelY, SDL_Surface* plateImage, SDL_Surface* panelImage,
                          SDL_Surface* starImage) {
    blitImageAt(panelImage, g_menuBackground, panelX, panelY);
    const int count = static_cast<int>(g_tutorials.size());
    // `first` must not be negative, as it becomes an unsigned index. With 8 lessons and `first` at
    // 2, the plates show lessons 2 to 7; a shorter list leaves the lower places bare.
    for (int i = 0; i < kPlatesPerPage && first + i < count; ++i) {
        const Tutorial& tutorial = *g_tutorials[static_cast<size_t>(first + i)];
        const int x = panelX + kPlateLeft;
        // The sixth plate (i = 5) starts 77 + 86 * 5 = 507 pixels below the panel's top.
        const int y = panelY + kPlateTop + kPlateSpacing * i;
        blitImageAt(plateImage, g_menuBackground, x, y);
        drawStyledText(x + 87, y + 5, tutorial.name.c_str(), textLargeBlack(), g_menuBackground);
        if (!tutorial.description.empty()) {
            drawWrappedText(tutorial.description.c_str(), x + 87, y + 45, x + 499, y + 64, g_fontSmall, kTextBlack,
                            g_menuBackground);
        }
        blitImageAt(tutorial.icon, g_menuBackground, x + 8, y + 10);
        if (tutorial.done) blitImageAt(starImage, g_menuBackground, x - 40, y + 6);
    }
}

int runTutorialMenu() {
    loadTutorialsOnce();
    MenuImages images;
    SDL_Surface* plain = buildMenuBackground("ui/menus/menubg_sepia.jpg", "ui/menus/title_tutorials.png");
    installMenuBackground(toDisplayFormat(plain));
    // Without the panel picture the size counts as 0, and the plates are laid out from the middle
    // of the screen.
    const int panelW = images.panel ? images.panel->w : 0;
    const int panelH = images.panel ? images.panel->h : 0;
    const int px = g_screenWidth / 2 - panelW / 2;
    const int py = g_screenHeight / 2 - panelH / 2;
    const int count = static_cast<int>(g_tutorials.size());
    const int plateW = images.plate ? images.plate->w : 0;
    const int plateH = images.plate ? images.plate->h : 0;

    int first = 0;
    // The page over the plain background; the buttons are drawn over the page kept in g_menuCanvas.
    auto redrawPage = [&] {
        // Wipes just the panel's rectangle, so whatever changes from page to page has to stay
        // within it.
        copyArea(plain, g_menuBackground, px, py, panelW, panelH);
        drawTutorialMenuPage(first, px, py, images.plate, images.panel, images.star);
        // Has to follow the drawing of the page: the buttons are restored from this copy, and an
        // older one would bring back pieces of the previous page.
        copyArea(g_menuBackground, g_menuCanvas, 0, 0, g_screenWidth, g_screenHeight);
        showWholeFrameBuffer();
    };
    // The loop draws nothing but the buttons, so the first page must be up before it starts.
    redrawPage();
    flipScreen(g_screen);
    delayLogged(10);

    int chosen = -1;
    for (bool leaving = false; !leaving;) {
        int mouseX = 0, mouseY = 0;
        const Uint8 buttons = getMouseStateLogged(&mouseX, &mouseY);
        drawOnFrameBuffer(inside(images.back[0], 0, 0, mouseX, mouseY) ? images.back[1] : images.back[0], 0, 0);
        drawOnFrameBuffer(arrowImage(images.up, px + kArrowLeft, py + kUpArrowTop, mouseX, mouseY, buttons),
                          px + kArrowLeft, py + kUpArrowTop);
        drawOnFrameBuffer(arrowImage(images.down, px + kArrowLeft, py + kDownArrowTop, mouseX, mouseY, buttons),
                          px + kArrowLeft, py + kDownArrowTop);
        presentMenuFrame();

        SDL_Event event;
        // Once the menu is leaving, the events still waiting are left in the queue.
        while (!leaving && pollEventLogged(&event)) {
            // Escape leaves `chosen` at -1, as the back button does.
            if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE) leaving = true;
            if (event.type != SDL_MOUSEBUTTONUP) continue;
            const int x = event.button.x, y = event.button.y;
            if (inside(images.back[0], 0, 0, x, y)) {
                leaving = true;
            } else if (inside(images.up[0], px + kArrowLeft, py + kUpArrowTop, x, y)) {
                if (first > 0) {
                    // The arrows move by one lesson, not by a page.
                    --first;
                    redrawPage();
                }
            } else if (inside(images.down[0], px + kArrowLeft, py + kDownArrowTop, x, y)) {
                // Stops when the last lesson is on the bottom plate: with 8 lessons, `first` goes
                // no further than 2, and with 6 or fewer it stays 0.
                if (first + kPlatesPerPage < count) {
                    ++first;
                    redrawPage();
                }
            } else {
                for (int i = 0; i < kPlatesPerPage; ++i) {
                    const int plateX = px + kPlateLeft, plateY = py + kPlateTop + kPlateSpacing * i;
                    const bool hit = x >= plateX && x <= plateX + plateW && y >= plateY && y <= plateY + plateH;
                    // A click on a place past the last lesson hits but chooses nothing, and the
                    // menu stays open.
                    if (hit && first + i < count) {
                        chosen = first + i;
                        leaving = true;
                    }
                    if (hit) break;
                }
            }
        }
    }
    releaseMenuBackground();
    // The plain picture was kept for redrawPage and is freed separately from the installed
    // background.
    SDL_FreeSurface(plain);
    return chosen;
}
