// The sound-effect loader over arbitrary bytes, with no mixer open: it must reject or record
// names, never crash, and never open a file.
#include "engine/sound.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setSoundEnabled(false);
    g_soundEffects.clear();
    parseSoundFx("fuzz", reinterpret_cast<const char*>(data), size);
    playSound("a");
    return 0;
}
