/*
 * Runs its own loop over the game screen: draw one frame, then read the queued events, until
 * something asks to close. Drawing, tooltips and clicks take the places of icons and arrows from
 * the same small helpers, which depend on the shared scroll position, so what is seen and what is
 * hit stay together. Each frame reads the hero's skill levels and points afresh, so a point spent
 * by a click shows in the next frame without any refresh call. The pictures live exactly as long
 * as one run of the loop.
 */
#include "interface/skill_tome.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "creatures/ability_quick_slots.h"
#include "creatures/player.h"
#include "things/item.h"
#include "creatures/skill_db.h"
#include "engine/frame_port.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/tooltip_frame.h"
#include "engine/ui_resources.h"
#include "interface/ability_quickbar.h"
#include "interface/ability_tooltip.h"
#include "interface/hud.h"
#include "engine/menu_frame.h"
#include "engine/modal_dialog.h"
#include "platform/input.h"
#include "platform/platform.h"

int g_skillTomeScroll = 0;

namespace {

constexpr int kShownRows = 5;
// With seven chosen skills and five rows shown this is 2, which puts skills 2 to 6 on screen.
constexpr int kLastScroll = kChosenSkillCount - kShownRows;
// Levels 0 to 7 have a column; abilities of higher levels are not shown.
constexpr int kTomeColumns = 8;
constexpr int kIconSize = 64;

// The pictures of the tome, loaded at each opening and released when it closes.
struct TomeImages {
    SDL_Surface* window = nullptr;
    SDL_Surface* row = nullptr;
    SDL_Surface* dither = nullptr;
    SDL_Surface* learnHover = nullptr;
    // Normal, under the mouse, under the mouse with a button down, disabled.
    SDL_Surface* up[4] = {};
    SDL_Surface* down[4] = {};

