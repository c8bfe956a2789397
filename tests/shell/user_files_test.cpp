// The files a player keeps (configuration, achievements, last choices, high scores) against the files an
// unlucky player or an attacker may leave in their place.

#include "interface/hiscores.h"
#include "interface/last_skills.h"
#include "platform/achievements.h"
#include "platform/file_util.h"
#include "platform/platform.h"
#include "shell/startup_config.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

// What may stand where a per-user file is expected, and how to tell it is still there unchanged.
enum class Planted { Folder, Pipe, OversizedFile };

const Planted kPlantedKinds[] = {Planted::Folder, Planted::Pipe, Planted::OversizedFile};
const char* const kPlantedNames[] = {"a folder", "a pipe", "an oversized file"};

// 100 MB of newlines once took half a minute and gigabytes to read; a little over the limit shows it.
constexpr size_t kUserFileLimit = 4096;
const std::string kOversized(kUserFileLimit + 1, '\n');

void plant(Planted kind, const std::string& path, const std::string& oversized = kOversized) {
    switch (kind) {
    case Planted::Folder:
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
        testsupport::writeFile(path + "/inside", "x");
        break;
    case Planted::Pipe:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
    case Planted::OversizedFile:
        testsupport::writeFile(path, oversized);
        break;
    }
}

void expectStillPlanted(Planted kind, const std::string& path, const std::string& label,
                        const std::string& oversized = kOversized) {
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0) << label;
    switch (kind) {
    case Planted::Folder:
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << label;
        EXPECT_EQ(testsupport::readFile(path + "/inside"), "x") << label;
        break;
    case Planted::Pipe:
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << label;
        break;
    case Planted::OversizedFile:
        EXPECT_TRUE(testsupport::readFile(path) == oversized) << label;
        break;
    }
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = dir ? readdir(dir) : nullptr) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    if (dir) closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// One owner of a per-user file: where it lives, how the game reads it and writes it back.
struct Owner {
    const char* label;
    std::function<std::string()> path;
    std::function<void()> load;
    std::function<void()> save;
    // The largest file it reads.
    size_t limit = kUserFileLimit;
};

std::vector<Owner> owners() {
    return {
        {"achievements.dat", [] { return std::string("achievements.dat"); }, loadAchievements, saveAchievements},
        {"config.txt", [] { return getSaveFolder() + "config.txt"; },
         [] {
             buildVideoModeList(nullptr);
             readConfig();
         },
         writeConfig},
        {"last.txt", [] { return getSaveFolder() + "last.txt"; }, loadLastSkills,
         [] {
             const int choice[kLastSkillCount] = {0, 1, 2, 3, 4, 5, 6};
             for (int i = 0; i < kLastSkillCount; ++i) g_lastSkills[i] = choice[i];
             saveLastSkills();
         }},
        {"hiscores.txt", [] { return getSaveFolder() + "hiscores.txt"; },
         [] {
             clearHiscores();
             loadHiscores();
         },
         [] {
             insertHiscore(g_hiscores, {"Al the Nosy Delver", 40, "by a rat"});
             saveHiscores();
             clearHiscores();
         },
         kMaxHiscoresFileBytes},
    };
}

}  // namespace

