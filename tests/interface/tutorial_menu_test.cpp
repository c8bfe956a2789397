#include "interface/tutorial_menu.h"

#include "engine/menu_frame.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "interface/tutorial_complete_dialog.h"
#include "platform/input.h"
#include "things/tutorial_db.h"
#include "support/fixture_art.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr Uint32 kStarColour = 0xf0c020;

// On 1024 x 768 the fixture panel (760 x 610) lies at (132, 79): the plates (520 x 78) from
// (280, 156) every 86 pixels, the arrows (32 x 40) at (815, 360) and (815, 424), the back button
// (128 x 64) at the corner. The lessons are the test's own; nothing is read.
struct TutorialMenuTest : ::testing::Test {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;

    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        testsupport::useFixtureUi(folder);
        using testsupport::writeFixturePicture;
        writeFixturePicture("ui/menus/bg_stonetile.png", 256, 256, 0x303030);
        writeFixturePicture("ui/menus/bg_paintingframe.png", 16, 16, 0x101010);
        writeFixturePicture("ui/menus/topbar_horz_tile_bg.png", 64, 32, 0x202020);
        writeFixturePicture("ui/menus/title_tutorials.png", 300, 60, 0x605040);
        writeFixturePicture("ui/menus/menubg_sepia.jpg", 800, 600, 0xd0c0a0);
        writeFixturePicture("ui/menus/tutorial_panel.png", 760, 610, 0x907050);
        writeFixturePicture("ui/menus/tutorial_widget0.png", 520, 78, 0xc0b090);
        writeFixturePicture("ui/menus/gold_star.png", 32, 32, kStarColour);
        writeFixturePicture("ui/skillselect_back0.png", 128, 64, 0x303030);
        writeFixturePicture("ui/skillselect_back2.png", 128, 64, 0x505050);
        for (int state = 0; state < 3; ++state) {
            for (const char* way : {"up", "down"}) {
                writeFixturePicture("ui/gameplay/skilltome_arrowbutton_" + std::string(way) + std::to_string(state) + ".png",
                                    32, 40, 0x404040);
            }
        }
        freeTutorials();
        g_tutorialsLoaded = 1;
        script::begin();
    }
    void TearDown() override {
        script::end();
        setFrameHook(nullptr);
        freeTutorials();
    }
    static void addLessons(int count) {
        for (int i = 0; i < count; ++i) {
            g_tutorials.push_back(std::make_unique<Tutorial>());
            g_tutorials.back()->name = "Lesson " + std::to_string(i);
        }
    }
    static void clickPlate(int i) {
        script::waitFrames(2);
        script::click(300, 156 + 86 * i + 30);
    }
    static void clickDown() {
        script::waitFrames(2);
        script::click(830, 440);
    }
};

Uint32 g_starPixel = 0;

}  // namespace

TEST_F(TutorialMenuTest, EightLessonsPageDownToTheThirdAndNoFurtherAndAPlateChoosesItsLesson) {
    addLessons(8);
    for (int i = 0; i < 4; ++i) clickDown();
    clickPlate(0);
    EXPECT_EQ(runTutorialMenu(), 2);
    EXPECT_EQ(g_menuBackground, nullptr);

    // Up again, from the last page to the one before it.
    for (int i = 0; i < 2; ++i) clickDown();
    script::waitFrames(2);
    script::click(830, 375);
    clickPlate(5);
    EXPECT_EQ(runTutorialMenu(), 6);
    EXPECT_EQ(script::remaining(), 0u);
}

// A plate without a lesson does nothing; a lesson played in this run shows its star; Escape
// leaves the menu with no lesson.
TEST_F(TutorialMenuTest, AnEmptyPlateDoesNothingAPlayedLessonHasItsStarAndEscapeLeaves) {
    addLessons(3);
    g_tutorials[0]->done = 1;
    g_starPixel = 0;
    setFrameHook([] { g_starPixel = testsupport::pixelRgb(g_screen, 280 - 40 + 16, 156 + 6 + 16); });
    clickPlate(3);
    clickDown();
    script::waitFrames(2);
    script::key(SDLK_ESCAPE, 27);
    EXPECT_EQ(runTutorialMenu(), -1);
    EXPECT_EQ(g_starPixel, kStarColour);

    g_tutorials[0]->done = 0;
    script::waitFrames(2);
    script::click(64, 32);  // Back
    EXPECT_EQ(runTutorialMenu(), -1);
    EXPECT_NE(g_starPixel, kStarColour);
}

// Only a release strictly inside a button's area answers the dialog.
TEST(TutorialCompleteDialog, ItsButtonAreasAreFixedAndStrict) {
    const struct {
        int x, y, choice;
    } cases[] = {
        {84, 420, -1}, {85, 420, 0}, {279, 420, 0}, {280, 420, -1}, {100, 408, -1}, {85, 409, 0},
        {100, 447, 0}, {100, 448, -1}, {308, 420, -1}, {309, 420, 1}, {579, 420, 1}, {580, 420, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tutorialCompleteChoiceAt(1000, 2000, 1000 + c.x, 2000 + c.y), c.choice) << c.x << "," << c.y;
    }
}

// A missing lesson file is told once and leaves a menu without plates; the game goes on.
TEST_F(TutorialMenuTest, AMissingLessonFileIsToldAndTheMenuHasNoPlates) {
    std::remove(folder.file("game/tutorial.xml").c_str());
    g_tutorialsLoaded = 0;
    clickPlate(0);
    script::waitFrames(2);
    script::key(SDLK_ESCAPE, 27);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runTutorialMenu(), -1);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("game//tutorial.xml"), std::string::npos) << told;
    EXPECT_TRUE(g_tutorials.empty());
    EXPECT_EQ(g_tutorialsLoaded, 1);
}
