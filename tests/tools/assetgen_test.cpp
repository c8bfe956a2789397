// The asset generator: its output is the same on every run, its paletted pictures load as the
// game's tile sets need them, and its encoders write files the game's libraries read.

#include "audio.h"
#include "catalogue.h"
#include "image_io.h"
#include "modules.h"
#include "text.h"
#include "engine/sprite_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <set>

using namespace gen;

namespace {

Catalogue fullCatalogue() {
    Context ctx{testsupport::sourceFolder()};
    Catalogue cat;
    addMenuAssets(cat, ctx);
    addSoundAssets(cat, ctx);
    addMusicAssets(cat, ctx);
    return cat;
}

}  // namespace

// A second run, in this process and into a fresh folder, makes the same bytes as the build did:
// one job of each kind, the slow ones included.
TEST(AssetGenerator, MakesTheSameBytesAsTheBuild) {
    ASSERT_TRUE(initText(testsupport::builtDataFolder() + "/fonts/Austin.ttf"));
    testsupport::TempDir dir;
    Output out(dir.path());
    Catalogue cat = fullCatalogue();
    const std::set<std::string> sample = {"ui/menus/bg_stonetile.png", "ui/vashkel_grave.jpg", "ui/dialog_but_OK0.png",
                                          "sfx/levelup.wav", "tunes/house-open.ogg"};
    int ran = 0;
    for (const Job& job : cat.jobs())
        if (sample.count(job.name)) {
            job.run(out);
            ++ran;
        }
    shutdownText();
    ASSERT_EQ(ran, static_cast<int>(sample.size()));
    EXPECT_TRUE(out.errors().empty());
    for (const std::string& path : out.written()) {
        std::string fresh = testsupport::readFile(dir.file(path));
        std::string built = testsupport::readFile(testsupport::builtDataFolder() + "/" + path);
        EXPECT_TRUE(fresh == built) << path << " differs from the build's (" << fresh.size() << " bytes against " << built.size() << ")";
    }
}

TEST(AssetGenerator, JobsOfOnePathAreMadeOnce) {
    Catalogue cat = fullCatalogue();
    std::set<std::string> names;
    for (const Job& job : cat.jobs()) EXPECT_TRUE(names.insert(job.name).second) << job.name;
}

// A build folder must not keep serving an asset the generator stopped making.
TEST(AssetGenerator, RemovesWhatAnEarlierRunMadeAndThisOneDidNot) {
    testsupport::TempDir root;
    testsupport::TempDir elsewhere;
    for (const char* name : {"kept.png", "gone.png", "handmade.xml"}) testsupport::writeFile(root.file(name), "x");
    testsupport::writeFile(elsewhere.file("outside.png"), "x");
    const std::string stamp = root.file("stamp.txt");
    const std::string outside = "../" + elsewhere.path().substr(elsewhere.path().find_last_of('/') + 1) + "/outside.png";
    ASSERT_TRUE(writeStamp(stamp, {"gone.png", "kept.png", outside, "/etc/passwd", ""}));

    std::vector<std::string> removed = removeStaleFiles(root.path(), readStamp(stamp), {"kept.png", "new.png"});

    EXPECT_EQ(removed, std::vector<std::string>{"gone.png"});
    EXPECT_FALSE(testsupport::exists(root.file("gone.png")));
    EXPECT_TRUE(testsupport::exists(root.file("kept.png")));
    EXPECT_TRUE(testsupport::exists(root.file("handmade.xml"))) << "a file no run listed is not the generator's";
    EXPECT_TRUE(testsupport::exists(elsewhere.file("outside.png"))) << "a listed path left the data folder";
    EXPECT_TRUE(readStamp(root.file("missing.txt")).empty());
}

