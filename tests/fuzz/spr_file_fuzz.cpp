// The sprite file reader over arbitrary bytes: it must reject or decode, never crash; what it
// decodes must survive a round trip through the writer and load into a Sprite (doubled or
// smoothed, hue-shifted, silhouetted) with in-bounds surfaces.
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/sprite_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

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

    // The fuzzer runs in a scratch folder of its own; a plain write, as writeFileReplacing's
    // flushes to disk would make each input slow.
    {
        std::ofstream file("fuzz.spr", std::ios::binary | std::ios::trunc);
        file << bytes;
        if (!file) return 0;
    }
    const uint8_t flags = data[0];
    g_smoothScaling = flags & 1;
    Sprite loaded;
    loaded.loadSpr("fuzz.spr", nullptr, (flags & 2) ? data[1] * 3 - 200 : -1, flags & 4, flags & 8);
    if (loaded.frameCount != sprite.frames.size() || loaded.outlines().size() != loaded.frames.size()) {
        std::abort();
    }
    return 0;
}
