#include "engine/sprite_cache.h"
#include "platform/achievements.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "shell/startup.h"
#include "shell/title_menu.h"
#include "support/test_support.h"
#include "support/title_fixture.h"

#include <gtest/gtest.h>

#include <physfs.h>
#include <dirent.h>
#include <sys/stat.h>
#include <cstring>
#include <sys/wait.h>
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

// Links everything of the built working folder but its databases into dir.
void linkBuiltDataButTheDatabases(const TempDir& dir) {
    std::string data = testsupport::builtDataFolder();
    DIR* top = opendir(data.c_str());
    ASSERT_NE(top, nullptr);
    while (dirent* entry = readdir(top)) {
        std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "game") continue;
        ASSERT_EQ(symlink((data + "/" + name).c_str(), dir.file(name).c_str()), 0);
    }
    closedir(top);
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
    // A run of the game from its start: the settings of earlier tests must not be in it.
    if (testsupport::ranInFreshProcess()) return;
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
    EXPECT_FALSE(testsupport::hasSanitizerReport(testsupport::readFile(folder.file("output.txt"))));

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
    const std::string output = testsupport::readFile(dir.file("output.txt"));
    EXPECT_EQ(code, 2) << output;
    EXPECT_NE(output.find("fonts/Austin.ttf"), std::string::npos);
    EXPECT_FALSE(testsupport::hasSanitizerReport(output)) << output;
    // The exit handlers registered by then still ran.
    EXPECT_EQ(testsupport::readFile(dir.file("achievements.dat")).size(), static_cast<size_t>(kAchievementsFileSize));
}

// Temporaries of runs killed while they replaced a file piled up beside the files for ever.
TEST(GameMain, OrphanTemporariesFaultStartUpRemovesItsOwnOrphansInTheFoldersItWritesAndNothingElse) {
    TempDir dir, home;
    testsupport::ScopedCwd cwd(dir.path());
    testsupport::ScopedEnv homeEnv("HOME", home.path());
    testsupport::ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    const std::string saves = getSaveFolder();
    ASSERT_EQ(saves, home.file("Documents/Korreth/Murkdelve/"));
    // A process that has ended: a child reaped at once.
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    const std::string orphan = ".tmp-" + std::to_string(child) + "-1f-0";
    testsupport::writeFile(dir.file("achievements.dat" + orphan), "half");
    testsupport::writeFile(saves + "config.txt" + orphan, "half");
    testsupport::writeFile(saves + "config.txt.tmp-old", "not ours");
    copyGameDatabases(dir, "");
    // No font: start-up ends early, after the clean-up.
    int code = testsupport::runInChildProcess([] { return runGameWith({"murkdelve", "-n"}); }, dir.file("output.txt"));
    EXPECT_EQ(code, 2) << testsupport::readFile(dir.file("output.txt"));
    EXPECT_FALSE(testsupport::exists(dir.file("achievements.dat" + orphan)));
    EXPECT_FALSE(testsupport::exists(saves + "config.txt" + orphan));
    EXPECT_EQ(testsupport::readFile(saves + "config.txt.tmp-old"), "not ours");
}

