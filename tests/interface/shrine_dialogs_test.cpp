// The shrines' dialogs on a headless screen with fixture pictures: the fountain question's
// buttons, the notices closed by a release or Return, the tithe line and the anvil's rows.
#include "interface/shrine_dialogs.h"

#include "creatures/game_events.h"
#include "creatures/player.h"
#include "engine/dialog_images.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite_purge.h"
#include "platform/input.h"
#include "shell/game_event_windows.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "things/fountain.h"
#include "world/buff.h"

#include <gtest/gtest.h>

namespace {

// The question (414 x 410) lies at (305, 179) on 1024 x 768: its buttons answer for releases
// strictly inside 322..482 (leave) and 542..702 (drink), 539 < y < 571.
struct ShrineDialogs : testing::Test {
    // The pictures have to be written before loadDialogImages runs, and the screen layout has to
    // be computed for a 1024 x 768 screen, or the fixed points the tests click would miss the
    // buttons.
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        testsupport::useFixtureUi(folder);
        testsupport::writeFixturePicture("ui/fountain_bg_drink.png", 414, 410, 0x80a0c0);
        testsupport::writeFixturePicture("ui/fountain_bg_text.png", 418, 380, 0x80a0c0);
        loadDialogImages();
        script::begin();
    }
    void TearDown() override {
        script::end();
        freeDialogImages();
        freeEverySprite();
        clearGameEvents();
    }
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
};

}  // namespace

TEST_F(ShrineDialogs, TheFountainAnswersReleasesOfAnyButtonOnItsButtonsOnly) {
    ASSERT_NE(g_fountainDrinkSurface, nullptr);
    struct Case {
        int x, y;
        Uint8 button;
        int result;
    };
    // The last case is the first point inside the drink button: 543 is just past 542, and 540 just
    // past 539.
    const Case cases[] = {{600, 555, SDL_BUTTON_RIGHT, 1}, {400, 555, SDL_BUTTON_LEFT, 0}, {543, 540, SDL_BUTTON_LEFT, 1}};
    for (const Case& c : cases) {
        // Return and a release beside the buttons do nothing.
        script::keyDown(SDLK_RETURN, '\r');
        // The gap between the buttons, from 482 to 542; the next release falls on the drink
        // button's left edge, which does not count either.
        script::click(512, 555);
        script::click(542, 555);
        script::click(c.x, c.y, c.button);
        EXPECT_EQ(showFountainDialog(), c.result) << c.x << "," << c.y;
        // Had one of the earlier inputs closed the question, the later ones would still be queued.
        // For the drink cases the answer alone would not show this, as a wrongly counted edge also
        // gives 1.
        EXPECT_EQ(script::remaining(), 0u);
    }
}

TEST_F(ShrineDialogs, ReturnOrAnyReleaseClosesEveryNotice) {
    // The lambdas capture nothing, so they convert to plain function pointers and notices with
    // different arguments can share one loop.
    const std::vector<void (*)()> notices = {[] { showFountainResultDialog("The water tastes of pennies."); },
                                             [] { showHerringGodDialog(nullptr); }, [] { showTitheDialog(0); },
                                             [] { showAnvilDialog(nullptr, true, "Blessed."); }};
    for (auto notice : notices) {
        script::keyDown(SDLK_RETURN, '\r');
        // Each notice is opened twice, first closed by Return and then by a middle-button release
        // far from the panel.
        notice();
        script::click(10, 10, SDL_BUTTON_MIDDLE);
        notice();
        EXPECT_EQ(script::remaining(), 0u);
    }
    EXPECT_EQ(titheLine(0), "You have tithed 0 pieces of herring.");
}

TEST_F(ShrineDialogs, DecliningToDrinkKeepsTheFountainWet) {
    Fountain fountain;
    // Queued before the event is handled, since the window runs until it gets an answer. The point
    // lies on the leave button.
    script::click(400, 555);
    openWindowForGameEvent(GameEvent{GameEventKind::kFountainUsed, &fountain});
    EXPECT_EQ(fountain.dry, 0);
}

TEST(AnvilVerdictRows, NonZeroEntriesInOrderSpacedByTheirCount) {
    // Needs neither screen nor pictures: the rows are worked out from the numbers alone.
    Buff stats("Stats", "");
    stats.primary[0] = 2;
    stats.primary[3] = -1;
    stats.primary[5] = 4;
    stats.damage[7] = -3;
    const auto rows = anvilStatRows(stats);
    ASSERT_EQ(rows.size(), 4u);
    // Damage makes up row 0 and the primary bonuses row 2. Rows without bonuses stay in the result
    // as empty ones, so a row's index keeps its meaning.
    ASSERT_EQ(rows[0].size(), 1u);
    EXPECT_EQ(rows[0][0].value, -3);
    EXPECT_TRUE(rows[1].empty());
    ASSERT_EQ(rows[2].size(), 3u);
    EXPECT_EQ(rows[2][1].value, -1);
    // The colour follows the entry's place in the buff (5), not its place in the row (2), so
    // skipped zeros do not shift the colours.
    EXPECT_EQ(rows[2][2].colourIndex, 5);
    EXPECT_TRUE(rows[3].empty());
    // Three primary bonuses stand 68 pixels apart.
    EXPECT_EQ(anvilRowIconX(100, 1, 3) - anvilRowIconX(100, 0, 3), 68);
    // With three icons the row starts at 100 + 304 = 404, and the third stands 2 * 68 = 136
    // further on, at 540.
    EXPECT_EQ(anvilRowIconX(100, 2, 3), 100 + 304 + 136);
}
