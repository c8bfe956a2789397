/*
 * Shows a message with a single OK button, drawn with plain SDL calls, and blocks until it is
 * closed. The text is logged first; then the box goes over the game's screen if there is one, into
 * a temporary window if not, and is skipped under SDL's dummy video driver. Both ways share the
 * same path: layoutMessageBox computes the geometry relative to the box, drawMessageBox paints it,
 * and waitForOk listens for the button at the same offset. Measuring is passed in as a function,
 * so the layout works with the TrueType font and the built-in one alike.
 */
#include "platform/message_box.h"

#include "platform/log.h"
#include "platform/termination.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Only the pointer is kept, so the string given to setMessageBoxFontFile must outlive every later
// box. Null selects the built-in font.
const char* g_messageBoxFontFile = nullptr;

const int kFontPoints = 15;
const int kMargin = 12;
const int kCaptionPadding = 6;
const int kButtonGap = 14;
const int kMinButtonWidth = 88;
const int kMinBoxWidth = 260;
const int kBorder = 2;
const int kMaxCaptionLines = 2;
// A box is at most this wide; at most this tall in a window of its own, as tall as the screen
// over the game window.
const int kMaxBoxWidth = 560;
const int kOwnWindowMaxHeight = 480;
// Pixels left free on each side of the screen: at 640 x 480 a box may be 560 wide, by the limit
// above, and 464 tall.
const int kScreenEdge = 8;
const char* const kOkLabel = "OK";

const SDL_Color kInk = {24, 20, 16, 0};
const SDL_Color kPaper = {236, 230, 214, 0};
// Serves as the border, the caption's background and the outline of the button.
const SDL_Color kFrame = {60, 48, 36, 0};
const SDL_Color kCaptionInk = {250, 244, 230, 0};
const SDL_Color kButtonFace = {214, 204, 182, 0};

// The built-in font: 5 x 7 glyphs for the printable ASCII characters, one byte per row with the
// leftmost pixel in bit 4. Anything else is drawn as '?'. Hanging letters are drawn two rows
// lower, into the space between lines.
const int kGlyphColumns = 5;
const int kGlyphRows = 7;
const int kFirstGlyph = 32;
const int kLastGlyph = 126;
// Rows must stay in character code order without gaps, because glyphAt finds a glyph by
// subtracting kFirstGlyph: 'A' is 65, so its row is 33.
const uint8_t kGlyphs[kLastGlyph - kFirstGlyph + 1][kGlyphRows] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // space
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04},  // !
    {0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00},  // "
    {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A},  // #
    {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04},  // $
    {0x19, 0x19, 0x02, 0x04, 0x08, 0x13, 0x13},  // %
    {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D},  // &
    {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00},  // '
    {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02},  // (
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08},  // )
    {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00},  // *
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00},  // +
    {0x00, 0x00, 0x00, 0x00, 0x06, 0x04, 0x08},  // ,
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},  // -
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},  // .
    {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10},  // /
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x06, 0x08, 0x10, 0x1F},  // 2
    {0x1F, 0x01, 0x02, 0x06, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00},  // :
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08},  // ;
    {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02},  // <
    {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00},  // =
    {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08},  // >
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04},  // ?
    {0x0E, 0x11, 0x17, 0x15, 0x17, 0x10, 0x0E},  // @
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},  // C
    {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},  // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},  // F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F},  // G
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},  // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},  // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},  // L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11},  // M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},  // N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},  // Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},  // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A},  // W
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},  // X
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04},  // Y
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},  // Z
    {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E},  // [
    {0x10, 0x10, 0x08, 0x04, 0x02, 0x01, 0x01},  // backslash
    {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E},  // ]
    {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00},  // ^
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F},  // _
    {0x08, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00},  // `
    {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F},  // a
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E},  // b
    {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E},  // c
    {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F},  // d
    {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E},  // e
    {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08},  // f
    {0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E},  // g, hanging
    {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11},  // h
    {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E},  // i
    {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C},  // j
    {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12},  // k
    {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // l
    {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11},  // m
    {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11},  // n
    {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E},  // o
    {0x1E, 0x11, 0x11, 0x11, 0x1E, 0x10, 0x10},  // p, hanging
    {0x0F, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x01},  // q, hanging
    {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10},  // r
    {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E},  // s
    {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06},  // t
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D},  // u
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04},  // v
    {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A},  // w
    {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11},  // x
    {0x11, 0x11, 0x11, 0x11, 0x0F, 0x01, 0x0E},  // y, hanging
    {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F},  // z
    {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02},  // {
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // |
    {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08},  // }
    {0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00},  // ~
};
// The table holds these shapes from their top row; drawBitmapText does the lowering.
const char* const kHangingLetters = "gpqy";
const int kHangingRows = 2;
// Each glyph pixel is drawn 2 x 2, in a cell one column and two rows larger than the glyph.
const int kGlyphScale = 2;
// 12 pixels per character and 18 per line. The two spare rows of a line are exactly those a
// hanging letter moves into.
const int kGlyphAdvance = (kGlyphColumns + 1) * kGlyphScale;
const int kGlyphLineHeight = (kGlyphRows + 2) * kGlyphScale;

