#include "shell/title_loop.h"

#include "creatures/player.h"
#include "creatures/world_tick.h"
#include "engine/message_log.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "engine/dialog_images.h"
#include "engine/menu_frame.h"
#include "interface/hiscores.h"
#include "levels/astar_square.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/room_db.h"
#include "shell/game_flow.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/platform.h"
#include "engine/screen_layout.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "world/tweak_db.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "support/title_fixture.h"
#include "things/teleporter.h"
#include "things/trap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// The title screens on a headless 1024 x 768 window with fixture art, past the title painting.
struct TitleLoopFixture {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    TitleLoopFixture() {
        computeScreenLayout();
        testsupport::useFixtureUi(folder);
        testsupport::writeTitleFixtureArt();
        loadDialogImages();
        g_titleShown = true;
        script::begin();
    }
    ~TitleLoopFixture() {
        // A game played from the title leaves its messages in the log; a later test's frames
        // would show them.
        clearMessageLog();
        script::end();
        g_titleShown = titleShownBefore;
        freeDialogImages();
        freeEverySprite();  // the level-up tome's animation among them
    }
    const bool titleShownBefore = g_titleShown;
};

// A click on the difficulty screen's permadeath row, which flips g_permadeathChoice: proof that
// the screen ran.
void scriptTogglePermadeath() {
    int x, y;
    testsupport::difficultyPanelCorner(&x, &y);
    script::waitFrames(2);
    script::click(x + 10, y + 340);
}

// What the game looked like once its in-game loop ran.
struct GameSeen {
    bool inLoop = false;
    std::string heroName;
    int heroDifficulty = -1;
    size_t levelCount = 0;
    int depth = -1;
    bool heroOnStart = false;
    bool welcomed = false;
};
GameSeen g_seen;

// Called when the script has run dry: inside the in-game loop it notes what the game holds and
// ends the game, then quits from the title; anywhere else the test is stuck.
void noteGameAndLeave() {
    if (g_seen.inLoop || !g_player || !g_currentLevel) {
        std::fprintf(stderr, "the script ran dry outside the in-game loop\n");
        std::abort();
    }
    g_seen.inLoop = true;
    g_seen.heroName = g_player->name;
    g_seen.heroDifficulty = g_player->difficulty;
    g_seen.levelCount = g_levels.size();
    g_seen.depth = g_currentLevel->depth;
    g_seen.heroOnStart = g_player->GameObj::level == g_currentLevel && g_player->x == g_currentLevel->playerStartX &&
                         g_player->y == g_currentLevel->playerStartY;
    for (const MessageLine& line : g_messageLog) g_seen.welcomed |= line.text == "Welcome to Murkdelve!";
    g_endSession = true;
    script::waitFrames(3);
    testsupport::scriptMainMenuChoice(kMenuQuit);
    testsupport::scriptConfirmQuit(true);
}

}  // namespace

TEST(TitleLoop, ClosingTheWindowIsIgnoredAndOnlyAConfirmedQuitEndsTheLoop) {
    TitleLoopFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    script::quitEvent();
    script::waitFrames(2);
    testsupport::scriptMainMenuChoice(kMenuQuit);
    testsupport::scriptConfirmQuit(false);
    script::waitFrames(2);
    script::quitEvent();
    script::waitFrames(2);
    testsupport::scriptMainMenuChoice(kMenuQuit);
    testsupport::scriptConfirmQuit(true);
    runTitleLoop();
    // Every step was read: the loop did not leave early on the closed window or on Don't quit.
    EXPECT_EQ(script::remaining(), 0u);
}

