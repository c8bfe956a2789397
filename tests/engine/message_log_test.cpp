/*
 * Checks how the message log wraps, stacks, scrolls and draws its lines, on a scripted clock and a
 * headless screen. The tests share two globals with the engine: g_messageLog, whose lines carry
 * their own y, and g_messageLogScrollTime, the tick from which the next scroll step is timed.
 * Messages go in through addMessage; drawMessageLog then both paints the lines and moves them, so
 * a test steers scrolling by advancing the clock or by setting the timer itself.
 */
#include "engine/message_log.h"

#include "engine/fonts.h"
#include "engine/text.h"
#include "platform/input.h"
#include "engine/screen.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MessageLog : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs. The log is cleared after
    // script::begin because clearing stamps the scroll timer with the current tick, which has to
    // be the scripted one.
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        script::begin(10000);
        clearMessageLog();
        h = textHeight("x", g_fontSmall);
        ASSERT_GT(h, 0);
    }
    void TearDown() override { script::end(); }

    void addLines(int n) {
        for (int i = 0; i < n; ++i) addMessage("line " + std::to_string(i));
    }
    // Draws once per virtual millisecond for `ms` milliseconds.
    void runFor(int ms) {
        for (int i = 0; i < ms; ++i) {
            script::advanceClock(1);
            drawMessageLog();
        }
    }
    std::vector<int> ys() const {
        std::vector<int> out;
        for (const MessageLine& line : g_messageLog) out.push_back(line.y);
        return out;
    }

    // The folder is built before the screen and destroyed after it.
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    int h = 0;
};

}  // namespace

TEST_F(MessageLog, MessagesWrapAt595PixelsIntoConsecutiveLines) {
    addMessage("The rat bites you.");
    ASSERT_EQ(g_messageLog.size(), 1u);
    EXPECT_EQ(g_messageLog[0].text, "The rat bites you.");
    EXPECT_EQ(g_messageLog[0].y, 0);

    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "word" + std::to_string(i) + " ";
    addMessage(longText);
    ASSERT_GT(g_messageLog.size(), 2u);
    for (size_t i = 1; i < g_messageLog.size(); ++i) {
        EXPECT_EQ(g_messageLog[i].y, g_messageLog[i - 1].y + h);
        // A wrapped line keeps the space behind its last word, so it may pass 595 by the width of
        // one space.
        EXPECT_LE(textWidth(g_messageLog[i].text.c_str(), g_fontSmall), 595 + textWidth(" ", g_fontSmall));
    }

    // A single word wider than the log stands on its own line, whole.
    std::string giant(200, 'W');
    size_t before = g_messageLog.size();
    addMessage("a " + giant + " b");
    // Three lines: "a ", the giant word with its trailing space, and "b".
    ASSERT_EQ(g_messageLog.size(), before + 3);
    EXPECT_EQ(g_messageLog[before + 1].text, giant + " ");
}

TEST_F(MessageLog, AnEmptyMessageTakesOneLineHeight) {
    addMessage("");
    addMessage("  ");
    addMessage("after");
    ASSERT_EQ(g_messageLog.size(), 3u);
    EXPECT_EQ(g_messageLog[0].text, "");
    EXPECT_EQ(ys(), (std::vector<int>{0, h, 2 * h}));
}

TEST_F(MessageLog, FourLinesNeverScroll) {
    addLines(4);
    std::vector<int> start = ys();
    runFor(5000);
    EXPECT_EQ(ys(), start);
}

