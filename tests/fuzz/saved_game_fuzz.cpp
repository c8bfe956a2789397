// Saved games read from arbitrary bytes, as the load reads a save file: either the game loads,
// is used (the hero looks around, the game is saved again) and released, or the load is refused
// with a message and nothing of it is left; never a crash or a leak. The seeds are saves the
// game writes; a folder of saves replays through the same entry.
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/saved_game.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/room_db.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <physfs.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string readSource(const char* name) {
    std::ifstream in(std::string(MURK_SOURCE_DIR) + "/data/game/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
    // Each object read announces itself on standard output; pictures missing from the unmounted
    // data are placeholders whose message box must not wait.
    std::freopen("/dev/null", "w", stdout);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    PHYSFS_init((*argv)[0]);
    const std::string tweaks = readSource("tweakDB.xml"), branches = readSource("branchDB.xml"),
                      rooms = readSource("rooms.xml"), spells = readSource("spellDB.xml"),
                      monsters = readSource("monDB.xml");
    if (!parseTweakDB("tweakDB.xml", tweaks.data(), tweaks.size()) ||
        !parseBranchDB("branchDB.xml", branches.data(), branches.size()) ||
        !parseRooms("rooms.xml", rooms.data(), rooms.size()) ||
        !parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip) ||
        !parseMonDB("monDB.xml", monsters.data(), monsters.size())) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SaveOutcome outcome = loadGameFromBytes(reinterpret_cast<const char*>(data), size);
    if (outcome.ok) {
        if (!g_player || !g_currentLevel) std::abort();
        g_player->lookAround();
        const std::string again = savedGameBytes();
        releaseGame();
        // What the game writes it reads back.
        if (!loadGameFromBytes(again.data(), again.size()).ok) std::abort();
        releaseGame();
    } else if (g_player || !g_levels.empty() || outcome.message.empty()) {
        std::abort();
    }
    resetSpellDowntimes();
    setTweakDifficulty(0);
    return 0;
}
