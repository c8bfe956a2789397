/*
 * Runs message boxes from scripted input and checks which clicks and keys close them, what they
 * return and what they paint, along with the button images and the level-up tome's animation.
 * Input is queued before the call, because showMessageDialog returns only once something has
 * closed the box. What script::remaining still holds afterwards tells which event gave the answer.
 * The fixture has to write its pictures before loadDialogImages reads them.
 */
#include "engine/modal_dialog.h"

#include "engine/dialog_images.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "platform/input.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::pixelRgb;
using testsupport::writeFixturePicture;

namespace {

// Indexed by button state: 0 normal, 1 hover, 2 pressed. The colours differ so that one pixel
// tells which image was drawn.
constexpr Uint32 kButtonColours[3] = {0x303030, 0x606060, 0x909090};

// On 1024 x 768 the alert panel (500 x 300) lies at (262, 234); every button is 120 x 40, so
// releases count for 478 < y < 510.
struct DialogFixture {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    // The screen member already exists when this body runs, so the layout is computed from its
    // size.
    DialogFixture() {
        computeScreenLayout();
        testsupport::useFixtureUi(folder);
        writeFixturePicture("ui/dialog_alert.png", 500, 300, 0xe0d0b0);
        for (const char* base : {"ui/dialog_but_OK", "ui/dialog_but_yea", "ui/dialog_but_nay"}) {
            for (int state = 0; state < 3; ++state) {
                writeFixturePicture(std::string(base) + std::to_string(state) + ".png", 120, 40, kButtonColours[state]);
            }
        }
        loadDialogImages();
        script::begin();
    }
    ~DialogFixture() {
        script::end();
        freeDialogImages();
        freeEverySprite();  // the level-up tome's animation, cached by the load
    }
};

// The middle of the 1024-wide screen, and a row halfway between the limits 478 and 510.
constexpr int kCx = 512;
constexpr int kBandY = 494;

// The first button answers 0, the second 1.
int twoButtons() { return showMessageDialog("Shall we?", "ui/dialog_but_yea", "ui/dialog_but_nay"); }
int oneButton() { return showMessageDialog("A plain message.", "ui/dialog_but_OK", nullptr); }

}  // namespace

TEST(MessageDialog, TwoButtonsAnswerOnlyInsideTheirFixedBands) {
    DialogFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    struct Case {
        int x, y;
        int result;  // -1: closes nothing
    };
    // The left band covers kCx - 317 to kCx - 1 and the right one kCx + 17 to kCx + 166, both ends
    // included, with a dead gap between them. The cases take the last pixel inside and the first
    // outside; the bands are wider than the drawn buttons.
    const Case cases[] = {
        {kCx - 317, kBandY, 0}, {kCx - 1, kBandY, 0}, {kCx - 318, kBandY, -1}, {kCx, kBandY, -1},
        {kCx + 8, kBandY, -1},  {kCx + 16, kBandY, -1}, {kCx + 17, kBandY, 1}, {kCx + 166, kBandY, 1},
        {kCx + 167, kBandY, -1}, {kCx - 100, 479, 0}, {kCx - 100, 509, 0}, {kCx - 100, 478, -1},
        {kCx - 100, 510, -1},
    };
    for (const Case& c : cases) {
        script::click(c.x, c.y);
        // Neither the keyboard nor another button closes a two-button box.
        script::key(SDLK_RETURN, 13);
        script::click(kCx - 100, kBandY, SDL_BUTTON_RIGHT);
        script::waitFrames(2);
        script::click(kCx + 100, kBandY);  // the answer when the first click closed nothing
        int result = twoButtons();
        // A result of 1 alone is ambiguous, since the fallback click gives it too. Unread events
        // show that the first click answered; none left shows that the box waited for the
        // fallback.
        const size_t unread = script::remaining();
        if (c.result == -1) {
            EXPECT_EQ(result, 1) << c.x << "," << c.y;
            EXPECT_EQ(unread, 0u) << c.x << "," << c.y;
        } else {
            EXPECT_EQ(result, c.result) << c.x << "," << c.y;
            EXPECT_GT(unread, 0u) << c.x << "," << c.y;
        }
        // Drops what an early answer left unread, which would otherwise feed the next case.
        script::begin();
    }
}

