#pragma once
// The program's entry: brings every service up in a fixed order, runs the title loop and shuts
// down. The executable's main only calls gameMain, so tests can run the whole program.

#include <string>

int gameMain(int argc, char** argv);

// The start-up's check, once every database is loaded, of the names one database gives another:
// the first that must resolve and does not (with how many more the log holds), for the message
// box; empty when all resolve. Names the game goes on without are only logged.
std::string checkDatabaseNames();
// What start-up could not load: the exit code it ends with (0: everything loaded) and the text of
// its message box.
struct StartupFailure {
    int exitCode = 0;
    std::string message;
};
// Everything a game reads once the game window is open, in start-up's order: the spells, speech,
// monsters, abilities, items, branches and area templates, the impact animations, the bottom bar,
// the fonts, the interface pictures, pop-up icons and dialog pictures, the rooms (checked against
// the branches) and the word lists; then the names they give each other (checkDatabaseNames).
// Stops at the first that fails.
StartupFailure loadGameData();
// What the shut-down frees of that: every cached sprite, the interface pictures, the toolkit
// windows, the craft database and the lines of text kept rendered. The other databases and the
// fonts stay.
void freeGameScreenResources();

// Deletes `previous`, then renames `current` to `previous`; failures are ignored.
void rotateLogs(const char* current, const char* previous);
// Initialises the virtual file system with argv[0] and reads the switches: an argument that
// begins with "-n" (any case) turns sound off, "-w" is accepted and changes nothing.
void parseArguments(int argc, char** argv);

// Sound as the command line asks for it (handed to the audio service).
extern bool g_soundArgument;

constexpr int kVersionMajor = 0;
constexpr int kVersionMinor = 95;
constexpr int kVersionPatch = 0;
