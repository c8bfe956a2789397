// "last.txt" is the player's to edit: any bytes must give seven valid skills or no choice.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "creatures/hero_skills.h"
#include "interface/last_skills.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int skills[kLastSkillCount] = {-1, -1, -1, -1, -1, -1, -1};
    if (!parseLastSkills(std::string(reinterpret_cast<const char*>(data), size), skills)) {
        for (int skill : skills) {
            if (skill != -1) std::abort();
        }
        return 0;
    }
    bool seen[kSkillCount] = {};
    for (int skill : skills) {
        if (skill < 0 || skill >= kSkillCount || seen[skill]) std::abort();
        seen[skill] = true;
    }
    return 0;
}
