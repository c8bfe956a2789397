#pragma once
// The hero casting a spell at a square: he pays its mana (or it rests afterwards), shows himself,
// turns to the target, plays his casting animation, casts once or several times, and the turn
// ends.

class Item;
struct SpellDef;

// The spell chosen for casting, the bottom bar's "Active Item"; null when none. The shell's
// targeting casts it where the player clicks.
extern SpellDef* g_selectedSpell;

// The hero casts `spell` at square (x, y) of the current level. Without the mana it costs he only
// hears and reads so, and no turn passes; otherwise the turn ends whether or not the cast came
// off, and a spell that rests starts resting only when it did. Nothing without a spell or a hero.
// An item spell works on `item`, the belt or pack item the player pointed at.
void playerCastSpell(SpellDef* spell, int x, int y, Item* item = nullptr);
