/*
 * Draws single lines, fixed-step multi-line text and word-wrapped text in the game's fonts. A
 * TextStyle joins font, colour and alignment, and the drawing functions all end in drawStyledText,
 * which takes a rendered surface from the text cache or makes one for the call. Wrapping is a
 * separate step that measures through a callback, so drawing and measuring a paragraph break it at
 * the same places. A null target surface means g_screen.
 */
#include "engine/text.h"

#include "engine/fonts.h"
#include "platform/platform.h"
#include "engine/screen.h"
#include "engine/text_cache.h"

const SDL_Color kTextBlack = {0, 0, 0, 0};
const SDL_Color kTextGold = {247, 218, 118, 0};

namespace {

// The medium gold of the centred variant is a shade redder than the others.
const SDL_Color kTextGoldCentred = {248, 218, 118, 0};

bool isBlank(const char* text) { return text == nullptr || *text == '\0'; }

// The multi-line styles 0..9, each with its line height.
struct MultilineStyle {
    TextStyle style;
    int lineHeight;
};
MultilineStyle multilineStyle(int style) {
    switch (style) {
    case 0: return {textLargeGold(TextAlign::Centre), 32};
    case 1: return {textMediumGold(), 24};
    case 2: return {textMediumGold(TextAlign::Right), 24};
    case 3: return {textMediumGold(TextAlign::Centre), 24};
    case 4: return {textLargeBlack(), 32};
    case 5: return {textMediumBlack(), 24};
    case 6: return {textMediumBlack(TextAlign::Right), 24};
    case 7: return {textMediumBlack(TextAlign::Centre), 24};
    case 8: return {textPlainBlack(), 24};
    default: return {textPlainBlack(TextAlign::Centre), 24};
    }
}

}  // namespace

// The style functions copy the global font pointer at the moment of the call, so a style held
// while the fonts are replaced would keep the old pointer.
TextStyle textLargeBlack(TextAlign align) { return {g_fontLarge, kTextBlack, align}; }
TextStyle textLargeGold(TextAlign align) { return {g_fontLarge, kTextGold, align}; }
TextStyle textMediumBlack(TextAlign align) { return {g_fontMedium, kTextBlack, align}; }
TextStyle textMediumGold(TextAlign align) {
    return {g_fontMedium, align == TextAlign::Centre ? kTextGoldCentred : kTextGold, align};
}
TextStyle textPlainBlack(TextAlign align) { return {g_fontPlain, kTextBlack, align}; }

// The caller owns the returned surface and must free it. Null means blank text, no font or a
// failed rendering.
SDL_Surface* renderStyledText(const char* text, const TextStyle& style) {
    if (isBlank(text) || style.font == nullptr) return nullptr;
    return TTF_RenderText_Blended(style.font, text, style.colour);
}

// Blits the line at the aligned position, rendered once and kept when the font is the game's own,
// else rendered here and freed.
int drawStyledText(int x, int y, const char* text, const TextStyle& style, SDL_Surface* surface) {
    // A kept surface belongs to the cache and must not be freed here; the comparison with `kept`
    // at the end tells the two cases apart.
    SDL_Surface* kept = isBlank(text) ? nullptr : cachedRenderedText(text, style.font, style.colour);
    SDL_Surface* rendered = kept ? kept : renderStyledText(text, style);
    if (rendered == nullptr) return 0;
    int left = x;
    // x is the middle or the right edge of the text, depending on the alignment. With x = 400 and
    // a width of 101, centred text starts at 400 - 50 = 350 and right-aligned text at 299.
    if (style.align == TextAlign::Centre) left = x - rendered->w / 2;
    if (style.align == TextAlign::Right) left = x - rendered->w;
    SDL_Rect dst;
    dst.x = static_cast<Sint16>(left);
    dst.y = static_cast<Sint16>(y);
    dst.w = 0;
    dst.h = 0;
    SDL_Surface* target = surface ? surface : g_screen;
    if (target) blitSurface(rendered, nullptr, target, &dst);
    // Read before the surface may be freed. The height is returned even when there was no target
    // to draw on, so callers can still advance by it.
    int height = rendered->h;
    if (rendered != kept) SDL_FreeSurface(rendered);
    return height;
}

namespace {

// Plain comparisons, independent of the locale; bytes above 127, negative where char is signed,
// simply count as letters.
bool isWrapSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

struct TextSize {
    int w = 0, h = 0;
};

// The rendered size of a text, 0 x 0 without text or font or when it cannot be measured.
TextSize measureText(const char* text, TTF_Font* font) {
    TextSize size;
    // A fresh 0 x 0 is returned on failure, so a value the measuring call may have written before
    // failing is not passed on.
    if (text == nullptr || font == nullptr || TTF_SizeText(font, text, &size.w, &size.h) != 0) return TextSize{};
    return size;
}

std::vector<std::string> wrapForFont(const char* text, int width, TTF_Font* font) {
    return wrapTextLines(text, width, [font](const std::string& line) { return textWidth(line.c_str(), font); });
}

int drawWrapped(const char* text, int x1, int y1, int x2, TTF_Font* font, SDL_Color colour, SDL_Surface* surface,
                bool centred) {
    if (isBlank(text) || font == nullptr) return 0;
    int y = y1;
    for (const std::string& line : wrapForFont(text, x2 - x1, font)) {
        const int left = centred ? (x1 + x2) / 2 - textWidth(line.c_str(), font) / 2 : x1;
        // Each line moves y down by its own rendered height, so the result is the height of the
        // whole block.
        y += drawStyledText(left, y, line.c_str(), {font, colour, TextAlign::Left}, surface);
    }
    return y - y1;
}

}  // namespace

