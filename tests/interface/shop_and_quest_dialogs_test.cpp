// The shop dialog's hit band and buttons, and the quest dialogs' answer areas and reward name, on
// fixture pictures at 1024 x 768.
#include "interface/quest_dialogs.h"
#include "interface/shop_dialog.h"

#include "engine/dialog_images.h"
#include "engine/fonts.h"
#include "engine/screen_layout.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "engine/text.h"
#include "platform/input.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "things/misc_item.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::writeFixturePicture;

namespace {

// The bigger alert (600 x 400) lies at (212, 184): buttons of 120 x 40 stand at x 252, 452 and
// 652 from y 528, and releases count for 528 < y < 560. The quest offer (400 x 420) lies at
// (312, 174).
struct DialogPictures {
    // The folder and screen are members, so they are ready before the constructor's body writes
    // and loads pictures, and they outlast the destructor's body, which frees them.
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    // ASSERT macros cannot be used in a constructor, so each test checks screen.ok() itself.
    DialogPictures() {
        computeScreenLayout();
        testsupport::useFixtureUi(folder);
        writeFixturePicture("ui/dialog_alert_bigger.png", 600, 400, 0xe0d0b0);
        writeFixturePicture("ui/gameplay/questoffer_bg.png", 400, 420, 0xd0c0a0);
        for (const char* base : {"ui/dialog_but_Buy", "ui/dialog_but_DontBuy", "ui/dialog_but_PickUp", "ui/dialog_but_Sell",
                                 "ui/dialog_but_DontSell", "ui/dialog_gbut_accept", "ui/dialog_gbut_decline"}) {
            // Each button has three pictures, numbered 0 to 2 at the end of the file name.
            for (int state = 0; state < 3; ++state) {
                writeFixturePicture(std::string(base) + std::to_string(state) + ".png", 120, 40, 0x303030);
            }
        }
        // Comes after the fixture pictures are written, so that they are there to be loaded.
        loadDialogImages();
        script::begin();
    }
    ~DialogPictures() {
        script::end();
        freeDialogImages();
        freeEverySprite();
        clearTweakDB();
    }
};

}  // namespace

// Every case queues its whole input before opening the dialog, because the call returns only once
// an answer is given. The release under test comes first, then Return, then a release known to
// answer.
TEST(ShopDialog, OnlyAReleaseOnAButtonInsideTheBandAnswersAndReturnNever) {
    DialogPictures fixture;
    ASSERT_TRUE(fixture.screen.ok());
    Misc good(kMiscLockpick);
    struct Case {
        const char* what;
        bool purchase;
        int x, y;
        int result;  // -1: closes nothing
    };
    const Case cases[] = {
        {"buy", true, 262, 540, 0},
        {"pick up", true, 700, 540, 2},
        {"the gap between buttons", true, 400, 540, -1},
        {"on a button below the band", true, 262, 565, -1},
        {"on the band's edge", true, 262, 528, -1},
        {"a sale's third place", false, 700, 540, -1},
        {"sell", false, 262, 540, 0},
    };
    for (const Case& c : cases) {
        script::click(c.x, c.y);
        script::key(SDLK_RETURN, 13);
        script::waitFrames(2);
        // This point lies on the second button (x 452 to 572), whose answer is 1.
        script::click(462, 540);  // the answer when the first release closed nothing
        const int result = c.purchase
                               ? showShopDialog(&good, "ui/dialog_but_Buy", "ui/dialog_but_DontBuy", "ui/dialog_but_PickUp")
                               : showShopDialog(&good, "ui/dialog_but_Sell", "ui/dialog_but_DontSell", nullptr);
        EXPECT_EQ(result, c.result == -1 ? 1 : c.result) << c.what;
        // Tells which release gave the answer. If the first one closed the dialog, the last is
        // still queued; if it did not, everything has been read. Were Return to close the dialog,
        // the last release would be left over and the cases with -1 would fail here.
        EXPECT_EQ(script::remaining() == 0, c.result == -1) << c.what;
        // Starts a new script, so a release left unread does not answer the next case.
        script::begin();
    }
}

TEST(QuestDialogs, AnyButtonAnswersTheOfferInsideItsStrictArea) {
    DialogPictures fixture;
    ASSERT_TRUE(fixture.screen.ok());
    // The offer's top left corner; the points below are given relative to it.
    const int dx = 312, dy = 174;
    struct Case {
        const char* what;
        int x, y;
        Uint8 button;
        int result;
    };
    // The areas leave out their edges: a release at 87 across or 372 down does not count, while
    // (100, 380) does. The first case uses the right button to show that the answer is not tied to
    // the left one.
    const Case cases[] = {
        {"a right release accepts", dx + 100, dy + 380, SDL_BUTTON_RIGHT, 0},
        {"the top edge closes nothing", dx + 100, dy + 372, SDL_BUTTON_LEFT, -1},
        {"the accept area's left edge closes nothing", dx + 87, dy + 380, SDL_BUTTON_LEFT, -1},
    };
    for (const Case& c : cases) {
        script::click(c.x, c.y, c.button);
        script::waitFrames(2);
        // Answers 1 when the release under test closed nothing, with the same check on leftover
        // input as in the shop test.
        script::click(dx + 250, dy + 380);  // decline
        EXPECT_EQ(showQuestOfferDialog("Go forth!", "ui/dialog_gbut_accept", "ui/dialog_gbut_decline"),
                  c.result == -1 ? 1 : c.result)
            << c.what;
        EXPECT_EQ(script::remaining() == 0, c.result == -1) << c.what;
        script::begin();
    }
}

TEST(QuestDialogs, ALongRewardNameIsRaisedByHalfItsHeight) {
    DialogPictures fixture;
    ASSERT_TRUE(fixture.screen.ok());
    Misc shortName(kMiscQuestArtifact), longName(kMiscQuestArtifact);
    shortName.name = "Axe";
    longName.name = "The Unreasonably Long and Thoroughly Overdescribed Ceremonial Halberd of the Ninth Damp Cellar";
    // Heights are measured in the medium font, wrapped at 287 pixels, and not written as numbers,
    // so the test does not depend on the font's line height.
    const int shortHeight = measureWrappedText(shortName.name.c_str(), g_fontMedium, 287);
    const int longHeight = measureWrappedText(longName.name.c_str(), g_fontMedium, 287);
    // Makes sure the long name really wraps over several lines; otherwise the comparison below
    // would prove little.
    ASSERT_GT(longHeight, 2 * shortHeight);
    // Both tops start from the same 0, so the base position cancels out and only the raise
    // remains. With heights of 20 and 100, for example, the long name would start 40 pixels
    // higher.
    EXPECT_EQ(questRewardNameTop(&shortName, 0) - questRewardNameTop(&longName, 0), (longHeight - shortHeight) / 2);
    // Any release closes the notice.
    script::click(10, 10, SDL_BUTTON_RIGHT);
    showQuestCompleteDialog(&longName);
    // The release at (10, 10), far from the middle of the screen, was read and ended the notice.
    EXPECT_EQ(script::remaining(), 0u);
}
