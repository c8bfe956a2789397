// The spell database loader over arbitrary bytes: it must reject or accept, never crash or leak;
// what it accepted is then looked up, costed, counted down and copied as casting would.
#include <cstdint>

#include "world/spell_db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    parseSpellDB("fuzz", reinterpret_cast<const char*>(data), size, SpellPictures::Skip);
    for (auto& spell : g_spellDefs) {
        findSpellDefByName(spell->name);
        spell->manaCost(static_cast<int>(size));
        spell->downtimeLeft = spell->downtime;
        for (const Buff& buff : spell->buffs) {
            Buff copy(buff);
            if (copy.targetHitEffect) findSpellDefByName(copy.targetHitEffect->name);
        }
        for (const SpellEffect& effect : spell->effects) {
            if (!effect.spell.empty()) findSpellDefByName(effect.spell);
        }
    }
    countSpellDowntimesDown();
    resetSpellDowntimes();
    freeSpellDB();
    return 0;
}
