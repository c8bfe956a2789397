#include "shell/achievements.h"
#include "shell/input.h"
#include "shell/startup.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <physfs.h>

using testsupport::GameWorkingFolder;
using testsupport::TempDir;

namespace {

int runGameWith(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return gameMain(static_cast<int>(args.size()), argv.data());
}

}  // namespace

TEST(ParseArguments, OnlyTheFirstTwoCharactersOfEachSwitchCount) {
    struct Case {
        std::vector<std::string> args;
        bool soundOn;
    };
    const Case cases[] = {
        {{"murkdelve"}, true},
        {{"murkdelve", "-n"}, false},
        {{"murkdelve", "-N"}, false},
        {{"murkdelve", "-nosound-please"}, false},
        {{"murkdelve", "-w"}, true},
        {{"murkdelve", "-W", "-window"}, true},
        {{"murkdelve", "--n"}, true},
        {{"murkdelve", "n"}, true},
        {{"murkdelve", "-x", "-Nx"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        parseArguments(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(g_soundArgument, c.soundOn) << args.back();
        PHYSFS_deinit();
    }
}

TEST(RotateLogs, MovesTheLogAsideAndDropsTheOlderOne) {
    TempDir dir;
    testsupport::ScopedCwd cwd(dir.path());
    testsupport::writeFile("log.log", "new");
    testsupport::writeFile("lastlog.log", "old");
    rotateLogs("log.log", "lastlog.log");
    EXPECT_FALSE(testsupport::exists("log.log"));
    EXPECT_EQ(testsupport::readFile("lastlog.log"), "new");

    // Without a current log, no previous one survives either.
    rotateLogs("log.log", "lastlog.log");
    EXPECT_FALSE(testsupport::exists("lastlog.log"));
}

TEST(GameMain, StartsUpAndShutsDownWritingTheAchievementsFile) {
    GameWorkingFolder folder;
    testsupport::writeFile(folder.file("log.log"), "previous run");
    int code = testsupport::runInChildProcess([] { return runGameWith({"murkdelve", "-n"}); }, folder.file("output.txt"));
    ASSERT_EQ(code, 0) << testsupport::readFile(folder.file("output.txt"));

    std::string block = testsupport::readFile(folder.file("achievements.dat"));
    EXPECT_EQ(block, std::string(kAchievementsFileSize, '\0'));
    EXPECT_EQ(testsupport::readFile(folder.file("lastlog.log")), "previous run");
    EXPECT_TRUE(testsupport::exists(folder.file("log.log")));
    EXPECT_NE(testsupport::readFile(folder.file("output.txt")).find("murkdelve: version 0.95.0"), std::string::npos);
}

TEST(GameMain, MissingFontEndsStartUpWithCodeTwoAndANamedMessage) {
    TempDir dir;
    testsupport::ScopedCwd cwd(dir.path());
    int code = testsupport::runInChildProcess([] { return runGameWith({"murkdelve"}); }, dir.file("output.txt"));
    EXPECT_EQ(code, 2);
    EXPECT_NE(testsupport::readFile(dir.file("output.txt")).find("fonts/Austin.ttf"), std::string::npos);
    // The exit handlers registered by then still ran.
    EXPECT_EQ(testsupport::readFile(dir.file("achievements.dat")).size(), static_cast<size_t>(kAchievementsFileSize));
}
