#include "platform/achievements.h"
#include "platform/platform_client.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <map>

using testsupport::TempDir;

namespace {

// Records every call and answers find requests when callbacks run.
class RecordingClient : public PlatformClient {
public:
    bool init() override { return true; }
    bool hasUserStats() override { return true; }
    void runCallbacks() override {
        for (auto& request : pendingFinds) {
            auto board = boards.find(request.first);
            request.second(board == boards.end() ? 0 : board->second, false);
        }
        pendingFinds.clear();
    }
    void setAchievement(const char* name) override { calls.push_back(std::string("achieve ") + name); }
    void storeStats() override { calls.push_back("store"); }
    void findLeaderboard(const char* name, LeaderboardFound done) override { pendingFinds.emplace_back(name, done); }
    void uploadLeaderboardScore(uint64_t handle, int score) override {
        calls.push_back("upload " + std::to_string(handle) + " " + std::to_string(score));
    }

    std::map<std::string, uint64_t> boards;
    std::vector<std::pair<std::string, LeaderboardFound>> pendingFinds;
    std::vector<std::string> calls;
};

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

    std::string full;
    for (int i = 0; i < kAchievementsFileSize; ++i) full.push_back(static_cast<char>(i * 7 + 3));
    testsupport::writeFile("achievements.dat", full);
    loadAchievements();
    testsupport::writeFile("achievements.dat", "");
    saveAchievements();
    EXPECT_EQ(testsupport::readFile("achievements.dat"), full);

    // A short file fills what it holds (whole integers only); the rest is zero.
    testsupport::writeFile("achievements.dat", full.substr(0, 58));
    loadAchievements();
    saveAchievements();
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
    setPlatformClient(nullptr);
    clearLeaderboards();
}
