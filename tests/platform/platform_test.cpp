#include "platform/file_util.h"
#include "platform/platform.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <physfs.h>
#include <sys/stat.h>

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
