#pragma once
// The game's one TrueType font, opened at the five sizes the interface uses.

#include <SDL_ttf.h>

extern TTF_Font* g_fontLarge;   // 32 points
extern TTF_Font* g_fontMedium;  // 18 points
extern TTF_Font* g_fontSmall;   // 14 points
extern TTF_Font* g_fontPlain;   // 18 points, a second object
extern TTF_Font* g_fontTiny;    // 8 points

extern const char* const kFontPath;

// Opens the five fonts, closing any opened before; false (with a message naming the file) when
// any fails to open.
bool loadFonts();
void closeFonts();
