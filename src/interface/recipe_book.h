#pragma once
// The recipe book: the recipes the hero knows, one tool type a tab, five a page as a list with
// their ingredients (a check for what he carries, a cross for what he lacks), the result and the
// skill it needs, or as a grid of result icons. Choosing a recipe makes it the selected recipe
// that the toolkit windows of its tag hint, fill and craft first. A modal window over the game
// screen, opened from a toolkit window's book button.

#include <SDL.h>

struct ItemDef;
struct Recipe;

// The tab shown, a tool type; kept after the book closes.
extern int g_craftToolType;
// The remembered page of each tab (a page is a step of five entries), written as a tab is left.
extern int g_recipeBookPages[6];
// 0 list, 1 grid.
extern int g_recipeBookLayout;

// The tool names of the tabs, by tool type.
const char* toolName(int toolType);

// The on picture of a tool type's tab (the recipe-found dialog shows it); null when missing.
SDL_Surface* toolTabImage(int toolType);

// Loads the book's pictures once at start-up (a missing one is not drawn).
void loadCraftingWindowImages();
void freeCraftingWindowImages();

// Runs the book on the tab `toolType` until it is closed.
void runRecipeBookWindow(int toolType);

// One pass of the book's loop, for the loop and the tests: the page shown, and whether the book
// is to close. Entering sets the page from the tab's remembered one.
struct RecipeBookSession {
    int page = 0;
    bool closed = false;
};
void enterRecipeBook(RecipeBookSession& session, int toolType);
// What an event does to the book; true when the rest of this frame's events are to wait.
bool handleRecipeBookEvent(RecipeBookSession& session, const SDL_Event& event);
// Pages of the current tab: ceil(known / 5).
int recipeBookPageCount();
// The recipe of entry i of the current tab; null beyond its known recipes.
Recipe* recipeBookEntry(int i);
// The book's top-left corner.
void recipeBookOrigin(int* x, int* y);

// The pack's cells, then the belt, hold an item of the definition.
int hasItemOfDef(const ItemDef* def);
