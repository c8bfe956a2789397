/*
 * Checks how Sprite turns .spr files, PNG files, numbered PNG series and ready surfaces into
 * frames, outlines and a palette, and how it draws them. Each test writes small pictures whose
 * pixels are known, loads them and compares palette indices, colours and sizes with values worked
 * out by hand or by a plain version of the rule. Loading depends on the global g_smoothScaling and
 * drawing on the global g_screen, so tests set these before use. Broken or missing pictures must
 * still give a sprite with a usable frame.
 */
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/screen.h"
#include "support/picture_fixtures.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <physfs.h>

#include <climits>

#include <cstring>
#include <memory>

using testsupport::indexAt;
using testsupport::makeSpr;
using testsupport::PictureFolder;
using testsupport::pixelAt;
using testsupport::writeSpr;

namespace {

// The index image of an 8-bit surface, row by row.
std::vector<std::vector<int>> indices(SDL_Surface* surface) {
    // The result is addressed as rows[y][x], so a whole image can be compared with a literal
    // written row by row.
    std::vector<std::vector<int>> rows(surface->h, std::vector<int>(surface->w));
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x) rows[y][x] = indexAt(surface, x, y);
    return rows;
}

// Only for 8-bit surfaces: a 32-bit surface has no palette to read.
SDL_Color shownColour(SDL_Surface* surface, int index) { return surface->format->palette->colors[index]; }

// The fourth byte of SDL_Color is left out because it carries no colour.
bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

