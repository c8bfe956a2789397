/*
 * Wrapping, drawing and measuring of text are checked here. Wrapping gets a made-up measuring
 * function, so its cases need no font or screen. Most drawing tests paint one surface through the
 * function under test and a second through a simpler call at a position worked out in the test,
 * then want equal pixels. Both surfaces begin in the same grey, and a test that compares more than
 * once has to refill them in between, or old ink would spoil the next result.
 */
#include "engine/text.h"

#include "engine/fonts.h"
#include "engine/screen.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testsupport::fillRgb;
using testsupport::makeSurface;
using testsupport::samePixels;

namespace {

// Ten pixels per character, so widths in the cases below are easy to read.
int tenPerChar(const std::string& line) { return static_cast<int>(line.size()) * 10; }

struct WrapCase {
    const char* name;
    const char* text;
    int width;
    std::vector<std::string> lines;
};

// folder is declared before screen, so it is constructed first and destroyed last. TearDown runs
// before either is destroyed, so the surfaces are freed while the screen object still exists.
class TextOnSurface : public ::testing::Test {
protected:
    void SetUp() override {
        // A failure here skips the test body, but TearDown still runs; both pointers are then
        // null, which SDL_FreeSurface accepts.
        ASSERT_TRUE(screen.ok());
        drawn = makeSurface(700, 300);
        expected = makeSurface(700, 300);
        fillRgb(drawn, 0x808080);
        fillRgb(expected, 0x808080);
    }
    void TearDown() override {
        SDL_FreeSurface(drawn);
        SDL_FreeSurface(expected);
    }
    int lineHeight(TTF_Font* font) { return textHeight("Xg", font); }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    SDL_Surface* drawn = nullptr;
    SDL_Surface* expected = nullptr;
};

}  // namespace

// Only the words have to fit, not the spaces after them: at ten pixels a character "ab cd" is 50
// wide and fits in 50 but not in 49, while "ab" with its four spaces stays whole in 50 although it
// measures 60. Text without words still gives one empty line, not an empty list.
TEST(WordWrap, BreaksAtWholeWordsAndKeepsTheSpacing) {
    const WrapCase cases[] = {
        {"fits exactly", "ab cd", 50, {"ab cd"}},
        {"one pixel narrower", "ab cd", 49, {"ab ", "cd"}},
        {"newline becomes a space", "a\nb", 500, {"a b"}},
        {"tab becomes a space", "a\tb", 500, {"a b"}},
        {"runs of spaces kept", "ab   cd", 500, {"ab   cd"}},
        {"trailing spaces stay past the edge", "ab    cd", 50, {"ab    ", "cd"}},
        {"word longer than the line stands alone", "abcdefghij xy", 50, {"abcdefghij ", "xy"}},
        {"long word after a short one", "xy abcdefghij", 50, {"xy ", "abcdefghij"}},
        {"leading white space dropped", "  lead", 500, {"lead"}},
        {"no words", "   ", 500, {""}},
        {"empty", "", 500, {""}},
        {"three lines", "aa bb cc", 30, {"aa ", "bb ", "cc"}},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(wrapTextLines(c.text, c.width, tenPerChar), c.lines) << c.name;
    }
}

