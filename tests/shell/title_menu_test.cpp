/*
 * Runs the title screens (main menu, quit confirmation, difficulty and hero name) on a headless
 * window against small fixture pictures. Apart from the hover table, which calls its function
 * directly, a test first queues input through script and then calls the screen, which reads that
 * queue until it has an answer. The queue must therefore be filled before the call. Results are
 * judged by the return value, by globals such as g_titleShown and g_permadeathChoice, and by the
 * pixels the last frame left in g_screen. A script::remaining() of zero shows that the screen did
 * not return before the final scripted event.
 */
#include "shell/title_menu.h"

#include "creatures/player.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"

#include "engine/dialog_images.h"
#include "platform/input.h"
#include "engine/menu_frame.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "interface/skill_select.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/title_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>
#include <string>

using testsupport::pixelRgb;
using testsupport::writeFixturePicture;

namespace {

// Flat colours that differ from each other, so a single pixel tells which mark was drawn and
// where.
constexpr Uint32 kBigMark = 0xc00000;
constexpr Uint32 kSmallMark = 0x00c000;

// The shared title art (support/title_fixture.h) and the difficulty marks, 40 x 40 and 20 x 20,
// on a headless screen.
struct TitleFixture {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    // The fixture pictures are written before loadDialogImages and before a test opens a screen,
    // so the files exist by the time they are wanted. The two globals are overwritten only here in
    // the body, after the members below have saved their earlier values.
    explicit TitleFixture(int width = 1024, int height = 768) : screen(width, height) {
        computeScreenLayout();
        testsupport::useFixtureUi(folder);
        testsupport::writeTitleFixtureArt();
        writeFixturePicture("ui/menus/difficulty_x.png", 40, 40, kBigMark);
        writeFixturePicture("ui/menus/difficulty_x_small.png", 20, 20, kSmallMark);
        loadDialogImages();
        g_titleShown = false;  // the first visit, unless a test says otherwise
        g_permadeathChoice = true;  // as a run starts, whatever earlier tests chose
        script::begin();
    }
    // The body runs before the members are destroyed, so the screen and the working folder still
    // exist while the dialog images are freed.
    ~TitleFixture() {
        script::end();
        freeDialogImages();
        g_titleShown = titleShownBefore;
        g_permadeathChoice = permadeathBefore;
    }
    // Member initialisers run before the constructor's body, so these hold what earlier tests left
    // and not the values the fixture sets.
    const bool titleShownBefore = g_titleShown;
    const bool permadeathBefore = g_permadeathChoice;
};

// Points at entry i of the fixture panel, lets the menu see it, and clicks.
void clickEntry(int i) {
    // Entries are 44 pixels apart and begin 64 below the panel's top, and the click lands 10 into
    // the row: entry 5 is clicked at 64 + 220 + 10 = 294 below the top. The panel is placed from
    // the current screen size, so the fixture must be standing before this is called.
    int panelX, panelY;
    mainMenuPanelPosition(g_screenWidth, g_screenHeight, &panelX, &panelY);
    script::mouseMove(panelX + 100, panelY + 64 + 44 * i + 10);
    script::waitFrames(1);
    script::click(panelX + 100, panelY + 64 + 44 * i + 10);
}

}  // namespace

TEST(MainMenu, HoverFollowsThePanelRows) {
    int panelX, panelY;
    mainMenuPanelPosition(1280, 720, &panelX, &panelY);
    ASSERT_EQ(panelX, 800);
    ASSERT_EQ(panelY, 180);
    struct Case {
        int x, y, entry;
    };
    // The panel is 300 x 380 at (800, 180). A y of 300 is 120 below its top; less the 64 above the
    // entries that leaves 56, which is past one 44-pixel row and so in the second. The first entry
    // also answers in the space above its row, from 33 below the top. The bottom edge, 180 + 380 =
    // 560, still counts as inside, while the side edges 800 and 1100 do not.
    const Case cases[] = {
        {900, 215, kMenuNewGame},  // 35 below the panel's top
        {900, 213, kMenuNewGame},
        {900, 212, -1},
        {800, 300, -1},  // both sides strict
        {801, 300, kMenuLoadGame},
        {1099, 300, kMenuLoadGame},
        {1100, 300, -1},
        {900, 244 + 44 * 5, kMenuQuit},
        {900, 244 + 44 * 6, kMenuNothing},  // below the last entry
        {900, 560, kMenuNothing},
        {900, 561, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mainMenuHoveredEntry(c.x, c.y, panelX, panelY, 300, 380), c.entry) << c.x << "," << c.y;
    }
}

