// "hiscores.txt" is the player's to edit: any bytes give entries of bounded single lines, and what
// the game writes back reads as the same entries.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "interface/hiscores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<HiscoreEntry> entries;
    parseHiscores(std::string(reinterpret_cast<const char*>(data), size), entries);
    for (const HiscoreEntry& entry : entries) {
        for (const std::string* line : {&entry.name, &entry.text}) {
            if (line->size() > kMaxHiscoreLineBytes || line->find('\n') != std::string::npos) std::abort();
        }
    }
    insertHiscore(entries, {"New", 300, "by a rat"});
    std::vector<HiscoreEntry> back;
    parseHiscores(formatHiscores(entries), back);
    if (back.size() != entries.size()) std::abort();
    for (size_t i = 0; i < back.size(); ++i) {
        if (back[i].score != entries[i].score) std::abort();
    }
    return 0;
}
