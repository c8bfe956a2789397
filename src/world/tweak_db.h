#pragma once
// Tuning values: the balance numbers that differ by difficulty, read by name from
// "game//tweakDB.xml" (one table per difficulty: 0 easy, 1 medium, 2 hard). A tweak outside
// the <easy>, <medium> and <hard> elements sets all three tables; one inside sets its own.
// Lookup names are case-sensitive; a missing name reads as 0 and the tables stay as loaded.

#include "platform/xml_database.h"

#include <cstddef>
#include <map>
#include <string>

extern std::map<std::string, int> g_tweakInts[3];
extern std::map<std::string, float> g_tweakFloats[3];
// The section the loader is filling, -1 outside every section.
extern int g_tweakSection;

// Loads "game//tweakDB.xml" and checks it (checkTweakDB); false, with a message naming the file,
// when it is missing, malformed or fails the check.
bool loadTweakDB();
// Parses bytes in memory (tests and fuzzing); `label` names the data in messages. A tuning value
// the code reads (a row of kTweakRanges) must be a well-formed number in its range wherever the
// data sets it; the data need not set every one.
bool parseTweakDB(const char* label, const char* data, size_t size);
// False, with a message naming `label`, the value, the difficulty and the range, when a tuning
// value the code reads is missing or out of range on some difficulty.
bool checkTweakDB(const char* label);
// Empties every table (tests).
void clearTweakDB();

// The difficulty every lookup reads: 0 easy, 1 medium, 2 hard. A game fixes its hero's when it
// starts and puts easy back when it ends; easy until then.
void setTweakDifficulty(int difficulty);
int tweakDifficulty();

// The value for the difficulty set (setTweakDifficulty).
int getTweakInt(const char* name);
float getTweakFloat(const char* name);
// The table a difficulty reads: out-of-range values (from a damaged save) read the easy table.
int tweakTableIndex(int difficulty);

// Stores a <tweak> for the section being read, every value checked by the handler first (a
// malformed or out-of-range one fails the load with its message).
void tweakDBStartElement(XmlDatabaseHandler& handler, const char* name, const XmlAttributes& attributes);
void tweakDBEndElement(const char* name);