TEST(MainMenu, ThePaintingShowsAloneOnTheFirstVisitOnly) {
    TitleFixture fixture(1280, 720);
    ASSERT_TRUE(fixture.screen.ok());
    ASSERT_FALSE(g_titleShown);
    script::waitFrames(3);
    script::key(SDLK_SPACE, ' ');  // ends the painting
    script::waitFrames(2);
    script::click(200, 200);  // outside the panel: nothing
    script::waitFrames(2);
    clickEntry(kMenuQuit);
    EXPECT_EQ(mainMenu(), kMenuQuit);
    EXPECT_TRUE(g_titleShown);
    EXPECT_EQ(g_menuBackground, nullptr);

    // Later visits go straight to the entries: the first click chooses.
    for (int entry = kMenuNewGame; entry <= kMenuQuit; ++entry) {
        // No key or wait comes first, because g_titleShown stays set from the call above. If the
        // painting came up again, the single click meant for the entry would have to get past it.
        clickEntry(entry);
        EXPECT_EQ(mainMenu(), entry);
    }
    EXPECT_EQ(script::remaining(), 0u);
}

TEST(MainMenu, NormalEntriesAreNotBakedOverTheHighlight) {
    TitleFixture fixture(1280, 720);
    ASSERT_TRUE(fixture.screen.ok());
    constexpr Uint32 kLit = 0xff0000, kNormal = 0x0000ff;
    // The left half of a normal picture is clear and its lit twin is solid. A highlight left
    // underneath a normal entry would therefore show through on the left.
    for (const char* entry : {"newgame", "loadgame", "highscores", "credits", "tutorial", "quit"}) {
        const std::string base = std::string("ui/menus/main_") + entry;
        writeFixturePicture(base + "1.png", 200, 30, kLit);
        // Words on the right, nothing on the left.
        writeFixturePicture(base + "0.png", 200, 30, kNormal, 100, testsupport::kFixtureClear);
    }
    g_titleShown = true;
    clickEntry(kMenuQuit);
    EXPECT_EQ(mainMenu(), kMenuQuit);
    // The last frame: Quit highlighted, the others normal with the panel showing through.
    const int x = 800 + 56, y = 180 + 64;
    // Ten pixels into the picture is the clear half, so the panel's own colour must appear. The
    // pointer rests on Quit, which makes New Game, the top row, a normal entry.
    EXPECT_EQ(pixelRgb(g_screen, x + 10, y + 10), 0x605040u);
    // Blended at full alpha, so within a step of the picture's colour.
    const Uint32 normal = pixelRgb(g_screen, x + 150, y + 10);
    EXPECT_LE(normal >> 16, 2u);
    EXPECT_LE((normal >> 8) & 0xff, 2u);
    EXPECT_GE(normal & 0xff, 0xfdu);
    // Quit is five rows down, and its left side is lit because the highlighted picture has no
    // clear half.
    EXPECT_EQ(pixelRgb(g_screen, x + 10, y + 44 * 5 + 10), kLit);
}

TEST(MainMenu, ThePaintingGivesWayAfterFourSecondsAndClosingTheWindowIsReported) {
    TitleFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    // Closing the window during the painting returns without marking the title as shown, so the
    // next call starts with the painting again and the wait below has something to outlast.
    script::quitEvent();
    EXPECT_EQ(mainMenu(), kMenuNothing);
    EXPECT_FALSE(g_titleShown);

    script::waitMs(4100);
    clickEntry(kMenuCredits);
    EXPECT_EQ(mainMenu(), kMenuCredits);
    EXPECT_TRUE(g_titleShown);

    script::quitEvent();
    EXPECT_EQ(mainMenu(), kMenuNothing);
}

TEST(ConfirmQuit, OnlyAReleaseOnTheQuitButtonQuits) {
    TitleFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    // The alert panel at (262, 234); Quit at (337, 478), Don't quit at (587, 478), 100 x 40.
    struct Case {
        int x, y;
        bool quits;
    };
    // Both ends of the button count: 337 to 437 across and 478 to 518 down, so 336 and 438 miss.
    // (620, 500) falls on Don't quit, and (10, 10) is outside the panel yet answers no as well.
    const Case cases[] = {
        {337, 478, true}, {437, 518, true}, {380, 500, true}, {438, 500, false},
        {336, 500, false}, {620, 500, false}, {10, 10, false},
    };
    for (const Case& c : cases) {
        // Keys and closing the window change nothing here.
        script::key(SDLK_RETURN, 13);
        // Had the key or the window's closing ended the dialog, the click would be left unread and
        // remaining() would not be zero.
        script::quitEvent();
        script::waitFrames(2);
        script::click(c.x, c.y);
        EXPECT_EQ(confirmQuit(), c.quits) << c.x << "," << c.y;
        EXPECT_EQ(script::remaining(), 0u);
    }
}

