#include "support/test_support.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define MURK_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MURK_LEAK_CHECKED 1
#endif
#endif

// The leak check of the sanitizer run must see pictures and fonts that are never freed: what it
// is told to ignore (scripts/lsan.supp, through LSAN_OPTIONS) may not hide them.
TEST(LeakCheck, FaultASurfaceOrFontLeftUnfreedWasNotReported) {
#ifndef MURK_LEAK_CHECKED
    GTEST_SKIP() << "only the sanitizer build checks for leaks";
#else
    testsupport::TempDir dir;
    const std::string font = testsupport::builtDataFolder() + "/fonts/Austin.ttf";
    const int code = testsupport::runInChildProcess([&font] {
        SDL_Init(SDL_INIT_VIDEO);
        TTF_Init();
        SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        TTF_Font* opened = TTF_OpenFont(font.c_str(), 12);
        // Forgotten on purpose; the shut-down below is the game's own.
        surface = nullptr;
        opened = nullptr;
        TTF_Quit();
        SDL_Quit();
        return surface == nullptr && opened == nullptr ? 0 : 1;
    }, dir.file("report.txt"));
    const std::string report = testsupport::readFile(dir.file("report.txt"));
    EXPECT_NE(code, 0) << report;
    EXPECT_NE(report.find("LeakSanitizer"), std::string::npos) << report;
    EXPECT_NE(report.find("SDL_CreateRGBSurface"), std::string::npos) << report;
    EXPECT_NE(report.find("TTF_OpenFont"), std::string::npos) << report;
#endif
}

#ifdef MURK_LEAK_CHECKED
namespace {

const char* const kXvfb = "/usr/bin/Xvfb";
const char* const kXlibChild = "MURK_XLIB_CHILD";

// An X server of its own on a free display: its number, or -1.
int startXvfb(pid_t* server) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    *server = fork();
    if (*server == 0) {
        close(ready[0]);
        const std::string fd = std::to_string(ready[1]);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        // No reset when the last client leaves: the readiness probe below is one.
        execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    // The server writes its display number once it takes connections, and nothing if it fails.
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    return number.empty() ? -1 : std::atoi(number.c_str());
}

// Whether the server takes a connection on its socket, waiting up to five seconds for it.
bool displayAnswers(int display) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/tmp/.X11-unix/X%d", display);
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool answered = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) close(fd);
        if (answered) return true;
        usleep(100000);
    }
    return false;
}

void stopXvfb(pid_t server) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

}  // namespace
#endif

// SDL 1.2's X11 driver makes an Xlib input context in SDL_Init that SDL_Quit never gives back: the
// leak check reported it at every quit on a real display, which the dummy driver of the tests
// never reaches. The check now ignores exactly that frame; it sees it in full stacks only, libX11
// having no frame pointers.
TEST(LeakCheck, XlibInputContextFaultAQuitOnARealDisplayLeavesNoReport) {
#ifndef MURK_LEAK_CHECKED
    GTEST_SKIP() << "only the sanitizer build checks for leaks";
#else
    if (std::getenv(kXlibChild)) {
        // The run on the real display: the leak check runs when this process ends.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SDL_EnableUNICODE(1);
        SDL_Quit();
        return;
    }
    if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << "no Xvfb to stand for a real display";
    pid_t server = 0;
    const int display = startXvfb(&server);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    if (!displayAnswers(display)) {
        stopXvfb(server);
        FAIL() << "Xvfb on display " << display << " takes no connection";
    }
    testsupport::TempDir dir;
    const std::string suppressions = testsupport::sourceFolder() + "/scripts/lsan.supp";
    const int code = testsupport::runInChildProcess(
        [&] {
            const char* asan = std::getenv("ASAN_OPTIONS");
            setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":fast_unwind_on_malloc=0").c_str(), 1);
            setenv("LSAN_OPTIONS", ("suppressions=" + suppressions + ":print_suppressions=0").c_str(), 1);
            setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
            setenv(kXlibChild, "1", 1);
            execl("/proc/self/exe", "murk_tests", "--gtest_filter=LeakCheck.XlibInputContextFaultAQuitOnARealDisplayLeavesNoReport",
                  static_cast<char*>(nullptr));
            _exit(127);
            return 127;
        },
        dir.file("report.txt"));
    stopXvfb(server);
    const std::string report = testsupport::readFile(dir.file("report.txt"));
    EXPECT_EQ(code, 0) << "display :" << display << "\n" << report;
    EXPECT_FALSE(testsupport::hasSanitizerReport(report)) << report;
    EXPECT_NE(report.find("[  PASSED  ] 1 test."), std::string::npos) << report;
#endif
}
