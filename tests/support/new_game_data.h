#pragma once
// What a new game reads of the default data folder, loaded in start-up's order, for tests that
// play a game made by the real new-game screens. Needs a GameWorkingFolder and a headless screen.

namespace testsupport {

// Tuning values, spells, abilities, branches, rooms and items, the experience table, the bottom bar,
// interface and dialog pictures; both random generators seeded with `seed`. False when a
// database fails to load.
bool loadNewGameData(unsigned seed);
// Frees what loadNewGameData loaded, the sprites too.
void freeNewGameData();

}  // namespace testsupport
