// The tuning-value loader over arbitrary bytes: it must reject or fill the tables, never crash.
#include "world/tweak_db.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    clearTweakDB();
    parseTweakDB("fuzz", reinterpret_cast<const char*>(data), size);
    getTweakInt("x");
    getTweakFloat("x");
    return 0;
}
