/*
 * Runs the grave, high score and victory screens from scripted input and then checks what they
 * leave behind: calls to the platform client, the text of hiscores.txt, and pixels on the screen.
 * Input is queued before a screen function is called, and a count of zero remaining events
 * afterwards shows that the screen consumed the whole script. The fixture supplies the hero, plain
 * pictures and a private save folder, and sets the global state back afterwards. The two name
 * tests need none of this and call their functions directly.
 */
#include "interface/end_screens.h"

#include "creatures/game_events.h"
#include "creatures/hero_skills.h"
#include "creatures/player.h"
#include "engine/dialog_images.h"
#include "engine/menu_frame.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "platform/achievements.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "support/fixture_art.h"
#include "support/recording_client.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr Uint32 kGraveColour = 0x808080;
constexpr Uint32 kVictoryColour = 0x406080;
constexpr Uint32 kAlertColour = 0xe0d0b0;

// Pixels of the rectangle that differ from the colour.
int inkIn(int x, int y, int w, int h, Uint32 colour) {
    // The comparison binds tighter than +=, so a differing pixel adds 1 and a matching one 0. The
    // right and bottom edges are exclusive, and a result of 0 means the area is bare.
    int ink = 0;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) ink += testsupport::pixelRgb(g_screen, i, j) != colour;
    }
    return ink;
}

// The end screens over a headless 1024 x 768 screen with plain pictures, a save folder of their
// own, and a hero "Al" of the given difficulty. The grave picture (800 x 600) covers (112, 84) to
// (912, 684).
class EndScreens : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        // Standard output is held back from here until TearDown, which prints it to stderr if the
        // test failed.
        testing::internal::CaptureStdout();
        testsupport::useFixtureUi(folder);
        using testsupport::writeFixturePicture;
        writeFixturePicture("ui/menus/bg_stonetile.png", 256, 256, 0x303030);
        writeFixturePicture("ui/menus/bg_paintingframe.png", 16, 16, 0x101010);
        writeFixturePicture("ui/menus/topbar_horz_tile_bg.png", 64, 32, 0x202020);
        writeFixturePicture("ui/vashkel_grave.jpg", 800, 600, kGraveColour);
        writeFixturePicture("ui/vashkel_victory_big.jpg", 1600, 1000, kVictoryColour);
        writeFixturePicture("ui/dialog_alert.png", 500, 300, kAlertColour);
        loadDialogImages();
        clearHiscores();
        // The boards are moved aside so that a test starts with none. A test that wants them calls
        // initLeaderboards itself, and TearDown moves the saved ones back.
        savedBoards = std::move(g_leaderboards);
        g_leaderboards.clear();
        script::begin();
        // hero and g_player are the same object. TearDown deletes it through g_player, so a test
        // must not delete hero.
        hero = g_player = new Player();
        hero->name = "Al";
        hero->score = 1234;
    }
    void TearDown() override {
        script::end();
        delete g_player;
        g_player = nullptr;
        clearGameEvents();
        clearHiscores();
        g_leaderboards = std::move(savedBoards);
        freeDialogImages();
        freeEverySprite();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    std::string hiscoresFile() { return testsupport::readFile(getSaveFolder() + "hiscores.txt"); }
    // Clicks, each after a few frames of its screen.
    static void scriptClicks(int count) {
        // A screen needs its own click to close, so count is the number of screens or paragraphs
        // the test expects to pass through.
        for (int i = 0; i < count; ++i) {
            script::waitFrames(5);
            script::click(500, 400);
        }
    }

    // Members are built in the order they are declared, so the temporary folder exists before
    // homeEnv takes its path. They are destroyed in reverse, which keeps the folder until homeEnv
    // is gone.
    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv{"HOME", home.path()};
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    std::vector<std::unique_ptr<LeaderboardWrapper>> savedBoards;
    Player* hero = nullptr;
};

}  // namespace

