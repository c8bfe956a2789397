/*
 * Fills global word lists, decoration entries and hotspot maps from a text XML database, then
 * hands out random words and panel hotspots. A parse drives TextDbHandler, whose start-tag
 * callback sorts each element into its store. The table g_textWordLists ties an element and
 * attribute to the vector it feeds, and also drives the emptiness check and the clearing. Loading
 * must come before picking, since pickWord answers an empty list with an empty string.
 */
#include "world/text_db.h"

#include "platform/log.h"
#include "platform/random.h"
#include "platform/xml_database.h"

#include <algorithm>

std::map<std::string, std::vector<HelpBlock>> g_questionBlocks;
std::map<std::string, std::vector<HelpBlock>> g_tooltipBlocks;
std::vector<DecorationText> g_decorationTexts;

// Each vector here has a row in g_textWordLists; one without a row would escape both
// checkTextWordLists and freeTextDB.
std::vector<std::string> g_ichorWords;
std::vector<std::string> g_decorWords;
std::vector<std::string> g_titleWords;
std::vector<std::string> g_adjectiveWords;
std::vector<std::string> g_randomTexts;
std::vector<std::string> g_verbWords;
std::vector<std::string> g_verbPastWords;
std::vector<std::string> g_verbContinuousWords;
std::vector<std::string> g_qualityWords;
std::vector<std::string> g_materialWords;
std::vector<std::string> g_architectureWords;
std::vector<std::string> g_architecturePluralWords;
std::vector<std::string> g_phonemes;
std::vector<std::string> g_startPhonemes;
std::vector<std::string> g_nounWords;
std::vector<std::string> g_nounPluralWords;

// The bare verb and its continuous form are kept but nothing picks from them.
const TextWordList g_textWordLists[kTextWordListCount] = {
    {"ichor", "text", &g_ichorWords, true},
    {"decor", "text", &g_decorWords, true},
    {"title", "text", &g_titleWords, true},
    {"adjective", "text", &g_adjectiveWords, true},
    {"random", "text", &g_randomTexts, true},
    {"verb", "text", &g_verbWords, false},
    {"verb", "past", &g_verbPastWords, true},
    {"verb", "continuous", &g_verbContinuousWords, false},
    {"quality", "text", &g_qualityWords, true},
    {"material", "text", &g_materialWords, true},
    {"architecture", "text", &g_architectureWords, true},
    {"architecture", "plural", &g_architecturePluralWords, true},
    {"phoneme", "text", &g_phonemes, true},
    {"startPhoneme", "text", &g_startPhonemes, true},
    {"noun", "text", &g_nounWords, true},
    {"noun", "plural", &g_nounPluralWords, true},
};

namespace {

// Hotspots lie on panels of a screen; nothing larger is meant.
constexpr int kMaxHotspotValue = 4096;

class TextDbHandler : public XmlDatabaseHandler {
public:
    explicit TextDbHandler(DatabaseScope scope) { setScope(scope, "text"); }

    void startElement(const char* name, const XmlAttributes& a) override {
        // The order of the branches matters. The third swallows a word element that
        // requireAttribute turns down, so nothing is appended and paired lists stay in step; an
        // accepted word, or an unknown element, falls through to the branches after it.
        if (namesEqual(name, "questionblock")) {
            if (requireAttribute(a, "panel")) addBlock(g_questionBlocks, a);
        } else if (namesEqual(name, "tooltip")) {
            if (requireAttribute(a, "panel")) addBlock(g_tooltipBlocks, a);
        } else if (const char* word = wordAttributeOf(name); word && !requireAttribute(a, word)) {
            // A word element without the word the game reads from it.
        } else if (namesEqual(name, "noun")) {
            // Nouns get their own branch since the decorations below need the plural as their key,
            // the same string makeRoomName hands back in decorationNoun.
            std::string plural = a.getString("plural");
            g_nounWords.push_back(a.getString("text"));
            g_nounPluralWords.push_back(plural);
            const std::pair<const char*, int> kinds[] = {
                {"painting", kDecorationPainting}, {"statue", kDecorationStatue}, {"floor", kDecorationFloor}};
            for (const auto& [attribute, kind] : kinds) {
                std::string picture = a.getString(attribute);
                // One noun may add up to three entries: with painting and floor set but no statue,
                // two are stored, both under the same plural.
                if (!picture.empty()) g_decorationTexts.push_back(DecorationText{plural, kind, picture});
            }
        } else {
            // Every other list: each of its attributes appends to its own list.
            for (const TextWordList& list : g_textWordLists) {
                // There is no early exit after a match: a verb matches three rows and adds to
                // three lists, an architecture element to two.
                if (namesEqual(name, list.element)) list.words->push_back(a.getString(list.attribute));
            }
        }
    }

private:
    // The attribute a word element cannot do without: the word itself, or for a verb the past
    // tense, the only form the game reads. Its other forms (a plural) may be left out. Null for
    // any other element.
    static const char* wordAttributeOf(const char* name) {
        // Must precede the loop, which would match the first verb row and answer "text".
        if (namesEqual(name, "verb")) return "past";
        for (const TextWordList& list : g_textWordLists) {
            if (namesEqual(name, list.element)) return "text";
        }
        return nullptr;
    }

