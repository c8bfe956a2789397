/*
 * Keeps the current client in one global pointer, which is never null because a do-nothing client
 * stands in.
 */
#include "platform/platform_client.h"

namespace {

class NoPlatformClient : public PlatformClient {
public:
    bool init() override { return false; }
    bool hasUserStats() override { return false; }
    void runCallbacks() override {}
    void setAchievement(const char*) override {}
    void storeStats() override {}
    // The callback is dropped uncalled, so no answer follows.
    void findLeaderboard(const char*, LeaderboardFound) override {}
    void uploadLeaderboardScore(uint64_t, int) override {}
};

NoPlatformClient g_noClient;
PlatformClient* g_client = &g_noClient;

}  // namespace

PlatformClient& platformClient() { return *g_client; }

void setPlatformClient(PlatformClient* client) { g_client = client ? client : &g_noClient; }
