// The index-keeping PNG path over arbitrary bytes: it must refuse or decode, never crash, and
// what it decodes must be a whole picture within the bounds.
#include "engine/image.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PalettedPicture picture;
    std::string error;
    if (!decodePalettedPng("fuzz.png", data, size, picture, error)) {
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
