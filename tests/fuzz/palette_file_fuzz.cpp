// A palette file over arbitrary bytes, as the sprite loader uses it: a file of exactly 768 bytes
// colours every frame of a sprite with its own entries; any other is refused with a message and
// the sprite keeps the colours of its frames.
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/sprite_file.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// A 2 x 1 sprite of two frames using palette indices 1 and 255, its own palettes all grey (0x80).
std::string twoFrameSprite() {
    SprFile sprite;
    sprite.width = 2;
    sprite.height = 1;
    for (int f = 0; f < 2; ++f) {
        SprFrame frame;
        frame.delayMs = 100;
        std::memset(frame.palette, 0x80, sizeof frame.palette);
        frame.pixels = {1, 255};
        sprite.frames.push_back(frame);
    }
    std::string bytes, error;
    if (!encodeSprFile(sprite, bytes, error)) std::abort();
    return bytes;
}

SDL_Color shownColour(SDL_Surface* frame, int index) { return frame->format->palette->colors[index]; }

// A plain write: writeFileReplacing's flushes to disk would make each input slow.
bool writeBytes(const char* path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    return static_cast<bool>(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A refused palette is reported in a message box, which must not wait for a click.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The fuzzer runs in a scratch folder of its own.
    if (!writeBytes("fuzz.spr", twoFrameSprite())) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!writeBytes("fuzz.pal", std::string(reinterpret_cast<const char*>(data), size))) {
        return 0;
    }
    g_smoothScaling = size & 1;
    Sprite loaded;
    loaded.loadSpr("fuzz.spr", "fuzz.pal", size > 0 ? data[0] * 2 - 256 : -1, false, (size & 2) != 0);
    if (loaded.frameCount != 2 || loaded.frames.size() != 2) std::abort();
    for (SDL_Surface* frame : loaded.frames) {
        for (int index : {1, 255}) {
            const SDL_Color c = shownColour(frame, index);
            if (size == kPaletteBytes) {
                // The file's colours, untouched by the hue shift.
                if (c.r != data[3 * index] || c.g != data[3 * index + 1] || c.b != data[3 * index + 2]) std::abort();
            } else if (c.r != c.g || c.g != c.b || c.r < 0x7F || c.r > 0x80) {
                // The frame's own grey, which a hue shift leaves grey.
                std::abort();
            }
        }
    }
    return 0;
}
