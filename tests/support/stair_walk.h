#pragma once
// The way a player takes the hero to a staircase through the game screen's input: a step with
// the arrow key along his way, or a click on whatever stands in it beside him (a door opens or
// gives way to a kick, a breakable breaks, a monster is struck).

#include <cstdint>


namespace testsupport {

// Scripts one step or click toward the staircase of that terrain the hero is heading for
// (*headingX, *headingY) while a way reaches it, else the nearest that a way reaches, which
// becomes his heading; false when none is reached.
bool clickTowardStaircase(uint8_t terrain, int* headingX, int* headingY);
// Scripts one step or click that takes the hero toward (x, y) of the current level. False when
// no way leads there.
bool clickTowardSquare(int x, int y);
// Scripts a click on the middle of square (x, y); false when it is off the map's part of the
// screen.
bool clickOnSquare(int x, int y);

}  // namespace testsupport
