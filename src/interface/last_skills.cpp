/*
 * Keeps the last choice of seven skills in memory and carries it to and from a small text file. A
 * load checks the whole text before it changes the list, and its outcome decides whether a later
 * save may write. The load therefore has to come before the first save for an unreadable file to
 * be kept.
 */
#include "interface/last_skills.h"

#include <cstdio>

#include "creatures/hero_skills.h"
#include "platform/file_util.h"
#include "platform/user_file.h"
#include "platform/platform.h"

int g_lastSkills[kLastSkillCount] = {-1, -1, -1, -1, -1, -1, -1};

namespace {

std::string lastSkillsPath() { return getSaveFolder() + dataPath("last.txt"); }

// Seven short lines make a valid file; one much larger is not a list of skills.
constexpr size_t kMaxLastSkillsFileBytes = 4096;
// Cleared when the file is there but cannot be read: it is then kept.
bool s_mayWriteLastSkills = true;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A skill number alone on its line (blanks around it allowed); -1 for anything else.
int parseSkillLine(const std::string& line) {
    size_t begin = 0;
    size_t end = line.size();
    while (begin < end && isBlank(line[begin])) ++begin;
    while (end > begin && isBlank(line[end - 1])) --end;
    // The length limit keeps the value at 99 or below, so it cannot overflow. It also turns away
    // "007", though that would be 7.
    if (begin == end || end - begin > 2) {
        return -1;
    }
    int value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (line[i] < '0' || line[i] > '9') {
            return -1;
        }
        value = value * 10 + (line[i] - '0');
    }
    return value < kSkillCount ? value : -1;
}

}  // namespace

// The first entry speaks for all seven, because loading and clearing here set the list as a whole.
bool hasLastSkills() { return g_lastSkills[0] >= 0; }

void clearLastSkills() {
    for (int& skill : g_lastSkills) skill = -1;
}

bool parseLastSkills(const std::string& text, int skills[kLastSkillCount]) {
    int parsed[kLastSkillCount];
    bool seen[kSkillCount] = {};
    size_t position = 0;
    for (int slot = 0; slot < kLastSkillCount; ++slot) {
        if (position >= text.size()) {
            return false;
        }
        size_t lineEnd = text.find('\n', position);
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        const int skill = parseSkillLine(text.substr(position, lineEnd - position));
        // The sign must be tested first, as -1 would index before the start of seen.
        if (skill < 0 || seen[skill]) {
            return false;
        }
        seen[skill] = true;
        parsed[slot] = skill;
        // A last line without a newline puts this past the end of the text. That is harmless after
        // the seventh slot and fails the size test before it.
        position = lineEnd + 1;
    }
    for (int slot = 0; slot < kLastSkillCount; ++slot) skills[slot] = parsed[slot];
    return true;
}

void loadLastSkills() {
    std::string text;
    const UserFileRead result = readUserFileReporting(lastSkillsPath(), kMaxLastSkillsFileBytes, text);
    s_mayWriteLastSkills = result != UserFileRead::Refused;
    if (result != UserFileRead::Read) {
        return;
    }
    if (!parseLastSkills(text, g_lastSkills)) {
        // A failed parse leaves the list untouched, so the old choice has to be cleared here.
        clearLastSkills();
    }
}

void saveLastSkills() {
    if (!hasLastSkills() || !s_mayWriteLastSkills) {
        return;
    }
    std::string text;
    for (int skill : g_lastSkills) {
        text += std::to_string(skill) + "\n";
    }
    writeFileReplacing(lastSkillsPath(), text);
}