TEST(SpriteFile, LoadsDoubledByDefaultAndAsStoredWithNoZoom) {
    PictureFolder folder;
    // The setting is global and keeps the value of whichever test ran before, so each test that
    // depends on it sets it first.
    g_smoothScaling = 0;
    // Two frames of 3 x 2.
    writeSpr(folder.file("walk.spr"), makeSpr(3, 2, {{0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}}));

    Sprite doubled;
    {
        // The load's line, with the developer's lines on.
        testsupport::ScopedEnv debug("MURK_DEBUG_LOG", "1");
        testing::internal::CaptureStderr();
        // The arguments after the path are a palette file, a hue shift with -1 for none, the
        // silhouette switch and the no-zoom switch.
        doubled.loadSpr("walk.spr", nullptr, -1, false, false);
        // The line gives the size stored in the file, 3 x 2, not the doubled size the sprite ends
        // up with.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "walk.spr : numFrames=2, width=3, height=2\n");
    }
    EXPECT_EQ(doubled.name, "walk.spr");
    ASSERT_EQ(doubled.frameCount, 2);
    EXPECT_EQ(doubled.width, 6);
    EXPECT_EQ(doubled.height, 4);
    EXPECT_EQ(doubled.frameDelays, (std::vector<Uint16>{100, 101}));
    ASSERT_EQ(doubled.outlines().size(), 2u);
    for (int f = 0; f < 2; ++f) {
        EXPECT_EQ(doubled.frames[f]->w, 6);
        EXPECT_EQ(doubled.frames[f]->h, 4);
        EXPECT_EQ(doubled.frames[f]->format->BitsPerPixel, 8);
        EXPECT_TRUE(doubled.frames[f]->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(doubled.frames[f]->format->colorkey, 0u);
        // An outline is one pixel larger than its frame on every side: 6 x 4 becomes 8 x 6.
        EXPECT_EQ(doubled.outlines()[f]->w, 8);
        EXPECT_EQ(doubled.outlines()[f]->h, 6);
    }
    EXPECT_EQ(indices(doubled.frames[0]), (std::vector<std::vector<int>>{
                                              {0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 2, 2}, {3, 3, 4, 4, 5, 5}, {3, 3, 4, 4, 5, 5}}));
    // Each frame shows its own palette; the stored palette is the last frame's.
    EXPECT_TRUE(sameColour(shownColour(doubled.frames[0], 4), testsupport::fixtureColour(4)));
    // The fixture raises red by one with each frame, so entry 4 has red 4 + 1 = 5 in frame 1.
    // Reading 5 from the sprite's own palette shows that the last frame's palette was kept.
    EXPECT_EQ(shownColour(doubled.frames[1], 4).r, 5);
    EXPECT_EQ(doubled.palette[4][0], 5);

    Sprite asStored;
    testing::internal::CaptureStdout();
    asStored.loadSpr("walk.spr", "", -1, false, true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(asStored.width, 3);
    EXPECT_EQ(asStored.height, 2);
    EXPECT_EQ(indices(asStored.frames[1]), (std::vector<std::vector<int>>{{5, 4, 3}, {2, 1, 0}}));
    EXPECT_EQ(asStored.outlines()[0]->w, 5);
    EXPECT_EQ(asStored.outlines()[0]->h, 4);

    // Loading again into a sprite that has frames replaces them.
    asStored.loadSpr("walk.spr", nullptr, -1, false, false);
    // Two frames and not four: the second load does not append to the first.
    EXPECT_EQ(asStored.frameCount, 2);
    EXPECT_EQ(asStored.width, 6);
}

TEST(SpriteFile, Scale2xSmoothsDiagonalsWherePlainDoublingMakesBlocks) {
    PictureFolder folder;
    struct Case {
        const char* what;
        int width, height;
        std::vector<uint8_t> source;
        int smoothing;
        std::vector<std::vector<int>> expected;
    } cases[] = {
        {"lone pixel, smooth", 3, 3, {0, 0, 0, 0, 7, 0, 0, 0, 0}, 1,
         {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 7, 7, 0, 0}, {0, 0, 7, 7, 0, 0}, {0, 0, 0, 0, 0, 0},
          {0, 0, 0, 0, 0, 0}}},
        {"diagonal, smooth", 2, 2, {7, 0, 0, 7}, 1, {{7, 7, 0, 0}, {7, 0, 7, 0}, {0, 7, 0, 7}, {0, 0, 7, 7}}},
        {"diagonal, plain", 2, 2, {7, 0, 0, 7}, 0, {{7, 7, 0, 0}, {7, 7, 0, 0}, {0, 0, 7, 7}, {0, 0, 7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be set before the load, because the frames are scaled while loading. In the
        // smooth diagonal, the top-left 7 has 0 to its right and below it, so the lower right
        // quarter of its block becomes 0, giving 7 7 over 7 0. The lone pixel has equal neighbours
        // on opposite sides and stays a full block.
        g_smoothScaling = c.smoothing;
        writeSpr(folder.file("s.spr"), makeSpr(c.width, c.height, {c.source}));
        Sprite sprite;
        testing::internal::CaptureStdout();
        sprite.loadSpr("s.spr", nullptr, -1, false, false);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(sprite.frameCount, 1);
        EXPECT_EQ(indices(sprite.frames[0]), c.expected);
    }
}

TEST(SpriteFile, PaletteFileSilhouetteAndHueShiftDecideTheShownColours) {
    PictureFolder folder;
    g_smoothScaling = 0;
    writeSpr(folder.file("m.spr"), makeSpr(2, 1, {{0, 9}, {9, 0}}));
    uint8_t external[kPaletteBytes];
    // Each entry has three equal bytes, a grey. Entry 9 covers bytes 27 to 29, and 200 - 27 / 3 =
    // 191.
    for (size_t i = 0; i < kPaletteBytes; ++i) external[i] = static_cast<uint8_t>(200 - i / 3);
    std::string error;
    ASSERT_TRUE(writePaletteFile(folder.file("m.pal"), external, error));
    testing::internal::CaptureStdout();

    // The palette file's colours in every frame; the hue shift reaches only the stored palette.
    Sprite withPalette;
    withPalette.loadSpr("m.spr", "m.pal", 120, false, true);
    for (int f = 0; f < 2; ++f) {
        SDL_Color shown = shownColour(withPalette.frames[f], 9);
        EXPECT_EQ(shown.r, 191);
        EXPECT_EQ(shown.g, 191);
        EXPECT_EQ(shown.b, 191);
    }
    // The stored palette comes from the sprite file's last frame, not from m.pal, and it alone
    // takes the hue shift. The frames above show the plain 191 grey.
    Uint8 shifted[3] = {static_cast<Uint8>(9 + 1), 255 - 9, 63};  // frame 1's entry 9
    shiftHue(shifted, 120);
    EXPECT_EQ(std::memcmp(withPalette.palette[9], shifted, 3), 0);

    // The silhouette whitens frame 0 only, and never index 0.
    Sprite silhouette;
    silhouette.loadSpr("m.spr", nullptr, -1, true, true);
    EXPECT_TRUE(sameColour(shownColour(silhouette.frames[0], 9), {255, 255, 255, 0}));
    EXPECT_TRUE(sameColour(shownColour(silhouette.frames[0], 0), testsupport::fixtureColour(0)));
    // Red 9 + 1 = 10 is frame 1's own colour, so the silhouette left that frame alone.
    EXPECT_EQ(shownColour(silhouette.frames[1], 9).r, 10);
    testing::internal::GetCapturedStdout();
}

TEST(HueShift, FollowsTheHslRoundTripAndTruncates) {
    struct Case {
        Uint8 in[3];
        int shift;
        Uint8 out[3];
    } cases[] = {
        {{0, 0, 0}, 0, {0, 0, 0}},           {{255, 255, 255}, 0, {255, 255, 255}},
        {{255, 255, 255}, 200, {255, 255, 255}}, {{255, 0, 0}, 120, {0, 255, 0}},
        {{255, 0, 0}, -120, {0, 0, 255}},    {{0, 0, 255}, 480, {255, 0, 0}},
        // Truncation after the round trip lowers a channel even with no shift.
        {{200, 100, 50}, 0, {200, 99, 49}},
    };
    for (const Case& c : cases) {
        // shiftHue changes its argument in place, so it works on a copy and the input stays
        // available for the failure message. Shifts wrap around the circle: blue at 240 degrees
        // plus 480 is 720, which is red at 0, and red turned by -120 lands on blue.
        Uint8 rgb[3] = {c.in[0], c.in[1], c.in[2]};
        shiftHue(rgb, c.shift);
        EXPECT_EQ(rgb[0], c.out[0]) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]) << " by " << c.shift;
        EXPECT_EQ(rgb[1], c.out[1]) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]) << " by " << c.shift;
        EXPECT_EQ(rgb[2], c.out[2]) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]) << " by " << c.shift;
    }
}