TEST_F(MessageLog, FiveLinesCreepUpUntilFourRemain) {
    addLines(5);
    // Times the first step from here; the interval has to be exceeded, so 20 ms moves nothing and
    // the 21st moves one pixel.
    g_messageLogScrollTime = getTicksLogged();
    script::advanceClock(20);
    drawMessageLog();
    EXPECT_EQ(g_messageLog.front().y, 0) << "20 ms is not more than the interval";
    script::advanceClock(1);
    drawMessageLog();
    EXPECT_EQ(g_messageLog.front().y, -1);

    // The oldest goes once it is wholly above the screen; then four remain and the log rests.
    runFor(21 * (h + 1));
    ASSERT_EQ(g_messageLog.size(), 4u);
    EXPECT_EQ(g_messageLog.front().text, "line 1");
    std::vector<int> rest = ys();
    // The oldest line went when its bottom passed above 0, at y = -h - 1, which leaves the next
    // one, h lower, at -1. The log rests there and does not settle back to 0.
    EXPECT_EQ(rest.front(), -1);
    runFor(3000);
    EXPECT_EQ(ys(), rest);
}

TEST_F(MessageLog, TheMoreLinesWaitTheShorterTheStep) {
    struct Case {
        int lines;
        Uint32 interval;
    };
    // The counts sit on both sides of each change of pace: 10 and 11 lines, then 20 and 21.
    const Case cases[] = {{5, 20}, {10, 20}, {11, 5}, {20, 5}, {21, 2}, {40, 2}};
    for (const Case& c : cases) {
        clearMessageLog();
        addLines(c.lines);
        Uint32 now = getTicksLogged();
        g_messageLogScrollTime = now - c.interval;
        drawMessageLog();
        EXPECT_EQ(g_messageLog.front().y, 0) << c.lines << " lines, not past the interval";
        g_messageLogScrollTime = now - c.interval - 1;
        drawMessageLog();
        EXPECT_EQ(g_messageLog.front().y, -1) << c.lines << " lines, past the interval";
        // However long it has been, one call moves one pixel.
        g_messageLogScrollTime = now - 100000;
        drawMessageLog();
        EXPECT_EQ(g_messageLog.front().y, -2) << c.lines;
    }
}

TEST_F(MessageLog, FirstLineIntoAnEmptyLogStartsAtTheTop) {
    addLines(5);
    runFor(3000);
    // Empties the list directly, so the new line has to start at 0 without the help of
    // clearMessageLog.
    g_messageLog.clear();
    addMessage("fresh");
    EXPECT_EQ(g_messageLog.front().y, 0);
}

TEST_F(MessageLog, DrawsWhiteTextWithAShadowAndStopsBelowTheTopBand) {
    for (int i = 0; i < 8; ++i) addMessage("MMMMMMMMMMMMMMMM");
    testsupport::fillRgb(g_screen, 0x404040);
    // No time has passed since this stamp, so the draw moves nothing and the first line stays at y
    // = 0.
    g_messageLogScrollTime = getTicksLogged();
    drawMessageLog();

    bool white = false, black = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 100; x < 200; ++x) {
            Uint32 p = testsupport::pixelRgb(g_screen, x, y);
            white = white || p == 0xffffff;
            // The shadow counts as dark below 0x30 in all three channels, which the 0x40
            // background cannot meet.
            black = black || ((p >> 16) < 0x30 && ((p >> 8) & 0xff) < 0x30 && (p & 0xff) < 0x30);
        }
    }
    EXPECT_TRUE(white);
    EXPECT_TRUE(black);

    // The first line whose bottom passes 60 is the last drawn.
    int lastDrawnBottom = 0;
    // With h = 20 the bottoms are 20, 40, 60 and 80; 60 does not pass the limit, so the fourth
    // line is the last drawn.
    for (const MessageLine& line : g_messageLog) {
        lastDrawnBottom = line.y + h;
        if (lastDrawnBottom > 60) break;
    }
    for (int y = lastDrawnBottom + 2; y < 8 * h; ++y) {
        for (int x = 100; x < 300; ++x) {
            ASSERT_EQ(testsupport::pixelRgb(g_screen, x, y), 0x404040u) << x << "," << y;
        }
    }
}

TEST_F(MessageLog, ClearingEmptiesTheLogAndRestartsTheTimer) {
    addLines(6);
    script::advanceClock(777);
    clearMessageLog();
    EXPECT_TRUE(g_messageLog.empty());
    EXPECT_EQ(g_messageLogScrollTime, getTicksLogged());
}
