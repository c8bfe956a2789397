#include "engine/sprite_cache.h"
#include "platform/achievements.h"
#include "platform/input.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "support/test_support.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <physfs.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::GameWorkingFolder;
using testsupport::TempDir;

namespace {

int runGameWith(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    testsupport::scriptConfigWindowStart();
    // Past the title painting, then Quit confirmed on the title menu (a start-up that fails
    // earlier never reads these).
    script::waitFrames(3);
    script::key(SDLK_SPACE, ' ');
    script::waitFrames(2);
    testsupport::scriptMainMenuChoice(kMenuQuit);
    testsupport::scriptConfirmQuit(true);
    return gameMain(static_cast<int>(args.size()), argv.data());
}

// Copies the built databases into dir/game, leaving out `except`. Copies, not links: the virtual
// file system refuses to follow links.
void copyGameDatabases(const TempDir& dir, const std::string& except) {
    std::string game = testsupport::builtDataFolder() + "/game";
    mkdir(dir.file("game").c_str(), 0755);
    DIR* folder = opendir(game.c_str());
    ASSERT_NE(folder, nullptr);
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || name == except) continue;
        testsupport::writeFile(dir.file("game/" + name), testsupport::readFile(game + "/" + name));
    }
    closedir(folder);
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

TEST(GameMain, StartsUpAndShutsDownWritingTheAchievementsFileAndFreeingTheSprites) {
    GameWorkingFolder folder;
    testsupport::useFixtureUi(folder);
    testsupport::writeTitleFixtureArt();
    testsupport::writeFile(folder.file("log.log"), "previous run");
    int code = testsupport::runInChildProcess([] {
        int result = runGameWith({"murkdelve", "-n"});
        // Mended: shut-down used to leave the start-up's sprites in the cache.
        return result != 0 ? result : g_spriteCache.empty() ? 0 : 100;
    }, folder.file("output.txt"));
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
    // The databases read before the font are there; only the font is missing.
    copyGameDatabases(dir, "");
    int code = testsupport::runInChildProcess([] { return runGameWith({"murkdelve"}); }, dir.file("output.txt"));
    EXPECT_EQ(code, 2);
    EXPECT_NE(testsupport::readFile(dir.file("output.txt")).find("fonts/Austin.ttf"), std::string::npos);
    // The exit handlers registered by then still ran.
    EXPECT_EQ(testsupport::readFile(dir.file("achievements.dat")).size(), static_cast<size_t>(kAchievementsFileSize));
}

TEST(GameMain, ADatabaseThatFailsToLoadEndsStartUpWithAMessageNamingIt) {
    const char* databases[] = {"tweakDB.xml",  "soundfx.xml", "spellDB.xml",       "speech.xml", "monDB.xml",
                               "skillDB.xml", "branchDB.xml", "manTemplateDB.xml", "rooms.xml",  "text.xml"};
    for (const char* missing : databases) {
        for (bool malformed : {false, true}) {
            TempDir dir;
            testsupport::ScopedCwd cwd(dir.path());
            // Everything of the built working folder, with one database missing or broken.
            std::string data = testsupport::builtDataFolder();
            DIR* top = opendir(data.c_str());
            ASSERT_NE(top, nullptr);
            while (dirent* entry = readdir(top)) {
                std::string name = entry->d_name;
                if (name == "." || name == ".." || name == "game") continue;
                ASSERT_EQ(symlink((data + "/" + name).c_str(), dir.file(name).c_str()), 0);
            }
            closedir(top);
            copyGameDatabases(dir, missing);
            if (malformed) testsupport::writeFile(dir.file(std::string("game/") + missing), "<db><unclosed></db>");

            int code = testsupport::runInChildProcess([] { return runGameWith({"murkdelve", "-n"}); }, dir.file("output.txt"));
            std::string output = testsupport::readFile(dir.file("output.txt"));
            EXPECT_EQ(code, 1) << missing << "\n" << output;
            // Through the message box, which under the dummy driver only writes it out.
            EXPECT_NE(output.find(std::string("Murkdelve: Couldn't load the database game//") + missing), std::string::npos)
                << output;
        }
    }
}
