#include "engine/text.h"

#include "engine/fonts.h"
#include "platform/platform.h"
#include "engine/screen.h"

const SDL_Color kTextBlack = {0, 0, 0, 0};
const SDL_Color kTextGold = {247, 218, 118, 0};

namespace {

// The medium gold of the centred variant is a shade redder than the others.
const SDL_Color kTextGoldCentred = {248, 218, 118, 0};

enum class Align { Left, Right, Centre };

bool isBlank(const char* text) { return text == nullptr || *text == '\0'; }

// Renders, blits at the aligned position and frees; returns the rendered height (0 when
// nothing rendered).
int renderLine(int x, int y, const char* text, TTF_Font* font, SDL_Color colour, SDL_Surface* surface,
               Align align) {
    if (isBlank(text) || font == nullptr) return 0;
    SDL_Surface* rendered = TTF_RenderText_Blended(font, text, colour);
    if (rendered == nullptr) return 0;
    int left = x;
    if (align == Align::Centre) left = x - rendered->w / 2;
    if (align == Align::Right) left = x - rendered->w;
    SDL_Rect dst;
    dst.x = static_cast<Sint16>(left);
    dst.y = static_cast<Sint16>(y);
    dst.w = 0;
    dst.h = 0;
    SDL_Surface* target = surface ? surface : g_screen;
    if (target) blitSurface(rendered, nullptr, target, &dst);
    int height = rendered->h;
    SDL_FreeSurface(rendered);
    return height;
}

bool isWrapSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

struct TextSize {
    int w = 0, h = 0;
};

// The rendered size of a text, 0 x 0 without text or font or when it cannot be measured.
TextSize measureText(const char* text, TTF_Font* font) {
    TextSize size;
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
        y += renderLine(left, y, line.c_str(), font, colour, surface, Align::Left);
    }
    return y - y1;
}

}  // namespace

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
        if (lineWidth(line + word) > width && !line.empty()) {
            lines.push_back(line);
            line = word;
        } else {
            line += word;
        }
        while (*p && isWrapSpace(*p)) {
            line += ' ';
            ++p;
        }
    }
    lines.push_back(line);
    return lines;
}

void drawText(int x, int y, const char* text, SDL_Color colour, SDL_Surface* surface, TTF_Font* font) {
    renderLine(x, y, text, font, colour, surface, Align::Left);
}

void drawTextCentred(int x, int y, const char* text, TTF_Font* font, SDL_Color colour, SDL_Surface* surface) {
    renderLine(x, y, text, font, colour, surface, Align::Centre);
}

void drawTextLargeBlack(int x, int y, const char* text, SDL_Surface* surface) {
    renderLine(x, y, text, g_fontLarge, kTextBlack, surface, Align::Left);
}
void drawTextLargeBlackCentred(int x, int y, const char* text, SDL_Surface* surface) {
    renderLine(x, y, text, g_fontLarge, kTextBlack, surface, Align::Centre);
}
void drawTextLargeGoldCentred(int x, int y, const char* text, SDL_Surface* surface) {
    renderLine(x, y, text, g_fontLarge, kTextGold, surface, Align::Centre);
}
void drawTextMediumBlack(int x, int y, const char* text, SDL_Surface* surface) {
    renderLine(x, y, text, g_fontMedium, kTextBlack, surface, Align::Left);
}
void drawTextMediumBlackRight(int x, int y, const char* text, SDL_Surface* surface) {
    renderLine(x, y, text, g_fontMedium, kTextBlack, surface, Align::Right);
}
void drawTextMediumBlackCentred(int x, int y, const char* text, SDL_Surface* surface) {
    renderLine(x, y, text, g_fontMedium, kTextBlack, surface, Align::Centre);
}
void drawTextMediumGold(int x, int y, const char* text, SDL_Surface* surface) {
    renderLine(x, y, text, g_fontMedium, kTextGold, surface, Align::Left);
}
void drawTextMediumGoldRight(int x, int y, const char* text, SDL_Surface* surface) {
    renderLine(x, y, text, g_fontMedium, kTextGold, surface, Align::Right);
}
void drawTextMediumGoldCentred(int x, int y, const char* text, SDL_Surface* surface) {
    renderLine(x, y, text, g_fontMedium, kTextGoldCentred, surface, Align::Centre);
}

int textWidth(const char* text, TTF_Font* font) { return measureText(text, font).w; }

int textHeight(const char* text, TTF_Font* font) { return measureText(text, font).h; }

void drawMultilineText(int x, int y, const char* text, int style, SDL_Surface* surface) {
    if (isBlank(text) || style < 0 || style > 9) return;
    const int lineHeight = (style == 0 || style == 4) ? 32 : 24;
    const size_t kMaxLine = 78;
    auto drawLine = [&](const std::string& line, int top) {
        const char* s = line.c_str();
        switch (style) {
        case 0: drawTextLargeGoldCentred(x, top, s, surface); break;
        case 1: drawTextMediumGold(x, top, s, surface); break;
        case 2: drawTextMediumGoldRight(x, top, s, surface); break;
        case 3: drawTextMediumGoldCentred(x, top, s, surface); break;
        case 4: drawTextLargeBlack(x, top, s, surface); break;
        case 5: drawTextMediumBlack(x, top, s, surface); break;
        case 6: drawTextMediumBlackRight(x, top, s, surface); break;
        case 7: drawTextMediumBlackCentred(x, top, s, surface); break;
        case 8: drawText(x, top, s, kTextBlack, surface, g_fontPlain); break;
        case 9: drawTextCentred(x, top, s, g_fontPlain, kTextBlack, surface); break;
        }
    };
    std::string line;
    int k = 0;
    for (const char* p = text; *p; ++p) {
        // A newline ends the line; a full line ends before the next character.
        const bool newline = *p == '\n';
        if (newline || line.size() == kMaxLine) {
            drawLine(line, y + k * lineHeight);
            ++k;
            line.clear();
        }
        if (!newline) line += *p;
    }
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

int measureWrappedText(const char* text, TTF_Font* font, int width) {
    if (isBlank(text) || font == nullptr) return 0;
    int height = 0;
    for (const std::string& line : wrapForFont(text, width, font)) height += textHeight(line.c_str(), font);
    return height;
}