    TomeImages() {
        window = loadInterfaceImage("ui/gameplay/skilltome_bg.png");
        row = loadInterfaceImage("ui/gameplay/skilltome_skillwidget8.png");
        dither = loadInterfaceImage("ui/64x64_dither.png");
        learnHover = loadInterfaceImage("ui/gameplay/skilltome_learn1.png");
        for (int state = 0; state < 4; ++state) {
            up[state] = loadInterfaceImage(("ui/gameplay/skilltome_arrowbutton_up" + std::to_string(state) + ".png").c_str());
            down[state] = loadInterfaceImage(("ui/gameplay/skilltome_arrowbutton_down" + std::to_string(state) + ".png").c_str());
        }
    }
    // SDL_FreeSurface does nothing with a null pointer, so a picture that is null needs no check
    // here.
    ~TomeImages() {
        for (SDL_Surface* image : {window, row, dither, learnHover}) SDL_FreeSurface(image);
        for (int state = 0; state < 4; ++state) {
            SDL_FreeSurface(up[state]);
            SDL_FreeSurface(down[state]);
        }
    }
    // The object owns its surfaces; a copy would free the same ones a second time.
    TomeImages(const TomeImages&) = delete;
    TomeImages& operator=(const TomeImages&) = delete;
};

struct Point {
    int x;
    int y;
};

// The upper left corner of the window, centred by half sizes of 416 and 304. On a 1024 by 768
// screen it is (96, 80). It is worked out again at each use, from the real screen surface when
// there is one.
Point tomeOrigin() {
    const int width = g_screen ? g_screen->w : g_screenWidth;
    const int height = g_screen ? g_screen->h : g_screenHeight;
    return {width / 2 - 416, height / 2 - 304};
}

Point scrollUpCorner(Point origin) { return {origin.x + 784, origin.y + 232}; }
Point scrollDownCorner(Point origin) { return {origin.x + 784, origin.y + 296}; }

// Both edges count as inside, so a box 64 wide takes 65 positions, from left to left + 64. Icons
// lie 80 apart across and 96 apart down, so the extra pixel never makes two of them overlap.
bool insideBox(int x, int y, int left, int top, int width, int height) {
    return x >= left && x <= left + width && y >= top && y <= top + height;
}

// A null image counts as 0 by 0, which leaves only the corner point itself inside.
bool insideImage(int x, int y, Point corner, const SDL_Surface* image) {
    return insideBox(x, y, corner.x, corner.y, image ? image->w : 0, image ? image->h : 0);
}

// `row` is an index into the chosen skills, not a place on screen: with the scroll at 1, row 3
// lies 2 * 96 = 192 below the origin.
int rowTop(Point origin, int row) { return origin.y + 96 * (row - g_skillTomeScroll); }

// Where an ability's icon lies in its row: the start ability apart, the others by level.
Point iconCorner(Point origin, int rowY, const AbilityDef& ability) {
    if (ability.startSkill) return {origin.x + 40, rowY + 64};
    // Level 0 lies 136 from the window's left edge and level 7 at 136 + 560 = 696.
    return {origin.x + 136 + 80 * ability.level, rowY + 64};
}

// One past the last row to show, for use as a loop bound: at scroll 0 it is 5, at scroll 2 it is
// 7.
int lastShownRow() { return std::min(g_skillTomeScroll + kShownRows, kChosenSkillCount); }

// The next ability of its tree, with a point to spend on it.
bool learnableNow(const Player& hero, const AbilityDef& ability) {
    // A tree at level n has its abilities 0 to n - 1 learned, so the next one is the ability whose
    // level equals n. At tree level 2 the abilities 0 and 1 are known and only level 2 can be
    // bought. Start abilities are never for sale.
    return !ability.startSkill && ability.level < kTomeColumns && hero.skillLevel[ability.skill] == ability.level &&
           hero.unspentSkillPoints > 0;
}

void scrollUp() {
    if (g_skillTomeScroll > 0) --g_skillTomeScroll;
}

// Together with scrollUp this keeps the position within 0 to kLastScroll, which the row loops rely
// on when they index the chosen skills.
void scrollDown() {
    if (g_skillTomeScroll < kLastScroll) ++g_skillTomeScroll;
}

// The state is the index into the four pictures. The hit area is the size of the normal picture
// whatever state is drawn, as it is for the click, and any mouse button gives the pressed look.
void drawScrollButton(SDL_Surface* const images[4], Point corner, bool disabled, int mouseX, int mouseY, Uint8 buttons) {
    int state = 0;
    if (disabled) {
        state = 3;
    } else if (insideImage(mouseX, mouseY, corner, images[0])) {
        state = buttons ? 2 : 1;
    }
    blitImageAt(images[state], g_screen, corner.x, corner.y);
}

void drawRow(const TomeImages& images, Point origin, int row, int mouseX, int mouseY) {
    const Player& hero = *g_player;
    const int rowY = rowTop(origin, row);
    blitImageAt(images.row, g_screen, origin.x + 24, rowY + 48);
    const int tree = hero.chosenSkills[row];
    // A row without a valid skill keeps its empty background; the check also guards the skillLevel
    // lookup below.
    if (tree < 0 || tree >= kSkillCount) return;
    for (const auto& ability : g_abilityDefs) {
        if (ability->skill != tree) continue;
        if (!ability->startSkill && ability->level >= kTomeColumns) continue;
        const Point corner = iconCorner(origin, rowY, *ability);
        blitImageAt(ability->iconSurface, g_screen, corner.x, corner.y);
        if (ability->startSkill) continue;
        // Unlearned means the tree's level has not passed the ability's: at tree level 3, levels 0
        // to 2 are plain and 3 to 7 dithered.
        if (hero.skillLevel[tree] <= ability->level) blitImageAt(images.dither, g_screen, corner.x, corner.y);
        if (!learnableNow(hero, *ability)) continue;
        if (insideBox(mouseX, mouseY, corner.x, corner.y, kIconSize, kIconSize)) {
            blitImageAt(images.learnHover, g_screen, corner.x, corner.y);
        } else {
            // One shared marker serves all learnable icons, so it is moved to the icon right
            // before each draw. The icon under the mouse gets the hover picture instead.
            g_skillTomeLearnBob.x = corner.x;
            g_skillTomeLearnBob.y = corner.y;
            g_skillTomeLearnBob.draw();
        }
    }
}

// The ability whose icon lies under the mouse among the shown rows, null for none.
const AbilityDef* abilityUnderMouse(Point origin, int mouseX, int mouseY) {
    // Uses the same rows and the same filters as drawRow, so only an icon that was drawn can
    // answer. A change to one filter has to be made in both.
    for (int row = g_skillTomeScroll; row < lastShownRow(); ++row) {
        const int tree = g_player->chosenSkills[row];
        if (tree < 0 || tree >= kSkillCount) continue;
        for (const auto& ability : g_abilityDefs) {
            if (ability->skill != tree) continue;
            if (!ability->startSkill && ability->level >= kTomeColumns) continue;
            const Point corner = iconCorner(origin, rowTop(origin, row), *ability);
            if (insideBox(mouseX, mouseY, corner.x, corner.y, kIconSize, kIconSize)) return ability.get();
        }
    }
    return nullptr;
}

void drawTome(const TomeImages& images, int mouseX, int mouseY, Uint8 buttons) {
    const Point origin = tomeOrigin();
    blitImageAt(images.window, g_screen, origin.x, origin.y);
    drawCloseButton(origin.x + 778, origin.y + 16);
    drawScrollButton(images.up, scrollUpCorner(origin), g_skillTomeScroll <= 0, mouseX, mouseY, buttons);
    drawScrollButton(images.down, scrollDownCorner(origin), g_skillTomeScroll >= kLastScroll, mouseX, mouseY, buttons);
    for (int row = g_skillTomeScroll; row < lastShownRow(); ++row) drawRow(images, origin, row, mouseX, mouseY);
    char points[16];
    std::snprintf(points, sizeof points, "%i", g_player->unspentSkillPoints);
    drawTextMediumBlackCentred(origin.x + 520, origin.y + 562, points);
    // The open popup takes the place of the ability tooltip, so the two are never drawn in the
    // same frame.
    if (g_abilityPopupOpen) {
        drawAbilityQuickbarPopup(g_hoveredQuickSlot);
    } else if (const AbilityDef* hovered = abilityUnderMouse(origin, mouseX, mouseY)) {
        showAbilityTooltip(*hovered, 0);
    }
}

// Spends a point on the ability: its tree rises a level and the hero's statistics follow.
void learnAbility(AbilityDef& ability) {
    // Checks nothing itself: the caller must have made sure with learnableNow that a point is left
    // and that this is the tree's next ability.
    Player& hero = *g_player;
    // The weapons held count the abilities of their skill: they are taken off and put on again
    // around the new level.
    const int heldSlots[] = {kEquipFirstHand, kEquipSecondHand, kEquipLauncher};
    Item* held[3] = {};
    for (int i = 0; i < 3; ++i) {
        held[i] = *hero.equipmentSlot(heldSlots[i]);
        if (held[i]) held[i]->onUnequip(heldSlots[i]);
    }
    // Has to stay between the two loops, so that each weapon is taken off at the level it was put
    // on with and put on again at the new one.
    ++hero.skillLevel[ability.skill];
    for (int i = 0; i < 3; ++i) {
        if (held[i]) held[i]->onEquip(heldSlots[i]);
    }
    --hero.unspentSkillPoints;
    playSound("prayer");
    // Comes after the level and the weapons have changed, so the totals are worked out from the
    // final state.
    hero.recomputeStats();
    // Only spells are offered to the quick slots; other abilities are learned without touching the
    // bar.
    if (ability.spell) addAbilityToFreeQuickSlot(&ability);
}

// The ability whose icon holds the point in the rows now shown, when it can be learned now.
void learnAbilityAt(int x, int y) {
    const Player& hero = *g_player;
    const Point origin = tomeOrigin();
    // Only the shown rows are searched, since a row scrolled out of view still has a computed
    // place that could lie under the point.
    for (int row = g_skillTomeScroll; row < lastShownRow(); ++row) {
        const int tree = hero.chosenSkills[row];
        for (const auto& ability : g_abilityDefs) {
            if (ability->skill != tree || !learnableNow(hero, *ability)) continue;
            const Point corner = iconCorner(origin, rowTop(origin, row), *ability);
            if (!insideBox(x, y, corner.x, corner.y, kIconSize, kIconSize)) continue;
            learnAbility(*ability);
            // One click spends at most one point. Going on would test later abilities against the
            // level just raised.
            return;
        }
    }
}

// The strip is 36 pixels high and is measured from the top of the bottom bar, not from the tome's
// own corner.
bool onQuickbarRow(int x, int y) {
    const int barTop = hudBarTop();
    return inQuickbarColumns(x) && y >= barTop + 56 && y <= barTop + 92;
}

// What became of an event: the tome closes, the frame's remaining events wait for the next
// frame, or reading goes on.
enum class EventOutcome { Continue, WaitForNextFrame, Close };

EventOutcome handleKeyRelease(SDLKey key) {
    switch (key) {
    case SDLK_k:
    case SDLK_ESCAPE:
        return EventOutcome::Close;
    case SDLK_UP:
    case SDLK_w:
        scrollUp();
        break;
    case SDLK_DOWN:
    case SDLK_s:
        scrollDown();
        break;
    default:
        break;
    }
    return EventOutcome::Continue;
}

// `mouseX`, `mouseY`: where the frame saw the mouse; (x, y): where the button was released.
EventOutcome handleLeftRelease(int x, int y, int mouseX, int mouseY, const TomeImages& images) {
    // While the popup is open it takes every left release, wherever it falls, so a click cannot
    // also learn an ability or close the tome beneath it.
    if (g_abilityPopupOpen) {
        pickAbilityForQuickSlot(g_hoveredQuickSlot);
        return EventOutcome::WaitForNextFrame;
    }
    // Tests the position the frame was drawn with, not that of the release, unlike the checks
    // further down.
    if (g_addSkillButtonShown && onQuickbarRow(mouseX, mouseY)) {
        g_abilityPopupOpen = 1;
        return EventOutcome::WaitForNextFrame;
    }
    const Point origin = tomeOrigin();
    // The same corner that drawTome gives the close button; the two must be moved together.
    if (insideBox(x, y, origin.x + 778, origin.y + 16, 20, 16)) return EventOutcome::Close;
    if (insideImage(x, y, scrollUpCorner(origin), images.up[0])) {
        scrollUp();
    } else if (insideImage(x, y, scrollDownCorner(origin), images.down[0])) {
        scrollDown();
    } else if (onHudButtonRow(x, y)) {
        // The held button closes the tome after the next frame.
        pressHudButton(x, y);
        return EventOutcome::WaitForNextFrame;
    } else {
        learnAbilityAt(x, y);
    }
    return EventOutcome::Continue;
}

EventOutcome handleEvent(const SDL_Event& event, int mouseX, int mouseY, const TomeImages& images) {
    switch (event.type) {
    case SDL_KEYUP:
        return handleKeyRelease(event.key.keysym.sym);
    case SDL_MOUSEBUTTONDOWN:
        // SDL 1.2 reports the wheel as button presses. One notch moves one row, and the new
        // position is drawn before further events are read.
        if (event.button.button == SDL_BUTTON_WHEELUP) {
            scrollUp();
            return EventOutcome::WaitForNextFrame;
        }
        if (event.button.button == SDL_BUTTON_WHEELDOWN) {
            scrollDown();
            return EventOutcome::WaitForNextFrame;
        }
        return EventOutcome::Continue;
    case SDL_MOUSEBUTTONUP:
        // Also drops the releases that follow the wheel's presses, so a notch is not counted
        // twice.
        if (event.button.button != SDL_BUTTON_LEFT) return EventOutcome::Continue;
        return handleLeftRelease(event.button.x, event.button.y, mouseX, mouseY, images);
    default:
        return EventOutcome::Continue;
    }
}

}  // namespace