// Bytes after the first in a UTF-8 character have the form 10xxxxxx, which this mask tests: 0xA9
// gives 0x80, a plain letter does not.
bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The index just past the character that starts at `at`.
size_t nextCharacter(const std::string& text, size_t at) {
    // The first byte is passed unconditionally, so loops advance even over malformed text that
    // begins with a continuation byte.
    ++at;
    while (at < text.size() && isUtf8Continuation(text[at])) ++at;
    return at;
}

// The start of the last character before `end`.
size_t previousCharacter(const std::string& text, size_t end) {
    // An end of 0 gives 0. For a two-byte character ending at 2 it looks at byte 1, finds a
    // continuation and steps back to 0.
    size_t at = end > 0 ? end - 1 : 0;
    while (at > 0 && isUtf8Continuation(text[at])) --at;
    return at;
}

// The built-in font's glyph for the character that starts at `at`.
const uint8_t* glyphAt(const std::string& text, size_t at) {
    // Unsigned, so bytes above 127 do not turn negative and land above kLastGlyph. As callers step
    // by whole characters, a multibyte one shows as a single '?'.
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < kFirstGlyph || c > kLastGlyph) c = '?';
    return kGlyphs[c - kFirstGlyph];
}

// Counts the same steps drawBitmapText takes, so the measured width matches the drawn one: an
// accented letter of two bytes is one cell.
size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at = nextCharacter(text, at)) ++count;
    return count;
}

Uint32 mapColour(SDL_Surface* surface, SDL_Color colour) { return SDL_MapRGB(surface->format, colour.r, colour.g, colour.b); }

void fillBox(SDL_Surface* target, int x, int y, int width, int height, SDL_Color colour) {
    // A negative size would wrap in the unsigned fields of SDL_Rect: -4 would become 65532.
    if (width <= 0 || height <= 0) return;
    SDL_Rect rect = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(width),
                     static_cast<Uint16>(height)};
    SDL_FillRect(target, &rect, mapColour(target, colour));
}

void drawBitmapText(SDL_Surface* target, int x, int y, const std::string& text, SDL_Color colour) {
    for (size_t at = 0; at < text.size(); at = nextCharacter(text, at), x += kGlyphAdvance) {
        const uint8_t* glyph = glyphAt(text, at);
        // strchr also finds the terminating zero of its string, so a zero byte in the text has to
        // be excluded first.
        const int drop = text[at] != '\0' && std::strchr(kHangingLetters, text[at]) ? kHangingRows : 0;
        for (int row = 0; row < kGlyphRows; ++row) {
            for (int column = 0; column < kGlyphColumns; ++column) {
                // 0x10 is bit 4, the leftmost pixel; column 4 tests bit 0.
                if (glyph[row] & (0x10 >> column)) {
                    fillBox(target, x + column * kGlyphScale, y + (row + drop) * kGlyphScale, kGlyphScale, kGlyphScale,
                            colour);
                }
            }
        }
    }
}

