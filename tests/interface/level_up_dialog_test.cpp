#include "interface/level_up_dialog.h"
#include "engine/sprite_purge.h"

#include "engine/screen.h"
#include "engine/dialog_images.h"
#include "interface/tome_fixture.h"

#include <set>
#include <string>

using namespace tomefixture;

TEST(LevelUpDialog, TitlesByLevel) {
    struct Case {
        int level;
        const char* title;
    };
    const Case cases[] = {
        {1, "First Steps Into the Dark"}, {2, "Nosy Delver"}, {9, "The Turnip of Retribution"},
        {21, "Three Candles in a Gale"},  {22, "Beyond All Titles"}, {49, "Beyond All Titles"},
        {0, "Beyond All Titles"},
    };
    for (const Case& c : cases) EXPECT_STREQ(levelUpTitle(c.level), c.title) << c.level;
}

namespace {

// The level-up background, 560 x 420, lies at (232, 174) on this screen: the tome's animation at
// (600, 366), each of its four frames in a colour of its own.
constexpr Uint32 kTomeFrameColours[4] = {0x102030, 0x203040, 0x304050, 0x405060};

struct LevelUpTest : TomeTest {
    void SetUp() override {
        // The tome's animation is cached under its key by the first load: one an earlier test
        // left would stand in for this test's pictures.
        freeDialogImages();
        freeEverySprite();
        TomeTest::SetUp();
        testsupport::writeFixturePicture("ui/gameplay/levelup_bg.png", 560, 420, 0xe8dcc0);
        for (int f = 0; f < 4; ++f) {
            char name[64];
            std::snprintf(name, sizeof name, "ui/gameplay/levelup_tome%04d.png", f);
            testsupport::writeFixturePicture(name, 128, 128, kTomeFrameColours[f]);
        }
        loadDialogImages();
        newHero()->level = 22;
    }
};

std::set<Uint32> g_tomeColoursSeen;

void noteTomeColour() { g_tomeColoursSeen.insert(testsupport::pixelRgb(g_screen, 610, 376)); }

}  // namespace

TEST_F(LevelUpTest, TheTomeAnimatesWhileTheNoticeWaits) {
    g_tomeColoursSeen.clear();
    setFrameHook(noteTomeColour);
    // 60 frames of 16 ms: the 200 ms frames of the tome come round more than once.
    script::waitFrames(60);
    script::key(SDLK_RETURN, 13);
    script::waitFrames(2);
    script::key(SDLK_ESCAPE);
    showLevelUpDialog();
    setFrameHook(nullptr);
    for (Uint32 colour : kTomeFrameColours) EXPECT_EQ(g_tomeColoursSeen.count(colour), 1u) << std::hex << colour;
}

TEST_F(LevelUpTest, ReturnOrAnyMouseReleaseOpensTheTomeWithNoButtonLeftHeld) {
    struct Case {
        const char* name;
        void (*close)();
    };
    const Case cases[] = {
        {"Return", [] { script::keyDown(SDLK_RETURN, 13); }},
        {"left release", [] { script::mouseUp(300, 300); }},
        {"right release", [] { script::mouseUp(300, 300, SDL_BUTTON_RIGHT); }},
    };
    for (const Case& c : cases) {
        script::begin();
        // A bottom-bar button held from before the notice.
        g_mouseButtonHeld = 1;
        script::mouseDown(300, 300);
        script::waitFrames(2);
        c.close();
        // Only the tome, still open, takes this Escape.
        script::waitFrames(3);
        script::key(SDLK_ESCAPE);
        showLevelUpDialog();
        EXPECT_EQ(script::remaining(), 0u) << c.name;
        EXPECT_EQ(g_mouseButtonHeld, 0) << c.name;
    }
}
