/*
 * Shows the known recipes of one tool type at a time and turns clicks, wheel steps and Escape into
 * a new selection, page, tab, layout or the closing of the book. A session carries the open page
 * and the close flag, while the tab, the remembered pages and the layout are globals that outlast
 * it. runRecipeBookWindow enters the session, then alternates drawBook and handleRecipeBookEvent
 * until the flag is set. Both reach recipes through recipeBookEntry, which reads the tab in
 * g_craftToolType. The pictures in g_book are shared by all openings, so loadCraftingWindowImages
 * has to run before the first one.
 */
#include "interface/recipe_book.h"
#include "creatures/world_tick.h"
#include "things/tutorial_db.h"
#include "things/tutorial_steps.h"

#include "creatures/player.h"
#include "engine/fonts.h"
#include "engine/frame_port.h"
#include "engine/menu_frame.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "engine/tooltip_frame.h"
#include "engine/ui_resources.h"
#include "interface/toolkit_windows.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/craft_db.h"
#include "things/inventory.h"
#include "things/toolkit.h"

#include <string>
#include <vector>

int g_craftToolType = 0;
// Indexed by tool type, so its size has to keep up with kToolTypeTags.
int g_recipeBookPages[6] = {};
int g_recipeBookLayout = 0;

namespace {

// Also the step of a page in the grid layout, where it equals one row of five cells.
constexpr int kRowsPerPage = 5;
constexpr int kGridCells = 20;
constexpr int kRowHeight = 88;
constexpr int kGridStep = 102;

const char* const kToolNames[kToolTypeTags] = {"Alchemy Kit",   "Travel Still",   "Ingot Grinder",
                                               "Ingot Press",   "Tinkerer Parts", "Travel Anvil"};
// Off and on, by tool type.
const char* const kTabFiles[kToolTypeTags][2] = {
    {"ui/crafting/recipes_tools_alchemy_kit0.png", "ui/crafting/recipes_tools_alchemy_kit1.png"},
    {"ui/crafting/recipes_tools_distilling_kit0.png", "ui/crafting/recipes_tools_distilling_kit1.png"},
    {"ui/crafting/recipes_tools_ingot_grinder0.png", "ui/crafting/recipes_tools_ingot_grinder1.png"},
    {"ui/crafting/recipes_tools_ingot_press0.png", "ui/crafting/recipes_tools_ingot_press1.png"},
    {"ui/crafting/recipes_tools_tinkerer_kit0.png", "ui/crafting/recipes_tools_tinkerer_kit1.png"},
    {"ui/crafting/recipes_tools_travel_anvil0.png", "ui/crafting/recipes_tools_travel_anvil1.png"},
};
// By the number of ingredients: the row, then the selected row.
const char* const kRowFiles[4][2] = {
    {"ui/crafting/recipes_1ingredient_widget.png", "ui/crafting/recipes_1ingredient_widget_highlight.png"},
    {"ui/crafting/recipes_2ingredient_widget.png", "ui/crafting/recipes_2ingredient_widget_highlight.png"},
    {"ui/crafting/recipes_3ingredient_widget.png", "ui/crafting/recipes_3ingredient_widget_highlight.png"},
    {"ui/crafting/recipes_4ingredient_widget.png", "ui/crafting/recipes_4ingredient_widget_highlight.png"},
};
// Two columns of three tabs. Drawing and clicks both read these positions, relative to the book's
// corner.
const int kTabX[kToolTypeTags] = {656, 724, 656, 724, 656, 724};
const int kTabY[kToolTypeTags] = {32, 32, 100, 100, 168, 168};

struct BookImages {
    SDL_Surface* background = nullptr;
    SDL_Surface* check = nullptr;
    SDL_Surface* cross = nullptr;
    SDL_Surface* skillBackground = nullptr;
    SDL_Surface* gridWidget = nullptr;
    SDL_Surface* gridWidgetHighlight = nullptr;
    SDL_Surface* gridOverlay = nullptr;
    SDL_Surface* listOverlay = nullptr;
    SDL_Surface* gridButton[2] = {};
    SDL_Surface* listButton[2] = {};
    SDL_Surface* upArrow[4] = {};
    SDL_Surface* downArrow[4] = {};
    SDL_Surface* tabs[kToolTypeTags][2] = {};
    SDL_Surface* rows[4] = {};
    SDL_Surface* rowHighlights[4] = {};

