#include "things/tutorial_steps.h"

#include "creatures/game_events.h"
#include "creatures/world_tick.h"
#include "engine/modal_dialog.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "things/decorations.h"

Tutorial* g_currentTutorial = nullptr;
unsigned g_tutorialStep = 0;
int g_tutorialWaiting = 0;
int g_tutorialEndChoice = 0;

namespace {

bool runsImmediately(int event) {
    switch (event) {
    case kTutorialEquipAbility:
    case kTutorialOpenInventory:
    case kTutorialPutItemInInventory:
    case kTutorialEquipItem:
    case kTutorialDeequipItem:
    case kTutorialOpenCharacterSheet:
    case kTutorialOpenCrafting:
    case kTutorialMakeCraft:
    case kTutorialSetActiveRecipe:
        return true;
    default:
        return false;
    }
}

size_t stepCount() { return g_currentTutorial ? g_currentTutorial->steps.size() : 0; }

// The first of the current level's room blockers with that name is queued for deletion.
bool removeNamedBlocker(const std::string& name) {
    if (!g_currentLevel) return false;
    for (Blocker* blocker : g_currentLevel->customBlockers) {
        if (blocker->name != name) continue;
        queueDestroy(blocker);
        return true;
    }
    return false;
}

void finishLesson() {
    // Past the last step: the lesson ends once, however often the runner is called meanwhile.
    g_tutorialStep = static_cast<unsigned>(stepCount()) + 1;
    playMusicOnce("tunes/orb-unlooped.ogg");
    postGameEvent({GameEventKind::kTutorialComplete});
}

}  // namespace

void beginTutorialScript(Tutorial* tutorial) {
    g_currentTutorial = tutorial;
    g_tutorialStep = 0;
    g_tutorialWaiting = 0;
}

void tutorialTrigger(int event, const char* /*subjectName*/) {
    if (!g_tutorialMode || g_tutorialStep >= stepCount()) return;
    if (g_currentTutorial->steps[g_tutorialStep].trigger != event) return;
    ++g_tutorialStep;
    g_tutorialWaiting = 0;
    if (runsImmediately(event)) runTutorialSteps();
}

void runTutorialSteps() {
    if (!g_currentTutorial) return;
    bool removed = false;
    while (!g_tutorialWaiting && g_tutorialStep < stepCount()) {
        // A copy: the dialog and the action leave the script alone, but the step is read whole.
        const TutorialStep step = g_currentTutorial->steps[g_tutorialStep];
        if (!step.text.empty()) showMessageDialog(step.text.c_str(), "ui/dialog_but_OK", nullptr);
        if (step.action == kTutorialActionRemoveBlocker && removeNamedBlocker(step.value)) removed = true;
        if (step.trigger != kTutorialNoEvent) {
            g_tutorialWaiting = 1;
        } else {
            ++g_tutorialStep;
        }
    }
    // The way is open before the player acts again.
    if (removed) flushDestroyed();
    if (g_tutorialStep == stepCount()) finishLesson();
}
