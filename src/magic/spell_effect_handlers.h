#pragma once
// The effects by family, each one effect code's work on one square; runSpellEffect
// (spell_effects.cpp) chooses among them. Every handler receives a call whose spell, effect and
// caster are set.

#include "magic/spell_effects.h"

// Damage, healing, drain, fire and delayed spells (spell_effects_harm.cpp).
EffectOutcome damageEffect(const EffectCall& call);
EffectOutcome healEffect(const EffectCall& call);
EffectOutcome healByPowerEffect(const EffectCall& call);
EffectOutcome spellPointsEffect(const EffectCall& call);
EffectOutcome drainEffect(const EffectCall& call);
EffectOutcome drainManaEffect(const EffectCall& call);
EffectOutcome drainCasterManaEffect(const EffectCall& call);
EffectOutcome killEffect(const EffectCall& call);
EffectOutcome damageOverTimeEffect(const EffectCall& call);
EffectOutcome triggerEffect(const EffectCall& call);
EffectOutcome grantExperienceEffect(const EffectCall& call);
EffectOutcome rogueSkillEffect(const EffectCall& call);
EffectOutcome oilEffect(const EffectCall& call);

// Statuses and curses (spell_effects_status.cpp).
EffectOutcome charmEffect(const EffectCall& call);
// Also the root effect, which works the same way.
EffectOutcome paralyzeEffect(const EffectCall& call);
EffectOutcome confuseEffect(const EffectCall& call);
EffectOutcome lockdownEffect(const EffectCall& call);
EffectOutcome pacifyEffect(const EffectCall& call);
// Stops the spell at the first monster that deflects it.
EffectOutcome sleepEffect(const EffectCall& call);
EffectOutcome slowEffect(const EffectCall& call);
EffectOutcome bleedEffect(const EffectCall& call);
EffectOutcome blindEffect(const EffectCall& call);
EffectOutcome uncurseEffect(const EffectCall& call);
EffectOutcome resurrectionEffect(const EffectCall& call);

// Movement, summoning and terrain (spell_effects_move.cpp).
EffectOutcome blinkEffect(const EffectCall& call);
EffectOutcome teleportEffect(const EffectCall& call);
EffectOutcome knockEffect(const EffectCall& call);
EffectOutcome suctionEffect(const EffectCall& call);
EffectOutcome destroyObjectEffect(const EffectCall& call);
EffectOutcome summonEffect(const EffectCall& call);
EffectOutcome digEffect(const EffectCall& call);
EffectOutcome magicMappingEffect(const EffectCall& call);
// Blocking objects built on squares: a ring of protection, a blocker, a rift. Each stands only
// where nothing else that blocks does, the hero included.
EffectOutcome ringEffect(const EffectCall& call);
EffectOutcome createEffect(const EffectCall& call);
EffectOutcome riftEffect(const EffectCall& call);
