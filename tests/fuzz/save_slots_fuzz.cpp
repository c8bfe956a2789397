// The list of saved games read from arbitrary text: only entries of the form the game writes are
// kept, and what is kept is written and read back the same.
#include "creatures/saved_game.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<SaveSlot> slots = parseSaveSlots(std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<SaveSlot> again = parseSaveSlots(formatSaveSlots(slots));
    if (again.size() != slots.size()) std::abort();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!isSaveFileName(slots[i].fileName) || again[i].fileName != slots[i].fileName ||
            again[i].heroLine != slots[i].heroLine || again[i].placeLine != slots[i].placeLine) {
            std::abort();
        }
    }
    return 0;
}
