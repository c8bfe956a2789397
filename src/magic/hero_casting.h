#pragma once
// The hero casting the spell the player chose at the square the player picked: he pays its mana
// (or it rests afterwards), shows himself, turns to the target, plays his casting animation, casts
// once or several times, and the turn ends.

struct SpellDef;

// The spell chosen for casting, the bottom bar's "Active Item"; null when none.
extern SpellDef* g_selectedSpell;

// The hero casts g_selectedSpell at (g_targetSquareX, g_targetSquareY) of player.h. Without the mana it
// costs he only hears and reads so, and no turn passes; otherwise the turn ends whether or not
// the cast came off, and a spell that rests starts resting only when it did.
void playerCastSpell();