    // The addresses of all the picture fields, so that freeing can also null them. A field added
    // above must be added here too, or its surface is never freed.
    std::vector<SDL_Surface**> all() {
        std::vector<SDL_Surface**> out = {&background, &check, &cross, &skillBackground, &gridWidget,
                                          &gridWidgetHighlight, &gridOverlay, &listOverlay};
        for (auto& p : gridButton) out.push_back(&p);
        for (auto& p : listButton) out.push_back(&p);
        for (auto& p : upArrow) out.push_back(&p);
        for (auto& p : downArrow) out.push_back(&p);
        for (auto& tab : tabs)
            for (auto& p : tab) out.push_back(&p);
        for (auto& p : rows) out.push_back(&p);
        for (auto& p : rowHighlights) out.push_back(&p);
        return out;
    }
};
BookImages g_book;

// All four edges count, so a span from x to x + 64 covers 65 pixels.
bool inside(int x, int y, int x1, int y1, int x2, int y2) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
bool overPicture(int mx, int my, int x, int y, const SDL_Surface* picture) {
    return picture && inside(mx, my, x, y, x + picture->w, y + picture->h);
}

// Guards the lookup into the player's lists: with no player or a tab out of range the book is
// simply empty. recipeBookEntry relies on this before it touches g_player.
int knownCount() {
    if (!g_player || g_craftToolType < 0 || g_craftToolType >= kToolTypeTags) return 0;
    return static_cast<int>(g_player->knownRecipes[g_craftToolType].size());
}

// The stat icon of the crafting level a tag uses.
SDL_Surface* craftingStatIcon(const std::string& tag) {
    // Any tag not named below, an empty one included, gets the alchemy icon.
    int stat = kStatAlchemy;
    if (tag == "smithing") stat = kStatSmithing;
    if (tag == "ingot" || tag == "grinder" || tag == "tinkerer") stat = kStatTinkerer;
    return g_statIcons[kSecondaryStatIconBase + stat];
}

// Packs the ingredients against the result: the last one is always 72 left of the base, whatever
// the count. With base 304, two ingredients stand at 232 minus 72 = 160 and at 232, and four begin
// at 16.
int inputX(int bx, int base, int count, int k) { return bx + base - 72 * (count - k); }

// Runs twice for each row, first to draw and then, with `tooltips` set, only to show the name
// under the mouse. bx and by are the book's corner and r the row on the page.
void drawListRow(int bx, int by, int r, const Recipe& recipe, int mx, int my, bool tooltips) {
    const int ry = kRowHeight * r;
    const int n = recipe.inputCount;
    // Row pictures exist for one to four ingredients; the test keeps n - 1 inside the arrays.
    if (!tooltips && n >= 1 && n <= 4) {
        // Selection is judged by address, which works because entries point at the recipes held in
        // g_recipes.
        SDL_Surface* widget = &recipe == g_selectedRecipe ? g_book.rowHighlights[n - 1] : g_book.rows[n - 1];
        blitImageAt(widget, g_screen, bx + 7, by + 47 + ry);
    }
    for (int k = 0; k < kRecipeMaxInputs; ++k) {
        const ItemDef* def = recipe.inputDef[k];
        if (!def) continue;
        const int ix = inputX(bx, 304, n, k), iy = by + 56 + ry;
        const bool over = inside(mx, my, ix, iy, ix + 64, iy + 64);
        if (tooltips) {
            if (over) showTextTooltip(def->name.c_str(), nullptr, nullptr, 0);
            continue;
        }
        drawDefinitionIcon(def, ix, iy);
        const int markX = inputX(bx, 328, n, k);
        if (hasItemOfDef(def)) {
            blitImageAt(g_book.check, g_screen, markX, by + 112 + ry);
        } else {
            blitImageAt(g_book.cross, g_screen, markX, by + 110 + ry);
        }
    }
    // Without an output there is no name, skill or result icon to show, so the row ends after its
    // ingredients. With several outputs only the first is shown.
    if (recipe.outputs.empty()) return;
    const CraftOutput& out = recipe.outputs[0];
    if (tooltips) {
        if (out.def && inside(mx, my, bx + 320, by + 56 + ry, bx + 384, by + 120 + ry)) {
            showTextTooltip(out.def->name.c_str(), nullptr, nullptr, 0);
        }
        return;
    }
    if (g_fontMedium) {
        // The name wraps within the 224 pixels from 408 to 632 and is centred on the icon's
        // middle, 88 below the book's top in row 0: a height of 40 starts it at 68.
        const int h = measureWrappedText(out.name.c_str(), g_fontMedium, 224);
        drawWrappedTextCentred(out.name.c_str(), bx + 408, by + 88 + ry - h / 2, bx + 632, by + 112 + ry, g_fontMedium, kTextBlack);
    }
    drawDefinitionIcon(out.def, bx + 320, by + 56 + ry);
    blitImageAt(g_book.skillBackground, g_screen, bx + 325, by + 111 + ry);
    blitImageAt(craftingStatIcon(recipe.toolTag), g_screen, bx + 326, by + 112 + ry);
    drawTextMediumGoldCentred(bx + 352, by + 109 + ry, std::to_string(out.skill).c_str());
    // A level equal to the required skill is enough for the check.
    const bool skilled = craftingLevelForTag(recipe.toolTag) >= out.skill;
    blitImageAt(skilled ? g_book.check : g_book.cross, g_screen, bx + 365, by + 112 + ry);
}

void drawList(int bx, int by, int page, int mx, int my) {
    blitImageAt(g_book.listOverlay, g_screen, bx, by);
    // All rows are drawn before the first tooltip is shown, so no row is painted after a tooltip.
    for (bool tooltips : {false, true}) {
        for (int r = 0; r < kRowsPerPage; ++r) {
            Recipe* recipe = recipeBookEntry(kRowsPerPage * page + r);
            if (recipe) drawListRow(bx, by, r, *recipe, mx, my, tooltips);
        }
    }
}

void drawGrid(int bx, int by, int page, int mx, int my) {
    for (bool tooltips : {false, true}) {
        for (int c = 0; c < kGridCells; ++c) {
            // The grid shows 20 entries but a page moves it by 5, so page 1 starts at entry 5 and
            // the view scrolls by one row. Near the end the remaining cells get null and stay
            // empty.
            Recipe* recipe = recipeBookEntry(kRowsPerPage * page + c);
            if (!recipe) continue;
            // Five cells to a row: cell 7 is column 2 of row 1, at x 28 + 204 = 232 and y 64 + 102
            // = 166 from the corner.
            const int x = bx + 28 + kGridStep * (c % 5), y = by + 64 + kGridStep * (c / 5);
            const bool over = inside(mx, my, x, y, x + 86, y + 86);
            const ItemDef* result = recipe->outputs.empty() ? nullptr : recipe->outputs[0].def;
            if (tooltips) {
                if (over && result) showTextTooltip(result->name.c_str(), nullptr, nullptr, 0);
                continue;
            }
            blitImageAt(over ? g_book.gridWidgetHighlight : g_book.gridWidget, g_screen, x, y);
            drawDefinitionIcon(result, x + 12, y + 12);
        }
        // The overlay goes over the finished cells and under the tooltips, hence between the two
        // passes.
        if (!tooltips) blitImageAt(g_book.gridOverlay, g_screen, bx, by);
    }
}

void drawArrow(SDL_Surface* const images[4], bool enabled, int x, int y, int mx, int my, Uint8 buttons) {
    // Pictures 0 to 3 are plain, hovered, hovered with the left button down, and disabled. A
    // disabled arrow ignores the mouse.
    int state = 3;
    if (enabled) {
        const bool over = overPicture(mx, my, x, y, images[0]);
        state = over ? ((buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) ? 2 : 1) : 0;
    }
    blitImageAt(images[state], g_screen, x, y);
}

void drawBook(const RecipeBookSession& session) {
    if (g_framePort.drawGameScreen) g_framePort.drawGameScreen();
    int bx, by;
    recipeBookOrigin(&bx, &by);
    blitImageAt(g_book.background, g_screen, bx, by);
    int mx = 0, my = 0;
    const Uint8 buttons = getMouseStateLogged(&mx, &my);
    const int pages = recipeBookPageCount();
    drawArrow(g_book.upArrow, session.page > 0, bx + 656, by + 344, mx, my, buttons);
    drawArrow(g_book.downArrow, session.page + 1 < pages, bx + 656, by + 408, mx, my, buttons);
    int hoveredTab = -1;
    for (int t = 0; t < kToolTypeTags; ++t) {
        const int x = bx + kTabX[t], y = by + kTabY[t];
        const bool over = inside(mx, my, x, y, x + 64, y + 64);
        // Only noted here; the tooltip waits until the loop ends so that no later tab is drawn
        // after it.
        if (over) hoveredTab = t;
        blitImageAt(g_book.tabs[t][over || t == g_craftToolType ? 1 : 0], g_screen, x, y);
    }
    if (hoveredTab >= 0) showTextTooltip(kToolNames[hoveredTab], nullptr, nullptr, 0);
    const bool overList = inside(mx, my, bx + 488, by, bx + 568, by + 48);
    const bool overGrid = inside(mx, my, bx + 568, by, bx + 648, by + 48);
    blitImageAt(g_book.listButton[overList || g_recipeBookLayout == 0 ? 1 : 0], g_screen, bx + 488, by);
    blitImageAt(g_book.gridButton[overGrid || g_recipeBookLayout == 1 ? 1 : 0], g_screen, bx + 568, by);
    if (g_recipeBookLayout == 0) {
        drawList(bx, by, session.page, mx, my);
    } else {
        drawGrid(bx, by, session.page, mx, my);
    }
    drawCloseButton(bx + 778, by);
    finishDialogFrame();
}

void clickBook(RecipeBookSession& session, int x, int y) {
    int bx, by;
    recipeBookOrigin(&bx, &by);
    // The two button areas share the column at bx + 568. A click there passes both tests, and the
    // second one leaves the grid chosen.
    if (inside(x, y, bx + 488, by, bx + 568, by + 48)) g_recipeBookLayout = 0;
    if (inside(x, y, bx + 568, by, bx + 648, by + 48)) g_recipeBookLayout = 1;
    for (int r = 0; r < kRowsPerPage; ++r) {
        Recipe* recipe = recipeBookEntry(kRowsPerPage * session.page + r);
        if (!recipe || !inside(x, y, bx + 7, by + 47 + kRowHeight * r, bx + 395, by + 130 + kRowHeight * r)) continue;
        // The first click on a row selects its recipe, a click on the recipe already selected
        // closes the book. Row areas are 83 high at a step of 88, so one click cannot hit two
        // rows.
        if (recipe == g_selectedRecipe) {
            session.closed = true;
        } else {
            g_selectedRecipe = recipe;
            // A lesson's book closes on its choice.
            if (g_tutorialMode && !recipe->outputs.empty()) {
                tutorialTrigger(kTutorialSetActiveRecipe, recipe->outputs.front().name.c_str());
                session.closed = true;
            }
        }
    }
    if (inside(x, y, bx + 778, by, bx + 798, by + 20)) session.closed = true;
    // Counted before the tab loop below can change g_craftToolType, so the arrows act on the tab
    // that was on screen.
    const int pages = recipeBookPageCount();
    // The up arrow's size serves for both arrows.
    const SDL_Surface* arrow = g_book.upArrow[0];
    const int aw = arrow ? arrow->w : 0, ah = arrow ? arrow->h : 0;
    if (session.page > 0 && inside(x, y, bx + 656, by + 344, bx + 656 + aw, by + 344 + ah)) {
        session.page -= 1;
    } else if (session.page + 1 < pages && inside(x, y, bx + 656, by + 408, bx + 656 + aw, by + 408 + ah)) {
        session.page += 1;
    }
    for (int t = 0; t < kToolTypeTags; ++t) {
        if (!inside(x, y, bx + kTabX[t], by + kTabY[t], bx + kTabX[t] + 64, by + kTabY[t] + 64)) continue;
        // The order matters: the page is stored under the old tab before g_craftToolType moves on,
        // and the new tab's page is read last. A click on the current tab stores and reads back
        // the same page.
        g_recipeBookPages[g_craftToolType] = session.page;
        g_craftToolType = t;
        session.page = g_recipeBookPages[t];
    }
}

}  // namespace