TEST(SpriteOutline, RingsTheOpaquePixelsAndNeverCoversThem) {
    PictureFolder folder;
    // 3 x 2: opaque at (0, 0) and (2, 1); all-transparent second frame.
    writeSpr(folder.file("o.spr"), makeSpr(3, 2, {{4, 0, 0, 0, 0, 4}, {0, 0, 0, 0, 0, 0}}));
    Sprite sprite;
    testing::internal::CaptureStdout();
    sprite.loadSpr("o.spr", nullptr, -1, false, true);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(sprite.outlines().size(), 2u);
    SDL_Surface* outline = sprite.outlines()[0];
    // A frame pixel (x, y) lies at (x + 1, y + 1) in the outline. The opaque pixel (0, 0)
    // therefore sits at (1, 1) and marks (1, 0), (0, 1), (2, 1) and (1, 2). Only the four direct
    // neighbours are marked, not the diagonal ones.
    EXPECT_EQ(indices(outline), (std::vector<std::vector<int>>{
                                    {0, 1, 0, 0, 0}, {1, 0, 1, 1, 0}, {0, 1, 1, 0, 1}, {0, 0, 0, 1, 0}}));
    EXPECT_TRUE(sameColour(shownColour(outline, 1), {255, 0, 0, 0}));
    EXPECT_TRUE(outline->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(outline->format->colorkey, 0u);
    // A frame with nothing opaque still gets an outline surface, of the usual size and filled with
    // 0, so outlines and frames keep matching indices.
    EXPECT_EQ(indices(sprite.outlines()[1]), std::vector<std::vector<int>>(4, std::vector<int>(5, 0)));
}

TEST(SpriteOutline, AWideFrameIsRingedByTheSameRuleAcrossItsWholeRows) {
    PictureFolder folder;
    // Wide enough that rows are worked sixteen and eight pixels at a time, with a remainder.
    const int w = 45, h = 7;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h));
    // Spreads opaque pixels irregularly over the rows. The opaque values run from 1 to 200, so
    // none of them can turn into the transparent index 0.
    for (int i = 0; i < w * h; ++i) pixels[static_cast<size_t>(i)] = (i * 7 + i / 5) % 3 == 0 ? static_cast<uint8_t>(1 + i % 200) : 0;
    writeSpr(folder.file("wide.spr"), makeSpr(w, h, {pixels}));
    Sprite sprite;
    testing::internal::CaptureStdout();
    sprite.loadSpr("wide.spr", nullptr, -1, false, true);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(sprite.outlines().size(), 1u);
    // Positions outside the frame count as transparent, which lets the rule below look past the
    // edges without a special case.
    auto opaque = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && pixels[static_cast<size_t>(y * w + x)] != 0; };
    std::vector<std::vector<int>> expected(h + 2, std::vector<int>(w + 2));
    for (int y = 0; y < h + 2; ++y) {
        for (int x = 0; x < w + 2; ++x) {
            const int fx = x - 1, fy = y - 1;
            // The rule one pixel at a time: a transparent position is marked when a direct
            // neighbour is opaque. The loops run over the bordered size, so fx and fy go from -1
            // up to w and h.
            expected[y][x] = !opaque(fx, fy) && (opaque(fx - 1, fy) || opaque(fx + 1, fy) || opaque(fx, fy - 1) || opaque(fx, fy + 1));
        }
    }
    EXPECT_EQ(indices(sprite.outlines()[0]), expected);
}

