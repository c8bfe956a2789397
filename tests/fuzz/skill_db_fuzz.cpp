// The ability database loader over arbitrary bytes, against a few spells to name: it must reject
// or accept, never crash or leak; the abilities it accepted are then summed as the hero's
// statistics would sum them.
#include <cstdint>
#include <string>

#include "creatures/skill_db.h"
#include "world/spell_db.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string spells = "<spells><spell name=\"Flurry\"/><spell name=\"Riposte\"/></spells>";
    parseSpellDB("spells", spells.data(), spells.size(), SpellPictures::Skip);
    parseSkillDB("fuzz", reinterpret_cast<const char*>(data), size, AbilityPictures::Skip);
    static volatile long long sink;
    int perTree[34] = {};
    long long total = 0;
    for (auto& ability : g_abilityDefs) {
        // The tree indexes the hero's skill levels.
        ++perTree[ability->skill];
        for (int v : ability->secondaryBuffs) total += v;
        for (int v : ability->damageBuffs) total += v;
        if (ability->spell) total += ability->spell->manaCost(ability->level);
        if (ability->targetHitEffect) total += ability->targetHitEffectPercentage;
    }
    sink = total + perTree[0];
    freeSkillDB();
    freeSpellDB();
    return 0;
}