TEST(TitleLoop, NewGameOpensTheDifficultyScreenAndBackReturnsToTheMenu) {
    TitleLoopFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    g_permadeathChoice = true;
    // Back by Escape, then by the Back corner; each visit flips the permadeath box once.
    const std::function<void()> backs[] = {[] { script::key(SDLK_ESCAPE, 27); }, [] { script::click(10, 10); }};
    for (const auto& back : backs) {
        const bool permadeathBefore = g_permadeathChoice;
        g_tutorialMode = 1;
        testsupport::scriptMainMenuChoice(kMenuNewGame);
        scriptTogglePermadeath();
        script::waitFrames(1);
        back();
        script::waitFrames(3);
        testsupport::scriptMainMenuChoice(kMenuQuit);
        testsupport::scriptConfirmQuit(true);
        runTitleLoop();
        EXPECT_EQ(script::remaining(), 0u);
        EXPECT_EQ(g_tutorialMode, 0);
        EXPECT_NE(g_permadeathChoice, permadeathBefore);
        EXPECT_EQ(g_player, nullptr);
    }
}

TEST(GameMain, QuitConfirmedOnTheTitleMenuExitsWithZeroAndWritesTheConfiguration) {
    // A run of the game from its start: the settings of earlier tests must not be in it.
    if (testsupport::ranInFreshProcess()) return;
    testsupport::GameWorkingFolder folder;
    testsupport::useFixtureUi(folder);
    testsupport::writeTitleFixtureArt();
    const std::string config = getSaveFolder() + "config.txt";
    std::remove(config.c_str());
    const int code = testsupport::runInChildProcess(
        [] {
            testsupport::scriptConfigWindowStart();
            script::waitFrames(3);
            script::key(SDLK_SPACE, ' ');  // past the title painting
            script::waitFrames(2);
            script::quitEvent();  // ignored on the title menu
            script::waitFrames(2);
            testsupport::scriptMainMenuChoice(kMenuQuit);
            testsupport::scriptConfirmQuit(true);
            char name[] = "murkdelve", noSound[] = "-n";
            char* argv[] = {name, noSound, nullptr};
            const int result = gameMain(2, argv);
            // A script left unread would mean the program ended before the confirmed Quit.
            return script::remaining() == 0 ? result : 100 + result;
        },
        folder.file("output.txt"));
    ASSERT_EQ(code, 0) << testsupport::readFile(folder.file("output.txt"));
    EXPECT_EQ(testsupport::readFile(config), "0\n0\n100\n100\n");
    EXPECT_TRUE(testsupport::exists(folder.file("achievements.dat")));
}

TEST(TitleLoop, BackStepsThroughTheChainAndANewGameReachesTheInGameLoopOnLevelZero) {
    TitleLoopFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    testsupport::writeFixturePicture("ui/skillselect_back0.png", 128, 64, 0x303030);
    testsupport::writeFixturePicture("ui/skillselect_done0.png", 128, 64, 0x505050);
    testsupport::writeFixturePicture("ui/menus/menubg_sepia.jpg", 800, 600, 0xd0c0a0);
    ASSERT_TRUE(loadTweakDB() && loadBranchDB() && loadRooms());
    testing::internal::CaptureStdout();  // a line per sprite file

    testsupport::scriptMainMenuChoice(kMenuNewGame);
    script::waitFrames(3);
    script::key(SDLK_RETURN, 13);  // medium
    testsupport::scriptRandomSkillsThenDone();  // a first hero
    script::waitFrames(3);
    script::click(10, 10);  // Back from the name: the first hero goes
    script::waitFrames(3);
    script::key(SDLK_ESCAPE, 27);  // Back from the skills
    int panelX, panelY;
    testsupport::difficultyPanelCorner(&panelX, &panelY);
    script::waitFrames(3);
    script::click(panelX + 10, panelY + 240);  // hard
    script::click(1000, 10);                   // Done
    testsupport::scriptRandomSkillsThenDone();              // a second hero
    script::waitFrames(3);
    script::click(10, 10);  // Back again: the second goes too
    testsupport::scriptRandomSkillsThenDone();  // the third, who plays
    script::waitFrames(3);
    script::key(SDLK_a, 'A');
    script::key(SDLK_l, 'l');
    script::keyDown(SDLK_RETURN, 13);
    for (int picture = 0; picture < 2; ++picture) {  // the intro
        script::waitFrames(3);
        script::keyDown(SDLK_RETURN, 13);
    }
    for (int dialog = 0; dialog < 2; ++dialog) {  // the welcome dialogs
        script::waitFrames(3);
        script::keyDown(SDLK_RETURN, 13);
    }
    script::setExhaustedHandler(noteGameAndLeave, 5);
    runTitleLoop();
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(g_seen.inLoop);
    EXPECT_EQ(g_seen.heroName, "Al");
    EXPECT_EQ(g_seen.heroDifficulty, 2);
    EXPECT_EQ(g_seen.levelCount, 1u);
    EXPECT_EQ(g_seen.depth, 0);
    EXPECT_TRUE(g_seen.heroOnStart);
    EXPECT_TRUE(g_seen.welcomed);
    EXPECT_EQ(script::remaining(), 0u);
    // The game was released when its loop ended.
    EXPECT_EQ(g_player, nullptr);
    EXPECT_TRUE(g_levels.empty());
    EXPECT_EQ(g_currentLevel, nullptr);

    freeEverySprite();
    freeRooms();
    freeBranchDB();
    clearTweakDB();
}

