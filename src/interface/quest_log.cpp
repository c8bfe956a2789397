/*
 * Each pass of the window's loop draws the game screen, draws the window over it and then hands
 * the queued mouse and key releases to the page state. QuestLogPage holds the tab, the page and
 * the quests to list, while QuestLogImages owns the pictures for as long as the window is open.
 * Drawing and click testing both lay out their rows through walkPage, so an abandon box is looked
 * for where it was drawn. rebuild has to run before the first frame, since the list starts empty.
 * The quests are borrowed from g_quests.
 */
#include "interface/quest_log.h"

#include "engine/fonts.h"
#include "engine/frame_port.h"
#include "engine/menu_frame.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/tooltip_frame.h"
#include "engine/ui_resources.h"
#include "interface/hud.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/quest.h"

#include <algorithm>

namespace {

constexpr int kPerPage = 4;
constexpr int kListLeft = 88;
constexpr int kListTop = 88;
constexpr int kListSize = 360;
// Equal to kListLeft + kListSize (88 + 360), so text wraps at the right edge of the clipped area;
// change the three together.
constexpr int kTextRight = 448;
constexpr int kAbandonSize = 32;

// The window's pictures, loaded for one opening.
struct QuestLogImages {
    SDL_Surface* panel;
    // In each pair index 0 is the plain picture and index 1 the hovered one or, for the check box,
    // the ticked one.
    SDL_Surface* upArrow[2];
    SDL_Surface* downArrow[2];
    SDL_Surface* checkBox[2];
    SDL_Surface* completedTab[2];
    SDL_Surface* inProgressTab[2];
    SDL_Surface* abandon[2];

