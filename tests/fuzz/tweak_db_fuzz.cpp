// The tuning-value loader over arbitrary bytes, read over the default database the way a player's
// edits would change it: it must reject or fill the tables, never crash; and when the result
// passes the start-up check, the experience table built from it must rise step by step.
#include "creatures/hero_skills.h"
#include "world/tweak_db.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string g_defaultTweaks;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::ifstream in(std::string(MURK_SOURCE_DIR) + "/data/game/tweakDB.xml", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    g_defaultTweaks = text.str();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clearTweakDB();
    if (!parseTweakDB("default", g_defaultTweaks.data(), g_defaultTweaks.size())) std::abort();
    parseTweakDB("fuzz", reinterpret_cast<const char*>(data), size);
    getTweakInt("x");
    getTweakFloat("x");
    if (!checkTweakDB("fuzz")) {
        return 0;
    }
    buildExperienceTable();
    for (int level = 1; level < kExperienceTableSize; ++level) {
        if (g_experienceTable[level] <= g_experienceTable[level - 1]) std::abort();
    }
    return 0;
}