    void addBlock(std::map<std::string, std::vector<HelpBlock>>& panels, const XmlAttributes& a) {
        HelpBlock block;
        block.name = a.getString("name");
        block.text = a.getString("text");
        // Each number is checked against 0 to 4096 by itself; x plus w may go past that.
        block.x = readInt(a, "x", 0, kMaxHotspotValue, 0);
        block.y = readInt(a, "y", 0, kMaxHotspotValue, 0);
        block.w = readInt(a, "w", 0, kMaxHotspotValue, 0);
        block.h = readInt(a, "h", 0, kMaxHotspotValue, 0);
        panels[a.getString("panel")].push_back(block);
    }
};

// Indexing the map inserts an empty list for an unknown panel, so the result is never null, though
// a lookup can grow the map. Map nodes do not move, so the pointer holds until freeTextDB clears
// the map. A null panel is looked up as the empty name.
const std::vector<HelpBlock>* blocksOf(std::map<std::string, std::vector<HelpBlock>>& panels, const char* panel) {
    return &panels[panel ? panel : ""];
}

}  // namespace

// The list check runs after a successful parse of a whole database; a fragment skips it, since it
// may leave picked lists empty.
bool parseTextDB(const char* name, const char* data, size_t size, DatabaseScope scope) {
    TextDbHandler handler(scope);
    const bool ok = parseXmlDatabase(name, data, size, handler, ParseAnnounce::Quiet);
    return ok && (scope == DatabaseScope::Fragment || checkTextWordLists(name));
}

// Walks the rows in table order and reports the first failure alone. One non-empty word is enough:
// if no noun has a plural, the noun text row passes but its plural row, holding just empty
// strings, fails.
bool checkTextWordLists(const char* name) {
    for (const TextWordList& list : g_textWordLists) {
        // A list of empty words would give names with holes in them.
        const bool hasWord = std::any_of(list.words->begin(), list.words->end(), [](const std::string& word) { return !word.empty(); });
        if (list.picked && !hasWord) {
            logLine(std::string("The database ") + name + " has no <" + list.element + "> with a " + list.attribute +
                    "; the game needs at least one");
            return false;
        }
    }
    return true;
}

bool loadTextDB() {
    TextDbHandler handler(DatabaseScope::Whole);
    return loadXmlDatabase(kTextDbPath, handler) && checkTextWordLists(kTextDbPath);
}

void freeTextDB() {
    g_questionBlocks.clear();
    g_tooltipBlocks.clear();
    g_decorationTexts.clear();
    for (const TextWordList& list : g_textWordLists) list.words->clear();
}

const std::vector<HelpBlock>* getQuestionBlocks(const char* panel) { return blocksOf(g_questionBlocks, panel); }

const std::vector<HelpBlock>* getTooltipBlocks(const char* panel) { return blocksOf(g_tooltipBlocks, panel); }

// Returns a reference into the list itself, valid until that list changes. kNone is static so that
// the empty case can return a reference too.
const std::string& pickWord(const std::vector<std::string>& list) {
    static const std::string kNone;
    if (list.empty()) return kNone;
    return list[static_cast<size_t>(randomBelow(static_cast<int>(list.size())))];
}
