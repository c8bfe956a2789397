/*
 * Round-trips the achievements file byte by byte, then checks which leaderboard and achievement
 * calls reach the platform client. The leaderboard tests share two globals, the client pointer and
 * g_leaderboards. The client is set before initLeaderboards runs, and the boards are cleared at
 * the end, so that neither test sees what the other left.
 */
#include "platform/achievements.h"
#include "platform/platform_client.h"
#include "support/recording_client.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using testsupport::RecordingClient;
using testsupport::TempDir;

namespace {

void clearLeaderboards() {
    g_leaderboards.clear();
}

}  // namespace

TEST(AchievementsFile, MissingShortAndFullFiles) {
    TempDir dir;
    testsupport::ScopedCwd cwd(dir.path());

    loadAchievements();
    saveAchievements();
    EXPECT_EQ(testsupport::readFile("achievements.dat"), std::string(kAchievementsFileSize, '\0'));

    // The bytes run 3, 10, 17 and so on, so neighbours differ and a shifted or swapped byte would
    // show.
    std::string full;
    for (int i = 0; i < kAchievementsFileSize; ++i) full.push_back(static_cast<char>(i * 7 + 3));
    testsupport::writeFile("achievements.dat", full);
    loadAchievements();
    // Emptying the file between load and save proves that the bytes read back came from memory,
    // not from what was still on disk.
    testsupport::writeFile("achievements.dat", "");
    saveAchievements();
    EXPECT_EQ(testsupport::readFile("achievements.dat"), full);

    // A short file fills what it holds (whole integers only); the rest is zero.
    testsupport::writeFile("achievements.dat", full.substr(0, 58));
    loadAchievements();
    saveAchievements();
    // 58 bytes hold 14 whole four-byte integers, which is 56 bytes; the two left over are dropped.
    // The zeros also show that loading clears the values of the full file before.
    std::string expected = full.substr(0, 56) + std::string(kAchievementsFileSize - 56, '\0');
    EXPECT_EQ(testsupport::readFile("achievements.dat"), expected);
}

TEST(Leaderboards, WithoutAClientEverythingIsSkipped) {
    setPlatformClient(nullptr);
    initLeaderboards();
    ASSERT_EQ(g_leaderboards.size(), 6u);
    EXPECT_EQ(g_leaderboards[5]->name, "Perilous Descent + Permadeath");
    for (const auto& board : g_leaderboards) EXPECT_EQ(board->handle, 0u);
    uploadLeaderboardScore("Steady Descent", 100);
    unlockAchievement("ACHIEVEMENT_KILL_VASHKEL_EASY");
    clearLeaderboards();
}

TEST(Leaderboards, ScoresReachOnlyFoundBoardsOfExactlyThatName) {
    RecordingClient client;
    client.boards = {{"Gentle Descent", 11}, {"Steady Descent + Permadeath", 22}};
    setPlatformClient(&client);
    initLeaderboards();

    uploadLeaderboardScore("Gentle Descent", 500);
    uploadLeaderboardScore("gentle descent", 501);
    uploadLeaderboardScore("Steady Descent + Permadeath", 300);
    uploadLeaderboardScore("Perilous Descent", 200);  // never found: dropped
    unlockAchievement("ACHIEVEMENT_KILL_VASHKEL_HARD");

    std::vector<std::string> expected = {"upload 11 500", "upload 22 300", "achieve ACHIEVEMENT_KILL_VASHKEL_HARD",
                                         "store"};
    EXPECT_EQ(client.calls, expected);
    // The client is a local of this test, so the global pointer must let go of it before it is
    // destroyed.
    setPlatformClient(nullptr);
    clearLeaderboards();
}
