#pragma once
// "achievements.dat" (a fixed block carried through unchanged) and the achievements and
// leaderboards of the game-platform client.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct AchievementsBlock {
    unsigned char bytes[52];
    int32_t values[30];
};
constexpr int kAchievementsFileSize = 52 + 30 * 4;

extern AchievementsBlock g_achievementsBlock;

// Reads "achievements.dat" from the working folder; a missing file gives zeros, a short one
// fills what it holds. A file that is there but cannot be read (not a regular file, too large,
// unreadable) is reported, gives zeros, and is kept: saveAchievements then writes nothing.
void loadAchievements();
// Writes "achievements.dat" to the working folder (an exit handler); nothing before
// loadAchievements has read the file or found it missing.
void saveAchievements();
// The file's bytes to the block (a shorter text fills what it holds, the rest is zero) and back.
void decodeAchievements(const std::string& bytes, AchievementsBlock& block);
std::string encodeAchievements(const AchievementsBlock& block);

class LeaderboardWrapper {
public:
    explicit LeaderboardWrapper(const char* name);
    void onLeaderboardFound(uint64_t handle, bool ioFailure);

    std::string name;
    uint64_t handle = 0;
};

extern std::vector<std::unique_ptr<LeaderboardWrapper>> g_leaderboards;

// Creates the six boards (once) and runs the client's callbacks once.
void initLeaderboards();
// Posts to every board of exactly that name that has been found.
void uploadLeaderboardScore(const char* name, int score);
void unlockAchievement(const char* name);

extern const char* const kLeaderboardNames[6];