TEST(ChooseDifficulty, StartsOnMediumAndAnswersKeysClicksAndCorners) {
    TitleFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    const int px = 212, py = 184;  // the panel, centred
    struct Case {
        const char* what;
        std::function<void()> input;
        int result;
        bool permadeath;
    };
    // The results are 0 easy, 1 medium, 2 hard and -1 for going back. Order matters for the last
    // three cases: permadeath is switched off, stays off over a new call, and is switched on
    // again. The difficulty does not carry over, since the case after the hard one gets medium.
    // Rows start 72 apart at 88, 160 and 232 and are 55 high, so 286 is the last line of hard and
    // 143 is just under easy.
    const Case cases[] = {
        {"Return accepts medium", [] { script::key(SDLK_RETURN, 13); }, 1, true},
        {"any other key accepts", [] { script::key(SDLK_q, 'q'); }, 1, true},
        {"Escape", [] { script::key(SDLK_ESCAPE, 27); }, -1, true},
        {"Back", [] { script::click(10, 10); }, -1, true},
        {"easy row, Done", [=] { script::click(px + 10, py + 88); script::click(1000, 10); }, 0, true},
        {"hard row's last line", [=] { script::click(px + 596, py + 286); script::key(SDLK_RETURN, 13); }, 2, true},
        {"between rows", [=] { script::click(px + 10, py + 143); script::key(SDLK_RETURN, 13); }, 1, true},
        {"right of the rows", [=] { script::click(px + 597, py + 100); script::key(SDLK_RETURN, 13); }, 1, true},
        {"permadeath off", [=] { script::click(px + 10, py + 320); script::key(SDLK_RETURN, 13); }, 1, false},
        {"kept off", [] { script::key(SDLK_RETURN, 13); }, 1, false},
        {"back on", [=] { script::click(px + 10, py + 374); script::click(1000, 63); }, 1, true},
    };
    for (const Case& c : cases) {
        c.input();
        EXPECT_EQ(chooseDifficulty(), c.result) << c.what;
        EXPECT_EQ(g_permadeathChoice, c.permadeath) << c.what;
        EXPECT_EQ(script::remaining(), 0u) << c.what;
    }
}

TEST(ChooseDifficulty, ShowsTheSelectionAndThePermadeathMark) {
    TitleFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    const int px = 212, py = 184;
    script::waitFrames(3);
    script::key(SDLK_RETURN, 13);
    EXPECT_EQ(chooseDifficulty(), 1);
    // The last frame is still on the screen.
    EXPECT_EQ(pixelRgb(g_screen, px + 116 + 20, py + 160 + 20), kBigMark);
    // Only the chosen row carries the big mark: the same spot one row up, on easy, must be without
    // it. The samples are taken at the centres of the marks, 20 into the 40-pixel one and 10 into
    // the small one.
    EXPECT_NE(pixelRgb(g_screen, px + 116 + 20, py + 88 + 20), kBigMark);
    EXPECT_EQ(pixelRgb(g_screen, px + 112 + 10, py + 344 + 10), kSmallMark);
}

TEST(ChooseName, ReturnAndDoneNeedANameAndBackLeaves) {
    TitleFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    // Neither Return nor Done is accepted while the name is empty, so the call lasts until the
    // click on Back, which gives 0.
    script::key(SDLK_RETURN, 13);
    script::click(1000, 10);  // Done with no name
    script::waitFrames(40);   // the caret blinks meanwhile
    script::click(10, 10);
    EXPECT_EQ(chooseName(), 0);

    script::key(SDLK_a, 'a');
    script::key(SDLK_BACKSPACE, 8);
    script::key(SDLK_RETURN, 13);  // empty again
    script::key(SDLK_b, 'b');
    // Just the press is queued: the screen takes the name on the press, and a release would stay
    // unread and spoil the count below.
    script::keyDown(SDLK_RETURN, 13);
    EXPECT_EQ(chooseName(), 1);
    EXPECT_EQ(script::remaining(), 0u);
}