// With sound on, a start-up that failed after the sound effects had loaded returned without
// releasing them (a leak under LeakSanitizer); the children also used to run with "-n", which hid
// it, and a sanitizer's exit code could pass for the expected 1.
TEST(GameMain, StartUpLeakFaultADatabaseThatFailsToLoadEndsStartUpWithAMessageNamingItAndReleasesAll) {
    // One entry of each database broken where it matters (a number out of range, a sound without
    // file), besides the database missing or malformed.
    const struct {
        const char* database;
        const char* good;
        const char* bad;
    } faults[] = {
        {"tweakDB.xml", R"(<tweak name="numstairs" ival="2"/>)", R"(<tweak name="numstairs" ival="-2"/>)"},
        {"soundfx.xml", R"(<sound name="bow" wave="sfx/bow.wav"/>)", R"(<sound name="bow"/>)"},
        {"spellDB.xml", nullptr, nullptr},
        {"speech.xml", nullptr, nullptr},
        {"monDB.xml", nullptr, nullptr},
        {"skillDB.xml", nullptr, nullptr},
        {"itemDB.xml", R"(<weapon level="1" slashing="4"/>)", R"(<weapon level="1" slashing="-4"/>)"},
        {"branchDB.xml", R"(framerate="300")", R"(framerate="-300")"},
        {"manTemplateDB.xml", nullptr, nullptr},
        {"rooms.xml", R"(percent="50")", R"(percent="500")"},
        {"text.xml", R"(x="160" y="30")", R"(x="160" y="-30")"},
        {"quests.xml", nullptr, nullptr},
    };
    for (const auto& fault : faults) {
        for (const char* variant : {"missing", "malformed", "out of range"}) {
            if (!fault.good && std::string(variant) == "out of range") continue;
            const std::string missing = fault.database;
            TempDir dir;
            testsupport::ScopedCwd cwd(dir.path());
            // Everything of the built working folder, with one database missing or broken.
            const std::string data = testsupport::builtDataFolder();
            ASSERT_NO_FATAL_FAILURE(linkBuiltDataButTheDatabases(dir));
            copyGameDatabases(dir, missing);
            const std::string path = dir.file("game/" + missing);
            if (std::string(variant) == "malformed") testsupport::writeFile(path, "<db><unclosed></db>");
            if (std::string(variant) == "out of range") {
                std::string text = testsupport::readFile(data + "/game/" + missing);
                const size_t at = text.find(fault.good);
                ASSERT_NE(at, std::string::npos) << fault.good;
                testsupport::writeFile(path, text.replace(at, std::strlen(fault.good), fault.bad));
            }

            // Sound on, through the dummy driver, so the effects are loaded when a later step fails.
            int code = testsupport::runInChildProcess([] { return runGameWith({"murkdelve"}); }, dir.file("output.txt"));
            std::string output = testsupport::readFile(dir.file("output.txt"));
            const std::string label = missing + " " + variant;
            EXPECT_EQ(code, 1) << label << "\n" << output;
            EXPECT_FALSE(testsupport::hasSanitizerReport(output)) << label << "\n" << output;
            // Through the message box, which under the dummy driver only writes it out.
            EXPECT_NE(output.find("Murkdelve: Couldn't load the database game//" + missing), std::string::npos)
                << label << "\n" << output;
            if (std::string(variant) == "out of range") {
                EXPECT_NE(output.find("The database game//" + missing + ", line "), std::string::npos) << label << "\n" << output;
            }
        }
    }
}

// Renaming one spell silently broke what named it: start-up went on with an effect that casts
// nothing. Now it stops with a box naming the database, the entry and the missing name; what
// the game goes on without (a monster's on-hit spell of that name) is only logged.
TEST(GameMain, UnresolvedNamesFaultANameThatMustResolveStopsStartUpWithABoxNamingFileEntryAndName) {
    TempDir dir;
    testsupport::ScopedCwd cwd(dir.path());
    ASSERT_NO_FATAL_FAILURE(linkBuiltDataButTheDatabases(dir));
    copyGameDatabases(dir, "");
    const std::string path = dir.file("game/spellDB.xml");
    std::string spells = testsupport::readFile(path);
    const std::string named = R"(<spell name="Wound Rot")";
    const size_t at = spells.find(named);
    ASSERT_NE(at, std::string::npos);
    testsupport::writeFile(path, spells.replace(at, named.size(), R"(<spell name="Wound Blight")"));

    int code = testsupport::runInChildProcess([] { return runGameWith({"murkdelve", "-n"}); }, dir.file("output.txt"));
    const std::string output = testsupport::readFile(dir.file("output.txt"));
    EXPECT_EQ(code, 1) << output;
    EXPECT_FALSE(testsupport::hasSanitizerReport(output)) << output;
    EXPECT_NE(output.find("Murkdelve: The database game//spellDB.xml: the spell \"Festering Wound\" has a dot effect of "
                          "the spell \"Wound Rot\", and no spell has that name"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("The database game//monDB.xml: the monster \"Sickly Burrowling\" casts \"Wound Rot\" on a hit"),
              std::string::npos)
        << output;
}
