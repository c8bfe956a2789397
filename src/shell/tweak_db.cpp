/*
 * Fills one table of named numbers per difficulty from XML and looks them up for the running hero.
 * Parsed elements pass through the handler to the start and end functions, which share
 * g_tweakSection to know whose block is open. A load overwrites entries by name without emptying
 * the tables first, so values from an earlier load stay unless clearTweakDB runs in between.
 */
#include "shell/tweak_db.h"

#include "creatures/player.h"

#include <cstdlib>

std::map<std::string, int> g_tweakInts[3];
std::map<std::string, float> g_tweakFloats[3];
// 0, 1 or 2 while inside an easy, medium or hard element, -1 outside them.
int g_tweakSection = -1;

namespace {

const char* const kTweakDBPath = "game//tweakDB.xml";

struct TweakHandler : XmlDatabaseHandler {
    void startElement(const char* name, const XmlAttributes& attributes) override { tweakDBStartElement(name, attributes); }
    void endElement(const char* name) override { tweakDBEndElement(name); }
};

// The difficulty of the running game: the hero carries it; until a hero exists every lookup
// reads the easy table.
int runningDifficulty() { return g_player ? g_player->difficulty : 0; }

}  // namespace

// Out-of-range difficulties fall back to 0, so the result can index the three tables: 2 stays 2, 5
// and -1 give 0.
int tweakTableIndex(int difficulty) { return difficulty >= 0 && difficulty <= 2 ? difficulty : 0; }

void tweakDBStartElement(const char* name, const XmlAttributes& attributes) {
    if (namesEqual(name, "easy")) g_tweakSection = 0;
    if (namesEqual(name, "medium")) g_tweakSection = 1;
    if (namesEqual(name, "hard")) g_tweakSection = 2;
    if (!namesEqual(name, "tweak")) return;

    std::string tweakName;
    int intValue = 0;
    float floatValue = 0.0f;
    attributes.forEach([&](const char* key, const char* value) {
        if (namesEqual(key, "name")) tweakName = value;
        else if (namesEqual(key, "ival")) intValue = std::atoi(value);
        else if (namesEqual(key, "fval")) floatValue = static_cast<float>(std::atof(value));
    });
    if (g_tweakSection >= 0 && g_tweakSection <= 2) {
        // Both maps are written whichever attribute is present: an element with only ival 3 stores
        // 3 as the int and 0.0 as the float.
        g_tweakInts[g_tweakSection][tweakName] = intValue;
        g_tweakFloats[g_tweakSection][tweakName] = floatValue;
        return;
    }
    // Outside a section the value goes to all three tables. Elements arrive in document order, so
    // a later tweak of the same name under hard replaces only table 2.
    for (int d = 0; d < 3; ++d) {
        g_tweakInts[d][tweakName] = intValue;
        g_tweakFloats[d][tweakName] = floatValue;
    }
}

void tweakDBEndElement(const char* name) {
    if (namesEqual(name, "easy") || namesEqual(name, "medium") || namesEqual(name, "hard")) g_tweakSection = -1;
}

bool loadTweakDB() {
    TweakHandler handler;
    g_tweakSection = -1;
    bool ok = loadXmlDatabase(kTweakDBPath, handler);
    // A parse that stops on an error can leave a section open. Tweaks stored before the error
    // remain.
    g_tweakSection = -1;
    return ok;
}

bool parseTweakDB(const char* label, const char* data, size_t size) {
    TweakHandler handler;
    g_tweakSection = -1;
    bool ok = parseXmlDatabase(label, data, size, handler, ParseAnnounce::Quiet);
    g_tweakSection = -1;
    return ok;
}

void clearTweakDB() {
    for (int d = 0; d < 3; ++d) {
        g_tweakInts[d].clear();
        g_tweakFloats[d].clear();
    }
    g_tweakSection = -1;
}

int getTweakInt(const char* name) {
    if (!name) return 0;
    // operator[] gives 0 for an unknown name and adds that name to the table.
    return g_tweakInts[tweakTableIndex(runningDifficulty())][name];
}

float getTweakFloat(const char* name) {
    if (!name) return 0.0f;
    return g_tweakFloats[tweakTableIndex(runningDifficulty())][name];
}
