/*
 * Shows the toolkit windows over the game and turns mouse input into dragging, closing and
 * crafting clicks. Each window's pictures, position and open flag sit in a view with the same
 * index as the window itself, while a separate list of indices holds the stacking order. Drawing
 * walks that list from back to front and clicks walk it the other way, so the window seen on top
 * answers first. Images must be loaded before anything else, because loading creates the views and
 * the order; positions are set later, at the first draw.
 */
#include "interface/toolkit_windows.h"

#include "interface/recipe_book.h"
#include "engine/fonts.h"
#include "engine/menu_frame.h"
#include "engine/screen.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/text.h"
#include "engine/tooltip_frame.h"
#include "engine/ui_resources.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/craft_db.h"
#include "things/toolkit.h"

#include <algorithm>
#include <vector>

// 1 from a press on a title strip until the next click is handled, which ends the drag.
int g_draggingToolkitWindow = 0;
// The mouse position already applied to the dragged window; the next move adds only the difference
// from it.
int g_dragLastX = 0;
int g_dragLastY = 0;
// 0 makes the next draw lay out all windows afresh. It stays 1 afterwards, so windows keep the
// places they were dragged to until the images are freed.
int g_toolkitWindowsPlaced = 0;

namespace {

// The height of the strip a window is dragged by, and the width at its right end that is not.
constexpr int kTitleStrip = 20;

struct WindowView {
    int x = 0;
    int y = 0;
    bool open = false;
    SDL_Surface* background = nullptr;
    SDL_Surface* craftButton[3] = {};
    SDL_Surface* recipeButton[2] = {};
    SDL_Surface* autoFill[2] = {};
};

// By the window's place in g_toolkitWindows.
std::vector<WindowView> g_views;
// Places in g_toolkitWindows, back to front.
std::vector<int> g_order;

const SDL_Color kCountColour = {255, 255, 255, 0};

// Tests against the views, which are empty before loading and after freeing, so the functions that
// take an index then do nothing or report closed.
bool validIndex(int index) { return index >= 0 && index < static_cast<int>(g_views.size()); }

SDL_Surface* loadPicture(const std::string& path) {
    return path.empty() ? nullptr : loadImage(dataPath(path).c_str());
}

// Takes the pointer by reference and clears it, so a second call on the same picture does no harm.
void freePicture(SDL_Surface*& picture) {
    if (picture) SDL_FreeSurface(picture);
    picture = nullptr;
}

// Both edges count as inside. A missing picture is never under the mouse.
bool mouseOver(int mx, int my, int x, int y, const SDL_Surface* picture) {
    return picture && mx >= x && mx <= x + picture->w && my >= y && my <= y + picture->h;
}

// Lays the windows out from left to right, with a new line after the third. On a 1024 by 768
// screen, windows of 224 by 200 start at x 64, 288 and 512 with y 184; the fourth goes to x 512 -
// 448 = 64, y 384.
void placeWindows() {
    if (g_views.empty()) return;
    const SDL_Surface* first = g_views[0].background;
    int x = g_screenWidth / 2 - 448;
    int y = g_screenHeight / 2 - (first ? first->h : 0);
    int placed = 0;
    for (size_t i = 0; i < g_views.size(); ++i) {
        WindowView& view = g_views[i];
        const int w = view.background ? view.background->w : 0;
        const int h = view.background ? view.background->h : 0;
        // This window is centred by itself and skips the counter, so it takes no place in the
        // rows.
        if (g_toolkitWindows[i]->layout().tag == "herring") {
            view.x = g_screenWidth / 2 - w / 2;
            view.y = g_screenHeight / 2 - h / 2;
            continue;
        }
        view.x = x;
        view.y = y;
        x += w;
        if (++placed == 3) {
            x = g_screenWidth / 2 - 2 * w;
            y += h;
        }
    }
}

void drawCount(const Item* item, int x, int y) {
    // A count of zero or less draws no number, only the icon remains.
    if (item->count <= 0 || !g_fontSmall) return;
    drawText(x, y, std::to_string(item->count).c_str(), kCountColour, nullptr, g_fontSmall);
}

void drawSlotItem(const Item* item, int x1, int y1, int x2, int y2) {
    if (!item) return;
    if (item->cursorIcon) item->cursorIcon->blitFrame(x1, y1, 0);
    drawCount(item, x2 - 16, y2 - 16);
}

// Shows the selected recipe's icons only in the window whose tag it names, and only the first of
// its outputs. Slots without a definition may be passed on, as drawDefinitionIcon ignores null.
void drawRecipeHint(const ToolkitWindow& window, const WindowView& view) {
    const Recipe* recipe = g_selectedRecipe;
    const ToolkitLayout& l = window.layout();
    if (!recipe || recipe->toolTag != l.tag) return;
    if (!recipe->outputs.empty()) drawDefinitionIcon(recipe->outputs[0].def, view.x + l.outputX1 - 1, view.y + l.outputY1 - 1);
    for (int i = 0; i < l.numSlots; ++i) {
        drawDefinitionIcon(recipe->inputDef[i], view.x + l.slotX1[i] - 1, view.y + l.slotY1[i] - 1);
    }
}

void drawWindow(const ToolkitWindow& window, const WindowView& view) {
    const ToolkitLayout& l = window.layout();
    blitImageAt(view.background, g_screen, view.x, view.y);
    int mx = 0, my = 0;
    const bool held = getMouseStateLogged(&mx, &my) != 0;
    const int cx = view.x + l.craftButtonX, cy = view.y + l.craftButtonY;
    if (view.craftButton[0]) {
        const bool over = mouseOver(mx, my, cx, cy, view.craftButton[0]);
        blitImageAt(view.craftButton[over ? (held ? 2 : 1) : 0], g_screen, cx, cy);
    }
    const int ax = view.x + l.autoFillX, ay = view.y + l.autoFillY;
    if (view.autoFill[0]) blitImageAt(view.autoFill[mouseOver(mx, my, ax, ay, view.autoFill[0]) ? 1 : 0], g_screen, ax, ay);
    const int rx = view.x + l.recipeButtonX, ry = view.y + l.recipeButtonY;
    if (view.recipeButton[0]) {
        blitImageAt(view.recipeButton[mouseOver(mx, my, rx, ry, view.recipeButton[0]) ? 1 : 0], g_screen, rx, ry);
    }
    // Drawn before the slot items, so that a real item covers the hint in its slot.
    drawRecipeHint(window, view);
    for (int i = 0; i < l.numSlots; ++i) {
        drawSlotItem(window.input[i], view.x + l.slotX1[i], view.y + l.slotY1[i], view.x + l.slotX2[i], view.y + l.slotY2[i]);
    }
    drawSlotItem(window.output, view.x + l.outputX1, view.y + l.outputY1, view.x + l.outputX2, view.y + l.outputY2);
    drawCloseButton(view.x + l.closeX, view.y + l.closeY);
    // Keeps other tooltips off while the mouse is on the window. The flag is only ever cleared
    // here, so one open window under the mouse is enough.
    if (mouseOver(mx, my, view.x, view.y, view.background)) g_tooltipAllowed = 0;
}

// On a window 300 wide at x 100 the strip runs from x 100 to 380, leaving the last 20 pixels out.
bool onTitleStrip(const WindowView& view, int mx, int my) {
    const int w = view.background ? view.background->w : 0;
    return mx >= view.x && mx <= view.x + w - kTitleStrip && my >= view.y && my <= view.y + kTitleStrip;
}

// The index is removed before it is added, so each window stays in the list once.
void bringToFront(int index) {
    g_order.erase(std::remove(g_order.begin(), g_order.end(), index), g_order.end());
    g_order.push_back(index);
}

}  // namespace

