#pragma once
// A spell's buff templates put on creatures: each cast makes fresh copies, named after the spell
// and showing its icon when the template has none, and hands them to the creature's applyBuff,
// which owns them from then on. The icon sprites stay the sprite cache's.

#include <string>

class Buff;
class Hittable;
struct SpellDef;

// The icon a copy of the template shows: its own, else the spell's.
const std::string& spellBuffIcon(const SpellDef& spell, const Buff& buffTemplate);
// Whether the creature already carries a buff of that icon: the same buff, to the spells.
bool carriesSpellBuff(const Hittable& creature, const SpellDef& spell, const Buff& buffTemplate);

// Every template of the spell, copied onto the target (the caster of a self spell); the
// templates' applyToPlayer is not read.
void applySpellBuffsTo(SpellDef* spell, Hittable* target);
// The templates with applyToPlayer set, copied onto the hero when he stands on (x, y) of the
// current level, then for each monster standing there onto that monster, or onto the caster
// for a template marked self. A template that does not stack, meeting a monster that already
// carries a buff of its icon, ends the whole application there. A null caster is the hero.
void applySpellBuffsAt(SpellDef* spell, int x, int y, Hittable* caster);
