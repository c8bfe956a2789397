#include "support/test_support.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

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