// `missing` must be empty on entry: it doubles as the failure flag, and any text in it ends the
// loading at the first window. On failure it names the file, and what was loaded so far stays
// until the next freeing.
bool loadToolkitWindowImages(std::string& missing) {
    freeToolkitWindowImages();
    g_views.resize(g_toolkitWindows.size());
    for (size_t i = 0; i < g_toolkitWindows.size(); ++i) {
        ToolkitWindow& window = *g_toolkitWindows[i];
        WindowView& view = g_views[i];
        const ToolkitLayout& l = window.layout();
        g_order.push_back(static_cast<int>(i));
        view.background = loadPicture(l.background);
        for (int s = 0; s < 3; ++s) view.craftButton[s] = loadPicture(l.craftButton + std::to_string(s) + ".png");
        for (int s = 0; s < 2; ++s) view.recipeButton[s] = loadPicture(l.recipeButton + std::to_string(s) + ".png");
        // Without the check an empty name would still become a path such as "0.png".
        for (int s = 0; s < 2 && !l.autoFillButton.empty(); ++s) {
            view.autoFill[s] = loadPicture(l.autoFillButton + std::to_string(s) + ".png");
        }
        // The background and all three craft pictures are required, since their sizes are read
        // below without a check; the recipe and auto-fill pictures may be absent.
        if (!view.background) missing = l.background;
        for (int s = 0; s < 3 && missing.empty(); ++s) {
            if (!view.craftButton[s]) missing = l.craftButton + std::to_string(s) + ".png";
        }
        if (!missing.empty()) return false;
        // The window gets the sizes of its pictures here, so they hold only after a successful
        // load.
        window.width = view.background->w;
        window.height = view.background->h;
        window.craftButtonW = view.craftButton[0]->w;
        window.craftButtonH = view.craftButton[0]->h;
        if (view.recipeButton[0]) {
            window.recipeButtonW = view.recipeButton[0]->w;
            window.recipeButtonH = view.recipeButton[0]->h;
        }
        if (view.autoFill[0]) {
            window.autoFillW = view.autoFill[0]->w;
            window.autoFillH = view.autoFill[0]->h;
        }
    }
    return true;
}