TEST(MessageDialog, OneButtonClosesOnItsBandOrReturn) {
    DialogFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    script::click(kCx + 77, kBandY);
    EXPECT_EQ(oneButton(), 1);
    EXPECT_EQ(script::remaining(), 0u);

    // Outside the band (even on the drawn button), a press alone, then Return.
    script::click(kCx + 100, kBandY);
    script::click(kCx - 78, kBandY);
    script::mouseDown(kCx, kBandY);
    script::waitFrames(3);
    // Only the press of Return is queued, so the box closes without waiting for its release.
    // Nothing is left unread, which proves that the events before it did not close the box.
    script::keyDown(SDLK_RETURN, 13);
    EXPECT_EQ(oneButton(), 1);
    EXPECT_EQ(script::remaining(), 0u);
}

TEST(MessageDialog, AClickMadeBeforeItOpenedIsForgotten) {
    DialogFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    // On the right button: were this click kept, the answer would be 1 and not 0.
    script::click(kCx + 100, kBandY);
    flipScreen(g_screen);  // the click is waiting in the queue when the dialog opens
    script::waitFrames(2);
    script::click(kCx - 100, kBandY);
    EXPECT_EQ(twoButtons(), 0);
}

TEST(MessageDialog, DrawsTheAlertCentredWithItsButtonsAtTheBottom) {
    DialogFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    script::mouseMove(kCx + 140, 500);  // over the right button
    script::waitFrames(2);
    script::mouseDown(kCx - 160, 500);  // the left button held down
    script::waitFrames(2);
    script::mouseUp(kCx - 160, 500);
    EXPECT_EQ(twoButtons(), 0);
    // The panel's corners; buttons centred on a quarter and three quarters of it, 16 above the
    // bottom edge. The last frame drawn shows the left button pressed.
    EXPECT_EQ(pixelRgb(g_screen, 262, 234), 0xe0d0b0u);
    EXPECT_EQ(pixelRgb(g_screen, 761, 533), 0xe0d0b0u);
    // The left button's centre is 262 + 125 = 387, so its 120 columns start at 327, and 326 still
    // shows the panel.
    EXPECT_EQ(pixelRgb(g_screen, 262 + 125 - 60, 478), kButtonColours[2]);
    EXPECT_EQ(pixelRgb(g_screen, 262 + 125 - 61, 478), 0xe0d0b0u);
    // The right button spans columns 577 to 696 and rows 478 to 517, so this is its last pixel. It
    // is back to normal because the pointer left it for the left button.
    EXPECT_EQ(pixelRgb(g_screen, 262 + 375 + 59, 517), kButtonColours[0]);
    EXPECT_EQ(pixelRgb(g_screen, 262 + 375 + 59, 518), 0xe0d0b0u);
}

TEST(ImageButton, ShowsNormalHoverOrPressed) {
    ImageButton button;
    SDL_Surface* surfaces[3];
    for (int i = 0; i < 3; ++i) {
        surfaces[i] = testsupport::makeSurface(50, 20);
        button.images[i] = surfaces[i];
    }
    struct Case {
        int x, y;
        Uint8 buttons;
        int image;
    };
    // For a 50 x 20 image at (100, 100) the far edge counts as inside: (150, 120) hovers and x =
    // 151 does not. Only the left mouse button shows the pressed image, and only over the button.
    const Case cases[] = {
        {100, 100, 0, 1}, {150, 120, 0, 1}, {151, 110, 0, 0}, {99, 110, 0, 0},
        {120, 110, SDL_BUTTON(SDL_BUTTON_LEFT), 2}, {120, 110, SDL_BUTTON(SDL_BUTTON_RIGHT), 1},
        {10, 10, SDL_BUTTON(SDL_BUTTON_LEFT), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(button.imageFor(100, 100, c.x, c.y, c.buttons), surfaces[c.image]) << c.x << "," << c.y;
    }
    button.release();
    EXPECT_EQ(button.width(), 0);
}

TEST(DialogImages, FaultTheLevelUpTomePointedIntoTheFreedSpriteCache) {
    DialogFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    ASSERT_NE(g_levelUpTomeAnimation, nullptr);
    freeEverySprite();
    // The animation belongs to the sprite cache, so freeing the cache has to null this pointer
    // too; a later load fills it again.
    EXPECT_EQ(g_levelUpTomeAnimation, nullptr);
    loadDialogImages();
    EXPECT_NE(g_levelUpTomeAnimation, nullptr);
}
