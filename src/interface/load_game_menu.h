#pragma once
// The load-game screen of the title menu: the saved games of "loadsave.dat" as a column of
// books, seven at a time with scroll arrows, the chosen one's hero line, thumbnail and skill
// icons, a delete button, and a second click on the chosen book to load it.

#include <SDL.h>

#include <string>

// The slot shown in the first row; 0 when the screen opens.
extern int g_loadListScroll;

constexpr int kLoadListRows = 7;

// Runs the screen; `outFile` gets the chosen slot's file name, or "" after Back, Escape or Done
// with nothing chosen. On leaving, the list is written back, so deletions made here persist; a
// list that could not be read is never written (nothing of it would be kept), and one that cannot
// be written is logged.
void loadGameMenu(std::string* outFile);
// The visible rows onto the menu background: the book (the selected-row picture for slot
// `selected`, -1 for none) and the slot's hero line.
void drawSaveList(SDL_Surface* rowImage, SDL_Surface* selectedRowImage, int selected);
// A saved game's thumbnail from the save folder: only for a file name the game gives saves,
// only a BMP of 360 x 240 at 32 bits; null otherwise. The caller frees it.
SDL_Surface* loadSaveThumbnail(const std::string& fileName);