    QuestLogImages()
        : panel(loadInterfaceImage("ui/gameplay/panel_quest_bg.png")),
          upArrow{loadInterfaceImage("ui/gameplay/skilltome_arrowbutton_up0.png"),
                  loadInterfaceImage("ui/gameplay/skilltome_arrowbutton_up1.png")},
          downArrow{loadInterfaceImage("ui/gameplay/skilltome_arrowbutton_down0.png"),
                    loadInterfaceImage("ui/gameplay/skilltome_arrowbutton_down1.png")},
          checkBox{loadInterfaceImage("ui/panel_quest_checkbox_blank.png"),
                   loadInterfaceImage("ui/panel_quest_checkbox_checked.png")},
          completedTab{loadInterfaceImage("ui/gameplay/panel_quest_completed0.png"),
                       loadInterfaceImage("ui/gameplay/panel_quest_completed1.png")},
          inProgressTab{loadInterfaceImage("ui/gameplay/panel_quest_inprogress0.png"),
                        loadInterfaceImage("ui/gameplay/panel_quest_inprogress1.png")},
          abandon{loadInterfaceImage("ui/gameplay/quest_abandon0.png"),
                  loadInterfaceImage("ui/gameplay/quest_abandon1.png")} {}
    ~QuestLogImages() {
        // SDL_FreeSurface accepts null, so a picture that failed to load needs no test here.
        SDL_FreeSurface(panel);
        for (SDL_Surface** pair : {upArrow, downArrow, checkBox, completedTab, inProgressTab, abandon}) {
            SDL_FreeSurface(pair[0]);
            SDL_FreeSurface(pair[1]);
        }
    }
    // A copy would free the same surfaces a second time.
    QuestLogImages(const QuestLogImages&) = delete;
    QuestLogImages& operator=(const QuestLogImages&) = delete;
};

// A missing picture counts as zero wide, so without the check box the text simply starts at
// kListLeft.
int widthOf(const SDL_Surface* image) { return image ? image->w : 0; }
int heightOf(const SDL_Surface* image) { return image ? image->h : 0; }

bool inside(const SDL_Surface* image, int x, int y, int mouseX, int mouseY) {
    return image && pointInRect(mouseX, mouseY, x, y, x + image->w, y + image->h);
}

// The plain picture's size decides the hover in both states, so a hovered picture of another size
// cannot flicker at its edge. Clicks go by the fixed rectangles in handleRelease instead, so
// moving a button means changing both places.
void drawHovered(SDL_Surface* const pair[2], int x, int y, int mouseX, int mouseY) {
    blitImageAt(inside(pair[0], x, y, mouseX, mouseY) ? pair[1] : pair[0], g_screen, x, y);
}

// The edges themselves are left out: a tab from 308 to 386 answers at 309 through 385.
bool strictlyIn(int x, int y, int x1, int y1, int x2, int y2) { return x > x1 && x < x2 && y > y1 && y < y2; }

// Edges count here, unlike in strictlyIn. Hover and click share this test.
bool inAbandonBox(int boxX, int boxY, int x, int y) {
    return x >= boxX && x <= boxX + kAbandonSize && y >= boxY && y <= boxY + kAbandonSize;
}

// Walks the page as the drawing does: each quest with the offset of its row.
template <typename Visit>
void walkPage(const QuestLogPage& log, int px, int checkBoxWidth, Visit visit) {
    // The offset adds up the text heights of the rows above plus 2 pixels for each: heights of 30
    // and 50 put three rows at 0, 32 and 84. The measuring uses the same side limits and font as
    // drawPage, or the abandon boxes would drift away from their text.
    int offset = 0;
    const int first = log.page * kPerPage;
    for (int i = first; i < first + kPerPage && i < static_cast<int>(log.shown.size()); ++i) {
        Quest* quest = log.shown[i];
        const int height = measureWrappedTextInBox(quest->description.c_str(), px + kListLeft + checkBoxWidth, 0,
                                                   px + kTextRight, 0, g_fontMedium);
        if (!visit(quest, offset)) return;
        offset += height + 2;
    }
}

void drawPage(const QuestLogImages& images, const QuestLogPage& log, int px, int py, int mouseX, int mouseY) {
    SDL_Rect clip = {static_cast<Sint16>(px + kListLeft), static_cast<Sint16>(py + kListTop), kListSize, kListSize};
    // Long descriptions can run past the list area, so they are cut to it. The clip is lifted
    // after the walk, or everything drawn later would be cut to this square as well.
    SDL_SetClipRect(g_screen, &clip);
    const int boxWidth = widthOf(images.checkBox[0]);
    walkPage(log, px, boxWidth, [&](Quest* quest, int offset) {
        const int top = py + kListTop + offset;
        drawWrappedText(quest->description.c_str(), px + kListLeft + boxWidth, top, px + kTextRight, top, g_fontMedium,
                        kTextBlack);
        blitImageAt(images.checkBox[quest->stage == kQuestDone ? 1 : 0], g_screen, px + kListLeft, top);
        // The box sits 28 pixels below the top of its row. abandonBoxQuestAt repeats these offsets
        // and must change with them.
        const int boxX = px + 89, boxY = py + 116 + offset;
        blitImageAt(images.abandon[inAbandonBox(boxX, boxY, mouseX, mouseY) ? 1 : 0], g_screen, boxX, boxY);
        return true;
    });
    SDL_SetClipRect(g_screen, nullptr);
}

void drawWindow(const QuestLogImages& images, const QuestLogPage& log, int px, int py, int mouseX, int mouseY) {
    blitImageAt(images.panel, g_screen, px, py);
    drawHovered(images.inProgressTab, px + 308, py + 30, mouseX, mouseY);
    drawHovered(images.completedTab, px + 392, py + 30, mouseX, mouseY);
    drawHovered(images.upArrow, px + 468, py + 192, mouseX, mouseY);
    drawHovered(images.downArrow, px + 468, py + 256, mouseX, mouseY);
    if (log.shown.empty()) {
        drawTextCentred(g_screenCentreX, g_screenCentreY - 16, "NO QUESTS", g_fontLarge, kTextBlack, g_screen);
    } else {
        drawPage(images, log, px, py, mouseX, mouseY);
    }
    drawCloseButton(px + 482, py);
}

// Close still lets the remaining events of the frame be handled; WaitForNextFrame leaves them
// queued.
enum class Release { Stay, Close, WaitForNextFrame };

Release handleRelease(const QuestLogImages& images, QuestLogPage& log, int px, int py, int x, int y) {
    // Tested first and returning at once, so a release on the button row reaches none of the
    // window's own controls.
    if (onHudButtonRow(x, y)) {
        pressHudButton(x, y);
        return Release::WaitForNextFrame;
    }
    if (strictlyIn(x, y, px + 308, py + 30, px + 386, py + 49)) {
        log.tab = 0;
        log.rebuild();
        playSound("turnpage");
    } else if (strictlyIn(x, y, px + 392, py + 30, px + 470, py + 49)) {
        log.tab = 1;
        log.rebuild();
        playSound("turnpage");
    }
    if (strictlyIn(x, y, px + 468, py + 192, px + 500, py + 232)) log.pageUp();
    if (strictlyIn(x, y, px + 468, py + 256, px + 500, py + 296)) log.pageDown();
    if (strictlyIn(x, y, px + 492, py, px + 512, py + 20)) {
        playSound("click");
        return Release::Close;
    }
    // The quest leaves the list before it is abandoned, so the page no longer holds the pointer
    // whatever Quest::abandon does with it. Later quests move up one place.
    if (Quest* quest = abandonBoxQuestAt(log, px, py, widthOf(images.checkBox[0]), x, y)) {
        log.shown.erase(std::remove(log.shown.begin(), log.shown.end(), quest), log.shown.end());
        Quest::abandon(quest);
    }
    return Release::Stay;
}

}  // namespace

