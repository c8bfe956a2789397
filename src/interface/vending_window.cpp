/*
 * Lays a dispenser's stock out as a grid and runs the window as a loop of its own until a
 * purchase, the close button or Escape ends it. cellCorner is the one source of the layout: the
 * drawing, the tooltip and the clicks go through it, the last two by way of vendingSlotAt. Stock
 * and prices are read from the dispenser anew on each pass, so the window holds no copy that could
 * go stale.
 */
#include "interface/vending_window.h"

#include <SDL.h>

#include "creatures/player.h"
#include "engine/frame_port.h"
#include "engine/menu_frame.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/tooltip_frame.h"
#include "engine/ui_resources.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/dispenser.h"
#include "things/item.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kCellSize = 72;
constexpr int kColumns = 4;
// The icon box within a cell.
constexpr int kIconLeft = 20;
constexpr int kIconTop = 88;
constexpr int kIconBox = 64;
// The close button's corner from the window's.
constexpr int kCloseX = 298;
constexpr int kCloseSize = 20;

// Slots run row by row: slot 5 is column 1, row 1, at (bx + 72, by + 72).
void cellCorner(int bx, int by, int slot, int* x, int* y) {
    *x = bx + kCellSize * (slot % kColumns);
    *y = by + kCellSize * (slot / kColumns);
}

void drawSlots(Dispenser& dispenser, int bx, int by) {
    for (int slot = 0; slot < kDispenserSlots; ++slot) {
        Item* goods = dispenser.stock[slot];
        if (!goods) continue;
        int cx, cy;
        cellCorner(bx, by, slot, &cx, &cy);
        // Goods without an icon still get their price drawn.
        if (goods->cursorIcon) goods->cursorIcon->blitFrame(static_cast<Sint16>(cx + kIconLeft), static_cast<Sint16>(cy + kIconTop), 0);
        char price[16];
        std::snprintf(price, sizeof price, "%i", dispenser.shownPriceOf(slot));
        // The black copy lies one pixel right and down of the gold one as its shadow, so it must
        // be drawn first.
        drawTextMediumBlackCentred(cx + 53, cy + 127, price);
        drawTextMediumGoldCentred(cx + 52, cy + 126, price);
    }
}

void drawHoverTooltip(Dispenser& dispenser, int bx, int by) {
    int mx, my;
    getMouseStateLogged(&mx, &my);
    const int slot = vendingSlotAt(bx, by, mx, my);
    if (slot < 0 || !dispenser.stock[slot]) return;
    Item* goods = dispenser.stock[slot];
    const std::string title =
        goods->getDisplayName() + " (" + std::to_string(dispenser.shownPriceOf(slot)) + " groats)";
    const std::string subtitle = goods->getTypeName();
    const std::string body = goods->getDescriptionText();
    const std::string power = goods->getPowerText();
    // Goods without a definition are shown with level 0.
    drawTooltipBox(title.c_str(), subtitle.c_str(), body.c_str(), goods->def ? goods->def->level : 0, power.c_str());
}

bool insideClose(int bx, int by, int x, int y) {
    return bx + kCloseX <= x && x <= bx + kCloseX + kCloseSize && by <= y && y <= by + kCloseSize;
}

}  // namespace

int vendingSlotAt(int bx, int by, int x, int y) {
    for (int slot = 0; slot < kDispenserSlots; ++slot) {
        int cx, cy;
        cellCorner(bx, by, slot, &cx, &cy);
        // Boxes are 64 wide in cells of 72, so neighbours stay 8 pixels apart and a point fits one
        // slot at most. Slot 5's box runs from (bx + 92, by + 160) to (bx + 156, by + 224).
        if (pointInRect(x, y, cx + kIconLeft, cy + kIconTop, cx + kIconLeft + kIconBox, cy + kIconTop + kIconBox)) return slot;
    }
    return -1;
}

void runVendingWindow(Dispenser& dispenser) {
    SDL_Surface* background = loadInterfaceImage(dispenserBackground(dispenser.kind));
    stopHeroForDialog();
    beginModalDialog();
    // Without a background picture the size counts as 0, and the grid starts at the middle of the
    // screen.
    const int bw = background ? background->w : 0, bh = background ? background->h : 0;
    const int bx = g_screenWidth / 2 - bw / 2, by = g_screenHeight / 2 - bh / 2;
    for (bool open = true; open;) {
        g_framePort.drawGameScreen();
        blitImageAt(background, g_screen, bx, by);
        drawSlots(dispenser, bx, by);
        // Drawn after the slots so that the box covers them.
        drawHoverTooltip(dispenser, bx, by);
        drawCloseButton(bx + kCloseX, by);
        finishDialogFrame();
        // Escape and a purchase close the window after the waiting events are handled; the close
        // button stops at once and leaves the rest queued.
        bool closeAfterEvents = false;
        SDL_Event event;
        while (open && pollEventLogged(&event)) {
            if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE) closeAfterEvents = true;
            if (event.type != SDL_MOUSEBUTTONUP) continue;
            const int x = event.button.x, y = event.button.y;
            if (insideClose(bx, by, x, y)) {
                open = false;
                break;
            }
            // The first stocked slot under the pointer; an empty one does nothing.
            for (int slot = 0; slot < kDispenserSlots; ++slot) {
                if (!dispenser.stock[slot] || vendingSlotAt(bx, by, x, y) != slot) continue;
                // When buy returns false the window stays open.
                if (dispenser.buy(slot)) closeAfterEvents = true;
                break;
            }
        }
        if (closeAfterEvents) open = false;
    }
    if (background) SDL_FreeSurface(background);
}
