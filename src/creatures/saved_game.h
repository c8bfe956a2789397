#pragma once
// Saved games: the whole game in one file in the save folder, a thumbnail beside it and the list
// of saved games "loadsave.dat" that the load-game menu shows.
//
// The file: "VSKL", the spells' remaining downtimes, the number of levels and of quests, the
// quests, then every level's record (the hero is an object of his level). It is written whole
// (writeFileReplacing) before the thumbnail and the list, so a kill or a full disk leaves the old
// save or the new one, and the list never names a file that is not there. Reading checks every
// count, index and class; a damaged file refuses the load with a message and leaves no game.
//
// A hero keeps the file he was loaded from or first saved to; a new hero takes the file of his
// name (saveFileNameForHero) unless another file or list entry has it, else a numbered one
// ("Bob2.sav"), so two heroes never share a save.

#include <SDL.h>

#include <cstddef>
#include <string>
#include <vector>

class Player;

constexpr int kSlotSkillCount = 7;

// One entry of the list of saved games.
struct SaveSlot {
    std::string fileName;
    // "<name> the <title>".
    std::string heroLine;
    // "on Floor <depth> of <branch>".
    std::string placeLine;
    // The hero's skills above level 0, ascending; -1 past the last.
    int skills[kSlotSkillCount] = {-1, -1, -1, -1, -1, -1, -1};
};

// The list as last read or written, newest first.
extern std::vector<SaveSlot> g_saveSlots;
// The picture of the game saved beside its file (a 360 x 240 surface the settings window makes
// and refreshes); none: no thumbnail is written.
extern SDL_Surface* g_saveThumbnail;
// Save the hero when the in-game loop ends; only the settings window changes it, so it keeps
// its value into later games of the same run.
extern bool g_saveOnExit;
// The save file of the running game's hero once he was loaded or saved; "" for a new hero.
// Cleared with the per-game state.
extern std::string g_heroSaveFile;

// The file name a hero's name gives: the name up to its first space, with every character but
// letters, digits, '-' and '_' dropped, at most six characters ("hero" when none remain), then
// ".sav". Whatever a player types, the result is a plain file name inside the save folder.
std::string saveFileNameForHero(const std::string& heroName);
// Whether a name has the form the game gives save files: up to six allowed characters, an
// optional number, ".sav". List entries of any other form are never opened or deleted.
bool isSaveFileName(const std::string& fileName);
// The file the running game saves to: the remembered one, else the hero's name's when no file
// and no list entry has it, else the first free numbered one. "" when none is free.
std::string chooseSaveFile(const Player& hero, const std::vector<SaveSlot>& slots);

// What a save or a load came to. `message` is for the player: why it failed, or a warning when
// it succeeded (the list could not be updated).
struct SaveOutcome {
    bool ok = false;
    std::string message;
};

// Saves the running game (a hero and his levels) into its file, then the thumbnail and the list.
// On failure the old save and list stay as they were.
SaveOutcome saveGame();
// The save file's bytes of the running game.
std::string savedGameBytes();

// Reads the list of saved games into g_saveSlots (a missing list is empty). False, with the
// reason, when the list is there but cannot be read; g_saveSlots is then empty.
bool readSaveSlots(std::string* error);
// Parses the list's text: bounded lines and count; entries whose file name has another form are
// dropped with a log line, skill ids outside 0..33 become -1.
std::vector<SaveSlot> parseSaveSlots(const std::string& text);
std::string formatSaveSlots(const std::vector<SaveSlot>& slots);
// Writes the list (writeFileReplacing); false when it could not be written.
bool writeSaveSlots(const std::vector<SaveSlot>& slots);
// Takes an entry off the list and writes the list (the file stays on disk). False, with the
// reason, when the list cannot be read or written.
bool removeSaveSlot(const std::string& fileName, std::string* error);

// Loads a saved game into an empty game (no hero, no levels; the caller clears the per-game
// state first): the hero becomes g_player, his level g_currentLevel. A permadeath save is deleted
// with its list entry once it has loaded. On failure nothing of it is left.
SaveOutcome loadGame(const std::string& fileName);
// The same from the bytes of a save file, without touching any file.
SaveOutcome loadGameFromBytes(const char* data, size_t size);
// Deletes the hero and every level of the running game (what a failed load leaves too).
void releaseGame();
