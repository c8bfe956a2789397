#include "interface/skill_select.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "creatures/player.h"
#include "platform/input.h"
#include "interface/last_skills.h"
#include "engine/menu_frame.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "shell/title_menu.h"
#include "support/fixture_art.h"
#include "support/hero_test_base.h"
#include "support/screen_support.h"
#include "support/test_support.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kCentreX = kWidth / 2;
constexpr int kCentreY = kHeight / 2;
constexpr Uint32 kSheet = 0xd0c0a0;

// The skill screen on a headless 1024 x 768 screen, with plain fixture pictures for the
// interface, in a save folder of its own. The hero a test makes is deleted at the end.
struct SkillScreen : testsupport::HeroTestBase {
    void SetUp() override {
        HeroTestBase::SetUp();
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        testsupport::useFixtureUi(folder);
        testsupport::writeFixturePicture("ui/skillselect_back0.png", 128, 64, 0x303030);
        testsupport::writeFixturePicture("ui/skillselect_done0.png", 128, 64, 0x505050);
        testsupport::writeFixturePicture("ui/menus/menubg_sepia.jpg", 800, 600, kSheet);
        clearLastSkills();
    }
    void TearDown() override {
        // The difficulty screen's tests expect the box as the run found it.
        g_permadeathChoice = permadeathBefore;
        HeroTestBase::TearDown();
    }
    std::vector<int> heroSkills() const {
        std::vector<int> skills;
        for (int skill = 0; skill < kSkillCount; ++skill) {
            if (g_player->skillLevel[skill]) skills.push_back(skill);
        }
        return skills;
    }
    std::string lastFile() const { return getSaveFolder() + "last.txt"; }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{kWidth, kHeight};
    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv{"HOME", home.path()};
    const bool permadeathBefore = g_permadeathChoice;
};

// Pixels of the hovered skill's name box that are not the bare sheet.
int inkInNameBox() {
    int ink = 0;
    for (int y = kCentreY + 215; y < kCentreY + 265; ++y) {
        for (int x = kCentreX - 330; x < kCentreX - 100; ++x) ink += testsupport::pixelRgb(g_screen, x, y) != kSheet;
    }
    return ink;
}

void clickCell(int cell) { script::click(kCentreX - 320 + 80 * (cell % 9), kCentreY - 172 + 80 * (cell / 9)); }
void clickDone() { script::click(kWidth - 60, 30); }
void clickBack() { script::click(60, 30); }

}  // namespace

