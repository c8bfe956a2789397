/*
 * Reads tuning values from XML into int and float tables per difficulty and answers lookups by
 * name. The start-tag handler tracks the current section in g_tweakSection, checks both numbers of
 * a tweak against its range row, if it has one, and stores them in one difficulty's tables or in
 * those of all three. Loading then verifies that each row of kTweakRanges is satisfied on each
 * difficulty. The getters pick the table at the moment of the call, so a change of difficulty
 * takes effect at the next lookup.
 */
#include "world/tweak_db.h"

#include "platform/log.h"
#include "world/tweak_ranges.h"

#include <cstdio>
#include <limits>

std::map<std::string, int> g_tweakInts[3];
std::map<std::string, float> g_tweakFloats[3];
int g_tweakSection = -1;

namespace {

const char* const kTweakDBPath = "game//tweakDB.xml";

const char* const kDifficultyNames[3] = {"easy", "medium", "hard"};

// Kept as given, even out of range; the getters pass it through tweakTableIndex before indexing.
int g_difficulty = 0;

// The attributes of a <tweak>, a later one of the same name overriding an earlier one.
struct TweakText {
    std::string name;
    // Null means the attribute was not given, which differs from a given 0. The pointers are
    // borrowed from the parser's attributes and are used during the start tag alone.
    const char* ival = nullptr;
    const char* fval = nullptr;
};

TweakText readTweakText(const XmlAttributes& attributes) {
    TweakText text;
    attributes.forEach([&](const char* key, const char* value) {
        if (namesEqual(key, "name")) text.name = value;
        else if (namesEqual(key, "ival")) text.ival = value;
        else if (namesEqual(key, "fval")) text.fval = value;
    });
    return text;
}

std::string rangeField(const TweakText& text, const char* attribute) {
    return "<tweak> \"" + text.name + "\" " + attribute;
}

struct TweakHandler : XmlDatabaseHandler {
    void startElement(const char* name, const XmlAttributes& attributes) override {
        tweakDBStartElement(*this, name, attributes);
    }
    void endElement(const char* name) override { tweakDBEndElement(name); }
};

// Every value is checked before it is stored: one the code reads must lie in its row's range
// and be present; any other, when given, must be a number the type holds.
int checkedIntValue(XmlDatabaseHandler& handler, const TweakText& text) {
    // The kind is part of the search: "numstairs" has an Int row, so its ival must be 1 to 4,
    // while its fval finds no Float row and may be left out.
    if (const TweakRange* range = findTweakRange(text.name, TweakKind::Int)) {
        return handler.checkInt(rangeField(text, "ival"), text.ival, static_cast<int>(range->minimum),
                                static_cast<int>(range->maximum), 0);
    }
    if (!text.ival) return 0;
    return handler.checkInt(rangeField(text, "ival"), text.ival, std::numeric_limits<int>::min(),
                            std::numeric_limits<int>::max(), 0);
}

float checkedFloatValue(XmlDatabaseHandler& handler, const TweakText& text) {
    if (const TweakRange* range = findTweakRange(text.name, TweakKind::Float)) {
        return handler.checkFloat(rangeField(text, "fval"), text.fval, static_cast<float>(range->minimum),
                                  static_cast<float>(range->maximum), 0.0f);
    }
    if (!text.fval) return 0.0f;
    // The lower bound is minus max(), because min() of a float is its smallest positive normal
    // value, not its most negative.
    return handler.checkFloat(rangeField(text, "fval"), text.fval, -std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::max(), 0.0f);
}

bool inRange(double value, const TweakRange& range) { return value >= range.minimum && value <= range.maximum; }

// The first row whose value is missing or out of range on some difficulty, as a message.
std::string firstMissingTweak(const char* label) {
    for (size_t i = 0; i < kTweakRangeCount; ++i) {
        const TweakRange& range = kTweakRanges[i];
        const bool isInt = range.kind == TweakKind::Int;
        for (int d = 0; d < 3; ++d) {
            // The count comes before the subscript, which would insert a zero for a missing name
            // and hide the gap from later checks.
            bool present = isInt ? g_tweakInts[d].count(range.name) != 0 : g_tweakFloats[d].count(range.name) != 0;
            double value = !present ? 0.0 : isInt ? g_tweakInts[d][range.name] : g_tweakFloats[d][range.name];
            if (present && inRange(value, range)) continue;
            char bounds[96];
            std::snprintf(bounds, sizeof bounds, "%s from %g to %g", isInt ? "a whole number" : "a number",
                          range.minimum, range.maximum);
            return std::string("The database ") + label + (present ? " gives" : " lacks") + " the tuning value \"" +
                   range.name + "\" (" + (isInt ? "ival" : "fval") + ") on the " + kDifficultyNames[d] +
                   " difficulty; it must be " + bounds;
        }
    }
    return "";
}

}  // namespace

