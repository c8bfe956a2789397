#pragma once
// Words in the game's font, drawn into generator pictures through SDL_ttf.

#include "canvas.h"

#include <string>

namespace gen {

// Opens the font file once for the whole run; false when it cannot be read.
bool initText(const std::string& fontPath);
void shutdownText();

// The text as a white mask with antialiased alpha (empty picture for empty text).
Image textMask(const std::string& text, int pointSize, bool bold = false);
int textWidth(const std::string& text, int pointSize, bool bold = false);

struct TextStyle {
    int size = 18;
    bool bold = false;
    Color top = Color{1, 1, 1, 1};     // fill at the top of the letters
    Color bottom = Color{1, 1, 1, 1};  // fill at the bottom (a vertical gradient)
    Color outline = Color{0, 0, 0, 0};
    int outlineWidth = 0;
    Color shadow = Color{0, 0, 0, 0};
    int shadowDx = 1, shadowDy = 1;
    float shadowBlur = 0;
};

// Renders styled text into its own picture (outline and shadow included).
Image renderText(const std::string& text, const TextStyle& style);
// Draws styled text centred on (cx, cy); shrinks the size until it fits `maxWidth` when > 0.
void drawTextCentred(Image& img, const std::string& text, float cx, float cy, TextStyle style, int maxWidth = 0);
// Draws styled text with its top-left corner at (x, y).
void drawTextAt(Image& img, const std::string& text, int x, int y, const TextStyle& style);

// Ready-made looks.
TextStyle goldTitle(int size);      // engraved gold, for titles and banners
TextStyle parchmentInk(int size);   // dark brown ink with a faint shadow
TextStyle buttonLabel(int size, int state);  // 0 normal, 1 hover, 2 pressed, 3 disabled

}  // namespace gen
