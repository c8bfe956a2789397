#include "platform/physfs_rwops.h"
#include "platform/platform.h"
#include "support/picture_fixtures.h"
#include "support/test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <physfs.h>

#include <string>

using testsupport::TempDir;

namespace {

// A folder mounted at "/" of the virtual file system for the life of the object.
struct MountedFolder {
    MountedFolder() {
        PHYSFS_init(nullptr);
        ok = mountDataFolder(dir.path().c_str());
    }
    ~MountedFolder() { PHYSFS_deinit(); }
    TempDir dir;
    bool ok = false;
};

}  // namespace

TEST(PhysfsStream, SeeksReadsAndReportsLikeAFile) {
    MountedFolder folder;
    ASSERT_TRUE(folder.ok);
    testsupport::writeFile(folder.dir.file("ten.bin"), "0123456789");
    SDL_RWops* stream = PHYSFSRWOPS_openRead("ten.bin");
    ASSERT_NE(stream, nullptr);

    char bytes[8] = {};
    EXPECT_EQ(SDL_RWread(stream, bytes, 3, 1), 1);
    EXPECT_EQ(std::string(bytes, 3), "012");
    // Offset 0 from the current place tells where the stream is without moving it.
    EXPECT_EQ(SDL_RWseek(stream, 0, RW_SEEK_CUR), 3);
    EXPECT_EQ(SDL_RWseek(stream, 2, RW_SEEK_CUR), 5);
    EXPECT_EQ(SDL_RWseek(stream, -4, RW_SEEK_END), 6);
    // Before the start: refused, and the place is kept.
    SDL_ClearError();
    EXPECT_EQ(SDL_RWseek(stream, -7, RW_SEEK_CUR), -1);
    EXPECT_STREQ(SDL_GetError(), "Attempt to seek past start of file.");
    EXPECT_EQ(SDL_RWseek(stream, 0, RW_SEEK_CUR), 6);
    EXPECT_EQ(SDL_RWseek(stream, 0, 7), -1);
    EXPECT_STREQ(SDL_GetError(), "Invalid 'whence' parameter.");
    // A read that meets the end gives the whole objects it got, and no error.
    SDL_ClearError();
    EXPECT_EQ(SDL_RWread(stream, bytes, 3, 2), 1);
    EXPECT_EQ(std::string(bytes, 3), "678");
    EXPECT_STREQ(SDL_GetError(), "");
    EXPECT_EQ(SDL_RWread(stream, bytes, 1, 8), 0);  // the part of an object was read too
    EXPECT_EQ(SDL_RWclose(stream), 0);

    EXPECT_EQ(PHYSFSRWOPS_openRead("absent.bin"), nullptr);
    EXPECT_EQ(PHYSFSRWOPS_makeRWops(nullptr), nullptr);
    EXPECT_STREQ(SDL_GetError(), "NULL pointer passed to PHYSFSRWOPS_makeRWops().");
}

TEST(PhysfsStream, WritesAndAppendsThroughTheWriteFolder) {
    MountedFolder folder;
    ASSERT_TRUE(folder.ok);
    ASSERT_NE(PHYSFS_setWriteDir(folder.dir.path().c_str()), 0);
    SDL_RWops* stream = PHYSFSRWOPS_openWrite("out.txt");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(SDL_RWwrite(stream, "abc", 1, 3), 3);
    EXPECT_EQ(SDL_RWclose(stream), 0);
    stream = PHYSFSRWOPS_openAppend("out.txt");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(SDL_RWwrite(stream, "de", 2, 1), 1);
    EXPECT_EQ(SDL_RWclose(stream), 0);
    EXPECT_EQ(testsupport::readFile(folder.dir.file("out.txt")), "abcde");
}

// loadImage hands SDL_image a stream over the file; a PNG cut short is refused before the decoder
// sees it, and the file is closed again either way.
TEST(LoadImage, DecodesThroughTheStreamAndRefusesAPngCutShort) {
    MountedFolder folder;
    ASSERT_TRUE(folder.ok);
    testsupport::writePng(folder.dir.file("whole.png"), 3, 2, 4, std::vector<uint8_t>(3 * 2 * 4, 200));
    const std::string whole = testsupport::readFile(folder.dir.file("whole.png"));
    testsupport::writeFile(folder.dir.file("cut.png"), whole.substr(0, whole.size() - 14));

    SDL_Surface* loaded = loadImage("whole.png");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 3);
    EXPECT_EQ(loaded->h, 2);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(loadImage("cut.png"), nullptr);
    EXPECT_STREQ(SDL_GetError(), "cut.png: the picture is cut short");
    EXPECT_EQ(loadImage("absent.png"), nullptr);
    // Nothing was left open: the folder can be let go.
    EXPECT_NE(PHYSFS_unmount(folder.dir.path().c_str()), 0);
}

// Asked before it started, the virtual file system read uninitialised state and crashed (a level
// made without it loaded its branch's tile set).
TEST(VirtualFile, FaultNothingIsReadBeforeTheFileSystemStarts) {
    if (PHYSFS_isInit()) GTEST_SKIP() << "another test of this process left the file system started";
    std::string bytes;
    EXPECT_EQ(openVirtualFile("game/tweakDB.xml"), nullptr);
    EXPECT_FALSE(readVirtualFile("game/tweakDB.xml", bytes));
    EXPECT_EQ(PHYSFSRWOPS_openRead("game/tweakDB.xml"), nullptr);
    EXPECT_EQ(loadImage("ui/cursor.png"), nullptr);
}
