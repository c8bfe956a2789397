// Levels built from fuzzed branch and room databases: the input is a branch database, the marker
// below, and a room database. When both load and pass the start-up checks, a level of every depth
// is built and tiled with the default tuning values; nothing may crash, hang or leak.
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/room_db.h"
#include "platform/random.h"
#include "world/tweak_db.h"

#include <physfs.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char kRoomsMarker[] = "<!--rooms-->";

std::string readSource(const char* name) {
    std::ifstream in(std::string(MURK_SOURCE_DIR) + "/data/game/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    // No data folder is mounted: every tile set is missing and replaced by the placeholder, whose
    // message box must not wait for a click.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    PHYSFS_init((*argv)[0]);
    const std::string tweaks = readSource("tweakDB.xml");
    if (!parseTweakDB("tweakDB.xml", tweaks.data(), tweaks.size()) || !checkTweakDB("tweakDB.xml")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t marker = input.find(kRoomsMarker);
    if (marker == std::string::npos) {
        return 0;
    }
    const std::string branches = input.substr(0, marker), rooms = input.substr(marker + std::strlen(kRoomsMarker));
    if (parseBranchDB("branches", branches.data(), branches.size()) && checkBranchCoverage() &&
        parseRooms("rooms", rooms.data(), rooms.size()) && checkRoomsAgainstBranches()) {
        for (int depth = 0; depth <= kDeepestDepth; ++depth) {
            gameSrand(static_cast<uint32_t>(size + depth));
            seedRandomMT(static_cast<uint32_t>(size + depth));
            Level level(0, depth);
            if (level.generate(100, 100)) level.buildTileGraphics(0, 0, 100, 100);
        }
    }
    freeRooms();
    freeBranchDB();
    return 0;
}
