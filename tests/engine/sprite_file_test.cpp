/*
 * Checks the reader and writer of the .spr sprite format and of bare palette files. A sprite is
 * encoded to bytes, compared with the expected layout, written to disk and read back; then damaged
 * headers, short data and sprites outside the format must each be refused with a message. A .spr
 * file is a 9-byte header followed, for each frame, by a 2-byte delay, a 768-byte palette and one
 * byte per pixel.
 */
#include "engine/sprite_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using testsupport::TempDir;

namespace {

SprFile twoFrameSprite() {
    SprFile sprite;
    sprite.header[0] = 7;
    sprite.header[1] = 8;
    sprite.header[2] = 9;
    sprite.width = 3;
    sprite.height = 2;
    sprite.frames.resize(2);
    for (int f = 0; f < 2; ++f) {
        SprFrame& frame = sprite.frames[f];
        // The two bytes of 0x1234 differ, so a swapped byte order would show. Palettes and last
        // pixels also differ between the frames, which exposes a reader that mixes frames up.
        frame.delayMs = f == 0 ? 0x1234 : 90;
        for (size_t i = 0; i < kPaletteBytes; ++i) frame.palette[i] = static_cast<uint8_t>(i * (f + 3));
        frame.pixels = {0, 1, 2, 253, 254, static_cast<uint8_t>(255 - f)};
    }
    return sprite;
}

// A header with the given counts and `extra` bytes of frame data after it.
std::string headerBytes(uint16_t frames, uint16_t width, uint16_t height, size_t extra = 0) {
    // Three free bytes and three 16-bit numbers make the 9-byte header.
    std::string bytes = "HDR";
    for (uint16_t v : {frames, width, height}) {
        bytes.push_back(static_cast<char>(v & 0xFF));
        bytes.push_back(static_cast<char>(v >> 8));
    }
    return bytes + std::string(extra, '\x01');
}

void expectSameSprite(const SprFile& a, const SprFile& b) {
    EXPECT_EQ(std::memcmp(a.header, b.header, 3), 0);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // A fatal check, because the loop indexes both lists by the size of the first. It leaves only
    // this helper, not the calling test.
    ASSERT_EQ(a.frames.size(), b.frames.size());
    for (size_t f = 0; f < a.frames.size(); ++f) {
        EXPECT_EQ(a.frames[f].delayMs, b.frames[f].delayMs);
        EXPECT_EQ(std::memcmp(a.frames[f].palette, b.frames[f].palette, kPaletteBytes), 0);
        EXPECT_EQ(a.frames[f].pixels, b.frames[f].pixels);
    }
}

}  // namespace

TEST(SprFile, WritesTheLittleEndianLayoutAndReadsItBack) {
    SprFile sprite = twoFrameSprite();
    std::string bytes, error;
    ASSERT_TRUE(encodeSprFile(sprite, bytes, error)) << error;
    // Delay, palette and 3 * 2 pixels make 776 bytes, so the whole file has 9 + 2 * 776 = 1561.
    const size_t frameSize = 2 + 768 + 6;
    ASSERT_EQ(bytes.size(), 9 + 2 * frameSize);
    const uint8_t* b = reinterpret_cast<const uint8_t*>(bytes.data());
    // Header bytes as given, then N = 2, W = 3, H = 2, then the first frame's delay, low byte first.
    const uint8_t expected[] = {7, 8, 9, 2, 0, 3, 0, 2, 0, 0x34, 0x12};
    EXPECT_EQ(std::memcmp(b, expected, sizeof expected), 0);
    // Offset 785, where the second frame starts with the low byte of its delay.
    EXPECT_EQ(b[9 + frameSize], 90);
    EXPECT_EQ(b[9 + 2 + 768 + 5], 255);  // last index of frame 0

    TempDir dir;
    std::string path = dir.file("two.spr");
    ASSERT_TRUE(writeSprFile(path, sprite, error)) << error;
    SprFile back;
    ASSERT_TRUE(readSprFile(path, back, error)) << error;
    expectSameSprite(sprite, back);
}

TEST(SprFile, BytesAfterTheLastFrameAreIgnored) {
    std::string bytes, error;
    ASSERT_TRUE(encodeSprFile(twoFrameSprite(), bytes, error));
    // The length the header implies is a minimum, not an exact size.
    bytes += "trailing";
    TempDir dir;
    testsupport::writeFile(dir.file("t.spr"), bytes);
    SprFile back;
    ASSERT_TRUE(readSprFile(dir.file("t.spr"), back, error)) << error;
    expectSameSprite(twoFrameSprite(), back);
}

