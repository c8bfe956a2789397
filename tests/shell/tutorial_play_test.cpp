// The tutorial lessons played through the real screens by scripted input: from the title's
// Tutorial entry through the menu, every lesson's instructions, the things each asks for and
// its lesson-complete dialog, and the chain of lessons the next-lesson button makes.
#include "creatures/hero_hand.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/population.h"
#include "creatures/world_tick.h"
#include "engine/dialog_images.h"
#include "engine/menu_frame.h"
#include "engine/message_log.h"
#include "engine/screen_layout.h"
#include "engine/sprite_purge.h"
#include "interface/char_panel.h"
#include "interface/credits.h"
#include "interface/hud.h"
#include "interface/inventory_window.h"
#include "levels/level.h"
#include "levels/room_db.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "shell/game_flow.h"
#include "shell/title_loop.h"
#include "shell/title_menu.h"
#include "shell/tutorial_flow.h"
#include "things/inventory.h"
#include "things/item.h"
#include "things/item_db.h"
#include "things/tutorial_steps.h"
#include "support/new_game_data.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <string>

namespace {

int screenXOf(int x) { return (x - g_cameraX) * 64 - g_scrollPixelX + 32; }
int screenYOf(int y) { return (y - g_cameraY) * 64 - g_scrollPixelY + 32; }
int cellX(int c) { return g_inventoryWindowX + 26 + 34 * c + 16; }
int cellY(int r) { return g_inventoryWindowY + 37 + 34 * r + 16; }
int beltX(int i) { return g_hudX + 134 + 36 * i + 18; }
int beltY() { return hudBarTop() + 56 + 18; }

void clickAt(int x, int y) {
    script::click(x, y);
    script::waitFrames(3);
}
void rightClickAt(int x, int y) {
    script::mouseDown(x, y, SDL_BUTTON_RIGHT);
    script::waitFrames(2);
    script::mouseUp(x, y, SDL_BUTTON_RIGHT);
    script::waitFrames(3);
}
void pressKey(SDLKey key, Uint16 unicode) {
    script::key(key, unicode);
    script::waitFrames(3);
}

template <class Test>
GameObj* findOnLevel(Test test) {
    if (!g_currentLevel) return nullptr;
    for (GameObj* object : g_currentLevel->allObjects) {
        if (test(object)) return object;
    }
    return nullptr;
}

int gridCellOf(int itemType) {
    for (int i = 0; i < kInventoryCells; ++i) {
        if (g_inventoryGrid[i] && (itemType < 0 || g_inventoryGrid[i]->type == itemType)) return i;
    }
    return -1;
}

int beltSlotOf(int itemType) {
    for (int i = 0; i < kBeltSlots; ++i) {
        Item* item = g_player->belt[i];
        if (item && item->type == itemType) return i;
    }
    return -1;
}

void openInventory() {
    if (!g_inventoryOpen) pressKey(SDLK_i, 'i');
}

// Uses the first item of the type, on the belt or in the pack, as a right click does.
void useItemOfType(int itemType) {
    const int slot = beltSlotOf(itemType);
    if (slot >= 0) return rightClickAt(beltX(slot), beltY());
    const int cell = gridCellOf(itemType);
    if (cell < 0) return;
    if (!g_inventoryOpen) return openInventory();
    rightClickAt(cellX(cell % kInventoryColumns), cellY(cell / kInventoryColumns));
}

// A free floor square beside the hero.
bool freeSquareBeside(int* x, int* y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int sx = g_player->x + dx, sy = g_player->y + dy;
            if ((dx == 0) == (dy == 0)) continue;
            if (g_currentLevel->squareAt(sx, sy)->terrain != kTerrainFloor) continue;
            if (g_currentLevel->isSquareOccupied(sx, sy, true) || !g_currentLevel->squareAt(sx, sy)->objects.empty()) {
                continue;
            }
            *x = sx;
            *y = sy;
            return true;
        }
    }
    return false;
}

