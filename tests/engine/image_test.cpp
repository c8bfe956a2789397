#include "engine/image.h"
#include "support/picture_fixtures.h"

#include <gtest/gtest.h>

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
    testsupport::writeFile(folder.file("junk.png"), "\x89PNG\r\n\x1a\n not really");
    testsupport::writeFile(folder.file("empty.png"), "");
    testsupport::writePng(folder.file("wide.png"), kMaxImageSide + 1, 1, 1,
                          std::vector<uint8_t>(kMaxImageSide + 1, 9));
    for (const char* name : {"missing.png", "junk.png", "empty.png", "wide.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(loadPngSurface(name), nullptr);
    }
}