// Fills lines greedily, word by word. With a width of 10 and one unit per character, "one two
// three" gives "one two " and "three", because "one two three" measures 13. Newlines count as
// ordinary spaces and do not force a break.
std::vector<std::string> wrapTextLines(const char* text,
                                       int width,
                                       const std::function<int(const std::string&)>& lineWidth) {
    std::vector<std::string> lines;
    std::string line;
    const char* p = text ? text : "";
    while (*p && isWrapSpace(*p)) ++p;
    while (*p) {
        const char* start = p;
        while (*p && !isWrapSpace(*p)) ++p;
        std::string word(start, p);
        // The test for an empty line lets a word wider than the whole width stand unbroken on its
        // own line, instead of pushing an empty line before it.
        if (lineWidth(line + word) > width && !line.empty()) {
            lines.push_back(line);
            line = word;
        } else {
            line += word;
        }
        // Each whitespace character becomes one space at the end of the line, so runs keep their
        // length and the next word is measured with them.
        while (*p && isWrapSpace(*p)) {
            line += ' ';
            ++p;
        }
    }
    // Pushed without a test, so the result has at least one line: null or all-blank text gives a
    // single empty one.
    lines.push_back(line);
    return lines;
}

void drawText(int x, int y, const char* text, SDL_Color colour, SDL_Surface* surface, TTF_Font* font) {
    drawStyledText(x, y, text, {font, colour, TextAlign::Left}, surface);
}

void drawTextCentred(int x, int y, const char* text, TTF_Font* font, SDL_Color colour, SDL_Surface* surface) {
    drawStyledText(x, y, text, {font, colour, TextAlign::Centre}, surface);
}

// From here to drawTextMediumGoldCentred the functions just pick a style; its alignment decides
// whether x is the left edge, the middle or the right edge.
void drawTextLargeBlack(int x, int y, const char* text, SDL_Surface* surface) {
    drawStyledText(x, y, text, textLargeBlack(), surface);
}
void drawTextLargeBlackCentred(int x, int y, const char* text, SDL_Surface* surface) {
    drawStyledText(x, y, text, textLargeBlack(TextAlign::Centre), surface);
}
void drawTextLargeGoldCentred(int x, int y, const char* text, SDL_Surface* surface) {
    drawStyledText(x, y, text, textLargeGold(TextAlign::Centre), surface);
}
void drawTextMediumBlack(int x, int y, const char* text, SDL_Surface* surface) {
    drawStyledText(x, y, text, textMediumBlack(), surface);
}
void drawTextMediumBlackRight(int x, int y, const char* text, SDL_Surface* surface) {
    drawStyledText(x, y, text, textMediumBlack(TextAlign::Right), surface);
}
void drawTextMediumBlackCentred(int x, int y, const char* text, SDL_Surface* surface) {
    drawStyledText(x, y, text, textMediumBlack(TextAlign::Centre), surface);
}
void drawTextMediumGold(int x, int y, const char* text, SDL_Surface* surface) {
    drawStyledText(x, y, text, textMediumGold(), surface);
}
void drawTextMediumGoldRight(int x, int y, const char* text, SDL_Surface* surface) {
    drawStyledText(x, y, text, textMediumGold(TextAlign::Right), surface);
}
void drawTextMediumGoldCentred(int x, int y, const char* text, SDL_Surface* surface) {
    drawStyledText(x, y, text, textMediumGold(TextAlign::Centre), surface);
}

int textWidth(const char* text, TTF_Font* font) { return measureText(text, font).w; }

int textHeight(const char* text, TTF_Font* font) { return measureText(text, font).h; }

// Lines break at newlines and after 78 characters, without measuring and even inside a word: 80
// characters without a newline give rows of 78 and 2.
void drawMultilineText(int x, int y, const char* text, int style, SDL_Surface* surface) {
    if (isBlank(text) || style < 0 || style > 9) return;
    const MultilineStyle look = multilineStyle(style);
    const int lineHeight = look.lineHeight;
    const size_t kMaxLine = 78;
    auto drawLine = [&](const std::string& line, int top) { drawStyledText(x, top, line.c_str(), look.style, surface); };
    std::string line;
    int k = 0;
    for (const char* p = text; *p; ++p) {
        // A newline ends the line; a full line ends before the next character.
        const bool newline = *p == '\n';
        // A newline right after a full line ends it just once, so no extra empty row appears. Two
        // newlines in a row do leave one, since k grows although the empty line draws nothing.
        if (newline || line.size() == kMaxLine) {
            drawLine(line, y + k * lineHeight);
            ++k;
            line.clear();
        }
        if (!newline) line += *p;
    }
    // Draws what is left after the last break; text ending in a newline leaves nothing here.
    if (!line.empty()) drawLine(line, y + k * lineHeight);
}

int drawWrappedText(const char* text, int x1, int y1, int x2, int y2, TTF_Font* font, SDL_Color colour,
                    SDL_Surface* surface) {
    return drawWrapped(text, x1, y1, x2, font, colour, surface, false);
}

int drawWrappedTextCentred(const char* text, int x1, int y1, int x2, int y2, TTF_Font* font, SDL_Color colour,
                           SDL_Surface* surface) {
    return drawWrapped(text, x1, y1, x2, font, colour, surface, true);
}

int measureWrappedTextInBox(const char* text, int x1, int y1, int x2, int y2, TTF_Font* font) {
    return measureWrappedText(text, font, x2 - x1);
}

// Wraps through wrapForFont as drawWrapped does, so the same font and width give the same lines.
// Heights are measured per line and summed, and nothing is rendered.
int measureWrappedText(const char* text, TTF_Font* font, int width) {
    if (isBlank(text) || font == nullptr) return 0;
    int height = 0;
    for (const std::string& line : wrapForFont(text, width, font)) height += textHeight(line.c_str(), font);
    return height;
}