// The player's part in the step the lesson waits for.
void doWhatTheStepAsks(int event) {
    switch (event) {
    case kTutorialFlipLever:
        if (GameObj* lever = findOnLevel([](GameObj* o) { return o->getName() == "Lever"; })) {
            clickAt(screenXOf(lever->x), screenYOf(lever->y));
        }
        break;
    case kTutorialOpenCharacterSheet:
        if (g_charPanelOpen) pressKey(SDLK_c, 'c');
        pressKey(SDLK_c, 'c');
        break;
    case kTutorialOpenInventory:
        if (g_inventoryOpen) pressKey(SDLK_i, 'i');
        pressKey(SDLK_i, 'i');
        break;
    case kTutorialKillMonster:
        if (GameObj* rat = findOnLevel([](GameObj* o) { return o->isMonster() && !static_cast<Monster*>(o)->dead; })) {
            clickAt(screenXOf(rat->x), screenYOf(rat->y));
        }
        break;
    case kTutorialPutItemInInventory: {
        openInventory();
        if (!g_inventoryOpen) break;
        const int cell = g_heldItem ? gridCellOf(-1) + 1 : gridCellOf(-1);
        if (cell >= 0) clickAt(cellX(cell % kInventoryColumns), cellY(cell / kInventoryColumns));
        break;
    }
    case kTutorialEquipItem:
        useItemOfType(kItemArmour);
        break;
    case kTutorialDeequipItem: {
        if (!g_charPanelOpen) return pressKey(SDLK_c, 'c');
        const PanelPoint corner = equipSlotCorner(kEquipHead);
        clickAt(kCharPanelX + corner.x + 16, kCharPanelY + corner.y + 16);
        break;
    }
    case kTutorialPickUpItem: {
        if (g_charPanelOpen) return pressKey(SDLK_c, 'c');
        if (g_inventoryOpen) return pressKey(SDLK_i, 'i');
        int x, y;
        if (g_heldItem && freeSquareBeside(&x, &y)) return clickAt(screenXOf(x), screenYOf(y));
        if (GameObj* item = findOnLevel([](GameObj* o) { return o->isItem(); })) {
            clickAt(screenXOf(item->x), screenYOf(item->y));
        }
        break;
    }
    case kTutorialEatFood:
        useItemOfType(kItemFood);
        break;
    case kTutorialDrinkPotion:
        useItemOfType(kItemPotion);
        break;
    case kTutorialEquipAbility:
        if (g_player->quickSlots[0]) return pressKey(SDLK_1, '1');
        useItemOfType(kItemWeapon);
        break;
    case kTutorialUseAbility: {
        int x, y;
        if (freeSquareBeside(&x, &y)) rightClickAt(screenXOf(x), screenYOf(y));
        break;
    }
    default:
        break;
    }
}

// Plays whatever lesson is running: the instructions are read, the steps done, and the
// lesson-complete dialog answered from `answers` (1 the next lesson, 0 back). Called whenever the
// script runs dry.
struct LessonPlayer {
    std::deque<int> answers;
    std::vector<std::string> completed;
    std::set<std::string> textsSeen;
    std::function<void()> afterLastAnswer;
    int calls = 0;

    void act() {
        if (++calls > 4000) {
            std::fprintf(stderr, "the lesson did not end: step %u of \"%s\"\n", g_tutorialStep,
                         g_currentTutorial ? g_currentTutorial->name.c_str() : "");
            std::abort();
        }
        Tutorial* lesson = g_currentTutorial;
        if (!lesson || !g_player) return script::waitFrames(2);
        if (g_tutorialStep > lesson->steps.size()) {
            // Once answered, the lesson's loop ends after its pass.
            if (g_endSession) return script::waitFrames(2);
            return answerCompleteDialog(*lesson);
        }
        if (!g_tutorialWaiting) {
            // A step's instructions are up.
            if (g_tutorialStep < lesson->steps.size()) textsSeen.insert(lesson->steps[g_tutorialStep].text);
            return pressKey(SDLK_RETURN, 13);
        }
        doWhatTheStepAsks(lesson->steps[g_tutorialStep].trigger);
        script::waitFrames(2);
    }

    void answerCompleteDialog(const Tutorial& lesson) {
        int x, y;
        dialogOriginOf(&x, &y);
        const int answer = answers.empty() ? 0 : answers.front();
        if (!answers.empty()) answers.pop_front();
        completed.push_back(lesson.name);
        clickAt(answer ? x + 330 : x + 100, y + 420);
        if (answers.empty() && afterLastAnswer) afterLastAnswer();
    }

    static void dialogOriginOf(int* x, int* y) {
        *x = g_screenCentreX - (g_tutorialCompleteSurface ? g_tutorialCompleteSurface->w : 0) / 2;
        *y = g_screenCentreY - (g_tutorialCompleteSurface ? g_tutorialCompleteSurface->h : 0) / 2;
    }
};

LessonPlayer* g_lessonPlayer = nullptr;

// The databases and art of a new game, the monsters too, on a 1024 x 768 window; the lessons
// read from the default data. Everything is put back at the end.
class TutorialPlay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        testing::internal::CaptureStdout();
        ASSERT_TRUE(testsupport::loadNewGameData(7));
        ASSERT_TRUE(loadMonDB());
        buildMonsterDefsByLevel();
        script::begin(0);
        g_lessonPlayer = &player;
        script::setExhaustedHandler([] { g_lessonPlayer->act(); }, 3);
    }
    void TearDown() override {
        if (g_player) endGameSession();
        script::end();
        g_lessonPlayer = nullptr;
        clearMessageLog();
        freeTutorials();
        beginTutorialScript(nullptr);
        g_tutorialEndChoice = 0;
        g_tutorialMode = 0;
        g_inventoryOpen = 0;
        g_charPanelOpen = 0;
        freeMonDB();
        buildMonsterDefsByLevel();
        testsupport::freeNewGameData();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }

    LessonPlayer player;
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
};

