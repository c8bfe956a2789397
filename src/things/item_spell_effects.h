#pragma once
// The spell effects that work on items: corrupting the artifacts in the hero's hands, conjuring
// an item into his hand, recharging and re-rolling a wand, and sending an artifact away for
// experience or to be made anew. The item a spell works on is the call's item (an item spell
// names the one under the pointer); effects that need one do nothing without it.

#include "magic/spell_effects.h"

// Runs the call's effect when it is one of these item effects, else does nothing; always lets
// the spell go on.
EffectOutcome runItemSpellEffect(const EffectCall& call);
