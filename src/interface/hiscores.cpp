/*
 * Keeps the high-score list in step with its text file. A finished game goes through addHiscore,
 * which empties g_hiscores, reads and parses the file into it, inserts the new entry by score,
 * then formats the whole list and replaces the file. Loading also decides whether saving is
 * allowed, so a save relies on the load before it. Parsing, formatting and inserting work on the
 * caller's vector and touch no shared state.
 */
#include "interface/hiscores.h"

#include <algorithm>
#include <climits>

#include "platform/file_util.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/user_file.h"

std::vector<HiscoreEntry> g_hiscores;

namespace {

// Cleared when the file is there but cannot be read: it is then kept.
bool s_mayWriteHiscores = true;

std::string hiscoresPath() { return getSaveFolder() + dataPath("hiscores.txt"); }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// As atoi: blanks, a sign, digits up to the first other character; 0 when there are none. A
// number past the int range stops at its end.
int parseScore(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && isSpace(line[i])) ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    long long value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10 + (line[i] - '0');
        // Held at one past INT_MAX after each digit, so a line of any length cannot overflow the
        // long long, and "-2147483648" still comes out exact.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// One line of the file, without its line break (nor the carriage return an editor may put
// before it), cut to the line limit.
std::string cutLine(const std::string& text, size_t begin, size_t end) {
    // The length test comes first, so an empty line never looks at the character before its own
    // start.
    if (end > begin && text[end - 1] == '\r') --end;
    return text.substr(begin, std::min(end - begin, kMaxHiscoreLineBytes));
}

std::string oneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

void parseHiscores(const std::string& text, std::vector<HiscoreEntry>& entries) {
    // One entry serves every group of three lines: all its fields are overwritten before it is
    // pushed, so nothing carries over.
    HiscoreEntry entry;
    int field = 0;
    size_t position = 0;
    while (position < text.size()) {
        size_t lineEnd = text.find('\n', position);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string line = cutLine(text, position, lineEnd);
        // Without a last line break this lands one past the size, which ends the loop. A blank
        // line in the middle still counts as a field.
        position = lineEnd + 1;
        switch (field) {
        case 0:
            entry.name = line;
            break;
        case 1:
            entry.score = parseScore(line);
            break;
        default:
            entry.text = line;
            entries.push_back(entry);
            break;
        }
        field = (field + 1) % 3;
    }
}

std::string formatHiscores(const std::vector<HiscoreEntry>& entries) {
    std::string text;
    for (const HiscoreEntry& entry : entries) {
        text += oneLine(entry.name) + "\n" + std::to_string(entry.score) + "\n" + oneLine(entry.text) + "\n";
    }
    return text;
}

void insertHiscore(std::vector<HiscoreEntry>& entries, const HiscoreEntry& entry) {
    // Scans from the front: with 90, 50, 50, 20 a new 50 goes in at index 3, before the 20.
    auto at = entries.begin();
    while (at != entries.end() && at->score >= entry.score) ++at;
    entries.insert(at, entry);
}

void loadHiscores() {
    std::string text;
    const UserFileRead result = readUserFileReporting(hiscoresPath(), kMaxHiscoresFileBytes, text);
    // Set anew by each load, so a refused file blocks saving only until a later load is not
    // refused.
    s_mayWriteHiscores = result != UserFileRead::Refused;
    if (result == UserFileRead::Read) parseHiscores(text, g_hiscores);
}

void clearHiscores() { g_hiscores.clear(); }

bool saveHiscores() {
    if (!s_mayWriteHiscores) return false;
    if (!writeFileReplacing(hiscoresPath(), formatHiscores(g_hiscores))) {
        logLine("Could not write hiscores.txt; the scores before this game are kept");
        return false;
    }
    return true;
}

// The list is cleared first because loading appends; otherwise entries already in memory would be
// written twice.
void addHiscore(const HiscoreEntry& entry) {
    clearHiscores();
    loadHiscores();
    insertHiscore(g_hiscores, entry);
    saveHiscores();
}
