// The developer's lines: off unless asked for, and then written where every log line goes.

#include "platform/log.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

// All five cases run in one process, so the setting has to be read afresh for each; a value
// remembered from the first case would fail the later ones.
TEST(DebugLog, DeveloperLinesAreWrittenOnlyWhenAskedForAndNeverToStandardOutput) {
    struct Case {
        const char* setting;  // null: not set
        bool written;
    };
    // "yes" counts as on, so the value is not read as a number; only unset, empty and "0" are
    // shown to mean off.
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"1", true}, {"yes", true}};
    for (const Case& c : cases) {
        testsupport::ScopedEnv debug("MURK_DEBUG_LOG", c.setting);
        testsupport::TempDir folder;
        ASSERT_TRUE(openLogFile(folder.file("log.log").c_str()));
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        logDebug("deleting buff");
        // Both captures end before the first EXPECT, since a failure message printed during a
        // capture would be swallowed with it.
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::string output = testing::internal::GetCapturedStdout();
        closeLogFile();
        // A std::string cannot be built from a null pointer, so the unset case gets a label of its
        // own.
        const std::string setting = c.setting ? c.setting : "(unset)";
        EXPECT_EQ(output, "") << setting;
        EXPECT_EQ(debugLogEnabled(), c.written) << setting;
        EXPECT_EQ(errors, c.written ? "deleting buff\n" : "") << setting;
        EXPECT_EQ(testsupport::readFile(folder.file("log.log")), c.written ? "deleting buff\n" : "") << setting;
    }
}

TEST(LogFile, ALinkPlantedAtTheLogIsNotFollowed) {
    testsupport::TempDir folder;
    const std::string target = folder.file("elsewhere.txt");
    testsupport::writeFile(target, "keep me");
    ASSERT_EQ(symlink(target.c_str(), folder.file("log.log").c_str()), 0);
    // Opening has to succeed although the name is taken by a link: the link gives way to a new
    // file.
    ASSERT_TRUE(openLogFile(folder.file("log.log").c_str()));
    testing::internal::CaptureStderr();
    logLine("a line");
    testing::internal::GetCapturedStderr();
    closeLogFile();
    EXPECT_EQ(testsupport::readFile(target), "keep me");
    struct stat st;
    // lstat looks at the entry itself; stat would follow a link and report a regular file even if
    // the link were still there.
    ASSERT_EQ(lstat(folder.file("log.log").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(testsupport::readFile(folder.file("log.log")), "a line\n");
}
