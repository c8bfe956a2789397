#pragma once
// A whole cast (castSpell), the first of the three steps of magic: which squares a spell reaches;
// the spell then acts on each square (spell_on_square.h) through its effects (spell_effects.h).
// Every spell of the game, whoever casts it, goes through castSpell: by the spell's target type it
// finds the squares the spell reaches on the current level, plays its flight, burst, cone, beam,
// area or template animation (blocking: it draws its own frames), and hands each square to the
// spell (applySpellEffect) and, for most types, the buffs (spell_buffs.h). Mana, downtime and the
// caster's own animation are the callers' business.

class Hittable;
class Item;
struct SpellDef;

// Casts the spell from the caster's square (fromX, fromY) at (toX, toY); a null caster is the
// hero. `cause` names the source of its damage for the single-square and beam-missile types,
// null for the caster's own. 1 when the cast was carried out; 0 when nothing happened (no valid
// target, out of reach, a flight stopped short, a type without behaviour). An item spell works on
// `item`, the one the caster chose (for the hero the belt or pack item under the pointer): 0
// without one or when the spell takes items of another sort.
int castSpell(SpellDef* spell, int fromX, int fromY, int toX, int toY, Hittable* caster, const char* cause,
              Item* item);
// The same with no item: what every caster but the hero's item spells calls.
int castSpell(SpellDef* spell, int fromX, int fromY, int toX, int toY, Hittable* caster, const char* cause);
// Whether an item spell may work on the item: one that takes items of one sort ("wand", "gem",
// "mushroom", "artifact") takes only those; any other takes every item.
bool spellTakesItem(const SpellDef& spell, Item& item);
