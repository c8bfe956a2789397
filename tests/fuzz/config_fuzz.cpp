// "config.txt" is the player's to edit: any bytes must leave a mode index inside the list and
// volumes inside 0..100.
#include "engine/sound.h"
#include "shell/startup_config.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    buildVideoModeList(nullptr);
    applyConfigText(std::string(reinterpret_cast<const char*>(data), size));
    if (g_videoModeIndex < 0 || g_videoModeIndex >= g_videoModeCount) std::abort();
    if (g_musicVolume < 0 || g_musicVolume > 100 || g_effectsVolume < 0 || g_effectsVolume > 100) std::abort();
    // What is written back reads back the same.
    const std::string written = configText();
    applyConfigText(written);
    if (configText() != written) std::abort();
    return 0;
}