void freeToolkitWindowImages() {
    for (WindowView& view : g_views) {
        freePicture(view.background);
        for (SDL_Surface*& picture : view.craftButton) freePicture(picture);
        for (SDL_Surface*& picture : view.recipeButton) freePicture(picture);
        for (SDL_Surface*& picture : view.autoFill) freePicture(picture);
    }
    g_views.clear();
    g_order.clear();
    g_toolkitWindowsPlaced = 0;
    g_draggingToolkitWindow = 0;
}

void drawToolkitWindows() {
    // Placing waits for the first draw because it needs the pictures' sizes as well as the
    // screen's.
    if (!g_toolkitWindowsPlaced) {
        placeWindows();
        g_toolkitWindowsPlaced = 1;
    }
    for (int index : g_order) {
        if (g_views[index].open) drawWindow(*g_toolkitWindows[index], g_views[index]);
    }
}

int beginToolkitWindowDrag(int x, int y) {
    for (int index : g_order) {
        if (!g_views[index].open || !onTitleStrip(g_views[index], x, y)) continue;
        // Changes the list this loop is walking, so the function has to return without another
        // step of the loop.
        bringToFront(index);
        g_dragLastX = x;
        g_dragLastY = y;
        g_draggingToolkitWindow = 1;
        return 1;
    }
    g_draggingToolkitWindow = 0;
    return 0;
}

// Moves whichever window is last in the order, so beginToolkitWindowDrag must have run first. With
// the last position at x 100 and the mouse now at 112, the window moves 12 to the right.
void dragToolkitWindow(int x, int y) {
    if (g_order.empty()) return;
    WindowView& view = g_views[g_order.back()];
    view.x += x - g_dragLastX;
    view.y += y - g_dragLastY;
    g_dragLastX = x;
    g_dragLastY = y;
}

int handleToolkitWindowClick(int x, int y) {
    // The click that ends a drag is used up here and reaches no button of the window.
    if (g_draggingToolkitWindow) {
        g_draggingToolkitWindow = 0;
        return 1;
    }
    // The order may change under the walk: the recipe book draws the windows.
    const std::vector<int> frontFirst(g_order.rbegin(), g_order.rend());
    for (int index : frontFirst) {
        WindowView& view = g_views[index];
        if (!view.open) continue;
        // Windows work in their own coordinates, so the view's position is taken off first. A
        // click the window does not take goes on to the next one behind it.
        const ToolkitClick click = g_toolkitWindows[index]->onClick(x - view.x, y - view.y);
        if (click.close) view.open = false;
        // A negative value means no book was asked for; 0 is a valid tool type.
        if (click.openRecipeBook >= 0) {
            g_craftToolType = click.openRecipeBook;
            runRecipeBookWindow(g_craftToolType);
        }
        if (click.taken) return 1;
    }
    return 0;
}

void toggleToolkitWindow(int index) {
    if (validIndex(index)) g_views[index].open = !g_views[index].open;
}

void closeToolkitWindow(int index) {
    if (validIndex(index)) g_views[index].open = false;
}

bool isToolkitWindowOpen(int index) { return validIndex(index) && g_views[index].open; }

// Closes one window per call, the topmost open one; false tells the caller that none was open.
bool closeFrontmostToolkitWindow() {
    for (auto it = g_order.rbegin(); it != g_order.rend(); ++it) {
        if (!g_views[*it].open) continue;
        g_views[*it].open = false;
        return true;
    }
    return false;
}

void closeAllToolkitWindows() {
    for (WindowView& view : g_views) view.open = false;
    // Without a selected recipe no hint is drawn when a window is opened again.
    g_selectedRecipe = nullptr;
}

// Gives 0, 0 for an index out of range, and also for a window before the first draw has placed it.
// Both pointers must be valid.
void toolkitWindowPosition(int index, int* x, int* y) {
    *x = validIndex(index) ? g_views[index].x : 0;
    *y = validIndex(index) ? g_views[index].y : 0;
}

void drawDefinitionIcon(const ItemDef* def, int x, int y) {
    if (!def || def->iconFile.empty()) return;
    // The suffix gives this form of the icon its own cache entry, apart from one stored under the
    // bare file name.
    const std::string key = def->iconFile + "_cursor";
    Sprite* sprite = getOrLoadSprSprite(key.c_str(), dataPath(def->iconFile).c_str(), nullptr, false, true, false);
    if (sprite) sprite->blitFrame(x, y, 0);
}
