#pragma once
// A whole spell on one square (applySpellEffect), the middle of the three steps of magic: a cast
// (spell_casting.h) finds the squares, the spell acts on each here, and each of its effects does
// its own work (spell_effects.h). A mine spell lays its mines on the square (and a permanent one
// also acts at once); otherwise each of the spell's effects runs in turn, after its chance and
// its buff requirement. Mines go off when a creature steps onto their square.

class Hittable;
class Item;
struct SpellDef;

// The spell strikes (x, y) as cast by `caster` (null: the hero). `fromMine`: one of its mines is
// going off, so none is laid. `item`: what the spell works on, or null. `cause` names the
// source of damage, null for the caster's own. Nothing outside the current level is touched.
void applySpellEffect(SpellDef* spell, int x, int y, Hittable* caster, bool fromMine, Item* item, const char* cause);

// The creature has stepped onto its square of the current level: every mine lying there plays
// its spell's animation and strikes the square as cast by the mine's caster; then the mines that
// are not permanent are gone. Mines that set off mines stop eight deep (two that send their
// victim onto each other's squares would go on for ever).
void setOffMinesUnder(Hittable* creature, const char* cause);
