// The branch database loader over arbitrary bytes: it must reject or accept, never crash or leak.
#include "levels/branch_db.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseBranchDB("fuzz", reinterpret_cast<const char*>(data), size);
    for (auto& b : g_branches) {
        b->updateTileAnimations(static_cast<int>(size));
        findBranchForDepth(b->minLevel);
    }
    checkBranchCoverage();
    freeBranchDB();
    return 0;
}
