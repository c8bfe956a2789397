#pragma once
// The quest log: a modal window over the live game screen listing the hero's side quests in two
// tabs, in progress and completed, four to a page, each with its description, a check box ticked
// for a finished quest and a box that abandons it (Quest::abandon). Opened by the "q" key and the
// bottom bar's Quests button; a bottom-bar button pressed inside closes it without acting.

#include <SDL.h>

#include <vector>

class Quest;

// Runs the window until it is closed.
void runQuestLogWindow();

// What one opening of the window shows, apart from the drawing.
struct QuestLogPage {
    int tab = 0;  // 0 in progress, 1 completed
    int page = 0;
    std::vector<Quest*> shown;

    // The quests of the tab, in acceptance order.
    void rebuild();
    void pageUp();
    void pageDown();
};

// The panel's top-left corner for a panel of that size.
void questLogOrigin(int panelWidth, int panelHeight, int* px, int* py);
// The quest of the page whose abandon box contains (x, y), among those the drawing area shows
// whole; null for none. `checkBoxWidth` is the box image's width.
Quest* abandonBoxQuestAt(const QuestLogPage& log, int px, int py, int checkBoxWidth, int x, int y);