// Tile sets are 8-bit paletted PNGs with index 0 transparent; SDL_image must keep them paletted
// (it would turn a file with more than one transparent entry into 32 bits).
TEST(AssetGenerator, PalettedPngLoadsWithItsIndices) {
    Image img(4, 2);
    img.set(1, 0, rgb(0xff0000));
    img.set(2, 0, rgb(0x00ff00));
    img.set(3, 1, rgb(0xff00ff));  // the transparent key's own colour must stay opaque
    IndexedImage ix = quantize(img);
    testsupport::TempDir dir;
    Bytes png = encodePalettedPng(ix);
    testsupport::writeFile(dir.file("t.png"), std::string(png.begin(), png.end()));
    SDL_Surface* s = IMG_Load(dir.file("t.png").c_str());
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->format->BitsPerPixel, 8);
    Uint8* px = static_cast<Uint8*>(s->pixels);
    EXPECT_EQ(px[0], 0);
    ASSERT_NE(px[1], 0);
    SDL_Color c1 = s->format->palette->colors[px[1]];
    EXPECT_EQ(c1.r, 255);
    EXPECT_EQ(c1.g, 0);
    Uint8 keyed = px[s->pitch + 3];
    ASSERT_NE(keyed, 0);
    SDL_Color k = s->format->palette->colors[keyed];
    SDL_Color zero = s->format->palette->colors[0];
    EXPECT_FALSE(k.r == zero.r && k.g == zero.g && k.b == zero.b) << "an opaque colour equals the transparent one";
    SDL_FreeSurface(s);
}

// SDL_mixer reads both formats at both rates the generator writes (sounds at 44.1 kHz, music at
// half that), converting them to the rate the game opens the mixer at.
TEST(AssetGenerator, EncodedSoundsDecode) {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 4096), 0);
    for (int rate : {44100, 22050}) {
        SCOPED_TRACE(rate);
        RateScope scope(rate);
        Wave w;
        w.resize(samplesFor(0.5));
        for (int i = 0; i < w.size(); ++i) w.s[static_cast<size_t>(i)] = 0.5f * std::sin(6.2831853 * 441.0 * i / rate);
        testsupport::TempDir dir;
        Bytes wav = encodeWav(w), ogg = encodeOgg(w, 0.1f);
        testsupport::writeFile(dir.file("a.wav"), std::string(wav.begin(), wav.end()));
        testsupport::writeFile(dir.file("a.ogg"), std::string(ogg.begin(), ogg.end()));
        Mix_Chunk* chunk = Mix_LoadWAV(dir.file("a.wav").c_str());
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->alen, static_cast<Uint32>(22050 * 2 * 2));  // half a second of 16-bit stereo at 44.1 kHz
        Mix_FreeChunk(chunk);
        Mix_Music* music = Mix_LoadMUS(dir.file("a.ogg").c_str());
        EXPECT_NE(music, nullptr);
        if (music) Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    SDL_Quit();
}

namespace {

// Runs the database-driven part of the generator over a fixture data folder.
std::vector<std::string> generateFromDatabases(const testsupport::TempDir& source, const testsupport::TempDir& out) {
    Context ctx{source.path()};
    Catalogue cat;
    addDatabaseAssets(cat, ctx);
    Output output(out.path());
    for (const Job& job : cat.jobs()) job.run(output);
    EXPECT_TRUE(output.errors().empty());
    return output.written();
}

}  // namespace

// A monster's animations share one palette, so the palette files its variants name recolour
// every animation alike; its frames have the facing and action the database gives them.
TEST(AssetGenerator, MonsterSpritesShareThePaletteTheirPaletteFilesRecolour) {
    testsupport::TempDir source, out;
    mkdir(source.file("data").c_str(), 0755);
    mkdir(source.file("data/game").c_str(), 0755);
    testsupport::writeFile(source.file("data/game/monDB.xml"),
                           "<monsters><monster name=\"Cave Rat\">"
                           "<idleSprite left=\"m/rat_l.spr\" right=\"m/rat_r.spr\" up=\"m/rat_u.spr\" down=\"m/rat_d.spr\"/>"
                           "<dieSprite name=\"m/rat_die.spr\"/><palette name=\"m/rat.pal\"/>"
                           "<monster name=\"Plague Rat\"><palette name=\"m/plague.pal\"/></monster>"
                           "</monster></monsters>");
    std::vector<std::string> written = generateFromDatabases(source, out);
    std::set<std::string> files(written.begin(), written.end());
    for (const char* f : {"m/rat_l.spr", "m/rat_r.spr", "m/rat_u.spr", "m/rat_d.spr", "m/rat_die.spr", "m/rat.pal", "m/plague.pal"})
        EXPECT_TRUE(files.count(f)) << f;
    SprFile left, die;
    std::string error;
    ASSERT_TRUE(readSprFile(out.file("m/rat_l.spr"), left, error)) << error;
    ASSERT_TRUE(readSprFile(out.file("m/rat_die.spr"), die, error)) << error;
    EXPECT_EQ(std::memcmp(left.frames[0].palette, die.frames[0].palette, kPaletteBytes), 0);
    std::string basePal = testsupport::readFile(out.file("m/rat.pal")), variant = testsupport::readFile(out.file("m/plague.pal"));
    ASSERT_EQ(basePal.size(), kPaletteBytes);
    EXPECT_EQ(std::memcmp(basePal.data(), left.frames[0].palette, kPaletteBytes), 0);
    EXPECT_NE(basePal, variant);
    EXPECT_GT(die.frames.size(), 1u);
}

