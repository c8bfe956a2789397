#pragma once
// The game-platform client: achievements, leaderboards and their callbacks. The Linux build has
// no client, so the built-in one reports that none is present and every operation is skipped.
// Tests install a recording fake through setPlatformClient.

#include <cstdint>
#include <functional>

class PlatformClient {
public:
    virtual ~PlatformClient() = default;
    // Connects to the client; false when there is none.
    virtual bool init() = 0;
    // Whether achievements and leaderboards can be reached at all.
    virtual bool hasUserStats() = 0;
    // Delivers the answers to earlier requests.
    virtual void runCallbacks() = 0;
    virtual void setAchievement(const char* name) = 0;
    virtual void storeStats() = 0;
    // Asks for a leaderboard; the answer comes through runCallbacks with the board's handle
    // (0 when not found) and whether an I/O failure happened.
    using LeaderboardFound = std::function<void(uint64_t handle, bool ioFailure)>;
    virtual void findLeaderboard(const char* name, LeaderboardFound done) = 0;
    // Uploads a score, keeping the player's best.
    virtual void uploadLeaderboardScore(uint64_t handle, int score) = 0;
};

PlatformClient& platformClient();
// Installs a client (not owned); null puts the built-in "no client" back.
void setPlatformClient(PlatformClient* client);