// The game's TrueType font when it opens, else the built-in one. Starts SDL_ttf for its own use
// when nobody has yet (the first databases load before the game does).
class BoxFont {
public:
    // Every failure just leaves ttf_ null, and the object still works with the built-in glyphs.
    explicit BoxFont(const char* file) {
        if (!file) return;
        if (!TTF_WasInit()) {
            if (TTF_Init() != 0) return;
            // Remembered so that the destructor stops SDL_ttf only if this object started it;
            // otherwise the game's own fonts would lose their library.
            startedTtf_ = true;
        }
        ttf_ = TTF_OpenFont(file, kFontPoints);
    }
    ~BoxFont() {
        // The font must be closed before the library that owns it shuts down.
        if (ttf_) TTF_CloseFont(ttf_);
        if (startedTtf_) TTF_Quit();
    }
    // A copy would close the same font a second time.
    BoxFont(const BoxFont&) = delete;
    BoxFont& operator=(const BoxFont&) = delete;

    int lineHeight() const { return ttf_ ? TTF_FontLineSkip(ttf_) : kGlyphLineHeight; }

    // Falls back to the built-in measure without a font, or when SDL_ttf cannot measure the text:
    // 5 characters give 60 pixels.
    int width(const std::string& text) const {
        int w = 0;
        if (ttf_ && TTF_SizeUTF8(ttf_, text.c_str(), &w, nullptr) == 0) return w;
        return static_cast<int>(characterCount(text)) * kGlyphAdvance;
    }

    void draw(SDL_Surface* target, int x, int y, const std::string& text, SDL_Color colour) const {
        if (text.empty()) return;
        SDL_Surface* rendered = ttf_ ? TTF_RenderUTF8_Blended(ttf_, text.c_str(), colour) : nullptr;
        // A failed rendering costs only this piece of text its font; the rest of the box is still
        // tried with TrueType.
        if (!rendered) {
            drawBitmapText(target, x, y, text, colour);
            return;
        }
        // A blit takes only the position from the target rectangle, so the size can stay 0.
        SDL_Rect at = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(rendered, nullptr, target, &at);
        SDL_FreeSurface(rendered);
    }

private:
    bool startedTtf_ = false;
    TTF_Font* ttf_ = nullptr;
};

// The longest start of `word` (at least one character) no wider than `maxWidth`.
size_t fittingPrefix(const std::string& word, const TextWidth& widthOf, int maxWidth) {
    // The first character is taken without measuring, which guarantees wrapParagraph some
    // progress. At 12 pixels each and a limit of 30, "abcd" gives 2: three characters would need
    // 36.
    size_t fits = nextCharacter(word, 0);
    while (fits < word.size()) {
        size_t longer = nextCharacter(word, fits);
        if (widthOf(word.substr(0, longer)) > maxWidth) break;
        fits = longer;
    }
    return fits;
}

// Fills each line with as many words as fit and appends to lines. At 12 pixels a character and a
// limit of 60, "to be or" becomes "to be", exactly 60 wide, and "or".
void wrapParagraph(const std::string& paragraph, const TextWidth& widthOf, int maxWidth,
                   std::vector<std::string>& lines) {
    std::string line;
    size_t start = 0;
    // The last word sets start to size + 1, which ends the loop; the equal case is an empty
    // paragraph or one ending in a space.
    while (start <= paragraph.size()) {
        size_t space = paragraph.find(' ', start);
        if (space == std::string::npos) space = paragraph.size();
        std::string word = paragraph.substr(start, space - start);
        start = space + 1;
        // Runs of spaces give empty words; skipping them shrinks each run to one space and drops
        // leading ones.
        if (word.empty()) continue;
        std::string joined = line.empty() ? word : line + " " + word;
        if (widthOf(joined) <= maxWidth) {
            line = joined;
            continue;
        }
        // The line is empty when the very first word is too wide, and no blank line should come
        // before it.
        if (!line.empty()) lines.push_back(line);
        line = word;
        // A word wider than the box is cut into pieces. The last piece stays in line, so the next
        // word can still join it.
        while (widthOf(line) > maxWidth) {
            size_t cut = fittingPrefix(line, widthOf, maxWidth);
            lines.push_back(line.substr(0, cut));
            line.erase(0, cut);
        }
    }
    // Also reached with an empty line, so a blank line in the message stays a blank line in the
    // box.
    lines.push_back(line);
}