// Items sharing one sprite file as their icon get as many frames as the highest icon number
// asks for; series get the frame counts their elements give; a toolkit's background holds its
// slots.
TEST(AssetGenerator, DatabaseElementsGetFilesShapedForTheirUse) {
    testsupport::TempDir source, out;
    mkdir(source.file("data").c_str(), 0755);
    mkdir(source.file("data/game").c_str(), 0755);
    testsupport::writeFile(source.file("data/game/itemDB.xml"),
                           "<items><item name=\"Red Draught\" iconFile=\"i/potions.spr\" iconNo=\"0\"><potion/></item>"
                           "<item name=\"Blue Draught\" iconFile=\"i/potions.spr\" iconNo=\"2\"><potion/></item>"
                           "<item name=\"Kit\" iconFile=\"i/kit.png\"><toolkit numslots=\"1\" slot1_x1=\"300\" slot1_y1=\"10\" "
                           "slot1_x2=\"332\" slot1_y2=\"42\" bg=\"w/kit_bg.png\" craftbutton=\"w/craft\" recipebutton=\"w/book\"/></item></items>");
    testsupport::writeFile(source.file("data/game/spellDB.xml"),
                           "<spells><spell name=\"Ember Bolt\" icon=\"s/ember.png\"><anim sprite=\"fx/ember/ember\" frames=\"7\"/>"
                           "<impact sprite=\"fx/hit/hit\" frames=\"3\"/></spell></spells>");
    std::vector<std::string> written = generateFromDatabases(source, out);
    std::set<std::string> files(written.begin(), written.end());
    SprFile potions;
    std::string error;
    ASSERT_TRUE(readSprFile(out.file("i/potions.spr"), potions, error)) << error;
    EXPECT_EQ(potions.frames.size(), 3u);
    for (int f = 0; f < 7; ++f) EXPECT_TRUE(files.count("fx/ember/ember000" + std::to_string(f) + ".png")) << f;
    EXPECT_FALSE(files.count("fx/ember/ember0007.png"));
    EXPECT_TRUE(files.count("fx/hit/hit0002.png"));
    for (const char* f : {"i/kit.png", "s/ember.png", "w/craft0.png", "w/craft2.png", "w/book1.png"}) EXPECT_TRUE(files.count(f)) << f;
    SDL_Surface* bg = IMG_Load(out.file("w/kit_bg.png").c_str());
    ASSERT_NE(bg, nullptr);
    EXPECT_GT(bg->w, 332);
    SDL_FreeSurface(bg);
}

// Mended: the full shade was solid black, so squares remembered out of view vanished. It covers
// most of a square and leaves the rest clear; an edge shade starts at that density on its edge.
TEST(AssetGenerator, FaultTheFullShadeHidRememberedSquares) {
    SprFile shades;
    std::string error;
    ASSERT_TRUE(readSprFile(testsupport::builtDataFolder() + "/dungeon/shades_lg.spr", shades, error)) << error;
    ASSERT_EQ(shades.frames.size(), 18u);
    const int w = shades.width;
    auto covered = [&](int frame, int row) {
        int n = 0;
        for (int x = 0; x < w; ++x) n += shades.frames[static_cast<size_t>(frame)].pixels[static_cast<size_t>(row) * w + x] != 0;
        return n;
    };
    int full = 0;
    for (int y = 0; y < shades.height; ++y) full += covered(0, y);
    const int area = w * shades.height;
    EXPECT_GT(full, area / 2);
    EXPECT_LT(full, area);
    // The shade on the upper edge matches the full shade of the square above it, and fades out.
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(shades.frames[1].pixels[static_cast<size_t>(x)] != 0, shades.frames[0].pixels[static_cast<size_t>(x)] != 0) << x;
    }
    EXPECT_EQ(covered(1, shades.height / 2), 0);
}
