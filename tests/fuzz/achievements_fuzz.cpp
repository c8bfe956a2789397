// "achievements.dat" over arbitrary bytes, through the game's own load: any file must load, a
// file too large to be one leaves the block zero, and what would be saved is the 172 bytes the
// loaded block holds, a whole file's own bytes. (Saving itself is writeFileReplacing, whose
// flushes to disk would make each input slow.)
#include "platform/achievements.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {
// The largest file loadAchievements reads.
constexpr size_t kReadLimit = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The fuzzer runs in a scratch folder of its own.
    {
        std::ofstream file("achievements.dat", std::ios::binary | std::ios::trunc);
        file << bytes;
        if (!file) return 0;
    }
    const bool refused = size > kReadLimit;
    AchievementsBlock expected{};
    if (!refused) decodeAchievements(bytes, expected);
    loadAchievements();
    if (std::memcmp(&g_achievementsBlock, &expected, sizeof expected) != 0) std::abort();

    const std::string saved = encodeAchievements(g_achievementsBlock);
    const size_t whole = static_cast<size_t>(kAchievementsFileSize);
    if (saved.size() != whole) std::abort();
    if (!refused && size >= whole && saved != bytes.substr(0, whole)) std::abort();
    AchievementsBlock again;
    decodeAchievements(saved, again);
    if (std::memcmp(&again, &g_achievementsBlock, sizeof again) != 0) std::abort();
    return 0;
}