// Works on its own copy of the text. Carriage returns and tabs become spaces, which then only
// separate words, so Windows line ends wrap like plain ones.
std::vector<std::string> wrapText(std::string text, const TextWidth& widthOf, int maxWidth) {
    std::replace(text.begin(), text.end(), '\t', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::vector<std::string> lines;
    // No lines at all, rather than one empty line: layoutMessageBox relies on this to leave out
    // the caption band.
    if (text.empty()) return lines;
    size_t start = 0;
    // Each newline ends a paragraph that is wrapped on its own: "a\n\nb" gives "a", an empty line
    // and "b".
    while (start <= text.size()) {
        size_t newline = text.find('\n', start);
        if (newline == std::string::npos) newline = text.size();
        wrapParagraph(text.substr(start, newline - start), widthOf, maxWidth, lines);
        start = newline + 1;
    }
    return lines;
}

// Keeps at most `count` lines; when some go, the last kept one ends in "...".
void keepLines(std::vector<std::string>& lines, size_t count, const TextWidth& widthOf, int maxWidth) {
    // Text that fits is left as it is, without dots.
    if (lines.size() <= count) return;
    lines.resize(count);
    if (lines.empty()) return;
    std::string& last = lines.back();
    while (!last.empty() && widthOf(last + "...") > maxWidth) last.erase(previousCharacter(last, last.size()));
    // The loop above has removed whole characters until the dots fit. Under a very narrow limit
    // the line ends up as the dots alone.
    last += "...";
}

int widestLine(const std::vector<std::string>& lines, const TextWidth& widthOf) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, widthOf(line));
    return widest;
}

// The layout is relative to the box, so left and top are added to every position here. Later fills
// cover earlier ones, so the order of painting matters.
void drawMessageBox(SDL_Surface* target, int left, int top, const MessageBoxLayout& layout, const BoxFont& font) {
    const int lineHeight = font.lineHeight();
    fillBox(target, left, top, layout.width, layout.height, kFrame);
    // Covers all of the frame colour except the caption band and a thin edge on the other three
    // sides.
    fillBox(target, left + kBorder, top + layout.captionBandHeight, layout.width - 2 * kBorder,
            layout.height - layout.captionBandHeight - kBorder, kPaper);
    for (size_t i = 0; i < layout.captionLines.size(); ++i) {
        font.draw(target, left + layout.margin, top + kCaptionPadding + static_cast<int>(i) * lineHeight,
                  layout.captionLines[i], kCaptionInk);
    }
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        font.draw(target, left + layout.margin, top + layout.textTop + static_cast<int>(i) * lineHeight, layout.lines[i],
                  kInk);
    }
    const int buttonX = left + layout.buttonX;
    const int buttonY = top + layout.buttonY;
    fillBox(target, buttonX, buttonY, layout.buttonWidth, layout.buttonHeight, kFrame);
    fillBox(target, buttonX + kBorder, buttonY + kBorder, layout.buttonWidth - 2 * kBorder,
            layout.buttonHeight - 2 * kBorder, kButtonFace);
    // Centres the label both ways. With the built-in font, "OK" is 24 wide in a button of 88, so
    // it starts 32 pixels in.
    font.draw(target, buttonX + (layout.buttonWidth - font.width(kOkLabel)) / 2,
              buttonY + (layout.buttonHeight - lineHeight) / 2, kOkLabel, kInk);
}

// The dummy driver shows nothing, so nobody could press OK and the wait would not end. With video
// running the driver itself is asked; before that, only the environment can tell.
bool usesDummyVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        char name[32];
        return SDL_VideoDriverName(name, sizeof name) && std::strcmp(name, "dummy") == 0;
    }
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted && std::strcmp(wanted, "dummy") == 0;
}

bool closesBox(SDLKey key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE; }

// The right and bottom edges are outside, so a button at x = 86 with a width of 88 ends at pixel
// 173.
bool isInside(const SDL_Rect& rect, int x, int y) {
    return x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
}

// A key pressed before the box showed must not close it unread.
void dropPendingKeyPresses() {
    // Pumping first brings in presses the system has reported but SDL has not queued yet. Only key
    // presses are removed; a request to quit stays in the queue.
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_KEYDOWNMASK) > 0) {
    }
}

enum class BoxEnd { Ok, Quit };

// Sleep between empty polls, which keeps the waiting box from using a whole processor.
constexpr Uint32 kBoxPollMs = 10;

