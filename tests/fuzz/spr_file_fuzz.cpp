// The sprite file reader over arbitrary bytes: it must reject or decode, never crash, and what
// it decodes must survive a round trip through the writer.
#include "engine/sprite_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SprFile sprite;
    std::string error;
    if (!decodeSprFile("fuzz.spr", data, size, sprite, error)) {
        return 0;
    }
    std::string bytes;
    if (!encodeSprFile(sprite, bytes, error)) {
        std::abort();
    }
    SprFile again;
    if (!decodeSprFile("again.spr", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), again, error) ||
        again.frames.size() != sprite.frames.size() || again.frames.back().pixels != sprite.frames.back().pixels ||
        std::memcmp(bytes.data(), data, bytes.size()) != 0) {
        std::abort();
    }
    return 0;
}