void QuestLogPage::rebuild() {
    // The old page number may lie past the end of the new list.
    page = 0;
    shown.clear();
    for (Quest* quest : g_quests) {
        // Both sides must agree: tab 1 takes the quests at kQuestDone, tab 0 all the others.
        if ((quest->stage == kQuestDone) == (tab == 1)) shown.push_back(quest);
    }
}

void QuestLogPage::pageUp() {
    if (page > 0) --page;
}

void QuestLogPage::pageDown() {
    // Moves only when a quest lies beyond this page: with 8 quests page 0 tests 4 < 8 and moves
    // on, page 1 tests 8 < 8 and stays.
    if (page * kPerPage + kPerPage < static_cast<int>(shown.size())) ++page;
}

// A 512 by 480 panel around a centre of (400, 300) starts at (144, 60). A missing panel has size
// 0, which puts the corner on the centre itself.
void questLogOrigin(int panelWidth, int panelHeight, int* px, int* py) {
    *px = g_screenCentreX - panelWidth / 2;
    *py = g_screenCentreY - panelHeight / 2;
}

Quest* abandonBoxQuestAt(const QuestLogPage& log, int px, int py, int checkBoxWidth, int x, int y) {
    Quest* hit = nullptr;
    const int listBottom = py + kListTop + kListSize;
    walkPage(log, px, checkBoxWidth, [&](Quest* quest, int offset) {
        // The box's lower edge is 148 + offset below the panel's top and the list ends at 448, so
        // a row at offset 300 still answers and one at 301 does not. Rows only go further down, so
        // the walk can stop there.
        const int boxX = px + 89, boxY = py + 116 + offset;
        // A box the drawing area cuts off cannot be seen, so it abandons nothing.
        if (boxY + kAbandonSize > listBottom) return false;
        if (inAbandonBox(boxX, boxY, x, y)) {
            hit = quest;
            return false;
        }
        return true;
    });
    return hit;
}

void runQuestLogWindow() {
    playSound("questopen");
    const QuestLogImages images;
    QuestLogPage log;
    log.rebuild();
    int px, py;
    questLogOrigin(widthOf(images.panel), heightOf(images.panel), &px, &py);
    bool closing = false;
    while (!closing) {
        // A flag found set here closes the window after this pass and is cleared so that it is not
        // seen again. Breaking out of the event loop on WaitForNextFrame brings control back to
        // this test before any further event is handled.
        if (g_mouseButtonHeld) {
            closing = true;
            g_mouseButtonHeld = 0;
        }
        g_tooltipAllowed = 0;
        g_framePort.drawGameScreen();
        int mouseX = 0, mouseY = 0;
        getMouseStateLogged(&mouseX, &mouseY);
        drawWindow(images, log, px, py, mouseX, mouseY);
        finishDialogFrame();

        SDL_Event event;
        while (pollEventLogged(&event)) {
            if (event.type == SDL_KEYUP && (event.key.keysym.sym == SDLK_q || event.key.keysym.sym == SDLK_ESCAPE)) {
                playSound("click");
                closing = true;
            } else if (event.type == SDL_MOUSEBUTTONUP) {
                const Release outcome = handleRelease(images, log, px, py, event.button.x, event.button.y);
                if (outcome == Release::Close) closing = true;
                if (outcome == Release::WaitForNextFrame) break;
            }
        }
    }
    playSound("questclose");
}
