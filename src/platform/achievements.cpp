/*
 * Keeps a block of achievement data in memory between a load and a save, and passes scores and
 * unlocks to the platform client. Loading decides whether saving is allowed, so loadAchievements
 * has to run before saveAchievements can write. Leaderboards are looked up by name through
 * callbacks, and a score reaches a board only after its handle has arrived.
 */
#include "platform/achievements.h"

#include "platform/file_util.h"
#include "platform/user_file.h"
#include "platform/log.h"
#include "platform/platform_client.h"

#include <cstring>

namespace {
const char* const kAchievementsFile = "achievements.dat";
// A valid file holds 172 bytes; one much larger is not an achievements file.
constexpr size_t kMaxAchievementsFileBytes = 4096;
// Set once the file has been read or found missing; a file that could not be read is kept.
bool s_mayWriteAchievements = false;
}  // namespace

AchievementsBlock g_achievementsBlock{};
std::vector<std::unique_ptr<LeaderboardWrapper>> g_leaderboards;

// These texts are the lookup keys: the client finds a board by them, and uploadLeaderboardScore
// compares against them exactly.
const char* const kLeaderboardNames[6] = {
    "Gentle Descent",   "Gentle Descent + Permadeath",   "Steady Descent",
    "Steady Descent + Permadeath", "Perilous Descent", "Perilous Descent + Permadeath",
};

void decodeAchievements(const std::string& bytes, AchievementsBlock& block) {
    std::memset(&block, 0, sizeof block);
    size_t head = bytes.size() < 52 ? bytes.size() : 52;
    std::memcpy(block.bytes, bytes.data(), head);
    for (int i = 0; i < 30; ++i) {
        size_t at = 52 + static_cast<size_t>(i) * 4;
        // A value cut off by the end is dropped whole: 62 bytes fill values[0] and values[1], and
        // the last 2 bytes are ignored.
        if (at + 4 > bytes.size()) {
            break;
        }
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        // Lowest byte first on every machine: 01 02 00 00 gives 1 + 512 = 513. The top byte is
        // widened to unsigned first, as shifting 0x80 or more by 24 would overflow an int.
        uint32_t value = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
        block.values[i] = static_cast<int32_t>(value);
    }
}

std::string encodeAchievements(const AchievementsBlock& block) {
    std::string bytes(reinterpret_cast<const char*>(block.bytes), 52);
    for (int32_t v : block.values) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int b = 0; b < 4; ++b) {
            bytes.push_back(static_cast<char>((u >> (8 * b)) & 0xFF));
        }
    }
    return bytes;
}

void loadAchievements() {
    std::string bytes;
    s_mayWriteAchievements =
        readUserFileReporting(kAchievementsFile, kMaxAchievementsFileBytes, bytes) != UserFileRead::Refused;
    decodeAchievements(bytes, g_achievementsBlock);
}

void saveAchievements() {
    // Without this, a save before any load would replace the player's file with zeros.
    if (!s_mayWriteAchievements) {
        return;
    }
    if (!writeFileReplacing(kAchievementsFile, encodeAchievements(g_achievementsBlock))) {
        logLine("Could not write achievements.dat");
    }
}

LeaderboardWrapper::LeaderboardWrapper(const char* boardName) : name(boardName) {
    PlatformClient& client = platformClient();
    if (client.hasUserStats()) {
        // The callback keeps `this`, so the wrapper must neither move nor die before it runs.
        // g_leaderboards holds pointers for that reason: growing the vector leaves the wrappers in
        // place.
        client.findLeaderboard(boardName, [this](uint64_t found, bool ioFailure) { onLeaderboardFound(found, ioFailure); });
    }
}

void LeaderboardWrapper::onLeaderboardFound(uint64_t found, bool ioFailure) {
    // A failed lookup leaves the handle at 0, which uploads skip.
    if (found != 0 && !ioFailure) {
        handle = found;
    }
}

void initLeaderboards() {
    if (g_leaderboards.empty()) {
        for (const char* name : kLeaderboardNames) {
            g_leaderboards.push_back(std::make_unique<LeaderboardWrapper>(name));
        }
    }
    platformClient().runCallbacks();
}

void uploadLeaderboardScore(const char* name, int score) {
    PlatformClient& client = platformClient();
    for (const auto& board : g_leaderboards) {
        if (board->name == name && board->handle != 0 && client.hasUserStats()) {
            client.uploadLeaderboardScore(board->handle, score);
        }
    }
}

void unlockAchievement(const char* name) {
    PlatformClient& client = platformClient();
    if (client.hasUserStats()) {
        client.setAchievement(name);
        client.storeStats();
    }
}
