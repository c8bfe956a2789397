// The monster database loader over arbitrary bytes, then a monster of every kind it read: it must
// reject or accept, never crash or leak, and every kind it keeps makes a monster whose numbers
// stay sane.
#include "creatures/monster.h"
#include "creatures/monster_db.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Sprites a kind names are looked for in the fuzzer's folder: each load announces itself on
    // standard output. Standard error stays open for the fuzzer's figures and the sanitizers.
    std::freopen("/dev/null", "w", stdout);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseMonDB("fuzz", reinterpret_cast<const char*>(data), size);
    for (auto& def : g_monsterDefs) {
        if (findMonsterDefByIndex(def->index) == nullptr) std::abort();
        Monster monster(def.get());
        if (monster.hp < 0 || monster.mp < 0) std::abort();
        if (!def->invisible && monster.getName() != def->displayName) std::abort();
        monster.getDescription();
    }
    freeMonDB();
    return 0;
}
