#pragma once
// Text drawing: single lines in a style (font, colour, alignment), the fixed font-and-colour
// pairs of the interface, lines cut at newlines, and word wrap into a box with twins that measure
// without drawing. New drawing code passes a TextStyle to drawStyledText; the named operations
// below are that call with their style.
//
// Every operation does nothing for a null or empty text or a null font. A null surface means
// the screen (g_screen). y is always the top of the text. Widths and heights are SDL_ttf's.

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

enum class TextAlign { Left, Right, Centre };

// How a line looks: its font, its colour, and whether x is its left edge, right edge or middle.
struct TextStyle {
    TTF_Font* font = nullptr;
    SDL_Color colour = {0, 0, 0, 0};
    TextAlign align = TextAlign::Left;
};

// One line in a style; returns its rendered height (0 when nothing was drawn).
int drawStyledText(int x, int y, const char* text, const TextStyle& style, SDL_Surface* surface = nullptr);

// The interface's fixed font-and-colour pairs, read from the fonts opened at start-up. Medium gold
// centred is a shade redder than the other golds.
TextStyle textLargeBlack(TextAlign align = TextAlign::Left);
TextStyle textLargeGold(TextAlign align = TextAlign::Left);
TextStyle textMediumBlack(TextAlign align = TextAlign::Left);
TextStyle textMediumGold(TextAlign align = TextAlign::Left);
TextStyle textPlainBlack(TextAlign align = TextAlign::Left);
// A new surface of one line in the style's font and colour (blended, with alpha; the alignment
// plays no part), for the caller to free; null when nothing could be rendered.
SDL_Surface* renderStyledText(const char* text, const TextStyle& style);

void drawText(int x, int y, const char* text, SDL_Color colour, SDL_Surface* surface, TTF_Font* font);
// Centred on x; note the argument order differs from drawText.
void drawTextCentred(int x, int y, const char* text, TTF_Font* font, SDL_Color colour, SDL_Surface* surface);

void drawTextLargeBlack(int x, int y, const char* text, SDL_Surface* surface = nullptr);
void drawTextLargeBlackCentred(int x, int y, const char* text, SDL_Surface* surface = nullptr);
void drawTextLargeGoldCentred(int x, int y, const char* text, SDL_Surface* surface = nullptr);
void drawTextMediumBlack(int x, int y, const char* text, SDL_Surface* surface = nullptr);
void drawTextMediumBlackRight(int x, int y, const char* text, SDL_Surface* surface = nullptr);
void drawTextMediumBlackCentred(int x, int y, const char* text, SDL_Surface* surface = nullptr);
void drawTextMediumGold(int x, int y, const char* text, SDL_Surface* surface = nullptr);
void drawTextMediumGoldRight(int x, int y, const char* text, SDL_Surface* surface = nullptr);
void drawTextMediumGoldCentred(int x, int y, const char* text, SDL_Surface* surface = nullptr);

// TTF_SizeText's width and height (the font's line height); 0 for a null text or font.
int textWidth(const char* text, TTF_Font* font);
int textHeight(const char* text, TTF_Font* font);

// Lines cut at '\n' (and after 78 characters), drawn one under the other in a style:
// 0 large gold centred, 1 medium gold, 2 medium gold right, 3 medium gold centred, 4 large
// black, 5 medium black, 6 medium black right, 7 medium black centred, 8 plain black,
// 9 plain black centred. A newline with nothing before it on its line leaves an empty line.
// Any other style draws nothing.
void drawMultilineText(int x, int y, const char* text, int style, SDL_Surface* surface = nullptr);

// Whole words into the width x2 - x1, from y1 down; y2 is not used (no clipping at the
// bottom). Runs of white space between words become that many spaces; a word wider than the
// box gets a line of its own. Returns the height used.
int drawWrappedText(const char* text, int x1, int y1, int x2, int y2, TTF_Font* font, SDL_Color colour,
                    SDL_Surface* surface = nullptr);
// The same with each line centred between x1 and x2 (trailing spaces count in its width).
int drawWrappedTextCentred(const char* text, int x1, int y1, int x2, int y2, TTF_Font* font, SDL_Color colour,
                           SDL_Surface* surface = nullptr);
// What drawWrappedText would return, nothing drawn; an all-white-space text measures one line.
int measureWrappedTextInBox(const char* text, int x1, int y1, int x2, int y2, TTF_Font* font);
int measureWrappedText(const char* text, TTF_Font* font, int width);

// The wrap itself: the lines the text breaks into for a width, given how wide a candidate line
// is. The last line may be empty (a text of no words). Shared by the message log.
std::vector<std::string> wrapTextLines(const char* text, int width, const std::function<int(const std::string&)>& lineWidth);

extern const SDL_Color kTextBlack;
extern const SDL_Color kTextGold;
