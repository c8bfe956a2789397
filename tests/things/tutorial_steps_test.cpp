/*
 * Drives the lesson runner through its two entrances, runTutorialSteps for the end of a turn and
 * tutorialTrigger for a reported event, and checks where it stops. A lesson is written into the
 * fixture, handed over with beginTutorialScript and then observed through g_tutorialStep,
 * g_tutorialWaiting, the number of dialogs and the pending game events. All of these are global,
 * so they are reset between tests and between table cases. The last test adds a level, to see a
 * step remove a blocker from it.
 */
#include "things/tutorial_steps.h"

#include "creatures/game_events.h"
#include "creatures/world_tick.h"
#include "engine/dialog_images.h"
#include "engine/screen_layout.h"
#include "engine/sprite_purge.h"
#include "platform/input.h"
#include "things/decorations.h"
#include "support/level_fixture.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A global because the handler that counts is a lambda without captures and cannot reach the
// fixture.
int g_dialogsShown = 0;

// A lesson of instructions on a headless screen, in tutorial mode; every message dialog is
// answered with Return and counted. All of it is put back at the end.
struct StepsFixture : ::testing::Test {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    Tutorial lesson;

    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        loadDialogImages();
        script::begin();
        g_dialogsShown = 0;
        // Runs when the scripted input is used up, which happens when a dialog waits for a key.
        // Supplying Return closes that dialog, so one call stands for one dialog shown.
        script::setExhaustedHandler(
            [] {
                ++g_dialogsShown;
                script::key(SDLK_RETURN, 13);
            },
            2);
        g_tutorialMode = 1;
        clearGameEvents();
    }
    void TearDown() override {
        script::end();
        freeDialogImages();
        freeEverySprite();
        // The lesson is a member and dies with the fixture, so the runner is given null first.
        beginTutorialScript(nullptr);
        g_tutorialMode = 0;
        clearGameEvents();
    }

    // One step per entry: its trigger, with a text of its own.
    void writeSteps(const std::vector<int>& triggers) {
        lesson.steps.clear();
        for (size_t i = 0; i < triggers.size(); ++i) {
            TutorialStep step;
            step.text = "step " + std::to_string(i);
            step.trigger = triggers[i];
            lesson.steps.push_back(step);
        }
        // Starting the script again also puts the runner back to step 0, which lets the table
        // below run case after case in one test.
        beginTutorialScript(&lesson);
    }
    // Only looks at the queue and takes nothing out. A completion stays visible until
    // clearGameEvents is called.
    static bool completed() {
        for (const GameEvent& event : pendingGameEvents()) {
            if (event.kind == GameEventKind::kTutorialComplete) return true;
        }
        return false;
    }
};

// What the runner (0) or a report of an event does.
struct Act {
    int event;  // 0: runTutorialSteps, as the turn's end calls it
};

// After the acts, step is compared with g_tutorialStep, waiting with g_tutorialWaiting and dialogs
// with the counter. A completed lesson leaves the step at its number of steps plus one: 1 for an
// empty lesson, 3 for two steps.
struct StepCase {
    const char* what;
    std::vector<int> triggers;
    std::vector<Act> acts;
    unsigned step;
    int waiting;
    int dialogs;
    bool complete;
};

}  // namespace