TEST(SprFile, MalformedFilesAreRejectedWithAMessage) {
    // One 2 x 2 frame takes 774 bytes. The zero-side cases carry that much data so that shortness
    // cannot be the reason they are refused. The last case has 2 * 774 - 1 = 1547 bytes of frame
    // data, one too few.
    const size_t frame2x2 = 2 + 768 + 4;
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty file", "", "shorter than its 9-byte header"},
        {"header cut short", headerBytes(1, 2, 2).substr(0, 6), "shorter than its 9-byte header"},
        {"no frames", headerBytes(0, 2, 2), "has no frames"},
        {"zero width", headerBytes(1, 0, 2, frame2x2), "frames of 0x2"},
        {"zero height", headerBytes(1, 2, 0, frame2x2), "frames of 2x0"},
        {"absurd side", headerBytes(1, 65535, 65535, 64), "frames of 65535x65535"},
        {"side above the bound", headerBytes(1, kMaxSprSide + 1, 1, 64), "each side 1 to"},
        {"absurd frame count", headerBytes(65535, 1, 1, 64), "declares 65535 frames"},
        {"frame data missing", headerBytes(1, 2, 2), "shorter than its header says"},
        {"last frame cut short", headerBytes(2, 2, 2, 2 * frame2x2 - 1), "shorter than its header says"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SprFile out;
        std::string error;
        EXPECT_FALSE(decodeSprFile("x.spr", reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), out,
                                   error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the file's name.
        EXPECT_EQ(error.rfind("x.spr: ", 0), 0u) << error;

        // The same file on disk is rejected before its frames are read.
        std::string path = dir.file("bad.spr");
        testsupport::writeFile(path, c.bytes);
        // Cleared so that the message from decodeSprFile cannot satisfy the check on readSprFile.
        error.clear();
        EXPECT_FALSE(readSprFile(path, out, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    SprFile out;
    std::string error;
    EXPECT_FALSE(readSprFile(dir.file("missing.spr"), out, error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
}

TEST(SprFile, WriterRefusesSpritesOutsideTheFormat) {
    struct Case {
        const char* what;
        // Each function damages a good two-frame 3 x 2 sprite in one way. Dropping one of the 6
        // pixels of the second frame gives "frame 1 holds 5 pixels", as frames are counted from 0;
        // the last case is one frame over the limit.
        void (*spoil)(SprFile&);
        const char* message;
    } cases[] = {
        {"no frames", [](SprFile& s) { s.frames.clear(); }, "no frames"},
        {"zero width", [](SprFile& s) { s.width = 0; }, "frames of 0x2"},
        {"wrong pixel count", [](SprFile& s) { s.frames[1].pixels.pop_back(); }, "frame 1 holds 5 pixels"},
        {"too many frames", [](SprFile& s) { s.frames.resize(kMaxSprFrames + 1, s.frames[0]); }, "at most"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SprFile sprite = twoFrameSprite();
        c.spoil(sprite);
        std::string error;
        EXPECT_FALSE(writeSprFile(dir.file("out.spr"), sprite, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refused sprite must not leave an empty or partial file behind.
        EXPECT_FALSE(testsupport::exists(dir.file("out.spr")));
    }
}

TEST(PaletteFile, RoundTripsAndRejectsAnyOtherLength) {
    TempDir dir;
    uint8_t palette[kPaletteBytes];
    for (size_t i = 0; i < kPaletteBytes; ++i) palette[i] = static_cast<uint8_t>(i ^ 0x5A);
    std::string error;
    ASSERT_TRUE(writePaletteFile(dir.file("p.pal"), palette, error)) << error;
    EXPECT_EQ(testsupport::readFile(dir.file("p.pal")).size(), kPaletteBytes);
    uint8_t back[kPaletteBytes] = {};
    ASSERT_TRUE(readPaletteFile(dir.file("p.pal"), back, error)) << error;
    EXPECT_EQ(std::memcmp(palette, back, kPaletteBytes), 0);

    // Nothing, one byte too few (767) and one too many (769): unlike a sprite file, a palette file
    // may not have trailing bytes.
    for (size_t size : {size_t{0}, kPaletteBytes - 1, kPaletteBytes + 1}) {
        SCOPED_TRACE(size);
        testsupport::writeFile(dir.file("bad.pal"), std::string(size, 'x'));
        error.clear();
        EXPECT_FALSE(readPaletteFile(dir.file("bad.pal"), back, error));
        EXPECT_NE(error.find("exactly 768 bytes"), std::string::npos) << error;
    }
    EXPECT_FALSE(readPaletteFile(dir.file("none.pal"), back, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}
