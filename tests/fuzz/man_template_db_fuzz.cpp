// The area-template loader over arbitrary bytes: it must reject or accept, never crash or leak;
// every template it accepted is then chosen and laid in each facing.
#include <cstdint>

#include "creatures/man_template_db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseManTemplateDB("fuzz", reinterpret_cast<const char*>(data), size);
    chooseManTemplate(-1);
    for (auto& area : g_manTemplates) {
        const ManTemplate* chosen = chooseManTemplate(area->id);
        if (!chosen) continue;
        for (int facing = 0; facing < 4; ++facing) templateStruckSquares(*chosen, 50, 50, facing % 2 == 0, facing);
    }
    freeManTemplateDB();
    return 0;
}