namespace {

// What a freshly chosen hero had and did once the in-game loop ran: his life and mana, then a
// keyboard step in the first open direction.
struct FirstSteps {
    int phase = 0;
    int hp = 0, mp = 0, maxHp = 0, maxMp = 0;
    int fromX = -1, fromY = -1, toX = -1, toY = -1;
    int atX = -1, atY = -1;
    int clickedX = -1, clickedY = -1;
    int walkedX = -1, walkedY = -1;
};

// A floor square a few squares from the hero, on screen above the bottom bar, that he can walk
// to; false when there is none.
// A trap or a displacement glyph, which would take him off his way.
bool holdsTrap(Level* map, int x, int y) {
    for (GameObj* object : map->squareAt(x, y)->objects) {
        if (dynamic_cast<Trap*>(object) || dynamic_cast<Teleporter*>(object)) return true;
    }
    return false;
}

bool farSquareInView(int* squareX, int* squareY) {
    Player* hero = g_player;
    Level* map = g_currentLevel;
    for (int distance = 3; distance <= 6; ++distance) {
        for (int y = hero->y - distance; y <= hero->y + distance; ++y) {
            for (int x = hero->x - distance; x <= hero->x + distance; ++x) {
                if (std::abs(x - hero->x) + std::abs(y - hero->y) != distance) continue;
                if (!map->inMap(x, y) || map->squareAt(x, y)->terrain != kTerrainFloor) continue;
                if (map->isSquareOccupied(x, y, true)) continue;
                const int screenX = (x - g_cameraX) * 64 - g_scrollPixelX + 32;
                const int screenY = (y - g_cameraY) * 64 - g_scrollPixelY + 32;
                if (screenX < 0 || screenX >= 1024 || screenY < 0 || screenY >= 500) continue;
                int length = 0;
                AStarSquare** path = findPath(hero->x, hero->y, x, y, &length, 0, 0, 0, hero);
                if (!path) continue;
                // A trap or a glyph on the way would rightly cut the walk short.
                bool trapOnTheWay = false;
                for (int i = 0; i < length; ++i) trapOnTheWay = trapOnTheWay || holdsTrap(map, path[i]->x, path[i]->y);
                delete[] path;
                if (trapOnTheWay || holdsTrap(map, x, y)) continue;
                *squareX = x;
                *squareY = y;
                return true;
            }
        }
    }
    return false;
}
FirstSteps g_steps;

void takeAStepThenLeave() {
    if (!g_player || !g_currentLevel) {
        std::fprintf(stderr, "the script ran dry outside the in-game loop\n");
        std::abort();
    }
    Player* hero = g_player;
    if (g_steps.phase == 0) {
        g_steps.phase = 1;
        g_steps.hp = hero->hp;
        g_steps.mp = hero->mp;
        g_steps.maxHp = hero->secondaryTotal[kStatLife];
        g_steps.maxMp = hero->secondaryTotal[kStatMana];
        g_steps.fromX = hero->x;
        g_steps.fromY = hero->y;
        struct Way {
            SDLKey key;
            int dx, dy;
        };
        const Way ways[] = {{SDLK_RIGHT, 1, 0}, {SDLK_DOWN, 0, 1}, {SDLK_LEFT, -1, 0}, {SDLK_UP, 0, -1}};
        for (const Way& way : ways) {
            const int x = hero->x + way.dx, y = hero->y + way.dy;
            if (!g_currentLevel->canEnterSquare(hero, x, y, false, false) ||
                g_currentLevel->isSquareBlockedForStep(x, y, false)) {
                continue;
            }
            g_steps.toX = x;
            g_steps.toY = y;
            script::keyDown(way.key);
            script::waitFrames(3);
            script::keyUp(way.key);
            script::waitFrames(30);  // a square takes fifteen frames
            return;
        }
    }
    if (g_steps.phase == 1) {
        g_steps.phase = 2;
        g_steps.atX = hero->x;
        g_steps.atY = hero->y;
        if (farSquareInView(&g_steps.clickedX, &g_steps.clickedY)) {
            script::click((g_steps.clickedX - g_cameraX) * 64 - g_scrollPixelX + 32,
                          (g_steps.clickedY - g_cameraY) * 64 - g_scrollPixelY + 32);
            script::waitFrames(200);  // six squares at most, fifteen frames each
            return;
        }
    }
    g_steps.walkedX = hero->x;
    g_steps.walkedY = hero->y;
    g_endSession = true;
    script::waitFrames(3);
    testsupport::scriptMainMenuChoice(kMenuQuit);
    testsupport::scriptConfirmQuit(true);
}

}  // namespace