TEST(SpriteRecolouredCopy, ShowsWhatLoadingWithThatColouringShowsAndOutlivesItsBase) {
    PictureFolder folder;
    g_smoothScaling = 0;
    writeSpr(folder.file("h.spr"), makeSpr(3, 2, {{4, 0, 9, 0, 0, 4}, {0, 9, 0, 4, 0, 0}}));
    uint8_t external[kPaletteBytes];
    // Multiples of 7 cut to a byte, so the entries differ and wrap around at 256.
    for (size_t i = 0; i < kPaletteBytes; ++i) external[i] = static_cast<uint8_t>(7 * i);
    std::string error;
    ASSERT_TRUE(writePaletteFile(folder.file("h.pal"), external, error));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto base = std::make_unique<Sprite>();
    base->loadSpr("h.spr", nullptr, -1, false, false);
    struct Case {
        const char* palette;
        int shift;
    } cases[] = {{nullptr, -1}, {nullptr, 0}, {nullptr, 75}, {"", 300}, {"h.pal", -1}, {"h.pal", 120}, {"gone.pal", 30}};
    for (const Case& c : cases) {
        Sprite loaded;
        loaded.loadSpr("h.spr", c.palette, c.shift, false, false);
        Sprite copied;
        // The sprite loaded straight from the file is the measure: the recoloured copy of the
        // uncoloured base has to agree with it in size, delays, palette, pixels and outlines.
        copied.copyRecoloured(*base, c.palette, c.shift);
        const std::string label = std::string(c.palette ? c.palette : "none") + " " + std::to_string(c.shift);
        ASSERT_EQ(copied.frames.size(), loaded.frames.size()) << label;
        EXPECT_EQ(copied.frameDelays, loaded.frameDelays) << label;
        EXPECT_EQ(copied.width, loaded.width);
        EXPECT_EQ(copied.height, loaded.height);
        EXPECT_EQ(copied.name, loaded.name);
        EXPECT_EQ(std::memcmp(copied.palette, loaded.palette, sizeof loaded.palette), 0) << label;
        for (size_t f = 0; f < loaded.frames.size(); ++f) {
            EXPECT_EQ(indices(copied.frames[f]), indices(loaded.frames[f])) << label;
            for (int i = 0; i < 256; ++i) {
                EXPECT_TRUE(sameColour(shownColour(copied.frames[f], i), shownColour(loaded.frames[f], i))) << label << " " << i;
            }
            EXPECT_TRUE(copied.frames[f]->flags & SDL_SRCCOLORKEY);
            EXPECT_EQ(copied.frames[f]->format->colorkey, loaded.frames[f]->format->colorkey);
            EXPECT_EQ(indices(copied.outlines()[f]), indices(loaded.outlines()[f]));
        }
    }
    // A palette that cannot be read is said once per copy, as once per load.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gone.pal"), std::string::npos);
    // The copy keeps the pixels and outlines it shares when the base goes first (the copies
    // above made their own outlines: the base had made none yet).
    const std::vector<std::vector<int>> ring = indices(base->outlines()[0]);
    // Both images are taken from the base while it exists. Asking for its outlines has also made
    // them, so the next copy has ready outlines to share.
    const std::vector<std::vector<int>> figure = indices(base->frames[0]);
    Sprite copied;
    copied.copyRecoloured(*base, nullptr, 40);
    // Destroys the base while the copy is still in use; reading the copy afterwards would touch
    // freed surfaces if it did not keep them alive itself.
    base.reset();
    EXPECT_EQ(indices(copied.outlines()[0]), ring);
    EXPECT_EQ(indices(copied.frames[0]), figure);
    testing::internal::GetCapturedStdout();
}