// A type out of range gives an empty string, not null.
const char* toolName(int toolType) { return toolType >= 0 && toolType < kToolTypeTags ? kToolNames[toolType] : ""; }

void loadCraftingWindowImages() {
    // Frees whatever an earlier call loaded, so loading again does not leak the old surfaces.
    freeCraftingWindowImages();
    auto load = [](const std::string& path) { return loadImage(dataPath(path).c_str()); };
    g_book.background = load("ui/crafting/recipes_bg.png");
    g_book.check = load("ui/icons/icon_check.png");
    g_book.cross = load("ui/icons/icon_x.png");
    g_book.skillBackground = load("ui/crafting/craft_skill_bg.png");
    g_book.gridWidget = load("ui/crafting/recipes_grid_widget.png");
    g_book.gridWidgetHighlight = load("ui/crafting/recipes_grid_widget_highlight.png");
    g_book.gridOverlay = load("ui/crafting/recipes_overlay_layout_grid.png");
    g_book.listOverlay = load("ui/crafting/recipes_overlay_layout_list.png");
    for (int s = 0; s < 2; ++s) {
        g_book.gridButton[s] = load("ui/crafting/recipes_layoutbut_grid" + std::to_string(s) + ".png");
        g_book.listButton[s] = load("ui/crafting/recipes_layoutbut_list" + std::to_string(s) + ".png");
    }
    for (int s = 0; s < 4; ++s) {
        g_book.upArrow[s] = load("ui/gameplay/skilltome_arrowbutton_up" + std::to_string(s) + ".png");
        g_book.downArrow[s] = load("ui/gameplay/skilltome_arrowbutton_down" + std::to_string(s) + ".png");
    }
    for (int t = 0; t < kToolTypeTags; ++t) {
        for (int s = 0; s < 2; ++s) {
            g_book.tabs[t][s] = load(kTabFiles[t][s]);
        }
    }
    for (int n = 1; n <= 4; ++n) {
        g_book.rows[n - 1] = load(kRowFiles[n - 1][0]);
        g_book.rowHighlights[n - 1] = load(kRowFiles[n - 1][1]);
    }
}

