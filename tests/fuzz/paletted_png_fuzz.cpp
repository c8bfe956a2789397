// The index-keeping PNG path over arbitrary bytes: it must refuse or decode, never crash, and
// what it decodes must be a whole picture within the bounds. Every chunk's checksum is made right
// before decoding, so mutations reach the decoder instead of dying at the checksum test.
#include "engine/image.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

uint32_t readU32BE(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void writeU32BE(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Chunks follow the 8-byte signature: length, type, data, checksum of type and data.
void fixChunkChecksums(std::vector<uint8_t>& png) {
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint64_t length = readU32BE(&png[at]);
        if (length > png.size() - at - 12) break;
        const size_t covered = 4 + static_cast<size_t>(length);
        writeU32BE(&png[at + 8 + length], static_cast<uint32_t>(crc32(0, &png[at + 4], static_cast<uInt>(covered))));
        at += 12 + static_cast<size_t>(length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> png(data, data + size);
    fixChunkChecksums(png);
    PalettedPicture picture;
    std::string error;
    if (!decodePalettedPng("fuzz.png", png.data(), png.size(), picture, error)) {
        return 0;
    }
    if (picture.width < 1 || picture.height < 1 || picture.width > kMaxImageSide || picture.height > kMaxImageSide ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height || picture.paletteSize < 0 ||
        picture.paletteSize > 256) {
        std::abort();
    }
    for (int i = picture.paletteSize; i < 256; ++i) {
        if (picture.palette[i].r || picture.palette[i].g || picture.palette[i].b) std::abort();
    }
    return 0;
}
