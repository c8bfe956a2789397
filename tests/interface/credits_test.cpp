/*
 * Checks the credits in two ways: one test compares the row table with a fixed sequence of kinds
 * and heights, the other plays the whole screen from a script of waits, keys and clicks. The
 * script is queued before showCredits runs and a frame hook samples one pixel per frame meanwhile,
 * so the results are read after the call has returned.
 */
#include "interface/credits.h"

#include "engine/menu_frame.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "platform/input.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr Uint32 kSepia = 0xd0c0a0;

}  // namespace

TEST(Credits, TheRowsComeInTheirFixedOrderOfKinds) {
    using K = CreditRowKind;
    // Each pair is a kind and the length of its run. The lengths add up to 40, which has to equal
    // kCreditRowCount.
    const std::pair<K, int> runs[] = {
        {K::Heading, 2}, {K::Picture, 6}, {K::Heading, 1}, {K::Picture, 4}, {K::Spacer, 3},
        {K::Heading, 1}, {K::Picture, 5}, {K::Spacer, 2}, {K::Heading, 1}, {K::Text, 5},
        {K::Spacer, 3},  {K::Heading, 1}, {K::Text, 6},
    };
    std::vector<K> expected;
    for (const auto& run : runs) expected.insert(expected.end(), run.second, run.first);
    // This stops the test on a mismatch, because the loop below indexes expected up to
    // kCreditRowCount and would read past the end of a shorter list.
    ASSERT_EQ(expected.size(), static_cast<size_t>(kCreditRowCount));
    for (int i = 0; i < kCreditRowCount; ++i) {
        EXPECT_EQ(creditRowKind(kCreditRows[i]), expected[i]) << "row " << i;
        const int height = expected[i] == K::Heading || expected[i] == K::Spacer ? 48 : 72;
        EXPECT_EQ(creditRowHeight(kCreditRows[i]), height) << "row " << i;
    }
}

// The credits over plain pictures, with the built skill icons.
TEST(Credits, AReleaseAnywhereOrEscapeTurnsThePageAnotherKeyDoesNotAndTheFifthTurnEndsThem) {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    ASSERT_TRUE(screen.ok());
    computeScreenLayout();
    testsupport::useFixtureUi(folder);
    using testsupport::writeFixturePicture;
    writeFixturePicture("ui/menus/bg_stonetile.png", 256, 256, 0x303030);
    writeFixturePicture("ui/menus/bg_paintingframe.png", 16, 16, 0x101010);
    writeFixturePicture("ui/menus/topbar_horz_tile_bg.png", 64, 32, 0x202020);
    writeFixturePicture("ui/menus/menubg_sepia.jpg", 800, 600, kSepia);
    writeFixturePicture("ui/menus/title_credits.png", 300, 60, 0x605040);
    script::begin();

    // The middle of the first picture row (x0 = 176, the rows from y 84; two headings above it)
    // on every frame.
    static std::vector<Uint32> iconMiddles;
    iconMiddles.clear();
    // The lambda captures nothing and reaches the vector because it is static. The sampled point
    // is (208, 212): 84 plus two headings of 48 plus 32 into the picture row.
    setFrameHook([] { iconMiddles.push_back(testsupport::pixelRgb(g_screen, 176 + 32, 84 + 96 + 32)); });
    script::waitFrames(5);
    script::key(SDLK_a, 'a');
    script::key(SDLK_RETURN, 13);
    const bool byClick[kCreditPageCount] = {true, false, true, false, true};
    for (bool click : byClick) {
        script::waitFrames(5);
        if (click) {
            script::click(1000, 700);
        } else {
            script::key(SDLK_ESCAPE, 27);
        }
    }
    showCredits();
    setFrameHook(nullptr);
    // Every turn was read, and no more: a key that turned a page would have left the last one.
    EXPECT_EQ(script::remaining(), 0u);
    script::end();

    EXPECT_EQ(g_menuBackground, nullptr);
    ASSERT_FALSE(iconMiddles.empty());
    // A first sample that is still sepia would mean that the background showed where the first
    // picture belongs.
    EXPECT_NE(iconMiddles.front(), kSepia);
}
