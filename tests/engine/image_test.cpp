/*
 * Checks how picture files become surfaces. loadPngSurface decodes a PNG to 32-bit RGBA and
 * doubles it, smoothed when g_smoothScaling is set; loadPalettedImage works from palette indices,
 * doubles them plainly and converts them to the screen's format if g_screen exists; loadImage
 * gives a JPG at its own size. Files that cannot be used give null, or for tile sets a placeholder
 * and a message on stderr. The file tests write into a PictureFolder and load by bare name, while
 * enlarge2x is run directly on pixel arrays.
 */
#include "engine/image.h"
#include "platform/platform.h"
#include "engine/screen.h"
#include "support/picture_fixtures.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

using testsupport::PictureFolder;
using testsupport::pixelAt;

namespace {

// A pixel as the 32-bit value of bytes R, G, B, A in memory.
Uint32 rgba(Uint8 r, Uint8 g, Uint8 b, Uint8 a) { return r | (g << 8) | (b << 16) | (Uint32(a) << 24); }

}  // namespace

TEST(LoadPngSurface, EveryChannelLayoutBecomesDoubledRgba) {
    PictureFolder folder;
    g_smoothScaling = 0;
    // A 2 x 2 picture in each layout, and the RGBA pixels each must give.
    struct Case {
        // 1 is grey, 2 grey with alpha, 3 RGB and 4 RGBA; the layouts without alpha must come out
        // opaque.
        int channels;
        std::vector<uint8_t> bytes;
        Uint32 expected[4];
    } cases[] = {
        {1, {0, 80, 160, 255}, {rgba(0, 0, 0, 255), rgba(80, 80, 80, 255), rgba(160, 160, 160, 255),
                                rgba(255, 255, 255, 255)}},
        {2, {10, 0, 20, 40, 30, 200, 40, 255}, {rgba(10, 10, 10, 0), rgba(20, 20, 20, 40), rgba(30, 30, 30, 200),
                                                rgba(40, 40, 40, 255)}},
        {3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {rgba(1, 2, 3, 255), rgba(4, 5, 6, 255), rgba(7, 8, 9, 255),
                                                      rgba(10, 11, 12, 255)}},
        {4, {1, 2, 3, 0, 4, 5, 6, 70, 7, 8, 9, 140, 10, 11, 12, 255},
         {rgba(1, 2, 3, 0), rgba(4, 5, 6, 70), rgba(7, 8, 9, 140), rgba(10, 11, 12, 255)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        testsupport::writePng(folder.file("p.png"), 2, 2, c.channels, c.bytes);
        SDL_Surface* surface = loadPngSurface("p.png");
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->w, 4);
        EXPECT_EQ(surface->h, 4);
        EXPECT_EQ(surface->format->BitsPerPixel, 32);
        EXPECT_EQ(surface->format->Amask, 0xFF000000u);
        EXPECT_TRUE(surface->flags & SDL_SRCALPHA);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(pixelAt(surface, x, y), c.expected[(y / 2) * 2 + x / 2]) << x << "," << y;
            }
        }
        SDL_FreeSurface(surface);
    }
}

TEST(LoadPngSurface, SmoothScalingTellsPixelsApartByTheirAlpha) {
    PictureFolder folder;
    // Two opaque red pixels on a diagonal; the other two are the same red, fully transparent.
    testsupport::writePng(folder.file("d.png"), 2, 2, 4, {255, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255});
    const Uint32 c = rgba(255, 0, 0, 255), t = rgba(255, 0, 0, 0);
    // Smoothing gives an output corner the value of the two neighbours that meet there when they
    // match. The top left c has t to its right and below, so its lower right corner becomes t.
    // Compared by colour alone, all four pixels would be equal red and the result would be the
    // plain one.
    const Uint32 smooth[4][4] = {{c, c, t, t}, {c, t, c, t}, {t, c, t, c}, {t, t, c, c}};
    const Uint32 plain[4][4] = {{c, c, t, t}, {c, c, t, t}, {t, t, c, c}, {t, t, c, c}};
    for (int smoothing : {1, 0}) {
        SCOPED_TRACE(smoothing);
        g_smoothScaling = smoothing;
        SDL_Surface* surface = loadPngSurface("d.png");
        ASSERT_NE(surface, nullptr);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(pixelAt(surface, x, y), smoothing ? smooth[y][x] : plain[y][x]) << x << "," << y;
            }
        }
        SDL_FreeSurface(surface);
    }
}