TEST_F(TextOnSurface, FixedOperationsUseTheirFontColourAndAlignment) {
    enum Align { Left, Right, Centre };
    struct Case {
        const char* name;
        std::function<void(int, int, const char*, SDL_Surface*)> draw;
        TTF_Font* font;
        SDL_Color colour;
        Align align;
    };
    const SDL_Color gold = {247, 218, 118, 0};
    // Red is 248 here and 247 in gold; only the medium centred row uses it, so that row needs its
    // own colour.
    const SDL_Color goldCentred = {248, 218, 118, 0};
    const Case cases[] = {
        {"large black", drawTextLargeBlack, g_fontLarge, kTextBlack, Left},
        {"large black centred", drawTextLargeBlackCentred, g_fontLarge, kTextBlack, Centre},
        {"large gold centred", drawTextLargeGoldCentred, g_fontLarge, gold, Centre},
        {"medium black", drawTextMediumBlack, g_fontMedium, kTextBlack, Left},
        {"medium black right", drawTextMediumBlackRight, g_fontMedium, kTextBlack, Right},
        {"medium black centred", drawTextMediumBlackCentred, g_fontMedium, kTextBlack, Centre},
        {"medium gold", drawTextMediumGold, g_fontMedium, gold, Left},
        {"medium gold right", drawTextMediumGoldRight, g_fontMedium, gold, Right},
        {"medium gold centred", drawTextMediumGoldCentred, g_fontMedium, goldCentred, Centre},
    };
    const char* text = "Sword of Wm";
    for (const Case& c : cases) {
        fillRgb(drawn, 0x808080);
        fillRgb(expected, 0x808080);
        c.draw(500, 40, text, drawn);
        int w = textWidth(text, c.font);
        // 500 is the left end, the right end or the middle of the text. Halving drops the
        // remainder: a width of 101 would put centred text at 450.
        int x = c.align == Left ? 500 : c.align == Right ? 500 - w : 500 - w / 2;
        drawText(x, 40, text, c.colour, expected, c.font);
        EXPECT_TRUE(samePixels(drawn, expected)) << c.name;
    }
    // Right-aligned text ends at x.
    fillRgb(drawn, 0x808080);
    drawTextMediumBlackRight(500, 40, text, drawn);
    // inkBounds looks at the painted pixels, which may be narrower than the measured width, so the
    // two checks set limits rather than exact edges.
    SDL_Rect ink = testsupport::inkBounds(drawn, 0x808080);
    EXPECT_LE(ink.x + ink.w, 500);
    EXPECT_GE(ink.x, 500 - textWidth(text, g_fontMedium));
}

TEST_F(TextOnSurface, NothingIsDrawnForNullOrEmptyTextOrFont) {
    drawText(10, 10, nullptr, kTextBlack, drawn, g_fontMedium);
    drawText(10, 10, "", kTextBlack, drawn, g_fontMedium);
    drawText(10, 10, "x", kTextBlack, drawn, nullptr);
    drawTextCentred(10, 10, "x", nullptr, kTextBlack, drawn);
    drawMultilineText(10, 10, "x", 10, drawn);
    drawMultilineText(10, 10, "x", -1, drawn);
    EXPECT_EQ(drawWrappedText("x y", 0, 0, 100, 0, nullptr, kTextBlack, drawn), 0);
    EXPECT_EQ(measureWrappedText(nullptr, g_fontSmall, 100), 0);
    EXPECT_TRUE(samePixels(drawn, expected));
}

TEST_F(TextOnSurface, MultilineLinesStepByTheStyleLineHeight) {
    struct Case {
        const char* name;
        const char* text;
        int style;
        // The index counts blank lines, which draw nothing but still take a step: in "a\n\nb" the
        // b has index 2 and stands at 20 + 2 * 24 = 68.
        std::vector<std::pair<int, std::string>> lines;  // line index, text
        std::function<void(int, int, const char*, SDL_Surface*)> reference;
        int lineHeight;
    };
    // Named so that it outlives the table, which holds only the pointer from c_str(). Its 100
    // characters split into 78 and 22 although they contain no newline or space.
    std::string hundred(100, 'i');
    const Case cases[] = {
        {"style 0", "a\nb", 0, {{0, "a"}, {1, "b"}}, drawTextLargeGoldCentred, 32},
        {"style 5", "a\nb", 5, {{0, "a"}, {1, "b"}}, drawTextMediumBlack, 24},
        {"78 then the rest", hundred.c_str(), 5, {{0, hundred.substr(0, 78)}, {1, hundred.substr(78)}}, drawTextMediumBlack, 24},
        {"blank line kept", "a\n\nb", 1, {{0, "a"}, {2, "b"}}, drawTextMediumGold, 24},
        {"leading newline", "\na", 7, {{1, "a"}}, drawTextMediumBlackCentred, 24},
        {"style 9 plain centred", "a\nb", 9, {{0, "a"}, {1, "b"}},
         [](int x, int y, const char* t, SDL_Surface* s) { drawTextCentred(x, y, t, g_fontPlain, kTextBlack, s); }, 24},
    };
    for (const Case& c : cases) {
        fillRgb(drawn, 0x808080);
        fillRgb(expected, 0x808080);
        drawMultilineText(300, 20, c.text, c.style, drawn);
        for (const auto& line : c.lines) c.reference(300, 20 + line.first * c.lineHeight, line.second.c_str(), expected);
        EXPECT_TRUE(samePixels(drawn, expected)) << c.name;
    }
}