TEST(ReadUserFile, ReadsOnlyRegularFilesUpToTheLimit) {
    TempDir dir;
    testsupport::writeFile(dir.file("small"), "abc");
    testsupport::writeFile(dir.file("exact"), std::string(16, 'x'));
    ASSERT_EQ(symlink(dir.file("small").c_str(), dir.file("link").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("gone").c_str(), dir.file("dangling").c_str()), 0);
    struct Case {
        const char* name;
        UserFileRead expected;
        size_t size;
    };
    const Case cases[] = {
        {"small", UserFileRead::Read, 3},   {"exact", UserFileRead::Read, 16},      {"link", UserFileRead::Read, 3},
        {"absent", UserFileRead::Missing, 0}, {"dangling", UserFileRead::Missing, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = "stale", error;
        EXPECT_EQ(readUserFile(dir.file(c.name), 16, bytes, error), c.expected) << c.name;
        EXPECT_EQ(bytes.size(), c.size) << c.name;
    }
    for (Planted kind : kPlantedKinds) {
        TempDir here;
        const std::string path = here.file("planted");
        plant(kind, path);
        std::string bytes, error;
        EXPECT_EQ(readUserFile(path, 4096, bytes, error), UserFileRead::Refused) << kPlantedNames[int(kind)];
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(ReadUserFile, AFileWithoutReadPermissionIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TempDir dir;
    testsupport::writeFile(dir.file("locked"), "1\n");
    chmod(dir.file("locked").c_str(), 0);
    std::string bytes, error;
    EXPECT_EQ(readUserFile(dir.file("locked"), 16, bytes, error), UserFileRead::Refused);
}

// A per-user file that was there but could not be read used to be replaced at exit: the
// achievements by zeros, the configuration by the defaults, with no word to the player.
TEST(UserFiles, UnreadableFileLossFaultTheFileIsKeptAndReportedOnce) {
    for (const Owner& owner : owners()) {
        for (Planted kind : kPlantedKinds) {
            const std::string label = std::string(owner.label) + " as " + kPlantedNames[int(kind)];
            TempDir home;
            testsupport::ScopedEnv homeEnv("HOME", home.path());
            testsupport::ScopedCwd cwd(home.path());
            const std::string oversized(owner.limit + 1, '\n');
            plant(kind, owner.path(), oversized);
            ::testing::internal::CaptureStderr();
            owner.load();
            owner.save();
            owner.save();
            const std::string messages = ::testing::internal::GetCapturedStderr();
            expectStillPlanted(kind, owner.path(), label, oversized);
            EXPECT_EQ(occurrences(messages, owner.label), 1u) << label << "\n" << messages;
            EXPECT_NE(messages.find("keeps it"), std::string::npos) << label << "\n" << messages;
        }
    }
    // A refused file forbids writing it for the rest of the run: reading empty folders gives the
    // owners back what a run that never met a planted file has.
    for (const Owner& owner : owners()) {
        TempDir home;
        testsupport::ScopedEnv homeEnv("HOME", home.path());
        testsupport::ScopedCwd cwd(home.path());
        owner.load();
    }
}

TEST(UserFiles, MissingFilesAreWrittenAndReadableOnesReplaced) {
    for (const Owner& owner : owners()) {
        TempDir home;
        testsupport::ScopedEnv homeEnv("HOME", home.path());
        testsupport::ScopedCwd cwd(home.path());
        owner.load();
        owner.save();
        EXPECT_FALSE(testsupport::readFile(owner.path()).empty()) << owner.label;
    }
}

// The temporary file used to be "<name>.tmp", opened following links: a link planted there had
// its target overwritten.
TEST(WriteFileReplacing, PlantedLinkFaultATemporaryNameIsNeverWrittenThrough) {
    TempDir dir, elsewhere;
    const std::string victim = elsewhere.file("victim");
    testsupport::writeFile(victim, "precious");
    const std::string path = dir.file("config.txt");
    ASSERT_EQ(symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
    ASSERT_TRUE(writeFileReplacing(path, "1\n0\n50\n50\n"));
    ASSERT_TRUE(writeFileReplacing(path, "2\n0\n50\n50\n"));
    EXPECT_EQ(testsupport::readFile(victim), "precious");
    EXPECT_EQ(testsupport::readFile(path), "2\n0\n50\n50\n");
    // Nothing is left beside it but the planted link.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"config.txt", "config.txt.tmp"}));
}

TEST(WriteFileReplacing, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.file("save.dat");
    ASSERT_TRUE(writeFileReplacing(path, "old"));
    // A folder where the file should be cannot be replaced by a file.
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    testsupport::writeFile(dir.file("folder/inside"), "x");
    EXPECT_FALSE(writeFileReplacing(dir.file("folder"), "new"));
    EXPECT_EQ(testsupport::readFile(path), "old");
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"folder", "save.dat"}));
}
