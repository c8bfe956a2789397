#pragma once
// The mouse on the game screen: a press remembers which button is down, starts the inventory
// window's drag, offers itself to the objects under it and, with the right button and a spell
// selected, marks the spell's area; a release closes the inventory window from its close button,
// ends a buff from its icon's close box, or becomes the hero's action on the map square under
// the pointer (Player::actOnClickedSquare: its objects, a door far away, or a walk there). A
// click or a right release on a quick-bar slot readies its skill item; a right release elsewhere
// casts the selected spell at the square under it. Ctrl+G saves a screenshot. Items, the HUD and
// the other panels join as they come.

// A button other than the wheel was pressed at screen point (x, y).
void handleMouseButtonDown(int x, int y);
// A button other than the wheel was released at (x, y) while the hero lives.
void handleMouseButtonUp(int x, int y);
// The map square under screen point (x, y) (it may lie outside the level).
void squareUnderPoint(int x, int y, int* squareX, int* squareY);
// Marks on the current level's scratch map the squares the selected spell would strike with the
// mouse at screen point (x, y): by its target type the hero's square, the square itself, a round
// burst, a beam from the hero (up to a wall unless it digs) or its area template laid as the hero,
// turned toward the square, faces. Nothing for a square outside the level.
void previewTargeting(int x, int y);
// True when a left release at (x, y) would attack: the hero lives with an empty hand and no
// pop-up open, and the point lies on the map, off the bar and the open inventory window, over a
// square in view where a blocking creature stands that shows the attack cursor. A far one is
// walked to and then struck.
bool clickWouldAttackAt(int x, int y);
// The screen as "bitmap_<n>.bmp" in the save folder, n the first free number from 0 to 998; false
// when all are taken or the file cannot be written.
bool saveScreenshot();