TEST(SpriteFile, OnlyALowerCasePngExtensionMeansAPicture) {
    PictureFolder folder;
    g_smoothScaling = 0;
    testsupport::writePng(folder.file("a.png"), 1, 2, 4, {9, 9, 9, 255, 9, 9, 9, 0});
    writeSpr(folder.file("b.PNG"), makeSpr(1, 1, {{3}}));

    Sprite png;
    // The palette name, the shift and the silhouette have no effect on a PNG: the missing
    // ignored.pal does no harm and the frame stays 32-bit. The zoom still applies, so 1 x 2
    // becomes 2 x 4.
    png.loadSpr("a.png", "ignored.pal", 40, true, false);
    EXPECT_EQ(png.width, 2);
    EXPECT_EQ(png.height, 4);
    EXPECT_EQ(png.frames[0]->format->BitsPerPixel, 32);
    ASSERT_EQ(png.outlines().size(), 1u);
    // Only the opaque top half is ringed: the outline holds the transparent bottom half's top row.
    EXPECT_EQ(indices(png.outlines()[0])[3], (std::vector<int>{0, 1, 1, 0}));
    // The doubled frame is opaque in rows 0 and 1, which are outline rows 1 and 2. Outline row 3
    // holds the ring beneath them, and row 4 is already out of reach.
    EXPECT_EQ(indices(png.outlines()[0])[4], (std::vector<int>{0, 0, 0, 0}));

    Sprite notZoomed;
    notZoomed.loadSpr("a.png", nullptr, -1, false, true);
    EXPECT_EQ(notZoomed.width, 1);
    EXPECT_EQ(notZoomed.height, 2);

    Sprite upper;
    testsupport::ScopedEnv debug("MURK_DEBUG_LOG", "1");
    testing::internal::CaptureStderr();
    // The file holds sprite data, and the extension ".PNG" does not match ".png", so it is read as
    // a sprite file and gives an 8-bit frame.
    upper.loadSpr("b.PNG", nullptr, -1, false, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "b.PNG : numFrames=1, width=1, height=1\n");
    EXPECT_EQ(upper.frames[0]->format->BitsPerPixel, 8);
}

// Missing or broken pictures once left an unset frame behind a modal "will now crash" dialog.
TEST(SpriteFile, BrokenPictureFaultGivesAPlaceholderAndAMessageNotACrash) {
    PictureFolder folder;
    // The length 9 is passed because the header contains zero bytes, at which a plain C string
    // would end. This header promises two 4 x 4 frames, but only three bytes follow.
    testsupport::writeFile(folder.file("short.spr"), std::string("SPR\x02\x00\x04\x00\x04\x00", 9) + "abc");
    testsupport::writeFile(folder.file("absurd.spr"), std::string("SPR\xff\xff\xff\xff\xff\xff", 9));
    testsupport::writeFile(folder.file("junk.png"), "not a picture");
    struct Case {
        const char* path;
        bool png;
        const char* message;
    } cases[] = {
        {"missing.spr", false, "missing.spr: the sprite file cannot be opened"},
        {"short.spr", false, "short.spr: the sprite file is shorter than its header says"},
        {"absurd.spr", false, "absurd.spr: the sprite file declares 65535 frames"},
        {"missing.png", true, "PNG Sprite missing.png not found."},
        {"junk.png", true, "Couldn't load PNG file junk.png."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Sprite sprite;
        testing::internal::CaptureStderr();
        if (c.png) {
            sprite.loadPng(c.path, true);
        } else {
            sprite.loadSpr(c.path, nullptr, -1, false, false);
        }
        std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_NE(stderrText.find(c.message), std::string::npos) << stderrText;
        EXPECT_EQ(stderrText.find("crash"), std::string::npos) << stderrText;
        EXPECT_EQ(sprite.name, c.path);
        // The count, the frame, the size and the outline have to agree even for the placeholder,
        // so code that draws the sprite needs no special case for a failed load.
        ASSERT_EQ(sprite.frameCount, 1);
        ASSERT_NE(sprite.frames[0], nullptr);
        EXPECT_GT(sprite.width, 0);
        EXPECT_EQ(sprite.width, sprite.frames[0]->w);
        ASSERT_EQ(sprite.outlines().size(), 1u);
        // The placeholder is opaque: two colours, no transparent pixel.
        for (const auto& row : indices(sprite.frames[0]))
            for (int index : row) EXPECT_NE(index, 0);
    }

    // A missing palette file is reported and the frames keep their own colours.
    writeSpr(folder.file("own.spr"), makeSpr(1, 1, {{5}}));
    Sprite own;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The sprite file itself is good, so only the palette is given up: the message names it and
    // the picture is not replaced by a placeholder.
    own.loadSpr("own.spr", "gone.pal", -1, false, true);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gone.pal"), std::string::npos);
    EXPECT_TRUE(sameColour(shownColour(own.frames[0], 5), testsupport::fixtureColour(5)));
}

TEST(PngSeries, NumbersFramesFromTheFirstAndFillsGapsWithAPlaceholder) {
    PictureFolder folder;
    g_smoothScaling = 0;
    folder.makeFolder("glint");
    testsupport::writePng(folder.file("glint/glint0003.png"), 2, 1, 4, {1, 1, 1, 255, 2, 2, 2, 255});
    testsupport::writePng(folder.file("glint/glint0004.png"), 2, 1, 4, {3, 3, 3, 255, 4, 4, 4, 255});

    Sprite series;
    // The arguments are the base path, the first number, the number of pictures, the delay and the
    // zoom switch. Names are the base, the number padded to four digits and ".png", so this reads
    // glint0003.png and glint0004.png.
    series.loadPngSeries("glint/glint", 3, 2, 80, true);
    EXPECT_EQ(series.name, "glint/glint");
    ASSERT_EQ(series.frameCount, 2);
    EXPECT_EQ(series.frameDelays, (std::vector<Uint16>{80, 80}));
    EXPECT_EQ(series.width, 4);
    EXPECT_EQ(series.height, 2);
    EXPECT_TRUE(series.outlines().empty());
    // The bottom right pixel of the doubled 4 x 2 frame comes from the second source pixel. That
    // pixel is grey, so the low byte is 4 whichever channel it holds.
    EXPECT_EQ(pixelAt(series.frames[1], 3, 1) & 0xFF, 4u);

    Sprite stored;
    stored.loadPngSeries("glint/glint", 3, 1, 80, false);
    EXPECT_EQ(stored.width, 2);

    Sprite gap;
    testing::internal::CaptureStderr();
    // Starts one number too early: glint0002.png is missing and becomes a placeholder, while 0003
    // and 0004 still land in frames 1 and 2. A gap does not shift the later pictures.
    gap.loadPngSeries("glint/glint", 2, 3, 50, true);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("PNG Sprite glint/glint0002.png not found."),
              std::string::npos);
    ASSERT_EQ(gap.frameCount, 3);
    for (SDL_Surface* frame : gap.frames) EXPECT_NE(frame, nullptr);
    EXPECT_EQ(gap.frames[2]->w, 4);
}

