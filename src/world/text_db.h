#pragma once
// The words the game composes names and flavour texts from (rooms, hordes, named monsters,
// artifacts, sayings, a monster's remains, floor texts), the decoration pictures that go with a
// room's noun, and the help and tooltip hotspots of interface panels; read once from
// "game//text.xml" and kept unchanged for the run. Every element takes effect at its start tag.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/xml_database.h"

inline constexpr char kTextDbPath[] = "game//text.xml";

// One hotspot of a panel: a rectangle relative to the panel's origin and what it explains. In
// the panels "damages" and "resistances" the name is the lower-case damage-type word.
struct HelpBlock {
    std::string name;
    std::string text;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

enum DecorationKind { kDecorationPainting = 1, kDecorationStatue = 2, kDecorationFloor = 3 };

// A picture placed in a room whose name uses this plural noun.
struct DecorationText {
    std::string noun;
    int kind = 0;
    std::string text;
};

// Panel name (exact) to its blocks in file order: clickable help markers and hover areas.
extern std::map<std::string, std::vector<HelpBlock>> g_questionBlocks;
extern std::map<std::string, std::vector<HelpBlock>> g_tooltipBlocks;
extern std::vector<DecorationText> g_decorationTexts;

// The word lists, in file order, duplicates kept. Each element appends one entry to each of its
// lists (an empty one for a missing attribute), so g_nounWords[i] and g_nounPluralWords[i] are
// the same noun, and likewise the verb and architecture lists.
extern std::vector<std::string> g_ichorWords;
extern std::vector<std::string> g_decorWords;
extern std::vector<std::string> g_titleWords;
extern std::vector<std::string> g_adjectiveWords;
extern std::vector<std::string> g_randomTexts;
extern std::vector<std::string> g_verbWords;
extern std::vector<std::string> g_verbPastWords;
extern std::vector<std::string> g_verbContinuousWords;
extern std::vector<std::string> g_qualityWords;
extern std::vector<std::string> g_materialWords;
extern std::vector<std::string> g_architectureWords;
extern std::vector<std::string> g_architecturePluralWords;
extern std::vector<std::string> g_phonemes;
extern std::vector<std::string> g_startPhonemes;
extern std::vector<std::string> g_nounWords;
extern std::vector<std::string> g_nounPluralWords;

// The sixteen lists by where the file fills them from, and whether the game picks from them.
struct TextWordList {
    const char* element;
    const char* attribute;
    std::vector<std::string>* words;
    bool picked;
};
constexpr int kTextWordListCount = 16;
extern const TextWordList g_textWordLists[kTextWordListCount];

// Loads "game//text.xml" as a whole database. False, with a message naming the file, when it is
// missing or malformed, its root is not <text>, a hotspot's number is out of range, a word has
// no "text" (a verb no "past") or a hotspot no "panel", or a list the game picks from has no
// word (the message names the list).
bool loadTextDB();
// The same over bytes in memory (tests and fuzzing); appends to what is loaded. A fragment is
// checked for its numbers but not its words or lists.
bool parseTextDB(const char* name, const char* data, size_t size, DatabaseScope scope = DatabaseScope::Fragment);
// False, with a message naming `name` and the element and attribute, when a picked list holds no
// word that is not empty.
bool checkTextWordLists(const char* name);
// Empties every list, map and decoration (tests and fuzzing).
void freeTextDB();

// The panel's blocks; a panel the file never names gets an empty list.
const std::vector<HelpBlock>* getQuestionBlocks(const char* panel);
const std::vector<HelpBlock>* getTooltipBlocks(const char* panel);

// The entry at randomBelow(size): the one pick rule of every reader. An empty list gives the
// empty string without drawing (start-up refuses a text database that leaves one empty).
const std::string& pickWord(const std::vector<std::string>& list);