TEST(LoadPngSurface, MissingUndecodableOrOversizedFilesGiveNull) {
    PictureFolder folder;
    // This has the PNG signature but no chunk after it, so a check of the first bytes alone would
    // let it pass.
    testsupport::writeFile(folder.file("junk.png"), "\x89PNG\r\n\x1a\n not really");
    testsupport::writeFile(folder.file("empty.png"), "");
    testsupport::writePng(folder.file("wide.png"), kMaxImageSide + 1, 1, 1,
                          std::vector<uint8_t>(kMaxImageSide + 1, 9));
    for (const char* name : {"missing.png", "junk.png", "empty.png", "wide.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(loadPngSurface(name), nullptr);
    }
}

namespace {

std::vector<SDL_Color> sixteenColours() {
    std::vector<SDL_Color> colours;
    // Red and green both follow the index, so a wrong index shows as a wrong colour, and red never
    // equals blue, so swapped channels show too. Entry 0 is not black and would be seen if it were
    // drawn.
    for (int i = 0; i < 16; ++i) colours.push_back({static_cast<Uint8>(i * 16), static_cast<Uint8>(200 - i), 77, 0});
    return colours;
}

bool sameColour(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

TEST(PalettedImage, KeepsIndicesAndPaletteAtEveryBitDepth) {
    PictureFolder folder;
    // Values up to 15 fit both depths. At 4 bits the odd width gives rows of 12 bits padded to 2
    // bytes, and the padding must not shift the second row.
    const std::vector<uint8_t> indices = {0, 1, 15, 7, 8, 0};
    for (int depth : {4, 8}) {
        SCOPED_TRACE(depth);
        // One transparent entry (index 0) is allowed.
        testsupport::writePalettedPng(folder.file("tiles.png"), 3, 2, depth, indices, sixteenColours(), {0});
        std::string bytes = testsupport::readFile(folder.file("tiles.png"));
        PalettedPicture picture;
        std::string error;
        ASSERT_TRUE(decodePalettedPng("tiles.png", bytes.data(), bytes.size(), picture, error)) << error;
        EXPECT_EQ(picture.width, 3);
        EXPECT_EQ(picture.height, 2);
        EXPECT_EQ(picture.pixels, indices);
        EXPECT_EQ(picture.paletteSize, 16);
        for (int i = 0; i < 256; ++i) {
            SDL_Color expected = i < 16 ? sixteenColours()[i] : SDL_Color{0, 0, 0, 0};
            EXPECT_TRUE(sameColour(picture.palette[i], expected)) << i;
        }
    }
}

TEST(PalettedImage, DoublesIntoTheScreenFormatWithIndexZeroTransparent) {
    PictureFolder folder;
    testsupport::writePalettedPng(folder.file("tiles.png"), 3, 2, 8, {0, 1, 15, 7, 8, 0}, sixteenColours());
    // Without a screen the doubled 8-bit picture is kept as it is.
    TilesetImage indexed;
    // Relies on g_screen being null here, which the tests that set it restore at their end.
    ASSERT_TRUE(loadPalettedImage(&indexed, "tiles.png"));
    EXPECT_EQ(indexed.name, "tiles.png");
    ASSERT_EQ(indexed.surface->format->BitsPerPixel, 8);
    EXPECT_EQ(testsupport::indexAt(indexed.surface, 5, 1), 15);
    EXPECT_EQ(testsupport::indexAt(indexed.surface, 3, 3), 8);

    g_screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    g_smoothScaling = 1;  // tile sets are never smoothed
    TilesetImage tiles;
    ASSERT_TRUE(loadPalettedImage(&tiles, "tiles.png"));
    ASSERT_EQ(tiles.surface->w, 6);
    ASSERT_EQ(tiles.surface->h, 4);
    EXPECT_EQ(tiles.surface->format->BitsPerPixel, 32);
    // The background is a colour the palette lacks, so the pixels of index 0 show it only if the
    // blit skipped them.
    SDL_FillRect(g_screen, nullptr, 0x123456);
    SDL_BlitSurface(tiles.surface, nullptr, g_screen, nullptr);
    const int source[2][3] = {{0, 1, 15}, {7, 8, 0}};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            int index = source[y / 2][x / 2];
            SDL_Color c = sixteenColours()[index];
            Uint32 expected = index == 0 ? 0x123456u : (Uint32(c.r) << 16 | Uint32(c.g) << 8 | c.b);
            EXPECT_EQ(pixelAt(g_screen, x, y), expected) << x << "," << y;
        }
    }
    // The same file through the colour loader comes back expanded to RGBA.
    g_smoothScaling = 0;
    SDL_Surface* colour = loadPngSurface("tiles.png");
    ASSERT_NE(colour, nullptr);
    // Output 4,0 comes from source 2,0, index 15: red 240 and green 185. Here red is the lowest
    // byte, unlike on the screen.
    EXPECT_EQ(pixelAt(colour, 4, 0), rgba(15 * 16, 200 - 15, 77, 255));
    SDL_FreeSurface(colour);
    SDL_FreeSurface(g_screen);
    g_screen = nullptr;
}

TEST(PalettedImage, RefusesEverythingButAnIndexKeepingPng) {
    PictureFolder folder;
    const std::vector<SDL_Color> colours = sixteenColours();
    testsupport::writePng(folder.file("rgba.png"), 1, 1, 4, {1, 2, 3, 4});
    testsupport::writePng(folder.file("grey.png"), 1, 1, 1, {9});
    // An SDL surface has one colour key, which could not carry a second clear entry or a partly
    // clear one.
    testsupport::writePalettedPng(folder.file("two_clear.png"), 2, 1, 8, {0, 1}, colours, {0, 0});
    testsupport::writePalettedPng(folder.file("translucent.png"), 2, 1, 8, {0, 1}, colours, {0, 128});
    testsupport::writePalettedPng(folder.file("wide.png"), kMaxImageSide + 1, 1, 8,
                                  std::vector<uint8_t>(kMaxImageSide + 1, 1), colours);
    testsupport::writePalettedPng(folder.file("whole.png"), 40, 40, 8, std::vector<uint8_t>(1600, 3), colours);
    std::string whole = testsupport::readFile(folder.file("whole.png"));
    // The closing chunk takes 12 bytes, so dropping 30 also cuts 18 off the chunk before it.
    testsupport::writeFile(folder.file("cut.png"), whole.substr(0, whole.size() - 30));
    // Signature and header take 33 bytes and the palette chunk 12 + 3 * 16 = 60, so the image data
    // chunk starts at 93. Six bytes more end halfway through its type, after the 4 bytes of its
    // length.
    testsupport::writeFile(folder.file("cut_early.png"), whole.substr(0, 33 + 12 + 48 + 6));
    std::string corrupt = whole;
    // Byte 105 is the fifth data byte, after 93 bytes of earlier chunks and 8 of length and type.
    // As no length changes, the fault must be reported as undecodable and not as cut short.
    corrupt[33 + 12 + 48 + 12] ^= 0x55;  // inside the image data: the chunks stay whole
    testsupport::writeFile(folder.file("corrupt.png"), corrupt);
    testsupport::writeFile(folder.file("junk.png"), "GIF89a, not a PNG at all, padded to be long enough");
    // A transparency chunk whose length runs past the end of the file once made the decoder
    // loop for ever on its short reads.
    testsupport::writeFile(folder.file("overlong.png"),
                           testsupport::readFile(testsupport::sourceFolder() +
                                                 "/tests/fuzz/corpus/paletted_png/overlong_trns.png"));
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"rgba.png", "rgba.png: not a paletted PNG (colour type 6)"},
        {"grey.png", "grey.png: not a paletted PNG (colour type 0)"},
        {"two_clear.png", "two_clear.png: a paletted picture may have only one transparent palette entry"},
        {"translucent.png", "translucent.png: a paletted picture may have only one transparent palette entry"},
        {"wide.png", "wide.png: a picture of 4097x1"},
        {"cut.png", "cut.png: the picture is cut short"},
        {"cut_early.png", "cut_early.png: the picture is cut short"},
        {"corrupt.png", "corrupt.png: the picture cannot be decoded"},
        {"junk.png", "junk.png: not a PNG picture"},
        {"overlong.png", "overlong.png: the picture is cut short"},
        {"missing.png", "Tile set picture missing.png not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TilesetImage tiles;
        // GoogleTest allows one capture of stderr at a time, so each pass must end its own before
        // the next begins.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(loadPalettedImage(&tiles, c.file));
        std::string reported = testing::internal::GetCapturedStderr();
        EXPECT_NE(reported.find(c.message), std::string::npos) << reported;
        // The placeholder stands in, so drawing from the tile set still works.
        ASSERT_NE(tiles.surface, nullptr);
        EXPECT_EQ(tiles.surface->w, 32);
    }
}

