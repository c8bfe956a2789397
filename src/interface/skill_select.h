#pragma once
// The second step of a new game: the thirty-four skills as a grid of icons, plus "Last Choice"
// and "Random Skills". The player picks exactly seven; Done creates the hero with them.

// The permadeath box of the difficulty screen (shell/title_menu.h), which this screen copies into
// the new hero; kept for the whole run.
extern bool g_permadeathChoice;
// Picks still open; 7 when the screen opens.
extern int g_skillPicksLeft;

constexpr int kSelectableSkillRows = 36;
// Row ids of the two special cells (the skills' ids are their rows, 0..33).
constexpr int kLastChoiceId = 35;
constexpr int kRandomSkillsId = 36;

// The screen's own loop. 1 when a hero was created (g_player, with the given difficulty and
// the permadeath choice), 0 for Back.
int runSkillSelectScreen(int difficulty);
// The name of a row of the table; "" outside it.
const char* getSelectableSkillName(int row);
// Redraws the 36 cells and the picks counter.
void drawSkillSelectGrid();
// Draws the Back and Done buttons in their normal state.
void drawSkillSelectPanels();

// The cell under the mouse for a screen centred on (centreX, centreY): -2 outside the grid area
// (the hovered cell stays as it was), -1 inside it but on no cell, else the row 0..35.
int skillSelectCellAt(int mouseX, int mouseY, int centreX, int centreY);
