/*
 * Checks the message box in two parts: the calls themselves under SDL's dummy video driver, where
 * they must return without drawing and leave their text in the log, and the layout worked out by
 * layoutMessageBox. The layout tests pass in tenPerByte as the text measure and kLineHeight as the
 * line height, so line breaks and sizes can be worked out by hand without a font. Layouts of
 * different shapes then go through the same check of the button's place.
 */
#include "platform/log.h"
#include "platform/message_box.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

const int kLineHeight = 20;

// Ten pixels a byte: a cut inside a UTF-8 sequence would fit where it must not be made.
int tenPerByte(const std::string& text) { return static_cast<int>(text.size()) * 10; }

// The pitch is in bytes, so it is divided by 4 to step in pixels; this holds only for 32-bit
// surfaces such as the screen made below.
Uint32 pixelAt(SDL_Surface* surface, int x, int y) {
    return static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
}

// Compares doubled distances to stay in whole numbers. An odd remainder may put the button one
// pixel off: a button of 80 in a box of 261 at x 90 gives 180 + 80 - 261 = -1.
void expectButtonCentredAtTheBottom(const MessageBoxLayout& layout) {
    EXPECT_LE(std::abs(2 * layout.buttonX + layout.buttonWidth - layout.width), 1);
    EXPECT_EQ(layout.buttonY + layout.buttonHeight + layout.margin, layout.height);
    EXPECT_GE(layout.buttonY, layout.textTop + static_cast<int>(layout.lines.size()) * kLineHeight);
}

}  // namespace

TEST(MessageBox, UnderTheDummyDriverReturnsAtOnceAndOnlyLogs) {
    TempDir dir;
    ASSERT_TRUE(openLogFile(dir.file("log.log").c_str()));
    messageBox("Before Video", "no window yet");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the box left video started";

    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Surface* screen = SDL_SetVideoMode(320, 240, 32, 0);
    ASSERT_NE(screen, nullptr);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 10, 200, 30));
    // Taken from the middle of the 320 by 240 screen, where a centred box would cover it.
    const Uint32 green = pixelAt(screen, 160, 120);
    messageBox("Some Art is Horribly Broken", "Couldn't load PNG file ui/x.png.");
    errorBox("a trap's spell is missing");
    EXPECT_EQ(pixelAt(screen, 160, 120), green) << "the box drew on the screen";
    // The same surface as before means that the box did not set a video mode of its own.
    EXPECT_EQ(SDL_GetVideoSurface(), screen);
    // SDL_Quit frees the screen surface, so the checks on it have to come first.
    SDL_Quit();
    closeLogFile();

    EXPECT_EQ(testsupport::readFile(dir.file("log.log")),
              "Before Video: no window yet\n"
              "Some Art is Horribly Broken: Couldn't load PNG file ui/x.png.\n"
              "An error!: a trap's spell is missing\n");
}

TEST(MessageBoxLayout, WrapsAtSpacesNewlinesAndInsideOverlongWordsOnly) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    // 124 pixels wide less two margins of 12: ten bytes a line.
    const Case cases[] = {
        {"", {}},
        {"short", {"short"}},
        {"one two three four", {"one two", "three four"}},
        {"a  b\tc\r", {"a b c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"ends with newline\n\n", {"ends with", "newline"}},
        {"abcdefghijklmnopqrstuvwxy", {"abcdefghij", "klmnopqrst", "uvwxy"}},
        {"see data/ui/broken.png now", {"see", "data/ui/br", "oken.png", "now"}},
        // Each euro sign is three bytes; a cut falls between them, never inside one.
        {"x \xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", {"x", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC", "\xE2\x82\xAC"}},
    };
    for (const Case& c : cases) {
        const MessageBoxLayout layout = layoutMessageBox("Caption", c.text, tenPerByte, kLineHeight, 124, 1000);
        EXPECT_EQ(layout.lines, c.lines) << c.text;
        // Even the empty text gets 124: the largest width allowed wins over the usual smallest
        // width, which is greater.
        EXPECT_EQ(layout.width, 124) << c.text;
        expectButtonCentredAtTheBottom(layout);
    }
}

TEST(MessageBoxLayout, TheBoxFitsItsTextUpToTheLargestSize) {
    const std::string sentence = "The game will now go on without this picture, drawn as an empty square.";
    const MessageBoxLayout small = layoutMessageBox("Murkdelve", "OK then.", tenPerByte, kLineHeight, 560, 480);
    const MessageBoxLayout wide = layoutMessageBox("Murkdelve", sentence, tenPerByte, kLineHeight, 560, 480);
    const MessageBoxLayout tall =
        layoutMessageBox("Murkdelve", sentence + " " + sentence + " " + sentence, tenPerByte, kLineHeight, 560, 480);

    // A short text still gets a box of the smallest width; a longer one grows to its widest line.
    EXPECT_EQ(small.width, 260);
    // The sentence is 71 bytes, 710 pixels, and cannot fit on one line of a box at most 560 wide.
    ASSERT_EQ(wide.lines.size(), 2u);
    EXPECT_EQ(wide.width, std::max(tenPerByte(wide.lines[0]), tenPerByte(wide.lines[1])) + 2 * wide.margin);
    EXPECT_LE(wide.width, 560);
    EXPECT_GT(tall.lines.size(), wide.lines.size());
    // More text adds only line heights; the caption, margins and button take the same room in both
    // boxes.
    EXPECT_EQ(tall.height - wide.height, static_cast<int>(tall.lines.size() - wide.lines.size()) * kLineHeight);
    for (const MessageBoxLayout* layout : {&small, &wide, &tall}) {
        EXPECT_EQ(layout->captionLines, std::vector<std::string>{"Murkdelve"});
        EXPECT_GE(layout->textTop, layout->captionBandHeight + layout->margin);
        expectButtonCentredAtTheBottom(*layout);
    }

    // A caption wider than the text widens the box.
    const MessageBoxLayout captioned =
        layoutMessageBox("Some Art is Horribly Broken", "OK then.", tenPerByte, kLineHeight, 560, 480);
    // The caption is 27 bytes, so 270 pixels, against 80 for the text.
    EXPECT_EQ(captioned.width, 270 + 2 * captioned.margin);
}

TEST(MessageBoxLayout, TextTallerThanTheLargestBoxIsCutWithAnEllipsis) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
    // Forty lines of 20 pixels would need 800, four times the height allowed.
    const MessageBoxLayout layout = layoutMessageBox("Murkdelve", text, tenPerByte, kLineHeight, 300, 200);
    EXPECT_LE(layout.height, 200);
    ASSERT_FALSE(layout.lines.empty());
    EXPECT_LT(layout.lines.size(), 40u);
    EXPECT_EQ(layout.lines.front(), "line 0");
    EXPECT_EQ(layout.lines.back(), "line " + std::to_string(layout.lines.size() - 1) + "...");
    // One more line would not have fitted.
    EXPECT_GT(layout.height + kLineHeight, 200);
    expectButtonCentredAtTheBottom(layout);

    // The ellipsis never makes the last line wider than the box.
    const MessageBoxLayout full =
        layoutMessageBox("Murkdelve", "abcdefghijklmnopqrstuvwxyz0123456789", tenPerByte, kLineHeight, 124, 150);
    ASSERT_FALSE(full.lines.empty());
    // 100 is the width of 124 less two margins of 12. A full line of ten bytes has no room for
    // three dots more, so letters must give way to them.
    EXPECT_LE(tenPerByte(full.lines.back()), 100);
    EXPECT_EQ(full.lines.back().substr(full.lines.back().size() - 3), "...");
}
