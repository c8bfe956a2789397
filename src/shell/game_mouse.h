#pragma once
// The mouse on the game screen: a press remembers which button is down; a release on the map
// acts on the square under the pointer (its objects, or a walk there). Items, panels, the HUD and
// spells join as they come.

// A button other than the wheel was pressed at screen point (x, y).
void handleMouseButtonDown(int x, int y);
// A button other than the wheel was released at (x, y) while the hero lives.
void handleMouseButtonUp(int x, int y);
// A left click on map square (x, y): the first of its objects that answers being activated
// takes the turn (those that block movement first, doors and levers last); when none does and it
// is not the hero's own square, he walks there. While he steps by the keys, the keys are
// dropped instead.
void clickTile(int x, int y);
// The map square under screen point (x, y) (it may lie outside the level).
void squareUnderPoint(int x, int y, int* squareX, int* squareY);
