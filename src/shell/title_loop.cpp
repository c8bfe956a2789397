#include "shell/title_loop.h"

#include "creatures/player.h"
#include "shell/game_flow.h"
#include "shell/title_menu.h"

bool runNewGameChain() {
    enum Step { kDifficulty, kSkills, kName, kStart };
    Step step = kDifficulty;
    int difficulty = 0;
    for (;;) {
        switch (step) {
        case kDifficulty: {
            const int chosen = chooseDifficulty();
            if (chosen < 0) return false;
            difficulty = chosen;
            step = kSkills;
            break;
        }
        case kSkills:
            // The skill selection screen makes the hero at this difficulty. Until it exists no
            // hero can be made, so the chain goes on to the start, which finds none.
            (void)difficulty;
            step = kStart;
            break;
        case kName:
            // Back here also deletes the hero the skills screen made, once heroes exist.
            step = chooseName() == 1 ? kStart : kSkills;
            break;
        case kStart:
            return g_player != nullptr;
        }
    }
}

void runTitleLoop() {
    for (;;) {
        switch (mainMenu()) {
        case kMenuNewGame:
            g_tutorialMode = 0;
            runNewGameChain();
            break;
        case kMenuQuit:
            if (confirmQuit()) return;
            break;
        default:
            // Load Game, High Scores, Credits and Tutorial open their screens once those exist;
            // a closed window is ignored.
            break;
        }
    }
}