// The image library ignores short reads, so a PNG cut inside a chunk once hung the game.
TEST(LoadImage, CutShortPngFaultGivesNullInsteadOfAHang) {
    PictureFolder folder;
    testsupport::writePng(folder.file("whole.png"), 8, 8, 4, std::vector<uint8_t>(256, 90));
    std::string whole = testsupport::readFile(folder.file("whole.png"));
    SDL_Surface* picture = loadImage("whole.png");
    ASSERT_NE(picture, nullptr);
    SDL_FreeSurface(picture);
    EXPECT_FALSE(isTruncatedPng(whole.data(), whole.size()));
    // 20 ends inside the header chunk and 40 in the length and type of the next one. size - 13
    // loses the 12-byte closing chunk and one byte before it, and size - 1 only the very last
    // byte.
    for (size_t cut : {size_t{20}, size_t{40}, whole.size() - 13, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        testsupport::writeFile(folder.file("cut.png"), whole.substr(0, cut));
        EXPECT_TRUE(isTruncatedPng(whole.data(), cut));
        EXPECT_EQ(loadImage("cut.png"), nullptr);
    }
    std::string overlong = testsupport::readFile(testsupport::sourceFolder() +
                                                 "/tests/fuzz/corpus/paletted_png/overlong_trns.png");
    testsupport::writeFile(folder.file("overlong.png"), overlong);
    EXPECT_EQ(loadImage("overlong.png"), nullptr);
}

TEST(LoadImage, DecodesJpgPictures) {
    PictureFolder folder;
    std::vector<uint8_t> pixels(16 * 8 * 3, 200);
    ASSERT_TRUE(stbi_write_jpg(folder.file("intro.jpg").c_str(), 16, 8, 3, pixels.data(), 90));
    SDL_Surface* picture = loadImage("intro.jpg");
    ASSERT_NE(picture, nullptr);
    // loadImage does not double the picture as loadPngSurface does. Only the size is compared,
    // since JPG does not keep pixel values exactly.
    EXPECT_EQ(picture->w, 16);
    EXPECT_EQ(picture->h, 8);
    SDL_FreeSurface(picture);
}

// Indices are doubled sixteen or eight at a time; whole pixels one at a time by the same rules. Pictures of
// a few colours (so that neighbours often match) at widths around the eight-pixel steps must
// come out the same both ways, smooth and plain.
TEST(Enlarge2x, IndicesEightAtATimeMatchWholePixelsOneAtATime) {
    uint32_t state = 12345;
    auto draw = [&state](int below) {
        state = state * 1664525u + 1013904223u;
        // The lowest bits of such a generator repeat after few steps, so they are shifted out
        // before the remainder is taken.
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(below));
    };
    for (int smooth = 0; smooth <= 1; ++smooth) {
        // 7, 8 and 9 lie around one step of eight, 16 to 18 around two, and 25 and 33 leave a
        // single pixel over.
        for (int width : {1, 2, 7, 8, 9, 10, 16, 17, 18, 25, 33, 40, 64}) {
            // With 1 row there is no neighbour above or below, with 2 each row lacks one, and 5
            // has rows with both.
            for (int height : {1, 2, 5}) {
                SCOPED_TRACE("width " + std::to_string(width) + ", height " + std::to_string(height) +
                             (smooth ? ", smooth" : ", plain"));
                // Three spare entries follow each row, filled with random indices too, so reading
                // past the width can change a smoothed edge.
                const size_t stride = static_cast<size_t>(width) + 3;
                std::vector<Uint8> indices(stride * height);
                for (Uint8& index : indices) index = static_cast<Uint8>(draw(3));
                // Each index becomes a pixel of the same value, so the same neighbours match in
                // both pictures.
                std::vector<Uint32> pixels(indices.begin(), indices.end());
                const size_t outStride = 2 * stride + 1;
                std::vector<Uint8> doubled(outStride * 2 * height, 99);
                std::vector<Uint32> expected(outStride * 2 * height, 99);
                enlarge2x<Uint8>(indices.data(), width, height, stride, doubled.data(), outStride, smooth != 0);
                enlarge2x<Uint32>(pixels.data(), width, height, stride, expected.data(), outStride, smooth != 0);
                // The whole buffers are compared, gaps included. Indices are 0 to 2, so a write
                // past a row by one version alone replaces a 99 and shows.
                EXPECT_EQ(std::vector<Uint32>(doubled.begin(), doubled.end()), expected);
            }
        }
    }
}
