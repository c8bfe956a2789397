// Runs every test headless, with a home of its own: the user's real documents are never touched.
#include "creatures/game_events.h"
#include "shell/hooks.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string g_home;
pid_t g_homeOwner = 0;

// Forked children (whole-program tests) run the exit handlers too: only the test process removes it.
void removeHome() {
    if (!g_home.empty() && getpid() == g_homeOwner) testsupport::removeTree(g_home);
}

void isolateEnvironment() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* root = std::getenv("MURK_TEST_TMP");
    std::string base = root && *root ? root : "/tmp";
    mkdir(base.c_str(), 0755);
    std::string home = base + "/home-XXXXXX";
    if (mkdtemp(home.data())) {
        g_home = home;
        g_homeOwner = getpid();
        setenv("HOME", home.c_str(), 1);
        std::atexit(removeHome);
    }
    unsetenv("XDG_DOCUMENTS_DIR");
}

// A test's game events go with it: one it posted and never delivered would open its window in
// whichever test delivers next.
struct ForgetGameEvents : testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { clearGameEvents(); }
};

}  // namespace

int main(int argc, char** argv) {
    isolateEnvironment();
    // The tests run the floors together, as the game does.
    installGameHooks();
    ::testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ForgetGameEvents);
    return RUN_ALL_TESTS();
}
