#pragma once
// The hero's ways between levels: down and up the stairs and the developer's warp to the next
// depth. Levels are built on first visit and kept for the rest of the game.

#include <cstdint>

class Level;

// Down the stairs with that index from a level of `branch` to `depth`: onto the up staircase of
// the same index of a built level of that depth, else onto its first up staircase.
void descendToLevel(int stairId, int branch, int depth);
// Up the stairs to the built level of `depth`: onto its down staircase of the same index, else
// its first down staircase. From the top of the dungeon (branch 0, depth -1) nothing happens.
void ascendToLevel(int stairId, int branch, int depth);
// Straight to a random open spot of the next depth's built level.
void warpToNextLevel();
// Keeps the monster kinds living at the level's depth and frees the other kinds' sprites, then
// gives the level's monsters theirs: on every arrival, and on a saved game's level once loaded.
void restockMonsterSprites(Level* level);
// Clears the level's event flags and gives the level its own music back after an event tune.
void resumeLevelMusic(int branch);

// The first square of `terrain` whose stair index is `stairId`, else the first of that terrain,
// searched column by column (x outer, y inner). False when the level has none. `exactIndex`,
// when given, tells whether the square found has that stair index.
bool findStairSquare(Level* level, uint8_t terrain, int stairId, int* outX, int* outY, bool* exactIndex = nullptr);
// A random square of the level where the hero has room (it and four squares around it can be
// entered, and nothing that blocks movement stands on it): random draws first, then, should they all miss, the first such square column by
// column. False when the level has none. `span` bounds the draws to 0..span-1. A warp onto a
// level just built also refuses shop floor for the hero's own square.
bool findWarpSquare(Level* level, int span, int* outX, int* outY, bool avoidShopFloor = false);
