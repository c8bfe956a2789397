#pragma once
// Lines of text already rendered, kept for the frames that draw them again: the game screen
// shows the same labels, counts and messages frame after frame, and rendering a line costs many
// times what blitting it does. Only the game's own fonts (engine/fonts.h) are kept, since
// closeFonts forgets every line rendered in them; the least recently drawn lines go first once
// the cache is full.

#include <SDL.h>
#include <SDL_ttf.h>

// The line rendered blended in the font and colour, owned by the cache and good until the next
// call; null for a font that is not one of the game's own or when nothing could be rendered.
SDL_Surface* cachedRenderedText(const char* text, TTF_Font* font, SDL_Color colour);
// Frees every kept line.
void forgetRenderedText();