TEST_F(StepsFixture, TheStepsShowTheirTextsOnceAndWaitForTheirOwnEventOnly) {
    // In the second case, triggers {0, 0, 0, 1, 0}, one call shows steps 0 to 3, which makes four
    // dialogs, and stays at step 3 waiting. A kill (1) only ends the wait, whereas an opened
    // inventory (6) goes on to show the next text within the report itself.
    const StepCase cases[] = {
        {"no steps: complete at the first call", {}, {{0}}, 1, 0, 0, true},
        {"steps without triggers one after another, up to the first that waits", {0, 0, 0, 1, 0}, {{0}}, 3, 1, 4, false},
        {"a waiting step's text is not shown again", {1, 0}, {{0}, {0}, {0}}, 0, 1, 1, false},
        {"a foreign event, even a later step's, changes nothing", {6, 1}, {{0}, {1}, {9}}, 0, 1, 1, false},
        {"a kill leaves the next text to the turn's end", {1, 0}, {{0}, {1}}, 1, 0, 1, false},
        {"and the turn's end shows it", {1, 0}, {{0}, {1}, {0}}, 3, 0, 2, true},
        {"an opened inventory shows the next text at once", {6, 0}, {{0}, {6}}, 3, 0, 2, true},
        {"two steps waiting for the inventory need two openings", {6, 6, 0}, {{0}, {6}}, 1, 1, 2, false},
        {"and the second opening leaves the second", {6, 6, 0}, {{0}, {6}, {6}}, 4, 0, 3, true},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeSteps(c.triggers);
        clearGameEvents();
        g_dialogsShown = 0;
        for (const Act& act : c.acts) {
            if (act.event == 0) {
                runTutorialSteps();
            } else {
                tutorialTrigger(act.event, "thing");
            }
        }
        EXPECT_EQ(g_tutorialStep, c.step);
        EXPECT_EQ(g_tutorialWaiting, c.waiting);
        EXPECT_EQ(g_dialogsShown, c.dialogs);
        EXPECT_EQ(completed(), c.complete);
    }
}

TEST_F(StepsFixture, OutsideTheTutorialAReportChangesNothingAndAFinishedLessonCompletesOnce) {
    writeSteps({6, 0});
    runTutorialSteps();
    // The mode is switched off while step 0 is waiting. The same report is ignored now and
    // accepted once the mode is back on, so the mode alone makes the difference.
    g_tutorialMode = 0;
    tutorialTrigger(kTutorialOpenInventory, nullptr);
    EXPECT_EQ(g_tutorialStep, 0u);
    g_tutorialMode = 1;
    tutorialTrigger(kTutorialOpenInventory, nullptr);
    ASSERT_TRUE(completed());
    // Removes the first completion, so that completed() below could only find a second one.
    clearGameEvents();
    // The turn's end and further reports after the end leave it over.
    runTutorialSteps();
    tutorialTrigger(kTutorialOpenInventory, nullptr);
    EXPECT_FALSE(completed());
}

// The named blocker is gone before the runner returns, whichever of two like it comes first;
// a name no blocker has removes nothing.
TEST_F(StepsFixture, ARemovingStepDeletesTheFirstBlockerOfThatNameAtOnce) {
    testsupport::LevelFixture levels;
    Level* level = levels.add({".....", ".....", "....."});
    Blocker* blockers[3];
    const char* names[3] = {"Gate", "Gate", "Door"};
    for (int i = 0; i < 3; ++i) {
        blockers[i] = new Blocker(level, -1, std::string("dungeon/blockers/rubble.png"));
        blockers[i]->name = names[i];
        level->customBlockers.push_back(blockers[i]);
        blockers[i]->placeAt(i, 1, level, 0);
    }
    // The fields are text, trigger, value and action. The first two steps wait for nothing and run
    // in the same call; the third waits for a kill and holds the runner at step 2, where the
    // result can be inspected.
    lesson.steps = {TutorialStep{"", 0, "Gate", kTutorialActionRemoveBlocker},
                    TutorialStep{"", 0, "Nothing", kTutorialActionRemoveBlocker},
                    TutorialStep{"", kTutorialKillMonster, "", 0}};
    beginTutorialScript(&lesson);
    runTutorialSteps();
    EXPECT_EQ(level->customBlockers.size(), 2u);
    // The second "Gate" has moved to the front. From here blockers[0] points at a deleted object
    // and must not be read.
    EXPECT_EQ(level->customBlockers.front(), blockers[1]);
    // The blocker has to leave its square as well as the level's list.
    EXPECT_EQ(level->squareAt(0, 1)->objects.size(), 0u);
    EXPECT_EQ(g_tutorialStep, 2u);
    // Steps with an empty text show no dialog.
    EXPECT_EQ(g_dialogsShown, 0);
}
