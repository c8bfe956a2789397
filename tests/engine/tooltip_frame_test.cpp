// The tooltip widget: the sizes of its boxes, where they go beside the pointer, the star bar and
// the spacing of a row of icons.
#include "engine/tooltip_frame.h"

#include "engine/fonts.h"
#include "engine/screen.h"
#include "engine/text.h"
#include "platform/input.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::PointerAt;

// The edge cases depend on this size: the positions near the right and bottom edges are worked out
// for 1024 by 768.
struct TooltipFrame : testing::Test {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
};

int smallWidth(const char* text) { return textWidth(text, g_fontSmall); }

}  // namespace

TEST_F(TooltipFrame, PlainBoxesAreSizedByTheirTextsAndFlipAtTheScreensEdges) {
    ASSERT_TRUE(screen.ok());
    const char* longBody = "A body long enough to wrap over more than one line of a box of the least width it may have.";
    struct Case {
        const char* name;
        int mouseX, mouseY;
        const char* title;
        const char* subtitle;
        const char* body;
        int width, left, top;  // -1: not checked
        int height;
    };
    const int titleWidth = smallWidth("Lantern");
    // The box normally stands 24 right of and below the pointer. From x 1000 it would start at
    // 1024, so it goes to the left and ends 8 short of the pointer; from y 750 it would start at
    // 774, so its top becomes 729. The width is the title's plus 6, but a body that is not null,
    // even an empty one, makes it 166, which is 160 for the text plus 6. A subtitle raises the
    // height from 19 to 35.
    const Case cases[] = {
        {"title only", 100, 100, "Lantern", nullptr, nullptr, titleWidth + 6, 124, 124, 19},
        {"empty body still widens", 100, 100, "Lantern", nullptr, "", 166, 124, 124, 19},
        {"subtitle adds a line", 100, 100, "Lantern", "Use", nullptr, titleWidth + 6, 124, 124, 35},
        {"near the right edge", 1000, 100, "Lantern", nullptr, nullptr, titleWidth + 6, 1000 - (titleWidth + 6) - 8, 124, 19},
        {"near the bottom edge", 100, 750, "Lantern", nullptr, nullptr, titleWidth + 6, 124, 750 - 16 - 5, 19},
        {"body wraps", 100, 100, "Lantern", nullptr, longBody, 166, 124, 124, 19 + measureWrappedText(longBody, g_fontSmall, 160)},
    };
    for (const Case& c : cases) {
        PointerAt pointer(c.mouseX, c.mouseY);
        const TooltipBox box = showTextTooltip(c.title, c.subtitle, c.body, 4);
        EXPECT_EQ(box.width, c.width) << c.name;
        EXPECT_EQ(box.height, c.height) << c.name;
        EXPECT_EQ(box.left, c.left) << c.name;
        EXPECT_EQ(box.top, c.top) << c.name;
    }
    PointerAt pointer(100, 100);
    EXPECT_EQ(showTextTooltip("", nullptr, "body", 4).width, 0) << "an empty title draws nothing";
}

TEST_F(TooltipFrame, TheBoxIsFilledBlackOutToItsBorder) {
    ASSERT_TRUE(screen.ok());
    testsupport::fillRgb(g_screen, 0x808080);
    PointerAt pointer(100, 100);
    const TooltipBox box = showTextTooltip("Lantern", nullptr, nullptr, 4);
    // The returned box leaves out the border, and the black goes 4 pixels further on each side.
    // With left at 124, column 120 is black and 119 is still grey. On the right the black ends at
    // right() + 3, since the border's four columns start at right() itself.
    EXPECT_EQ(testsupport::pixelRgb(g_screen, box.left - 4, box.top - 4), 0x000000u);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, box.right() + 3, box.bottom() + 3), 0x000000u);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, box.left - 5, box.top), 0x808080u);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, box.right() + 4, box.top), 0x808080u);
}