// A series whose first number was near the largest int overflowed while naming its files.
TEST(PngSeries, HugeFirstIndexFaultNamesTheFilesWithoutOverflow) {
    PictureFolder folder;
    Sprite huge;
    testing::internal::CaptureStderr();
    // The second picture's number is INT_MAX + 1 = 2147483648, which does not fit an int. Neither
    // file exists, so the message shows the name that was built, and both frames are placeholders.
    huge.loadPngSeries("glint/glint", INT_MAX, 2, 50, false);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("glint/glint2147483648.png not found"), std::string::npos) << messages;
    EXPECT_EQ(huge.frameCount, 2);
}

TEST(Sprite, SurfaceSpritesAndFrameBlitsStayInBounds) {
    g_screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(g_screen, nullptr);
    Sprite sprite;
    sprite.blitFrame(0, 0, 0);  // no frames: nothing drawn, nothing read
    SDL_Surface* red = SDL_CreateRGBSurface(SDL_SWSURFACE, 2, 3, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    SDL_FillRect(red, nullptr, 0xFF0000);
    sprite.fromSurface(red);
    EXPECT_EQ(sprite.name, "");
    EXPECT_EQ(sprite.frameCount, 1);
    EXPECT_EQ(sprite.frameDelays, (std::vector<Uint16>{1000}));
    EXPECT_EQ(sprite.width, 2);
    EXPECT_EQ(sprite.height, 3);
    EXPECT_TRUE(sprite.outlines().empty());

    // Indices past either end draw the nearest frame.
    sprite.blitFrame(5, 4, 7);
    sprite.blitFrame(0, 0, -3);
    EXPECT_EQ(pixelAt(g_screen, 6, 6), 0xFF0000u);
    EXPECT_EQ(pixelAt(g_screen, 1, 2), 0xFF0000u);
    EXPECT_EQ(pixelAt(g_screen, 3, 3), 0u);
    SDL_FreeSurface(g_screen);
    // The pointer is global, so it is cleared to keep later tests from drawing on a freed surface.
    g_screen = nullptr;
}

TEST(Sprite, ScreenCopiesDrawExactlyWhatTheFramesDraw) {
    // An 8-bit frame whose palette holds the key's own colour at another index and the colour a
    // copy would first pick for its key: both stay opaque, index 0 stays see-through.
    SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, 6, 5, 8, 0, 0, 0, 0);
    ASSERT_NE(frame, nullptr);
    SDL_Color colours[4] = {{10, 20, 30, 0}, {10, 20, 30, 0}, {255, 0, 255, 0}, {200, 40, 0, 0}};
    SDL_SetColors(frame, colours, 0, 4);
    SDL_SetColorKey(frame, SDL_SRCCOLORKEY, 0);
    SDL_LockSurface(frame);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) static_cast<Uint8*>(frame->pixels)[y * frame->pitch + x] = static_cast<Uint8>((x + 2 * y) % 4);
    SDL_UnlockSurface(frame);
    Sprite sprite;
    sprite.fromSurface(frame);

    auto draw = [&](bool copies) {
        g_screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 10, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
        // A background that none of the four colours matches, so a see-through pixel can be told
        // from a drawn one.
        SDL_FillRect(g_screen, nullptr, 0x123456);
        if (copies) sprite.keepScreenCopies();
        sprite.blitFrame(2, 1, 0);
        // Starting at x = -3, the first three columns are cut off. The 5 rows from y = 4 also pass
        // the bottom of the 8-row screen, so the last one is cut too.
        sprite.blitFrame(-3, 4, 0);  // clipped
        std::vector<Uint32> pixels;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x) pixels.push_back(pixelAt(g_screen, x, y));
        SDL_FreeSurface(g_screen);
        g_screen = nullptr;
        return pixels;
    };
    // The plain drawing has to come first: keepScreenCopies changes the sprite, and the draw
    // function does not switch the copies off again.
    const std::vector<Uint32> plain = draw(false);
    EXPECT_EQ(draw(true), plain);
    // Pixels are stored row by row, 10 to a row, and the first blit starts at x = 2, y = 1. These
    // three are therefore the frame's first pixels, with indices 0, 1 and 2.
    EXPECT_EQ(plain[1 * 10 + 2], 0x123456u);   // index 0: the screen shows through
    EXPECT_EQ(plain[1 * 10 + 3], 0x0A141Eu);   // index 1, the key's colour, drawn
    EXPECT_EQ(plain[1 * 10 + 4], 0xFF00FFu);   // index 2
    EXPECT_EQ(frame->format->BitsPerPixel, 8);  // the frames themselves stay as they are
}

