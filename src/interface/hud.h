#pragma once
// What the bottom bar shares with the windows drawn over the game screen: its pictures and its
// top edge, the row of five buttons (Menu, Character, Inventory, Skills, Quests) drawn and
// clicked, and the bottom-bar button held down from inside a modal window.

#include <SDL.h>

// Loaded at start-up (null when missing: nothing is drawn).
extern SDL_Surface* g_bottomBarImage;
extern SDL_Surface* g_quickbarSelectImage;
// A bottom-bar button was pressed while a modal window was open: that window closes.
extern int g_mouseButtonHeld;

// The buttons of the row, left to right, 56 pixels apart.
enum HudButton { kHudButtonMenu, kHudButtonCharacter, kHudButtonInventory, kHudButtonSkills, kHudButtonQuests, kHudButtonCount };

// The top of the bottom bar: the screen height minus the bar image's height.
int hudBarTop();
// True when (x, y) lies on the bottom bar's picture, which covers the map there.
bool pointOnHud(int x, int y);
// True when (x, y) lies on the button row, from the bar's left edge to 280 pixels right of it and
// from 18 to 42 pixels below its top, edges included.
bool onHudButtonRow(int x, int y);
// The button a release at (x, y) on the row stands for, counted 56 pixels a button from the
// bar's left edge (a boundary pixel belongs to the right-hand button); -1 off the row and at its
// right edge.
int hudButtonAt(int x, int y);
// Marks a bottom-bar button as held when (x, y) lies on the row of the five buttons.
void pressHudButton(int x, int y);

// "ui/minimal/game_button_<name><0|1|2>.png": normal, under the mouse, pressed. Loading again
// first frees the last load.
void loadHudButtonImages();
void freeHudButtonImages();
// The row, each button looking as the mouse over it (strictly inside) and its left button say.
void drawHudButtons();
// A release on the row: the button under it clicks and acts. Inventory puts a held item away
// (the window stays closed; a full pack leaves it in the hand) or else opens or closes the
// window; Skills runs the skill tome; Menu runs the settings window. Clears the held-button mark
// either way. True when the game is to end (the settings window said so).
bool clickHudButton(int x, int y);
