#pragma once
// The title screens of the shell: the main menu, the quit confirmation, the difficulty screen
// with the permadeath box, and the hero-name screen. Each is a modal loop over the menu frame
// and returns a small code; the title loop decides where to go next.

#include <SDL.h>

#include "interface/skill_select.h"

#include <string>

// The main menu's entries, in their order on screen; also mainMenu's results.
enum MainMenuChoice {
    kMenuNewGame = 0,
    kMenuLoadGame = 1,
    kMenuHighScores = 2,
    kMenuCredits = 3,
    kMenuTutorial = 4,
    kMenuQuit = 5,
    // The window was closed, or a click fell below the last entry.
    kMenuNothing = 6,
};

// The title painting has been shown alone once this run.
extern bool g_titleShown;
// The main menu's entry pictures, normal [0] and highlighted [1], while the menu runs.
extern SDL_Surface* g_mainMenuImages[6][2];

int mainMenu();
// True: quit.
bool confirmQuit();
// 0 easy, 1 medium, 2 hard; -1 Back. The permadeath choice is left in g_permadeathChoice.
int chooseDifficulty();
// 1 when a name was entered (stored as the hero's name; a hero must exist), 0 Back.
int chooseName();

// Where the main menu's panel goes on a screen of this size.
void mainMenuPanelPosition(int screenWidth, int screenHeight, int* x, int* y);
// The entry under the mouse: -1 outside the panel, 6 below the last entry.
int mainMenuHoveredEntry(int mouseX, int mouseY, int panelX, int panelY, int panelWidth, int panelHeight);
// The longest name the name screen takes.
constexpr size_t kMaxHeroNameLength = 14;
