#pragma once
// What monsters shout: named profiles of insults, injured lines and death lines, read once from
// "game//speech.xml" before the monster database, whose definitions all take the first profile.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/xml_database.h"

inline constexpr char kSpeechPath[] = "game//speech.xml";

struct SpeechProfile {
    std::string name;
    std::vector<std::string> insultLines;
    std::vector<std::string> injuredLines;
    std::vector<std::string> deadLines;
};

// File order; kept for the run.
extern std::vector<std::unique_ptr<SpeechProfile>> g_speechProfiles;

// Loads "game//speech.xml" as a whole database. False, with a message naming the file, when it is
// missing or malformed, its root is not <speech>, or its first profile lacks a line of some type
// (the message names the type).
bool loadSpeech();
// The same over bytes in memory (tests and fuzzing); appends to g_speechProfiles. A fragment is
// checked for nothing beyond the XML.
bool parseSpeech(const char* name, const char* data, size_t size, DatabaseScope scope = DatabaseScope::Fragment);
// False, with a message naming `name`, when there is no profile or the first lacks a line of
// some type.
bool checkSpeechProfiles(const char* name);
// The profile every monster definition starts with: the first, or null when none is loaded.
SpeechProfile* firstSpeechProfile();
void freeSpeech();