TEST(ChooseName, TakesPrintableCharactersUpToFourteenIntoTheHeroesName) {
    TitleFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    testing::internal::CaptureStdout();  // the hero's sprite lines
    g_player = new Player();
    struct Key {
        SDLKey sym;
        Uint16 unicode;
    };
    struct Case {
        const char* what;
        std::vector<Key> keys;
        std::string name;
    };
    // The character comes from the unicode value, not from the key: SDLK_a with 'A' gives a
    // capital. Values above 0xFF must be refused whole and not cut to their low byte: 0x6C57 would
    // become 0x57, 'W', and 0x010A would become a line feed. The control values 17, 0x7F and 0x85
    // add nothing either, while 0xE9 and 0xC9 fit in one byte and are kept.
    const Case cases[] = {
        {"typed, with a space and a mistake taken back",
         {{SDLK_a, 'A'}, {SDLK_SPACE, ' '}, {SDLK_x, 'x'}, {SDLK_BACKSPACE, 8}, {SDLK_b, 'b'}},
         "A b"},
        {"the fifteenth character is refused",
         {{SDLK_a, 'a'}, {SDLK_b, 'b'}, {SDLK_c, 'c'}, {SDLK_d, 'd'}, {SDLK_e, 'e'}, {SDLK_f, 'f'}, {SDLK_g, 'g'},
          {SDLK_h, 'h'}, {SDLK_i, 'i'}, {SDLK_j, 'j'}, {SDLK_k, 'k'}, {SDLK_l, 'l'}, {SDLK_m, 'm'}, {SDLK_n, 'n'},
          {SDLK_o, 'o'}},
         "abcdefghijklmn"},
        {"Ctrl with a letter adds nothing", {{SDLK_q, 17}, {SDLK_z, 'z'}}, "z"},
        {"fault: a letter beyond one byte was stored as another, a CJK letter as W",
         {{SDLK_e, 0xE9}, {SDLK_e, 0x20AC}, {SDLK_w, 0x6C57}, {SDLK_a, 0x7F}, {SDLK_a, 0x85}, {SDLK_e, 0xC9}},
         "\xE9\xC9"},
        {"fault: a wide character whose low byte is a control byte is refused",
         {{SDLK_a, 0x0100}, {SDLK_a, 0x010A}, {SDLK_a, 'a'}},
         "a"},
    };
    // One hero serves all the cases, and an expected name holds nothing of the one before, so the
    // screen has to start from an empty name at each call.
    for (const Case& c : cases) {
        for (const Key& k : c.keys) script::key(k.sym, k.unicode);
        script::keyDown(SDLK_RETURN, 13);
        EXPECT_EQ(chooseName(), 1) << c.what;
        EXPECT_EQ(g_player->name, c.name) << c.what;
        EXPECT_EQ(script::remaining(), 0u) << c.what;
    }
    // g_player is global, so it is reset to keep later tests from meeting a deleted hero. The
    // capture ends last, which keeps lines printed during the clean-up out of the test output too.
    delete g_player;
    g_player = nullptr;
    freeEverySprite();
    testing::internal::GetCapturedStdout();
}

// Mended: fourteen wide letters ran past the field and were cut mid-letter by the redrawn box.
TEST(ChooseName, FaultWideLettersRanPastTheField) {
    TitleFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    testing::internal::CaptureStdout();  // the hero's sprite lines
    g_player = new Player();
    // The screen flips twice on opening: the waits give the letters and Return frames of their own.
    script::waitFrames(3);
    for (size_t i = 0; i < kMaxHeroNameLength; ++i) script::key(SDLK_w, 'W');
    script::waitFrames(3);
    script::keyDown(SDLK_RETURN, 13);
    EXPECT_EQ(chooseName(), 1);
    const std::string name = g_player->name;
    EXPECT_FALSE(name.empty());
    // Fewer than the maximum were taken, so here the drawn width stopped the typing before the
    // character count did. The name must still be whole W's.
    EXPECT_LT(name.size(), kMaxHeroNameLength);
    EXPECT_EQ(name, std::string(name.size(), 'W'));

    // The last frame: the name stands left of the field's right margin, the panel shows beyond it.
    const int centreX = 1024 / 2, centreY = 768 / 2;
    bool nameDrawn = false;
    // 0x807060 is the bare panel colour, so any other pixel on the middle line, from x 358 up to
    // the centre at 512, means that letters were drawn.
    for (int x = centreX - 154; x < centreX; ++x) nameDrawn |= pixelRgb(g_screen, x, centreY) != 0x807060;
    EXPECT_TRUE(nameDrawn);
    for (int y = centreY - 20; y < centreY + 30; ++y) {
        // Covers x 667 to 751 and y 364 to 413, the strip just past the field's right margin,
        // where one stray pixel of a letter fails the test.
        for (int x = centreX + 155; x < centreX + 240; ++x) ASSERT_EQ(pixelRgb(g_screen, x, y), 0x807060u) << x << "," << y;
    }
    delete g_player;
    g_player = nullptr;
    freeEverySprite();
    const std::string output = testing::internal::GetCapturedStdout();
    // The captured lines are shown only when something failed, so a passing run stays quiet.
    if (::testing::Test::HasFailure()) std::fputs(output.c_str(), stderr);
}
