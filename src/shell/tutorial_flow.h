#pragma once
// Playing tutorial lessons from the title: the lesson's hero "Hero In Training", its one-room
// level, the in-game loop, and the next lesson when the lesson-complete dialog asks for it.

struct Tutorial;

// A new hero for the lesson becomes g_player, in tutorial mode: its skills chosen (no starting
// kit, no quick bar), its equipment worn, its items in the pack, its abilities on the quick bar.
void makeTutorialHero(const Tutorial& tutorial);
// Plays g_tutorials[first], and each following lesson while the player asks for the next one;
// each lesson played gets its star. Ends with the title music, back on the title screen.
void playTutorialChain(int first);
