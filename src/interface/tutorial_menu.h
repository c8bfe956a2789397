#pragma once
// The tutorial menu of the title screen: the lessons of "game//tutorial.xml" (read the first time
// the menu opens) six to a plate page, with a gold star on each lesson played in this run. The
// shell plays the lesson chosen.

struct SDL_Surface;

// The lesson chosen (its index in g_tutorials), or -1 when the player left the menu. A file that
// cannot be read is told in a message box and leaves the menu without plates.
int runTutorialMenu();
// The panel at (panelX, panelY) and the plates of the lessons from index `first`, drawn onto the
// menu's frame buffer (g_menuBackground).
void drawTutorialMenuPage(int first, int panelX, int panelY, SDL_Surface* plateImage, SDL_Surface* panelImage,
                          SDL_Surface* starImage);
