#pragma once
// The end of a game and its record: the grave of a hero who died, the victory over Lord Vashkel,
// and the high-score screen that both end on (also opened from the title menu).

#include "interface/hiscores.h"

#include <string>

class Player;

// The four paragraphs of the victory screen, in their order.
extern const char* const kEpilogue[4];

// The leaderboard a game of this difficulty posts its score to; null outside 0..2.
const char* leaderboardNameFor(int difficulty, bool permadeath);
// The achievement for winning at this difficulty; null outside 0..2.
const char* victoryAchievementFor(int difficulty);
// A cause as the grave and the high scores show it: "by a" before a vowel reads "by an". The
// hero keeps his cause as it was (the death achievements match it).
std::string deathCauseAsShown(const std::string& cause);
// The hero's line of the high scores: "<name> the <title>", his score, the cause of his death
// (empty for a hero who lives).
HiscoreEntry hiscoreEntryOf(const Player& hero);

// The top ten of "hiscores.txt" over the grave picture, until a key or mouse button is released.
void showHighScores();
// The grave of the dead g_player (his score posted first), until a mouse button is released;
// then his entry in the high scores and showHighScores.
void showDeath();
// The victory picture and tune, then the epilogue a paragraph a click; then the hero's entry in
// the high scores and showHighScores.
void showVictory();