int lessonIndex(const std::string& name) {
    for (size_t i = 0; i < g_tutorials.size(); ++i) {
        if (g_tutorials[i]->name == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Every lesson but the crafter's (whose toolkit window, recipe book and bookshelf come with the
// crafting) played to its end: the first five chained by the next-lesson button, the last back
// to the title. Every instruction is shown, every lesson gets its star.
TEST_F(TutorialPlay, EveryLessonPlaysToItsCompleteDialogAndTheNextButtonChainsThem) {
    ASSERT_TRUE(loadTutorialDB());
    g_tutorialsLoaded = 1;
    const int crafting = lessonIndex("The Crafter's Bench");
    ASSERT_EQ(crafting, 5);
    ASSERT_EQ(g_tutorials.size(), 7u);

    player.answers = {1, 1, 1, 1, 0};
    playTutorialChain(0);
    EXPECT_EQ(player.completed, (std::vector<std::string>{"First Steps", "Steel and Blood", "Pack and Armour",
                                                          "Food and Drink", "Sparks and Spells"}));
    player.answers = {1};
    playTutorialChain(6);
    ASSERT_EQ(player.completed.size(), 6u);
    EXPECT_EQ(player.completed.back(), "Levers and Traps");

    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(g_tutorials[static_cast<size_t>(i)]->done, i == crafting ? 0 : 1) << i;
        if (i == crafting) continue;
        for (const TutorialStep& step : g_tutorials[static_cast<size_t>(i)]->steps) {
            if (!step.text.empty()) EXPECT_TRUE(player.textsSeen.count(step.text)) << step.text;
        }
    }
    EXPECT_EQ(g_player, nullptr);
    EXPECT_EQ(g_tutorialMode, 0);
}

// A new player's road: the title's Credits show their five pages; Tutorial opens the menu, whose
// first plate starts the first lesson; its instructions lead to the complete dialog, whose back
// button returns to the title, and the lesson has its star.
TEST_F(TutorialPlay, FromTheTitleCreditsShowFivePagesAndTutorialPlaysTheFirstLesson) {
    testsupport::writeTitleFixtureArt();
    g_titleShown = true;
    SDL_Surface* panel = loadInterfaceImage("ui/menus/tutorial_panel.png");
    ASSERT_NE(panel, nullptr);
    const int plateX = 512 - panel->w / 2 + 148 + 20, plateY = 384 - panel->h / 2 + 77 + 20;
    SDL_FreeSurface(panel);

    testsupport::scriptMainMenuChoice(kMenuCredits);
    for (int page = 0; page < kCreditPageCount; ++page) {
        script::waitFrames(3);
        script::click(600, 700);
    }
    testsupport::scriptMainMenuChoice(kMenuTutorial);
    script::waitFrames(3);
    script::mouseMove(plateX, plateY);
    script::waitFrames(2);
    script::click(plateX, plateY);
    player.answers = {0};
    player.afterLastAnswer = [] {
        testsupport::scriptMainMenuChoice(kMenuQuit);
        testsupport::scriptConfirmQuit(true);
    };
    runTitleLoop();
    g_titleShown = false;

    EXPECT_EQ(player.completed, std::vector<std::string>{"First Steps"});
    ASSERT_FALSE(g_tutorials.empty());
    EXPECT_EQ(g_tutorials[0]->done, 1);
    EXPECT_EQ(g_tutorials[1]->done, 0);
    EXPECT_EQ(g_player, nullptr);
    EXPECT_EQ(script::remaining(), 0u);
}

// Mended: a lesson's room took random monsters when the hero first saw into it, and the spawner
// could bring more. Each room holds what its template places and nothing more, turn after turn.
TEST_F(TutorialPlay, ALessonsRoomIsNeverPeopledByDiscoveryOrTheSpawner) {
    ASSERT_TRUE(loadTutorialDB());
    for (const auto& lesson : g_tutorials) {
        SCOPED_TRACE(lesson->name);
        beginTutorialScript(nullptr);
        makeTutorialHero(*lesson);
        RoomDef* room = findRoomDef(lesson->roomName);
        // Whatever its flags say: the lesson alone keeps the room as its template made it.
        room->nomonsters = 0;
        const size_t placed = room->monsters.size();
        ASSERT_TRUE(startTutorial(lesson->roomName.c_str(), lesson->playerStartX, lesson->playerStartY));
        auto monsters = [] {
            size_t n = 0;
            for (GameObj* object : g_currentLevel->allObjects) n += object->isMonster() ? 1 : 0;
            return n;
        };
        g_player->lookAround();
        for (int turn = 0; turn < 300 && !g_player->dead; ++turn) g_player->waitTurn();
        EXPECT_EQ(monsters(), placed);
        EXPECT_TRUE(g_currentLevel->roomNodes[0]->populated);
        endGameSession();
    }
}

// Mended risk: equipping reports at once, and the step it ends may delete a blocker there and
// then, inside the equipping; nothing touches a deleted object afterwards (the sanitizers run
// this too).
TEST_F(TutorialPlay, OnlyThePlayersEquippingIsReportedAndItsBlockerGoesAtOnceLeavingTheEquippingSound) {
    auto lesson = std::make_unique<Tutorial>();
    lesson->name = "Quick Change";
    lesson->roomName = "Quartermaster's Store";
    lesson->playerStartX = 3;
    lesson->playerStartY = 3;
    // What the lesson's hero is dressed in is not the player's putting on.
    lesson->equipNames = {"Leather Cuirass"};
    lesson->itemNames = {"Iron Skullcap"};
    lesson->steps = {TutorialStep{"Put it on.", kTutorialEquipItem, "", 0},
                     TutorialStep{"", 0, "Store Crate", kTutorialActionRemoveBlocker},
                     TutorialStep{"Done.", 0, "", 0}};
    g_tutorials.push_back(std::move(lesson));
    g_tutorialsLoaded = 1;
    static size_t blockersLeft;
    static bool wearing;
    blockersLeft = 99;
    wearing = false;
    player.answers = {0};
    player.afterLastAnswer = [] {
        blockersLeft = g_currentLevel->customBlockers.size();
        wearing = g_player->equippedIn(kEquipHead) != nullptr;
    };
    playTutorialChain(0);
    EXPECT_EQ(player.completed, std::vector<std::string>{"Quick Change"});
    EXPECT_TRUE(player.textsSeen.count("Put it on."));
    EXPECT_EQ(blockersLeft, 0u);
    EXPECT_TRUE(wearing);
}

// A game saved and quit leaves the save-on-exit flag set for the rest of the run; a lesson played
// afterwards must not become a saved game over a hero's own.
TEST_F(TutorialPlay, ALessonPlayedAfterASaveAndQuitLeavesNoSavedGame) {
    testsupport::TempDir documents;
    testsupport::ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", documents.path());
    struct SaveOnExitSet {
        SaveOnExitSet() { g_saveOnExit = true; }
        ~SaveOnExitSet() { g_saveOnExit = false; }
    } flag;
    auto lesson = std::make_unique<Tutorial>();
    lesson->name = "Short";
    lesson->roomName = "Training Hall";
    lesson->playerStartX = 2;
    lesson->playerStartY = 3;
    lesson->steps = {TutorialStep{"Done.", 0, "", 0}};
    g_tutorials.push_back(std::move(lesson));
    g_tutorialsLoaded = 1;
    player.answers = {0};
    playTutorialChain(0);
    EXPECT_EQ(player.completed, std::vector<std::string>{"Short"});
    EXPECT_FALSE(testsupport::exists(getSaveFolder() + "Hero.sav"));
    EXPECT_FALSE(testsupport::exists(getSaveFolder() + "loadsave.dat"));
}

// A lesson left early (Alt+F4 here) has its star all the same, and the end choice keeps the value
// it had: after a "next" it goes on to the following lesson, as the choice says.
TEST_F(TutorialPlay, ALessonLeftEarlyHasItsStarAndTheEndChoiceKeepsItsValue) {
    for (const char* name : {"Waiting Forever", "Short"}) {
        auto lesson = std::make_unique<Tutorial>();
        lesson->name = name;
        lesson->roomName = "Training Hall";
        lesson->playerStartX = 2;
        lesson->playerStartY = 3;
        g_tutorials.push_back(std::move(lesson));
    }
    g_tutorials[0]->steps = {TutorialStep{"", kTutorialGetRecipe, "", 0}};
    g_tutorials[1]->steps = {TutorialStep{"Done.", 0, "", 0}};
    g_tutorialsLoaded = 1;
    g_tutorialEndChoice = 1;
    player.answers = {0};
    script::setExhaustedHandler(
        [] {
            if (g_currentTutorial == g_tutorials[0].get() && g_tutorialWaiting && !g_endSession) {
                script::key(SDLK_F4, 0, KMOD_LALT);
                script::waitFrames(3);
            } else {
                g_lessonPlayer->act();
            }
        },
        3);
    playTutorialChain(0);
    EXPECT_EQ(g_tutorials[0]->done, 1);
    EXPECT_EQ(g_tutorials[1]->done, 1);
    EXPECT_EQ(player.completed, std::vector<std::string>{"Short"});
    EXPECT_EQ(g_tutorialEndChoice, 0);
}