// Mended: a picture asked for before the data folder was mounted crashed inside the file system;
// a splat made by the first blow of a test without mounted data did so.
TEST(SpritePng, FaultAPictureAskedForBeforeTheDataIsMountedCrashedItIsAPlaceholder) {
    // The test depends on the file system not being started yet; if an earlier test had left it
    // running, the loads below would prove nothing.
    ASSERT_FALSE(PHYSFS_isInit());
    testing::internal::CaptureStderr();
    Sprite picture;
    picture.loadPng("dungeon/mess_blood01.png", true);
    Sprite series;
    series.loadPngSeries("dungeon/portalB/portalB", 0, 2, 100, true);
    testing::internal::GetCapturedStderr();
    EXPECT_GE(picture.frameCount, 1);
    EXPECT_GE(series.frameCount, 1);
}

TEST(Sprite, TopInkRowFindsTheFirstRowAPictureDrawsOn) {
    // 8-bit frames keyed on index 0 with ink from a given row, and a 32-bit frame with alpha.
    auto keyedFrame = [](int firstInkRow) {
        SDL_Surface* frame = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 6, 8, 0, 0, 0, 0);
        SDL_SetColorKey(frame, SDL_SRCCOLORKEY, 0);
        SDL_FillRect(frame, nullptr, 0);
        // The frame is 6 rows high, so row 6 means no ink at all, and topInkRow then gives the
        // height. The ink is a single pixel in the last column, which a scan that stops short of
        // the row's end would miss.
        if (firstInkRow < 6) {
            SDL_Rect ink = {3, static_cast<Sint16>(firstInkRow), 1, 1};
            SDL_FillRect(frame, &ink, 5);
        }
        return frame;
    };
    struct Case {
        int firstInkRow;
        int expected;
    };
    for (const Case& c : {Case{0, 0}, Case{4, 4}, Case{6, 6}}) {
        Sprite sprite;
        sprite.fromSurface(keyedFrame(c.firstInkRow));
        EXPECT_EQ(sprite.topInkRow(0), c.expected) << c.firstInkRow;
        // Indices past the end read the last frame, as a blit would.
        EXPECT_EQ(sprite.topInkRow(9), c.expected) << c.firstInkRow;
    }
    SDL_Surface* clear = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 5, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    // This frame has no colour key; a pixel counts as ink by its alpha. The fill leaves alpha at 0
    // throughout, and the one opaque pixel at (1, 2) makes the answer 2.
    SDL_FillRect(clear, nullptr, 0);
    SDL_Rect ink = {1, 2, 1, 1};
    SDL_FillRect(clear, &ink, 0xFF00FF00);
    Sprite alpha;
    alpha.fromSurface(clear);
    EXPECT_EQ(alpha.topInkRow(0), 2);
    // A sprite without frames answers 0 and must not read a frame.
    EXPECT_EQ(Sprite().topInkRow(0), 0);
}

