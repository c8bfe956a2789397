#pragma once
// Every new level of the game is made here, on its first visit: the level generator lays out its
// rooms, every doorway gets its door, the rooms get what their templates' records name, the
// generator adds the staircases with their stairs, the treasures and scatters breakables, dirt,
// traps and levers, and the level gets what lies outside its rooms (the branch's features and
// blockers, the glyph pairs, the villain). Monster stats read the current level's depth, which
// during a descent is still the level above.

#include <memory>

class Level;

// A dungeon level of that depth (in the first branch whose depth range holds it), width x height
// squares, with its creatures. Null, with the reason in the log, when the databases cannot make a
// level of this depth.
std::unique_ptr<Level> buildLevel(int depth, int width, int height);

// The tutorial's level: the one named room on a 100 x 100 map, the hero's start at its corner
// plus (startDX, startDY), furnished like any level. Null, with a message, when no room has that
// name.
std::unique_ptr<Level> buildTutorialLevel(const char* roomName, int startDX, int startDY);

// Opens the squares around every doorway, then puts in every room of the level's placedRooms
// what its template's records name: its blockers and engravings, traps, monsters and hordes,
// elements, loot and the decorations of its name.
void furnishPlacedRooms(Level& level);