TEST(TitleLoop, AHeroFromTheNewGameScreensStartsAliveStepsByKeyAndWalksToAClickedSquare) {
    TitleLoopFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    testsupport::writeFixturePicture("ui/skillselect_done0.png", 128, 64, 0x505050);
    testsupport::writeFixturePicture("ui/menus/menubg_sepia.jpg", 800, 600, 0xd0c0a0);
    ASSERT_TRUE(loadTweakDB() && loadBranchDB() && loadRooms());
    buildExperienceTable();
    testing::internal::CaptureStdout();
    // The same first level whatever ran before: a monster coming into view would end the walk early.
    gameSrand(3);
    seedRandomMT(3);

    testsupport::scriptNewGameFromMainMenu("B");
    g_steps = FirstSteps();
    script::setExhaustedHandler(takeAStepThenLeave, 5);
    runTitleLoop();
    testing::internal::GetCapturedStdout();

    EXPECT_GT(g_steps.hp, 0);
    EXPECT_GT(g_steps.mp, 0);
    EXPECT_EQ(g_steps.hp, g_steps.maxHp);
    EXPECT_EQ(g_steps.mp, g_steps.maxMp);
    ASSERT_NE(g_steps.toX, -1) << "no open square beside the start";
    EXPECT_EQ(g_steps.atX, g_steps.toX);
    EXPECT_EQ(g_steps.atY, g_steps.toY);
    // A click farther off walks him there.
    ASSERT_NE(g_steps.clickedX, -1) << "no square to walk to in view";
    EXPECT_EQ(g_steps.walkedX, g_steps.clickedX);
    EXPECT_EQ(g_steps.walkedY, g_steps.clickedY);
    EXPECT_EQ(g_player, nullptr);

    freeEverySprite();
    freeRooms();
    freeBranchDB();
    clearTweakDB();
}