// Every missing picture of a series asked for a click of its own: a series of five missing
// pictures held the player through five boxes.
TEST(PngSeries, FaultEachMissingPictureOfASeriesAskedForAClick) {
    PictureFolder folder;
    Sprite gone;
    testing::internal::CaptureStderr();
    gone.loadPngSeries("glint/gone", 0, 5, 50, false);
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ(gone.frameCount, 5);
    // One box, which names the first and the count; the log names each.
    const std::string box = "Some Art is Horribly Broken: ";
    size_t boxes = 0;
    // Counts the boxes by their opening words, moving on one character after each find so that the
    // same place is not counted twice.
    for (size_t at = messages.find(box); at != std::string::npos; at = messages.find(box, at + 1)) ++boxes;
    EXPECT_EQ(boxes, 1u) << messages;
    EXPECT_NE(messages.find(box + "PNG Sprite glint/gone0000.png not found. 5 pictures"), std::string::npos)
        << messages;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "glint/gone000" + std::to_string(i) + ".png not found.";
        EXPECT_NE(messages.find(name), std::string::npos) << name;
    }

    // A lone missing picture is one box, named once.
    testing::internal::CaptureStderr();
    gone.loadPngSeries("glint/gone", 7, 1, 50, false);
    const std::string lone = testing::internal::GetCapturedStderr();
    // Compares the whole output, so a single missing picture adds neither a count nor a second
    // line for the log.
    EXPECT_EQ(lone, box + "PNG Sprite glint/gone0007.png not found.\n");
}

// Copies made through shared hue turns, over files with different palettes and again over the
// first, show what copies made alone show.
TEST(SpriteFile, CopiesSharingHueTurnsShowTheColoursOfCopiesMadeAlone) {
    PictureFolder folder;
    g_smoothScaling = 0;
    writeSpr(folder.file("one.spr"), makeSpr(2, 1, {{1, 2}}));
    writeSpr(folder.file("two.spr"), makeSpr(2, 1, {{3, 0}, {0, 4}}));
    testing::internal::CaptureStdout();
    Sprite one, two;
    one.loadSpr("one.spr", nullptr, -1, false, false);
    two.loadSpr("two.spr", nullptr, -1, false, false);
    for (int shift : {0, 75, 300}) {
        // One HueTurns object serves the three copies made with the same shift; another shift
        // needs its own, as the shift is fixed when it is made.
        HueTurns turns(shift);
        // The first base comes back after the second, so results that the shared object kept from
        // two.spr would show up as wrong colours in the third round.
        for (const Sprite* base : {&one, &two, &one}) {
            Sprite shared, alone;
            shared.copyRecoloured(*base, nullptr, shift, &turns);
            alone.copyRecoloured(*base, nullptr, shift);
            const std::string label = base->name + " " + std::to_string(shift);
            EXPECT_EQ(std::memcmp(shared.palette, alone.palette, sizeof alone.palette), 0) << label;
            ASSERT_EQ(shared.frames.size(), alone.frames.size()) << label;
            for (size_t f = 0; f < alone.frames.size(); ++f) {
                for (int i = 0; i < 256; ++i) {
                    // The frames' shown palettes are compared as well as the stored one, since a
                    // sprite holds these separately.
                    EXPECT_TRUE(sameColour(shownColour(shared.frames[f], i), shownColour(alone.frames[f], i))) << label << " " << i;
                }
            }
        }
    }
    testing::internal::GetCapturedStdout();
}