// Each pointer is nulled once freed, so a second call finds nothing to free and the null tests
// elsewhere keep working.
void freeCraftingWindowImages() {
    for (SDL_Surface** picture : g_book.all()) {
        if (*picture) SDL_FreeSurface(*picture);
        *picture = nullptr;
    }
}

// The surface stays owned by g_book: the caller must not free it, nor keep it past a reload or
// freeCraftingWindowImages.
SDL_Surface* toolTabImage(int toolType) {
    return toolType >= 0 && toolType < kToolTypeTags ? g_book.tabs[toolType][1] : nullptr;
}

// Without a background a size of 800 by 480 is assumed, so drawing and clicks still agree. On a
// 1024 by 768 screen that gives (112, 144).
void recipeBookOrigin(int* x, int* y) {
    const int w = g_book.background ? g_book.background->w : 800;
    const int h = g_book.background ? g_book.background->h : 480;
    *x = g_screenWidth / 2 - w / 2;
    *y = g_screenHeight / 2 - h / 2;
}

// Rounds up in whole numbers: 11 recipes give 15 / 5 = 3 pages, 10 give 14 / 5 = 2. No recipes
// give 0 pages, which disables both arrows.
int recipeBookPageCount() { return (knownCount() + kRowsPerPage - 1) / kRowsPerPage; }

