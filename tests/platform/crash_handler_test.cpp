/*
 * Ends child processes with a real signal and looks at what their crash handler left in a
 * temporary folder; the path rules are checked without a crash. The report's folder is taken from
 * the executable path given to installCrashHandler, so a made-up name inside a TempDir steers it
 * there. No such executable is created, which lets the tests count the files in the folder
 * exactly.
 */
#include "platform/crash_handler.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <regex>

using testsupport::TempDir;

namespace {

// Names come in whatever order readdir gives, and a folder that cannot be opened gives an empty
// list. A symbolic link is listed under its own name, not its target's.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

}  // namespace

TEST(CrashHandler, AFatalSignalLeavesADatedReportBesideTheExecutable) {
    TempDir dir;
    std::string executable = dir.file("murkdelve");
    // The child raises the signal itself: a real null dereference would be caught by the
    // undefined-behaviour checker first. Its output is kept out of the test's own log.
    int code = testsupport::runInChildProcess(
        [&] {
            installCrashHandler(executable.c_str());
            raise(SIGSEGV);
            return 0;
        },
        "/dev/null");
    // A negative code means death by that signal: after writing its report the handler must still
    // let the signal end the process, or the code would be 0.
    EXPECT_EQ(code, -SIGSEGV);

    std::vector<std::string> files = filesIn(dir.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex(R"(\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}\.dmp)"))) << files[0];
    std::string report = testsupport::readFile(dir.file(files[0]));
    EXPECT_NE(report.find("signal 11 SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:"), std::string::npos);
}

TEST(CrashHandler, NoReportPathWithoutAFolderOrAShortName) {
    installCrashHandler("murkdelve");
    EXPECT_STREQ(crashDumpPath(), "");
    installCrashHandler("/opt/x");
    EXPECT_STREQ(crashDumpPath(), "");
    installCrashHandler("/opt/game/murkdelve");
    // rfind from position 0 can match only at the start, so this asks for the folder as a prefix
    // and leaves the dated name open.
    EXPECT_EQ(std::string(crashDumpPath()).rfind("/opt/game/", 0), 0u);
    // Unlike the other tests, this one installs the handler in the test process itself, so it has
    // to be undone here.
    restoreCrashHandler();
}

// A link planted where the report goes would have had its target overwritten.
TEST(CrashHandler, TheReportNeverFollowsALinkPlantedAtItsPath) {
    TempDir dir;
    std::string executable = dir.file("murkdelve");
    std::string target = dir.file("precious.txt");
    testsupport::writeFile(target, "keep me");
    int code = testsupport::runInChildProcess(
        [&] {
            installCrashHandler(executable.c_str());
            // The link can be made only after the install, which settles the report's path. Exit
            // code 3 tells a failed symlink from the expected signal.
            if (symlink(target.c_str(), crashDumpPath()) != 0) return 3;
            raise(SIGSEGV);
            return 0;
        },
        "/dev/null");
    EXPECT_EQ(code, -SIGSEGV);
    EXPECT_EQ(testsupport::readFile(target), "keep me");
    std::vector<std::string> files = filesIn(dir.path());
    // The two are precious.txt and the single entry at the report's path.
    EXPECT_EQ(files.size(), 2u);
}
