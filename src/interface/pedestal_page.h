#pragma once
// The page a pedestal shows: its text on a scroll over the live game screen, until a mouse
// button or a key is released.

#include <SDL.h>

#include <string>

void showPedestalPage(const std::string& text);
// Whether the event closes the page.
bool closesPedestalPage(const SDL_Event& event);
