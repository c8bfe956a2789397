/*
 * Strings together random words from the loaded text lists into room names, quotes, horde names
 * and monster names. The functions share no state but the random generators and the word lists, so
 * the text database must be loaded first; the order of the draws decides which text a seed gives.
 */
#include "world/text_generators.h"

#include "platform/random.h"
#include "world/text_db.h"

#include <cctype>

namespace {

const char* const kHordeUnits[] = {" platoon", " company", " regimen", " cohort", " flank", " brigade"};

bool startsWithVowel(const std::string& word) {
    if (word.empty()) return false;
    switch (word[0]) {
        case 'a': case 'e': case 'i': case 'o': case 'u':
        case 'A': case 'E': case 'I': case 'O': case 'U':
            return true;
        default:
            return false;
    }
}

// The word with its first letter in upper case: the text database keeps singular nouns in lower
// case for sayings, where they stand inside a sentence.
std::string capitalised(std::string word) {
    if (!word.empty()) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

}  // namespace

const char* ordinalSuffix(int n) {
    int lastTwo = n % 100;
    // The last two digits are tested first, because 11, 12 and 13 would otherwise get st, nd and
    // rd: 111 leaves 11 and gives th, while 121 leaves 21 and gives st.
    if (lastTwo >= 10 && lastTwo <= 20) return "th";
    switch (n % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

std::string makeRoomName(std::string& decorationNoun) {
    decorationNoun.clear();
    std::string name = "The ";
    bool hasAdjective = false;
    if (oneChanceIn(2)) {
        name += pickWord(g_adjectiveWords) + " ";
        hasAdjective = true;
    }
    name += oneChanceIn(2) ? pickWord(g_architectureWords) : pickWord(g_architecturePluralWords);
    // The chance is drawn before hasAdjective is tested, so a name without an adjective uses up
    // the draw too.
    if (!oneChanceIn(2) && hasAdjective) return name;
    decorationNoun = pickWord(g_nounPluralWords);
    return name + " of " + decorationNoun;
}

std::string makeQuote() {
    std::string quote = "\"";
    if (oneChanceIn(2)) {
        // Title and noun are picked in separate statements, since C++ leaves the order of calls
        // inside one chain of + open.
        quote += "The " + pickWord(g_titleWords);
        quote += " " + pickWord(g_nounWords);
    } else {
        quote += "He " + pickWord(g_verbPastWords);
        const std::string& noun = pickWord(g_nounWords);
        quote += (startsWithVowel(noun) ? " like an " : " like a ") + noun;
    }
    return quote + "\"";
}

std::string makeHordeName() {
    std::string name = "Lord Vashkel's ";
    // gameRand gives 0 to 32767, and 32767 / 328 is 99, so the number is 1 to 100.
    int number = gameRand() / 328 + 1;
    name += std::to_string(number) + ordinalSuffix(number);
    // 32767 / 5462 is 5, the last index of the six units; adding a unit means changing the
    // divisor.
    name += kHordeUnits[gameRand() / 5462];
    name += ", the ";
    if (oneChanceIn(2)) {
        name += pickWord(g_titleWords);
        name += " " + capitalised(pickWord(g_nounWords));
    } else {
        name += pickWord(g_adjectiveWords);
        name += " " + capitalised(pickWord(g_nounPluralWords));
    }
    return name;
}

std::string makeRandomName() {
    std::string name = pickWord(g_startPhonemes);
    name += pickWord(g_phonemes);
    name += pickWord(g_phonemes);
    name += " the " + pickWord(g_titleWords);
    name += " " + pickWord(g_nounPluralWords);
    return name;
}