TEST(SkillSelectGrid, CellUnderTheMouse) {
    struct Case {
        int x, y, cell;
    };
    const Case cases[] = {
        {kCentreX - 360, kCentreY - 212, 0},  {kCentreX - 361, kCentreY - 100, -2},  // left of the grid: the hover
                                                                                     // stays
        {kCentreX - 200, kCentreY - 213, -2},                                        // above it
        {kCentreX + 359, kCentreY - 212, 8},  {kCentreX + 360, kCentreY - 212, -2}, {kCentreX - 360, kCentreY - 132, 9},
        {kCentreX + 359, kCentreY + 107, 35},  // Random Skills, the last cell
        {kCentreX + 279, kCentreY + 100, 34},  // Last Choice
        {kCentreX - 360, kCentreY + 108, -1},  // below the fourth row: no skill
        {kCentreX, kCentreY + 508, -1},       {kCentreX, kCentreY + 509, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(skillSelectCellAt(c.x, c.y, kCentreX, kCentreY), c.cell) << c.x - kCentreX << "," << c.y - kCentreY;
    }
    EXPECT_STREQ(getSelectableSkillName(34), "Last Choice");
    EXPECT_STREQ(getSelectableSkillName(35), "Random Skills");
    for (int skill = 0; skill < kSkillCount; ++skill) EXPECT_STREQ(getSelectableSkillName(skill), skillName(skill));
}

TEST_F(SkillScreen, SevenPicksThenDoneCreatesTheHero) {
    g_permadeathChoice = false;
    const int picks[] = {2, 9, 14, 20, 25, 31, 33};
    for (int i = 0; i < 6; ++i) clickCell(picks[i]);
    clickDone();  // six picks: Done does nothing
    clickCell(picks[6]);
    clickCell(0);                                       // an eighth pick is refused
    clickCell(9);                                       // unpicking frees a pick...
    clickCell(9);                                       // ...which can be taken again
    clickCell(kCentreX);                                // no cell there
    script::mouseMove(kCentreX - 300, kCentreY + 200);  // below the grid: hovers nothing
    script::waitFrames(2);
    clickDone();
    EXPECT_EQ(runSkillSelectScreen(2), 1);
    EXPECT_EQ(script::remaining(), 0u);

    ASSERT_NE(g_player, nullptr);
    EXPECT_EQ(heroSkills(), std::vector<int>(picks, picks + 7));
    EXPECT_EQ(g_player->difficulty, 2);
    EXPECT_EQ(g_player->permadeath, 0);
    EXPECT_EQ(g_player->chosenSkills[6], 33);
    EXPECT_EQ(testsupport::readFile(lastFile()), "2\n9\n14\n20\n25\n31\n33\n");
    EXPECT_EQ(g_menuBackground, nullptr);
}

TEST_F(SkillScreen, LastChoiceComesFromTheFileAndABadFileOffersNone) {
    testsupport::writeFile(lastFile(), "30\n1\n7\n12\n22\n28\n3\n");
    clickCell(5);
    clickCell(34);  // replaces the pick with the last choice
    clickDone();
    g_permadeathChoice = true;
    EXPECT_EQ(runSkillSelectScreen(0), 1);
    EXPECT_EQ(heroSkills(), (std::vector<int>{1, 3, 7, 12, 22, 28, 30}));
    EXPECT_EQ(g_player->permadeath, 1);
    // Saved again in the order of the grid.
    EXPECT_EQ(testsupport::readFile(lastFile()), "1\n3\n7\n12\n22\n28\n30\n");
    delete g_player;
    g_player = nullptr;

    // A file with a number out of range holds no choice: Last Choice leaves the picks alone,
    // so Done still waits for seven.
    testsupport::writeFile(lastFile(), "30\n1\n7\n12\n22\n28\n3000000\n");
    clickCell(5);
    clickCell(34);
    clickDone();
    script::key(SDLK_ESCAPE, 27);
    EXPECT_EQ(runSkillSelectScreen(0), 0);
    EXPECT_EQ(g_player, nullptr);
    EXPECT_EQ(script::remaining(), 0u);
}

TEST_F(SkillScreen, RandomSkillsDrawsSevenAfreshEachTime) {
    gameSrand(1);
    clickCell(35);
    clickDone();
    EXPECT_EQ(runSkillSelectScreen(1), 1);
    const std::vector<int> first = heroSkills();
    EXPECT_EQ(first.size(), 7u);
    delete g_player;
    g_player = nullptr;

    clickCell(0);
    clickCell(35);
    clickCell(35);  // a second draw replaces the first
    clickDone();
    EXPECT_EQ(runSkillSelectScreen(1), 1);
    const std::vector<int> second = heroSkills();
    EXPECT_EQ(second.size(), 7u);
    EXPECT_NE(second, first);
}

TEST_F(SkillScreen, BackAndEscapeLeaveWithoutAHero) {
    clickCell(3);
    clickBack();
    EXPECT_EQ(runSkillSelectScreen(1), 0);
    script::key(SDLK_ESCAPE, 27);
    EXPECT_EQ(runSkillSelectScreen(1), 0);
    EXPECT_EQ(g_player, nullptr);
    EXPECT_FALSE(testsupport::exists(lastFile()));
}

TEST_F(SkillScreen, HoveringACellNamesItsSkillAndLeavingTheGridClearsIt) {
    script::mouseMove(kCentreX - 320 + 80 * 4, kCentreY - 172);  // Archery
    script::waitFrames(3);
    script::key(SDLK_ESCAPE, 27);
    EXPECT_EQ(runSkillSelectScreen(0), 0);
    EXPECT_GT(inkInNameBox(), 0);

    script::mouseMove(kCentreX - 320 + 80 * 4, kCentreY - 172);
    script::waitFrames(2);
    script::mouseMove(kCentreX - 300, kCentreY + 200);  // below the last row: no skill
    script::waitFrames(3);
    script::key(SDLK_ESCAPE, 27);
    EXPECT_EQ(runSkillSelectScreen(0), 0);
    EXPECT_EQ(inkInNameBox(), 0);
}

TEST_F(SkillScreen, ALongSkillNameKeepsToItsColumnLeftOfTheDescription) {
    int cell = -1;
    for (int i = 0; i < kSelectableSkillRows; ++i) {
        if (std::string(getSelectableSkillName(i)) == "Unarmed Combat") cell = i;
    }
    ASSERT_GE(cell, 0);
    script::mouseMove(kCentreX - 320 + 80 * (cell % 9), kCentreY - 172 + 80 * (cell / 9));
    script::waitFrames(3);
    script::key(SDLK_ESCAPE, 27);
    EXPECT_EQ(runSkillSelectScreen(0), 0);
    EXPECT_GT(inkInNameBox(), 0);
    // The strip between the name's column and the description box stays bare sheet.
    int inkInGap = 0;
    for (int y = kCentreY + 196; y < kCentreY + 276; ++y) {
        for (int x = kCentreX - 92; x < kCentreX - 88; ++x) inkInGap += testsupport::pixelRgb(g_screen, x, y) != kSheet;
    }
    EXPECT_EQ(inkInGap, 0);
}

TEST_F(SkillScreen, DoneWithFewerThanSevenSkillsSaysWhyAndMakesNoHero) {
    for (int cell = 0; cell < 5; ++cell) clickCell(cell);
    script::mouseMove(kWidth - 60, 30);
    script::waitFrames(2);
    clickDone();
    script::waitFrames(3);
    script::key(SDLK_ESCAPE, 27);
    EXPECT_EQ(runSkillSelectScreen(0), 0);
    EXPECT_EQ(g_player, nullptr);
    // The info panel no longer describes the last skill clicked (its description began at the
    // panel's top rows); it gives the reason below them.
    auto inkIn = [](int x1, int y1, int x2, int y2) {
        int ink = 0;
        for (int y = y1; y < y2; ++y) {
            for (int x = x1; x < x2; ++x) ink += testsupport::pixelRgb(g_screen, x, y) != kSheet;
        }
        return ink;
    };
    EXPECT_EQ(inkIn(kCentreX - 88, kCentreY + 196, kCentreX + 352, kCentreY + 214), 0);
    EXPECT_GT(inkIn(kCentreX - 200, kCentreY + 220, kCentreX + 200, kCentreY + 260), 0);
}