void runSkillTome() {
    if (!g_player) return;
    // Loaded only once a hero is known to exist, and freed on leaving the function.
    const TomeImages images;
    bool closing = false;
    while (!closing) {
        // Tested before drawing, so a closing tome still draws this last frame and reads its
        // events.
        if (g_mouseButtonHeld) {
            closing = true;
            // A bottom-bar button pressed in here closes the tome; left held, it would close
            // the next window at once.
            g_mouseButtonHeld = 0;
        }
        g_tooltipAllowed = 0;
        // The game screen is drawn again each frame because the tome is laid over it; the other
        // order would hide the tome.
        g_framePort.drawGameScreen();
        int mouseX = 0, mouseY = 0;
        const Uint8 buttons = getMouseStateLogged(&mouseX, &mouseY);
        drawTome(images, mouseX, mouseY, buttons);
        finishDialogFrame();

        SDL_Event event;
        // Leaving this loop early loses nothing: events not yet polled stay in SDL's queue for the
        // next frame. A close only sets the flag, so the events queued behind it are still read.
        while (pollEventLogged(&event)) {
            const EventOutcome outcome = handleEvent(event, mouseX, mouseY, images);
            if (outcome == EventOutcome::Close) closing = true;
            if (outcome == EventOutcome::WaitForNextFrame) break;
        }
    }
}
