/*
 * Shows a newly found recipe over the live game screen, with its ingredients, tool and result in
 * one row, and redraws it each frame until an event closes it. showRecipeFoundDialog owns the
 * background and runs the loop, drawDialog paints one frame, and closesRecipeFoundDialog alone
 * decides what ends it. The tool's picture is borrowed from the recipe book, so that book's
 * pictures must be loaded first.
 */
#include "interface/recipe_found_dialog.h"

#include "engine/dialog_images.h"
#include "engine/frame_port.h"
#include "engine/modal_dialog.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "engine/tooltip_frame.h"
#include "interface/recipe_book.h"
#include "interface/toolkit_windows.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "things/craft_db.h"
#include "things/item_db.h"

namespace {

bool inside(int x, int y, int x1, int y1, int x2, int y2) { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }

void drawDialog(const Recipe& recipe, SDL_Surface* background) {
    if (g_framePort.drawGameScreen) g_framePort.drawGameScreen();
    int mx = 0, my = 0;
    getMouseStateLogged(&mx, &my);
    int dx, dy;
    dialogOrigin(background, &dx, &dy);
    const int n = recipe.inputCount;
    blitImageAt(background, g_screen, dx, dy);
    // The range check keeps n - 1 within the pictures made for one to kRecipeMaxInputs
    // ingredients.
    if (n >= 1 && n <= kRecipeMaxInputs) blitImageAt(g_findRecipeSurfaces[n - 1], g_screen, dx, dy);
    const CraftOutput* result = recipe.outputs.empty() ? nullptr : &recipe.outputs[0];
    if (result) drawTextMediumBlackCentred(dx + 248, dy + 15, result->name.c_str());
    // Aligned to the right, towards the tool: the last ingredient is always at 236, so three stand
    // at 92, 164 and 236.
    for (int k = 0; k < kRecipeMaxInputs; ++k) drawDefinitionIcon(recipe.inputDef[k], dx + 308 - 72 * (n - k), dy + 68);
    blitImageAt(toolTabImage(recipe.toolType), g_screen, dx + 324, dy + 68);
    // Every icon is drawn by the end of this step's first line, before any tooltip is shown.
    if (result && result->def) {
        drawDefinitionIcon(result->def, dx + 414, dy + 68);
        if (inside(mx, my, dx + 414, dy + 68, dx + 478, dy + 132)) showTextTooltip(result->name.c_str(), nullptr, nullptr, 0);
    }
    for (int k = 0; k < kRecipeMaxInputs; ++k) {
        const ItemDef* def = recipe.inputDef[k];
        const int x = dx + 310 - 72 * (n - k);
        if (def && inside(mx, my, x, dy + 68, x + 64, dy + 132)) showTextTooltip(def->name.c_str(), nullptr, nullptr, 0);
    }
    if (inside(mx, my, dx + 324, dy + 68, dx + 388, dy + 132)) showTextTooltip(toolName(recipe.toolType), nullptr, nullptr, 0);
    finishDialogFrame();
}

}  // namespace

bool closesRecipeFoundDialog(const SDL_Event& event) {
    // Any button counts, but only its release; Return closes on either half of its stroke.
    if (event.type == SDL_MOUSEBUTTONUP) return true;
    return (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.keysym.sym == SDLK_RETURN;
}

void showRecipeFoundDialog(const Recipe& recipe) {
    SDL_Surface* background = loadImage(dataPath("ui/crafting/findrecipe_bg.png").c_str());
    bool closed = false;
    // The inner loop stops polling at the closing event, so later events stay queued for the
    // screen below.
    while (!closed) {
        drawDialog(recipe, background);
        SDL_Event event;
        while (!closed && pollEventLogged(&event)) closed = closesRecipeFoundDialog(event);
    }
    if (background) SDL_FreeSurface(background);
}