int tweakTableIndex(int difficulty) { return difficulty >= 0 && difficulty <= 2 ? difficulty : 0; }

void tweakDBStartElement(XmlDatabaseHandler& handler, const char* name, const XmlAttributes& attributes) {
    if (namesEqual(name, "easy")) g_tweakSection = 0;
    if (namesEqual(name, "medium")) g_tweakSection = 1;
    if (namesEqual(name, "hard")) g_tweakSection = 2;
    if (!namesEqual(name, "tweak")) return;

    const TweakText text = readTweakText(attributes);
    const std::string& tweakName = text.name;
    const int intValue = checkedIntValue(handler, text);
    const float floatValue = checkedFloatValue(handler, text);
    if (g_tweakSection >= 0 && g_tweakSection <= 2) {
        // Both tables get an entry even if one number was not given, which is then 0. A repeated
        // name overwrites both, so for a name without a range row a second tweak with just an fval
        // resets the int to 0.
        g_tweakInts[g_tweakSection][tweakName] = intValue;
        g_tweakFloats[g_tweakSection][tweakName] = floatValue;
        return;
    }
    // File order decides between shared and section values: numstairs 2 inside the easy section
    // followed by 3 outside leaves 3 on easy, while the reverse order leaves 2.
    for (int d = 0; d < 3; ++d) {
        g_tweakInts[d][tweakName] = intValue;
        g_tweakFloats[d][tweakName] = floatValue;
    }
}

// Closing a section returns to none, not to an enclosing one: nesting is not tracked.
void tweakDBEndElement(const char* name) {
    if (namesEqual(name, "easy") || namesEqual(name, "medium") || namesEqual(name, "hard")) g_tweakSection = -1;
}

bool loadTweakDB() {
    TweakHandler handler;
    // Reset before and after the parse: one that stops inside a section leaves its index behind,
    // and the next load would put shared tweaks into that one table.
    g_tweakSection = -1;
    bool ok = loadXmlDatabase(kTweakDBPath, handler);
    g_tweakSection = -1;
    return ok && checkTweakDB(kTweakDBPath);
}

bool checkTweakDB(const char* label) {
    const std::string fault = firstMissingTweak(label);
    if (fault.empty()) return true;
    logLine(fault);
    return false;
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

void setTweakDifficulty(int difficulty) { g_difficulty = difficulty; }

int tweakDifficulty() { return g_difficulty; }

namespace {

// A missing name reads as the type's zero and leaves the table as the file made it, so the check
// of the tables still sees what the file lacks.
template <typename Value>
Value lookUpTweak(const std::map<std::string, Value>& table, const char* name) {
    if (!name) return Value();
    const auto found = table.find(name);
    return found == table.end() ? Value() : found->second;
}

}  // namespace

// The int and float tables are separate, so asking here for a value given just as an fval yields
// the 0 stored beside it, not a rounded number.
int getTweakInt(const char* name) { return lookUpTweak(g_tweakInts[tweakTableIndex(g_difficulty)], name); }

float getTweakFloat(const char* name) { return lookUpTweak(g_tweakFloats[tweakTableIndex(g_difficulty)], name); }