// The box has its own event loop, as a system message box would: it reads SDL directly, not the
// game's input wrappers, so scripted input is never consumed by it.
BoxEnd waitForOk(const SDL_Rect& button) {
    dropPendingKeyPresses();
    // OK needs both press and release on the button. A release whose press came before the box, or
    // began elsewhere, does not close it.
    bool pressedOnButton = false;
    SDL_Event event;
    for (;;) {
        // A termination must not wait for the player: the game ends at its next read of input.
        if (terminationRequested()) return BoxEnd::Ok;
        if (!SDL_PollEvent(&event)) {
            SDL_Delay(kBoxPollMs);
            continue;
        }
        switch (event.type) {
        case SDL_KEYDOWN:
            if (closesBox(event.key.keysym.sym)) return BoxEnd::Ok;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) pressedOnButton = isInside(button, event.button.x, event.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && pressedOnButton && isInside(button, event.button.x, event.button.y)) {
                return BoxEnd::Ok;
            }
            // Forgets the press, so dragging off the button and letting go cancels it.
            pressedOnButton = false;
            break;
        case SDL_QUIT:
            return BoxEnd::Quit;
        default:
            break;
        }
    }
}

// Must get the same left and top as drawMessageBox, or clicks would miss the button that is seen.
SDL_Rect screenButton(const MessageBoxLayout& layout, int left, int top) {
    return SDL_Rect{static_cast<Sint16>(left + layout.buttonX), static_cast<Sint16>(top + layout.buttonY),
                    static_cast<Uint16>(layout.buttonWidth), static_cast<Uint16>(layout.buttonHeight)};
}

// The returned function refers to the font instead of copying it, so it must not be used after the
// font is gone.
TextWidth widthIn(const BoxFont& font) {
    return [&font](const std::string& text) { return font.width(text); };
}

// Over the game window: what the box covers comes back afterwards, and a request to close the
// game made while the box was up is left for the game to see.
void showOverScreen(SDL_Surface* screen, const std::string& caption, const std::string& text, const BoxFont& font) {
    const MessageBoxLayout layout =
        layoutMessageBox(caption, text, widthIn(font), font.lineHeight(), std::min(kMaxBoxWidth, screen->w - 2 * kScreenEdge),
                         screen->h - 2 * kScreenEdge);
    // Taken before anything is drawn, in the screen's own format, so the later blit puts back the
    // same pixels.
    SDL_Surface* saved = SDL_ConvertSurface(screen, screen->format, SDL_SWSURFACE);
    // Without a copy the screen could not be restored, so the box is not shown and the message
    // stays in the log.
    if (!saved) {
        logLine(std::string("The message box cannot keep the screen: ") + SDL_GetError());
        return;
    }
    // Centred, but never starting left of or above the screen: a box of 260 on a screen of 640
    // starts at 190.
    const int left = std::max(0, (screen->w - layout.width) / 2);
    const int top = std::max(0, (screen->h - layout.height) / 2);
    // SDL_QUERY only reads the setting, which is put back once the box closes.
    const int cursorWas = SDL_ShowCursor(SDL_QUERY);
    drawMessageBox(screen, left, top, layout, font);
    SDL_ShowCursor(SDL_ENABLE);
    SDL_Flip(screen);

    const BoxEnd end = waitForOk(screenButton(layout, left, top));

    SDL_ShowCursor(cursorWas);
    SDL_BlitSurface(saved, nullptr, screen, nullptr);
    SDL_FreeSurface(saved);
    SDL_Flip(screen);
    if (end == BoxEnd::Quit) {
        // waitForOk took the request out of the queue, so a new one is pushed for the game's own
        // loop.
        SDL_Event quit;
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

// Before the game window exists: a window sized to the box. SDL has one window, and only ending
// its video closes it; video comes back as it was for the game's own window.
void showInOwnWindow(const std::string& caption, const std::string& text, const BoxFont& font, bool videoWasUp) {
    const MessageBoxLayout layout =
        layoutMessageBox(caption, text, widthIn(font), font.lineHeight(), kMaxBoxWidth, kOwnWindowMaxHeight);
    // -1 asks for the current setting without changing it. Ending video loses it, so it is read
    // now and set again below.
    const int unicodeWas = SDL_EnableUNICODE(-1);
    SDL_Surface* window = SDL_SetVideoMode(layout.width, layout.height, 32, 0);
    if (window) {
        SDL_WM_SetCaption(caption.c_str(), caption.c_str());
        drawMessageBox(window, 0, 0, layout, font);
        SDL_ShowCursor(SDL_ENABLE);
        SDL_Flip(window);
        waitForOk(screenButton(layout, 0, 0));
    } else {
        logLine(std::string("The message box cannot open a window: ") + SDL_GetError());
    }
    // Runs even when no window opened, since video may have been started just for this box.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // If video was down before, it stays down and the game starts it itself later.
    if (videoWasUp) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logLine(std::string("Video did not come back after a message box: ") + SDL_GetError());
        }
        SDL_EnableUNICODE(unicodeWas);
    }
}

