#pragma once
// The notice of a new character level: a title for the level reached, a reminder to learn a
// skill and the animated tome. A mouse release anywhere or Return closes it and opens the skill
// tome, so the new point is spent at once.

// The title of a character level: "First Steps Into the Dark" at 1 up to "Three Candles in a
// Gale" at 21; "Beyond All Titles" for any other.
const char* levelUpTitle(int level);

// Shows the notice for the hero's level (already raised), then runs the skill tome.
void showLevelUpDialog();