TEST_F(TextOnSurface, WrappedTextDrawsLinesFromTheTopAndReturnsTheHeight) {
    TTF_Font* font = g_fontMedium;
    const int h = lineHeight(font);
    // One pixel less than the whole text needs, which forces a break after "ab ".
    const int narrower = textWidth("ab cd", font) - 1;

    int used = drawWrappedText("ab cd", 20, 30, 20 + narrower, 0, font, kTextBlack, drawn);
    EXPECT_EQ(used, 2 * h);
    drawText(20, 30, "ab ", kTextBlack, expected, font);
    drawText(20, 30 + h, "cd", kTextBlack, expected, font);
    EXPECT_TRUE(samePixels(drawn, expected));

    // Centred: each line's width, trailing spaces included, is centred in the box.
    fillRgb(drawn, 0x808080);
    fillRgb(expected, 0x808080);
    EXPECT_EQ(drawWrappedTextCentred("ab cd", 20, 30, 20 + narrower, 0, font, kTextBlack, drawn), 2 * h);
    int mid = (20 + 20 + narrower) / 2;
    drawText(mid - textWidth("ab ", font) / 2, 30, "ab ", kTextBlack, expected, font);
    drawText(mid - textWidth("cd", font) / 2, 30 + h, "cd", kTextBlack, expected, font);
    EXPECT_TRUE(samePixels(drawn, expected));
}

TEST_F(TextOnSurface, MeasuringMatchesDrawingExceptForWhiteSpaceOnly) {
    const char* texts[] = {"one", "a few words that will need more than one line here", "x\ny", "word   word",
                           "Averyveryveryverylongwordthatcannotfit short"};
    for (TTF_Font* font : {g_fontSmall, g_fontMedium, g_fontLarge}) {
        for (const char* text : texts) {
            // 190 is the right edge, so with the left at 10 the wrapping width is the 180 given to
            // measureWrappedText. Only heights are compared in this loop, so drawn may fill up
            // with overlaid text.
            int drawnHeight = drawWrappedText(text, 10, 10, 190, 0, font, kTextBlack, drawn);
            EXPECT_EQ(measureWrappedText(text, font, 180), drawnHeight) << text;
            EXPECT_EQ(measureWrappedTextInBox(text, 10, 10, 190, 0, font), drawnHeight) << text;
        }
    }
    // White space only: one line measured, nothing drawn.
    fillRgb(drawn, 0x808080);
    // Drawing uses no height here while measuring reports a full line, so a caller that reserves
    // room by measuring gets an empty line's worth. The pixels can be compared because nothing in
    // this test draws on expected.
    EXPECT_EQ(drawWrappedText("   ", 10, 10, 190, 0, g_fontMedium, kTextBlack, drawn), 0);
    EXPECT_EQ(measureWrappedText("   ", g_fontMedium, 180), lineHeight(g_fontMedium));
    EXPECT_TRUE(samePixels(drawn, expected));
}

TEST_F(TextOnSurface, NullSurfaceDrawsOnTheScreen) {
    // A null target means g_screen rather than no drawing; an even colour first makes the ink
    // stand out.
    fillRgb(g_screen, 0x808080);
    drawTextMediumBlack(10, 10, "ink", nullptr);
    EXPECT_GT(testsupport::inkBounds(g_screen, 0x808080).w, 0);
}
