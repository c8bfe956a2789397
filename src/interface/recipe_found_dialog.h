#pragma once
// The picture of a recipe a bookshelf has just taught: its ingredients, the toolkit it needs and
// its result under the result's name, each naming itself under the mouse. Over the live game
// screen until a mouse button is released or Return is pressed.

#include <SDL.h>

struct Recipe;

// Returns once closed. The recipe has at least one output.
void showRecipeFoundDialog(const Recipe& recipe);
// Whether the event closes the dialog.
bool closesRecipeFoundDialog(const SDL_Event& event);
