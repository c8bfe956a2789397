#pragma once
// Marker spells, for tests of what casts which spell where and as whose: every cast of one reaches
// the single square it is aimed at, wherever that lies on the level, and leaves one more
// permanent mine there laid by its caster; it does nothing else. A marker joins g_spellDefs (a
// mine keeps its spell's place there), so it goes with the spells (freeSpellDB).

#include "levels/level.h"
#include "world/spell_db.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

inline SpellDef* addMarkerSpell(const std::string& name) {
    auto spell = std::make_unique<SpellDef>();
    spell->name = name;
    spell->targetType = kTargetFloor;
    spell->mine = 1;
    spell->minePermanent = 1;
    spell->minesMustBeUnobstructed = 0;
    spell->mineRadius = 1;  // the disc of radius 1: its centre alone
    spell->mineTimer = -1;
    g_spellDefs.push_back(std::move(spell));
    return g_spellDefs.back().get();
}

// One cast of a marker: its spell, the square it reached and its caster.
struct CastMark {
    const SpellDef* spell;
    int x, y;
    const Hittable* caster;
};

// The marks on the level, in the order the casts left them.
inline std::vector<CastMark> castMarks(const Level& level) {
    std::vector<CastMark> marks;
    for (const SquareSpell* mine : level.spells) {
        const long index = mine->square - level.squares.get();
        marks.push_back({mine->spell, static_cast<int>(index % level.width), static_cast<int>(index / level.width), mine->caster});
    }
    return marks;
}

}  // namespace testsupport