void showMessageBox(const std::string& caption, const std::string& text) {
    if (usesDummyVideo()) return;
    // Has to be noted before the next line starts video, or showInOwnWindow could not tell whose
    // video it is.
    const bool videoWasUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    // When video cannot start, the message is left to the log that messageBox has already written.
    if (!videoWasUp && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    BoxFont font(g_messageBoxFontFile);
    // A video surface exists only once a window has been set up; video alone can be running
    // without one.
    if (SDL_Surface* screen = SDL_GetVideoSurface()) {
        showOverScreen(screen, caption, text, font);
    } else {
        showInOwnWindow(caption, text, font, videoWasUp);
    }
}

}  // namespace

// With the built-in font, "An error!" over a one-line text of 6 characters gives a caption band of
// 18 + 12 = 30, text at 42 and a button of 88 x 28. The widest part is 108, so the minimum width
// of 260 applies. The height is 42 + 18 + 14 + 28 + 12 = 114 and the button lies at (86, 74).
MessageBoxLayout layoutMessageBox(const std::string& caption, const std::string& text, const TextWidth& widthOf,
                                  int lineHeight, int maxWidth, int maxHeight) {
    MessageBoxLayout layout;
    layout.margin = kMargin;
    // At least 1, so a tiny maxWidth cannot hand the wrapping a limit of zero or less.
    const int wrapWidth = std::max(1, maxWidth - 2 * kMargin);
    layout.captionLines = wrapText(caption, widthOf, wrapWidth);
    keepLines(layout.captionLines, kMaxCaptionLines, widthOf, wrapWidth);
    // Without a caption the band shrinks to the thickness of the border, so the top edge looks
    // like the others.
    layout.captionBandHeight =
        layout.captionLines.empty() ? kBorder : static_cast<int>(layout.captionLines.size()) * lineHeight + 2 * kCaptionPadding;
    layout.textTop = layout.captionBandHeight + kMargin;
    layout.buttonWidth = std::max(kMinButtonWidth, widthOf(kOkLabel) + 40);
    layout.buttonHeight = lineHeight + 10;

    // What is left for text once everything else has its place: a height of 480 with a caption
    // band of 30 leaves 384, which is 21 lines of 18.
    const int roomForText = maxHeight - layout.textTop - kButtonGap - layout.buttonHeight - kMargin;
    layout.lines = wrapText(text, widthOf, wrapWidth);
    // At least one line is kept even without room. The lower bound also stops a negative count
    // from becoming a huge size_t, which would cut nothing.
    keepLines(layout.lines, static_cast<size_t>(std::max(1, roomForText / std::max(1, lineHeight))), widthOf, wrapWidth);

    const int contentWidth =
        std::max({widestLine(layout.captionLines, widthOf), widestLine(layout.lines, widthOf), layout.buttonWidth});
    // The upper limit is applied last, so it wins over the minimum: with a maxWidth of 200 the box
    // is 200 wide, not 260.
    layout.width = std::min(std::max(contentWidth + 2 * kMargin, kMinBoxWidth), maxWidth);
    layout.height = layout.textTop + static_cast<int>(layout.lines.size()) * lineHeight + kButtonGap +
                    layout.buttonHeight + kMargin;
    layout.buttonX = (layout.width - layout.buttonWidth) / 2;
    // Measured from the bottom edge, which puts it kButtonGap below the last line of text.
    layout.buttonY = layout.height - kMargin - layout.buttonHeight;
    return layout;
}

void setMessageBoxFontFile(const char* path) { g_messageBoxFontFile = path; }

void messageBox(const std::string& caption, const std::string& text) {
    // Logged before any attempt to show it, so the message is kept even where showMessageBox
    // returns without a box.
    logLine(caption + ": " + text);
    showMessageBox(caption, text);
}

void errorBox(std::string text) { messageBox("An error!", text); }
