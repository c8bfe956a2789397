#pragma once
// "hiscores.txt" in the save folder: every finished game's hero, best score first, three lines an
// entry (the name, the score, the cause of his death). The file is the truth: whatever shows or
// changes the list reads it again first.

#include <string>
#include <vector>

struct HiscoreEntry {
    std::string name;
    int score = 0;
    std::string text;
};

// Best score first; no size limit (the screen shows the first kHiscoresShown).
extern std::vector<HiscoreEntry> g_hiscores;

constexpr size_t kHiscoresShown = 10;
// A line of the file longer than this is cut: the file is the player's to edit.
constexpr size_t kMaxHiscoreLineBytes = 256;
// A larger file is not read, and kept as it is.
constexpr size_t kMaxHiscoresFileBytes = 1 << 20;

// Appends the entries of the file's text: three lines each (a missing last line break is no
// matter), the score read as atoi reads it (0 for anything but a number, held to the int range),
// a trailing group of fewer than three lines dropped.
void parseHiscores(const std::string& text, std::vector<HiscoreEntry>& entries);
// The file's text: "name\nscore\ntext\n" an entry; a line break inside a name or text becomes a
// space, so every entry stays three lines.
std::string formatHiscores(const std::vector<HiscoreEntry>& entries);
// Before the first entry of a strictly lower score: an equal score stays below the older ones.
void insertHiscore(std::vector<HiscoreEntry>& entries, const HiscoreEntry& entry);

// Appends the file's entries to g_hiscores; nothing when it is missing. A file that is there but
// cannot be read (not a regular file, too large) is reported and kept: saveHiscores then writes
// nothing, so no added entry ever erases the older scores.
void loadHiscores();
void clearHiscores();
// Replaces the file with g_hiscores; false when nothing was written.
bool saveHiscores();
// The file read afresh, the entry inserted, the file written.
void addHiscore(const HiscoreEntry& entry);