Recipe* recipeBookEntry(int i) {
    if (i < 0 || i >= knownCount()) return nullptr;
    // The player's list holds indexes into g_recipes, so this second range check turns a stale
    // index into null. The recipe stays owned by g_recipes.
    const int index = g_player->knownRecipes[g_craftToolType][i];
    return index >= 0 && index < static_cast<int>(g_recipes.size()) ? g_recipes[index].get() : nullptr;
}

void enterRecipeBook(RecipeBookSession& session, int toolType) {
    // A tool type out of range keeps the tab last shown. The tab must be settled before its page
    // is read on the next line.
    if (toolType >= 0 && toolType < kToolTypeTags) g_craftToolType = toolType;
    session.page = g_recipeBookPages[g_craftToolType];
    session.closed = false;
}

bool handleRecipeBookEvent(RecipeBookSession& session, const SDL_Event& event) {
    // SDL 1.2 reports a wheel step as a button press and release. The press turns the page; the
    // release is swallowed, or it would reach clickBook as a click at the mouse position.
    const bool wheel = (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                       (event.button.button == SDL_BUTTON_WHEELUP || event.button.button == SDL_BUTTON_WHEELDOWN);
    if (wheel) {
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            if (event.button.button == SDL_BUTTON_WHEELUP && session.page > 0) session.page -= 1;
            if (event.button.button == SDL_BUTTON_WHEELDOWN && session.page + 1 < recipeBookPageCount()) session.page += 1;
        }
        return true;
    }
    if (event.type == SDL_MOUSEBUTTONUP) clickBook(session, event.button.x, event.button.y);
    if (event.type == SDL_KEYUP && event.key.keysym.sym == SDLK_ESCAPE) session.closed = true;
    return false;
}

void runRecipeBookWindow(int toolType) {
    RecipeBookSession session;
    enterRecipeBook(session, toolType);
    if (g_framePort.flushInput) g_framePort.flushInput();
    while (true) {
        drawBook(session);
        SDL_Event event;
        while (pollEventLogged(&event)) {
            if (handleRecipeBookEvent(session, event)) break;
        }
        // Tested after the events, so the book is drawn at least once and not again after it is
        // closed.
        if (session.closed) return;
    }
}

// Compares definitions by address, so an item matches only if it shares this very ItemDef. Empty
// cells are skipped, null asks for nothing and gives 0, and without a player only the pack is
// searched.
int hasItemOfDef(const ItemDef* def) {
    if (!def) return 0;
    for (const Item* item : g_inventoryGrid) {
        if (item && item->def == def) return 1;
    }
    if (!g_player) return 0;
    for (const Item* item : g_player->belt) {
        if (item && item->def == def) return 1;
    }
    return 0;
}
