// The room database loader over arbitrary bytes: it must reject or accept, never crash or leak.
#include "levels/room_db.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseRooms("fuzz", reinterpret_cast<const char*>(data), size);
    for (auto& r : g_roomDefs) {
        r->connectorCount();
        for (auto& p : r->itemPositions) r->cell(p.first, p.second);
    }
    freeRooms();
    return 0;
}