TEST_F(TooltipFrame, TenStarsForAQualityOfZeroOrMoreAndNoneTakingNoRoomBelowIt) {
    ASSERT_TRUE(screen.ok());
    // Plain coloured squares replace the star pictures, so one pixel tells full from empty. The
    // kept pointers go back at the end, so the checks in between must be EXPECT: a failed ASSERT
    // would return early and leave the globals on the test surfaces.
    SDL_Surface* keptFull = g_qualityStarFull;
    SDL_Surface* keptEmpty = g_qualityStarEmpty;
    g_qualityStarFull = testsupport::makeSurface(8, 8);
    g_qualityStarEmpty = testsupport::makeSurface(8, 8);
    testsupport::fillRgb(g_qualityStarFull, 0xffff00);
    testsupport::fillRgb(g_qualityStarEmpty, 0x0000ff);

    testsupport::fillRgb(g_screen, 0x000000);
    drawQualityStars(10, 20, 0);
    // Stars stand 9 apart, so the tenth is sampled at 92 and an eleventh would show at 101.
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 11, 20), 0x0000ffu);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 11 + 9 * 9, 20), 0x0000ffu);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 11 + 9 * 10, 20), 0x000000u) << "ten stars, no more";

    drawQualityStars(10, 40, 3);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 11 + 9 * 2, 40), 0xffff00u);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 11 + 9 * 3, 40), 0x0000ffu);

    testsupport::fillRgb(g_screen, 0x000000);
    drawQualityStars(10, 20, -1);
    EXPECT_EQ(testsupport::inkBounds(g_screen, 0x000000).w, 0);

    PointerAt pointer(100, 100);
    // A quality of 0 still costs 11 pixels of height although no star is full; only the negative
    // one drops the bar.
    const int withStars = drawTooltipBox("Lantern", "Tool", nullptr, 0, nullptr).height;
    const int without = drawTooltipBox("Lantern", "Tool", nullptr, -1, nullptr).height;
    EXPECT_EQ(withStars - without, 11);

    SDL_FreeSurface(g_qualityStarFull);
    SDL_FreeSurface(g_qualityStarEmpty);
    g_qualityStarFull = keptFull;
    g_qualityStarEmpty = keptEmpty;
}

TEST(TooltipRow, EntriesSpreadOverTheContentWidthAndAnEmptyRowDividesByNothing) {
    // Seven entries in 160 pixels stand 2 * (160 / 14) = 22 apart.
    EXPECT_EQ(statRowEntryX(50, 0, 7, 160), 53);
    EXPECT_EQ(statRowEntryX(50, 1, 7, 160), 75);
    EXPECT_EQ(statRowEntryX(50, 6, 7, 160), 53 + 6 * 22);
    // 208 / 6 is 34, doubled 68, so entry 2 stands at 139. Dividing by 3 directly would give steps
    // of 69, so the rounding has to come before the doubling.
    EXPECT_EQ(statRowEntryX(0, 2, 3, 208), 3 + 2 * 2 * 34);
    EXPECT_EQ(statRowEntryX(50, 0, 0, 160), 53);
}

TEST_F(TooltipFrame, TheHelpBoxWaitsForReturnOrAButtonReleaseAndNothingElse) {
    ASSERT_TRUE(screen.ok());
    const struct {
        const char* name;
        void (*close)();
    } closers[] = {
        {"Return", [] { script::keyDown(SDLK_RETURN, '\r'); }},
        {"left release", [] { script::mouseUp(300, 300); }},
        {"right release", [] { script::mouseUp(300, 300, SDL_BUTTON_RIGHT); }},
    };
    for (const auto& c : closers) {
        // The call below returns only once the box is closed, so the whole script is queued first.
        // The key and the pointer move are events the box must ignore.
        script::begin(0);
        script::key(SDLK_a, 'a');
        script::mouseMove(10, 10);
        script::waitFrames(3);
        c.close();
        // Counted from here, the three waited frames and the one that brings the closing event
        // make at least 4. Closing early would also leave events in remaining().
        const int framesBefore = script::framesSeen();
        showModalTooltip("Each slot takes what fits it.", 700, 740, 4);
        EXPECT_EQ(script::remaining(), 0u) << c.name;
        EXPECT_GE(script::framesSeen() - framesBefore, 4) << c.name << ": the other events did not close it";
        script::end();
    }
}
