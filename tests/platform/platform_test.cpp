#include "platform/file_util.h"
#include "platform/platform.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <physfs.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

using testsupport::TempDir;

TEST(SaveFolder, CreatesBothLevelsInsideTheDocumentsFolder) {
    TempDir home;
    testsupport::ScopedEnv homeEnv("HOME", home.path());
    testsupport::ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    std::string folder = getSaveFolder();
    EXPECT_EQ(folder, home.path() + "/Documents/Korreth/Murkdelve/");
    EXPECT_TRUE(testsupport::exists(folder));

    // The documents folder named by XDG_DOCUMENTS_DIR wins over HOME.
    TempDir documents;
    testsupport::ScopedEnv chosenDocuments("XDG_DOCUMENTS_DIR", documents.path());
    EXPECT_EQ(getSaveFolder(), documents.path() + "/Korreth/Murkdelve/");
}

TEST(SaveFolder, FallsBackToTheWorkingFolderWhenItCannotBeMade) {
    TempDir home;
    // A file where the documents folder should be makes the folder impossible to create.
    testsupport::writeFile(home.file("Documents"), "not a folder");
    testsupport::ScopedEnv homeEnv("HOME", home.path());
    testsupport::ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(getSaveFolder(), "");

    testsupport::ScopedEnv noHome("HOME", nullptr);
    EXPECT_EQ(getSaveFolder(), "");
}

TEST(DataPath, ReturnsTheNameUnchanged) {
    for (const char* name : {"", "game//tweakDB.xml", "ui/cursor.spr", "../x"}) {
        EXPECT_EQ(dataPath(name), name);
    }
}

TEST(LoadImage, MissingFileGivesNullAndAnImageDecodes) {
    TempDir dir;
    PHYSFS_init(nullptr);
    ASSERT_TRUE(mountDataFolder(dir.path().c_str()));
    EXPECT_EQ(loadImage("ui/nothing_here.png"), nullptr);

    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_EQ(SDL_SaveBMP(surface, dir.file("tiny.bmp").c_str()), 0);
    SDL_FreeSurface(surface);
    SDL_Surface* loaded = loadImage("tiny.bmp");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 3);
    EXPECT_EQ(loaded->h, 2);
    SDL_FreeSurface(loaded);
    PHYSFS_deinit();
}

TEST(VirtualFileSystem, AcceptsTheDoubledSlashOfDatabasePaths) {
    TempDir dir;
    mkdir(dir.file("game").c_str(), 0755);
    testsupport::writeFile(dir.file("game/tweakDB.xml"), "<x/>");
    PHYSFS_init(nullptr);
    ASSERT_TRUE(mountDataFolder(dir.path().c_str()));
    EXPECT_TRUE(PHYSFS_exists("game//tweakDB.xml"));
    PHYSFS_deinit();
}

TEST(FileUtil, DeleteAndReplace) {
    TempDir dir;
    std::string path = dir.file("save.dat");
    EXPECT_EQ(deleteFile(path.c_str()), 0);
    ASSERT_TRUE(writeFileReplacing(path, "first"));
    ASSERT_TRUE(writeFileReplacing(path, "second"));
    EXPECT_EQ(testsupport::readFile(path), "second");
    EXPECT_FALSE(testsupport::exists(path + ".tmp"));
    EXPECT_NE(deleteFile(path.c_str()), 0);
    EXPECT_FALSE(fileExists(path));
    // A folder that does not exist cannot take the file, and says so.
    EXPECT_FALSE(writeFileReplacing(dir.file("missing/save.dat"), "x"));
}

namespace {

// The number of a process that has ended: a child that exits at once, reaped.
long endedProcess() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

}  // namespace

// A kill between writing a temporary and renaming it left the temporary beside the file for ever.
TEST(FileUtil, OrphanTemporariesFaultOnlyTheTemporariesOfEndedProcessesAreRemoved) {
    TempDir dir;
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(getpid());
    const std::string orphans[] = {"config.txt.tmp-" + ended + "-5f3a9c-0", "bitmap_3.bmp.tmp-" + ended + "-0-12"};
    const std::string kept[] = {
        "config.txt",
        "config.txt.tmp-" + running + "-5f3a9c-0",  // a run still writing it
        "config.txt.tmp-" + ended + "-5F3A9C-0",    // not the pattern: capital hex
        "config.txt.tmp-" + ended + "-5f3a9c",      // no counter
        "config.txt.tmp-" + ended + "-5f3a9c-0.bak",
        ".tmp-" + ended + "-1-0",                   // no file it stood for
        "notes.tmp-x" + ended + "-1-0",
        "config.txt.tmp-99999999999-1-0",
    };
    for (const std::string& name : orphans) testsupport::writeFile(dir.file(name), "half");
    for (const std::string& name : kept) testsupport::writeFile(dir.file(name), "mine");
    // A link or a folder that looks like one is not a temporary the game wrote.
    const std::string link = "hiscores.txt.tmp-" + ended + "-1-0";
    ASSERT_EQ(symlink(dir.file("config.txt").c_str(), dir.file(link).c_str()), 0);
    const std::string folder = "last.txt.tmp-" + ended + "-1-0";
    ASSERT_EQ(mkdir(dir.file(folder).c_str(), 0755), 0);

    EXPECT_EQ(removeOrphanTemporaries(dir.path()), 2);
    for (const std::string& name : orphans) EXPECT_FALSE(testsupport::exists(dir.file(name))) << name;
    for (const std::string& name : kept) EXPECT_EQ(testsupport::readFile(dir.file(name)), "mine") << name;
    struct stat st;
    EXPECT_EQ(lstat(dir.file(link).c_str(), &st), 0);
    EXPECT_TRUE(testsupport::exists(dir.file(folder)));
    rmdir(dir.file(folder).c_str());
    EXPECT_EQ(removeOrphanTemporaries(dir.file("missing")), 0);
}

// Picture paths read from a save file once went to the file functions unchecked.
TEST(SafeDataPath, UncheckedSavePathFaultOnlyRelativePathsInsideTheDataFolderPass) {
    struct Case {
        std::string path;
        bool safe;
    } cases[] = {
        {"ui/icons/haste.spr", true},
        {"sprites/sfx/glintA/glintA", true},
        {"game//itemDB.xml", true},
        {"a..b/c.spr", true},
        {"..hidden.png", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../outside.spr", false},
        {"ui/../../outside.spr", false},
        {"ui/..", false},
        {"ui\\..\\x.spr", false},
        {std::string("ui/x.spr\0/../../y", 17), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSafeDataPath(c.path), c.safe) << c.path;
    }
}
