#pragma once
// "last.txt" in the save folder: the seven skills the player chose last, one number a line,
// offered again by the skill selection screen's "Last Choice".

#include <string>

constexpr int kLastSkillCount = 7;

// The last choice; every entry -1 while there is none.
extern int g_lastSkills[kLastSkillCount];

bool hasLastSkills();
void clearLastSkills();
// The choice held by the text of "last.txt": its first seven lines, each one skill number.
// The file is the player's to edit, so anything but seven different skills 0..33 (a short file,
// a line that is not a number, a number out of range, a repeat) is no choice: false, and
// `skills` is left alone.
bool parseLastSkills(const std::string& text, int skills[kLastSkillCount]);
// Reads the file into g_lastSkills; a missing file leaves them as they were, a bad one clears
// them. A file that is there but cannot be read is reported, leaves them, and is kept:
// saveLastSkills then writes nothing.
void loadLastSkills();
// Writes g_lastSkills; nothing while there is no choice.
void saveLastSkills();
