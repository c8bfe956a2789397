// Every picture, sprite and sound in the built data folder loads through the game's own loaders:
// pictures through loadImage (SDL_image over the virtual file system), map pictures also through
// the doubling PNG loader, tile sets as 8-bit paletted surfaces, sprite files through the sprite
// loader, sound effects and music through SDL_mixer.

#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/sprite_file.h"
#include "platform/platform.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<std::string> dataFilesEndingIn(const std::vector<std::string>& extensions) {
    std::vector<std::string> out;
    for (const std::string& f : testsupport::filesBelow(testsupport::builtDataFolder()))
        for (const std::string& ext : extensions)
            if (endsWith(f, ext)) out.push_back(f);
    return out;
}

}  // namespace

TEST(DataFiles, EveryPictureLoads) {
    testsupport::GameWorkingFolder folder;
    std::vector<std::string> pictures = dataFilesEndingIn({".png", ".jpg"});
    ASSERT_FALSE(pictures.empty());
    for (const std::string& path : pictures) {
        SDL_Surface* s = loadImage(path.c_str());
        EXPECT_NE(s, nullptr) << path;
        if (!s) continue;
        EXPECT_GT(s->w, 0) << path;
        // Map pictures (stored at half size) also load doubled.
        if (path.compare(0, 8, "dungeon/") == 0 || path.compare(0, 8, "sprites/") == 0 || path.compare(0, 6, "items/") == 0) {
            SDL_Surface* doubled = loadPngSurface(path.c_str());
            EXPECT_NE(doubled, nullptr) << path;
            if (doubled) {
                EXPECT_EQ(doubled->w, 2 * s->w) << path;
                SDL_FreeSurface(doubled);
            }
        }
        // Tile sets keep their palette indices: index 0 is the transparent one.
        if (path.compare(0, 9, "tilesets/") == 0 && path != "tilesets/liquids.png") {
            EXPECT_EQ(s->format->BitsPerPixel, 8) << path << " is not paletted";
        }
        SDL_FreeSurface(s);
    }
}

TEST(DataFiles, EverySpriteFileLoads) {
    testsupport::GameWorkingFolder folder;
    std::vector<std::string> sprites = dataFilesEndingIn({".spr"});
    ASSERT_FALSE(sprites.empty());
    for (const std::string& path : sprites) {
        SprFile file;
        std::string error;
        ASSERT_TRUE(readSprFile(path, file, error)) << error;
        Sprite sprite;
        sprite.loadSpr(path, nullptr, -1, false, false);
        EXPECT_EQ(sprite.frameCount, file.frames.size()) << path;
        EXPECT_EQ(sprite.width, 2 * file.width) << path;
        EXPECT_EQ(sprite.outlines().size(), file.frames.size()) << path;
    }
}

TEST(DataFiles, EverySoundAndTuneLoads) {
    testsupport::GameWorkingFolder folder;
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 4096), 0) << Mix_GetError();
    std::vector<std::string> sounds = dataFilesEndingIn({".wav"}), tunes = dataFilesEndingIn({".ogg"});
    ASSERT_FALSE(sounds.empty());
    ASSERT_FALSE(tunes.empty());
    for (const std::string& path : sounds) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        if (chunk) Mix_FreeChunk(chunk);
    }
    for (const std::string& path : tunes) {
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        EXPECT_NE(music, nullptr) << path << ": " << Mix_GetError();
        if (music) Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

// The test working folder links the built data folder's files; a fixture written there used to
// write through the link and replace the built picture for every later test and for the game.
TEST(DataFiles, FaultFixtureWritesNoLongerReachTheBuiltDataFolder) {
    const std::string built = testsupport::builtDataFolder() + "/ui/dialog_alert.png";
    const std::string before = testsupport::readFile(built);
    ASSERT_FALSE(before.empty());
    {
        testsupport::GameWorkingFolder folder;
        testsupport::writeFile("ui/dialog_alert.png", "not a picture");
        EXPECT_EQ(testsupport::readFile("ui/dialog_alert.png"), "not a picture");
    }
    EXPECT_TRUE(testsupport::readFile(built) == before);
}