TEST(Intro, IgnoresEscapeAndLettersAndEndsAfterTwoDismissals) {
    TitleLoopFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    script::key(SDLK_ESCAPE, 27);
    script::waitFrames(2);
    script::key(SDLK_a, 'a');
    script::waitFrames(2);
    script::key(SDLK_RETURN, 13);  // the first picture
    script::waitFrames(2);
    script::click(10, 10);  // the second
    script::waitFrames(2);
    script::key(SDLK_RETURN, 13);  // left over: nothing reads it
    showIntro();
    EXPECT_EQ(g_menuBackground, nullptr);
    EXPECT_EQ(g_menuCanvas, nullptr);
    EXPECT_EQ(script::remaining(), 3u);  // the wait and the key press and release
}

namespace {

bool g_heroKilled = false;

// Once the hero of the new-game screens stands in his game: the blow of an Enraged Burrowling
// kills him, and the player clicks through the game over, the grave and the high scores; back at
// the title he opens High Scores (a key closes them) and the Credits (five clicks), then quits.
void dieThenVisitTheTitleScreens() {
    if (g_heroKilled || !g_player || !g_currentLevel) {
        std::fprintf(stderr, "the script ran dry outside the in-game loop\n");
        std::abort();
    }
    g_heroKilled = true;
    script::waitFrames(200);  // his death animation, then a while on the ground
    script::click(500, 300);
    for (int screen = 0; screen < 2; ++screen) {  // the grave, the high scores
        script::waitFrames(10);
        script::click(500, 300);
    }
    testsupport::scriptMainMenuChoice(kMenuHighScores);
    script::waitFrames(10);
    script::key(SDLK_SPACE, ' ');
    testsupport::scriptMainMenuChoice(kMenuCredits);
    for (int page = 0; page < 5; ++page) {
        script::waitFrames(10);
        script::click(500, 300);
    }
    script::waitFrames(3);
    testsupport::scriptMainMenuChoice(kMenuQuit);
    testsupport::scriptConfirmQuit(true);
    g_player->takeDamage(g_player->hp, "by a Enraged Burrowling", 0, 0);
}

}  // namespace

TEST(TitleLoop, AHeroKilledReachesHisGraveAndTheHighScoresWhichTheTitleShowsAgainBesideTheCredits) {
    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv("HOME", home.path());
    TitleLoopFixture fixture;
    ASSERT_TRUE(fixture.screen.ok());
    testsupport::writeFixturePicture("ui/skillselect_done0.png", 128, 64, 0x505050);
    testsupport::writeFixturePicture("ui/menus/menubg_sepia.jpg", 800, 600, 0xd0c0a0);
    testsupport::writeFixturePicture("ui/menus/title_credits.png", 300, 60, 0x605040);
    testsupport::writeFixturePicture("ui/vashkel_grave.jpg", 800, 600, 0x808080);
    ASSERT_TRUE(loadTweakDB() && loadBranchDB() && loadRooms());
    buildExperienceTable();
    testing::internal::CaptureStdout();
    // The same first level whatever ran before.
    gameSrand(3);
    seedRandomMT(3);

    testsupport::scriptNewGameFromMainMenu("Al");
    g_heroKilled = false;
    script::setExhaustedHandler(dieThenVisitTheTitleScreens, 5);
    runTitleLoop();
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(g_heroKilled);
    EXPECT_EQ(script::remaining(), 0u) << output;
    EXPECT_EQ(g_player, nullptr);
    // The title's High Scores read the file again: it holds him alone.
    ASSERT_EQ(g_hiscores.size(), 1u);
    EXPECT_EQ(g_hiscores[0].name.rfind("Al the ", 0), 0u) << g_hiscores[0].name;
    EXPECT_EQ(g_hiscores[0].text, "by an Enraged Burrowling");
    const std::string file = testsupport::readFile(getSaveFolder() + "hiscores.txt");
    EXPECT_EQ(file, g_hiscores[0].name + "\n" + std::to_string(g_hiscores[0].score) + "\nby an Enraged Burrowling\n");

    clearHiscores();
    freeEverySprite();
    freeRooms();
    freeBranchDB();
    clearTweakDB();
}
