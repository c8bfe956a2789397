#pragma once
// A game-platform client for tests: present, recording every call in order, and answering the
// leaderboard requests from its own table when callbacks run.

#include "platform/platform_client.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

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

// Installs the client for the scope and puts the built-in "no client" back afterwards.
class ScopedPlatformClient {
public:
    explicit ScopedPlatformClient(PlatformClient* client) { setPlatformClient(client); }
    ~ScopedPlatformClient() { setPlatformClient(nullptr); }
    ScopedPlatformClient(const ScopedPlatformClient&) = delete;
    ScopedPlatformClient& operator=(const ScopedPlatformClient&) = delete;
};

}  // namespace testsupport