TEST(EndScreenNames, EachDifficultyHasItsBoardsAndItsAchievement) {
    struct Case {
        int difficulty;
        bool permadeath;
        const char* board;
        const char* achievement;
    };
    // Permadeath changes the board but not the achievement. Difficulties outside 0 to 2, here -1
    // and 3, have neither and give null.
    const Case cases[] = {
        {0, false, "Gentle Descent", "ACHIEVEMENT_KILL_VASHKEL_EASY"},
        {0, true, "Gentle Descent + Permadeath", "ACHIEVEMENT_KILL_VASHKEL_EASY"},
        {1, false, "Steady Descent", "ACHIEVEMENT_KILL_VASHKEL_MEDIUM"},
        {1, true, "Steady Descent + Permadeath", "ACHIEVEMENT_KILL_VASHKEL_MEDIUM"},
        {2, false, "Perilous Descent", "ACHIEVEMENT_KILL_VASHKEL_HARD"},
        {2, true, "Perilous Descent + Permadeath", "ACHIEVEMENT_KILL_VASHKEL_HARD"},
        {-1, false, nullptr, nullptr},
        {3, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const char* board = leaderboardNameFor(c.difficulty, c.permadeath);
        const char* achievement = victoryAchievementFor(c.difficulty);
        // A null pointer becomes "(none)" first, since a std::string must not be built from null
        // and comparing the bare pointers would compare addresses instead of text.
        EXPECT_EQ(board ? std::string(board) : "(none)", c.board ? std::string(c.board) : "(none)") << c.difficulty;
        EXPECT_EQ(achievement ? std::string(achievement) : "(none)", c.achievement ? std::string(c.achievement) : "(none)");
    }
}

TEST(EndScreenNames, ACauseReadsAnBeforeAVowel) {
    // Only "a" followed by a word that begins with a vowel changes. "by an Enraged Burrowling"
    // must not gain a second n, and "by a " with nothing after it stays as it is, as does the
    // empty cause.
    const std::pair<const char*, const char*> cases[] = {
        {"by a Enraged Burrowling", "by an Enraged Burrowling"},
        {"by a Arch Burrowling", "by an Arch Burrowling"},
        {"by a ogre", "by an ogre"},
        {"by a Burrowling", "by a Burrowling"},
        {"by an Enraged Burrowling", "by an Enraged Burrowling"},
        {"by Gorm", "by Gorm"},
        {"by a ", "by a "},
        {"when his Water Walking spell ran out", "when his Water Walking spell ran out"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(deathCauseAsShown(c.first), c.second) << c.first;
}

TEST_F(EndScreens, TheGraveWaitsForAMouseReleasePostsToTheBoardOfItsGameAndAddsTheHeroToTheScores) {
    testsupport::RecordingClient client;
    // The boards get the ids 101 to 106 in the order of kLeaderboardNames. Difficulty 2 with
    // permadeath is the last name, so the upload expected below goes to 106.
    for (int i = 0; i < 6; ++i) client.boards[kLeaderboardNames[i]] = 101 + i;
    testsupport::ScopedPlatformClient installed(&client);
    initLeaderboards();
    hero->difficulty = 2;
    hero->permadeath = 1;
    hero->skillLevel[kSkillSwords] = 3;
    // Damage equal to his remaining hit points kills him, and the cause given here is what the
    // grave later reads.
    hero->takeDamage(hero->hp, "by a Enraged Burrowling", 0, 0);
    ASSERT_TRUE(hero->dead);
    // His death unlocked its achievement by the cause as combat words it.
    EXPECT_EQ(client.calls, (std::vector<std::string>{"achieve ACHIEVEMENT_DEATH_BY_ENRAGED_BURROWLING", "store"}));
    // The calls made by the death itself are dropped, so the later comparison sees just what
    // showDeath sends.
    client.calls.clear();
    // The scores 5000 and 10 lie on either side of the hero's 1234, so his entry must land between
    // them instead of at an end.
    testsupport::writeFile(getSaveFolder() + "hiscores.txt", "Bo the Brave\n5000\nby a rat\nCy\n10\nby a bat\n");

    // Keys leave the grave standing: were they read, the clicks would be left over.
    script::waitFrames(5);
    script::key(SDLK_RETURN, 13);
    script::waitFrames(5);
    script::key(SDLK_ESCAPE, 27);
    // The first click closes the grave, the second the high scores that follow it.
    scriptClicks(2);
    showDeath();
    EXPECT_EQ(script::remaining(), 0u);

    EXPECT_EQ(client.calls, (std::vector<std::string>{"upload 106 1234"}));
    const std::string name = "Al the " + hero->getTitle();
    // The file gets the cause with its article corrected to "an", while the entries that were
    // already there keep their text and order.
    EXPECT_EQ(hiscoresFile(), "Bo the Brave\n5000\nby a rat\n" + name + "\n1234\nby an Enraged Burrowling\nCy\n10\nby a bat\n");
    // The hero keeps his cause as it was: the death achievements match it.
    EXPECT_EQ(hero->deathCause, "by a Enraged Burrowling");
    EXPECT_EQ(g_menuBackground, nullptr);
    EXPECT_EQ(g_menuCanvas, nullptr);
}

TEST_F(EndScreens, WithoutAClientTheGravePostsNothingAndStillRecordsTheScore) {
    hero->difficulty = 1;
    hero->takeDamage(hero->hp, "by a rat", 0, 0);
    ASSERT_TRUE(hero->dead);
    // No client is installed and no boards were set up, yet the same two screens have to be
    // clicked through and the score still reaches the file, which did not exist before.
    scriptClicks(2);
    showDeath();
    EXPECT_EQ(script::remaining(), 0u);
    EXPECT_EQ(hiscoresFile(), "Al the " + hero->getTitle() + "\n1234\nby a rat\n");
}

TEST_F(EndScreens, TheHighScoresShowTheFirstTenOfTwelveAndAKeyClosesThem) {
    std::string text;
    // The scores run from 1200 down to 100 in steps of 100, so the list is already in order and
    // Hero 9, with 300, is the last one shown.
    for (int i = 0; i < 12; ++i) text += "Hero " + std::to_string(i) + "\n" + std::to_string(1200 - 100 * i) + "\nby a rat\n";
    testsupport::writeFile(getSaveFolder() + "hiscores.txt", text);
    script::waitFrames(5);
    script::key(SDLK_SPACE, ' ');
    showHighScores();
    EXPECT_EQ(script::remaining(), 0u);
    // The list keeps all twelve entries; the limit of ten applies to the drawing alone.
    ASSERT_EQ(g_hiscores.size(), 12u);

    // Rows of 40 pixels from y 244 (the name) and 260 (the text), names from x 272, scores
    // ending at x 752: the tenth row is written, the eleventh place is bare.
    EXPECT_GT(inkIn(272, 244 + 40 * 9, 200, 30, kGraveColour), 0);
    EXPECT_GT(inkIn(660, 244 + 40 * 9, 90, 16, kGraveColour), 0);
    // The eleventh row would start at y 644. Both its name side and its score side must still have
    // the plain colour of the grave picture.
    EXPECT_EQ(inkIn(272, 244 + 40 * 10, 200, 30, kGraveColour), 0);
    EXPECT_EQ(inkIn(600, 244 + 40 * 10, 200, 30, kGraveColour), 0);
}

TEST_F(EndScreens, TheVictoryUnlocksItsAchievementTellsTheEpilogueAClickAParagraphAndRecordsAnUndeadHero) {
    testsupport::RecordingClient client;
    testsupport::ScopedPlatformClient installed(&client);
    hero->difficulty = 2;
    // A scratch on the way down is no cause of death.
    hero->takeDamage(1, "by a rat", 0, 0);
    ASSERT_FALSE(hero->dead);

    // What each frame shows inside the alert panel's corner (the panel lies from (262, 234) to
    // (762, 534)): the picture, then the panel.
    static std::vector<Uint32> middles;
    middles.clear();
    // The point (270, 520) lies 8 pixels in from the panel's left edge and 14 above its bottom, so
    // it turns from the picture's colour to the panel's once the panel is drawn.
    setFrameHook([] { middles.push_back(testsupport::pixelRgb(g_screen, 270, 520)); });
    scriptClicks(6);  // the picture, four paragraphs, the high scores
    showVictory();
    setFrameHook(nullptr);
    EXPECT_EQ(script::remaining(), 0u);

    EXPECT_EQ(client.calls, (std::vector<std::string>{"achieve ACHIEVEMENT_KILL_VASHKEL_HARD", "store"}));
    // A hero who did not die has an empty cause, but its line is still written, because an entry
    // takes three lines.
    EXPECT_EQ(hiscoresFile(), "Al the " + hero->getTitle() + "\n1234\n\n");
    ASSERT_FALSE(middles.empty());
    EXPECT_EQ(middles.front(), kVictoryColour);
    // The number of frames per step is not fixed, so the panel's colour is looked for anywhere in
    // the samples rather than at one index.
    EXPECT_NE(std::find(middles.begin(), middles.end(), kAlertColour), middles.end());
}
