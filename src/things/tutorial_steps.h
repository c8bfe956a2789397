#pragma once
// The script of the running tutorial lesson: game operations report what the player just did
// with tutorialTrigger, and runTutorialSteps shows the steps' instructions, removes the named
// blockers of the lesson's room and waits for the event each step asks for. When the last step
// is left the lesson is over: its tune plays and a game event asks the shell for the
// lesson-complete dialog. None of this state is saved.

#include "things/tutorial_db.h"

// The lesson being played; null before the first one starts.
extern Tutorial* g_currentTutorial;
// The current step of its script; past the last one once the lesson is over.
extern unsigned g_tutorialStep;
// The current step has shown its text, done its action and waits for its event.
extern int g_tutorialWaiting;
// The player's answer at the end of a lesson: 1 play the next lesson, 0 back to the title.
// Written only by the lesson-complete dialog and by leaving a lesson early.
extern int g_tutorialEndChoice;

// The lesson is the current one, from its first step.
void beginTutorialScript(Tutorial* tutorial);
// What the player just did (`event`, a TutorialEvent) in a lesson: when the current step waits
// for it, the lesson moves past that step; the events that answer something shown at once
// (equipping, opening windows, crafting) run the next steps now, the others at the turn's end.
// The subject (what was involved) is not read. A caller reports as its last act: the steps run
// now may delete a blocker at once, and everything queued for deletion with it.
void tutorialTrigger(int event, const char* subjectName);
// Runs the lesson from its current step unless that step waits: each step shows its text, does
// its action, and stops the run when it waits for an event. Blockers removed are gone before it
// returns. After the last step: the closing tune, and the lesson-complete game event, once.
void runTutorialSteps();
