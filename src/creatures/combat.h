#pragma once
// Attack resolution: one melee blow, a crossbow shot, a thrown weapon, a physical attack whose
// damage a spell effect gives and the damage of a spell, each rolling critical hit, dodge,
// (counter,) and block, building the damage per damage type from the attacker's weapons, power
// and damage array against the defender's resistances and armour, reporting the blow, showing
// pop-ups, impact animations and floating numbers over a defender the hero can see, and handing
// the total to the defender's takeDamage2. The magic-resistance test of spell effects is here too.
// Weapons are read from the items themselves (things/weapon.h).
//
// Rolls are gameRand() / 328 (0..99): a chance of 100 or more always succeeds, 0 or less never.

#include "world/damage_types.h"

class Hittable;
class Item;
class Player;

// The text (the name of an ability's on-hit spell) rising from the middle of the creature in
// pink over a black shadow, a little above its centre by a draw of 0..3.
void showFloatingTextOver(Hittable* creature, const char* text);

// One melee blow. A counter-blow it triggers is a full blow the other way, which cannot itself be
// countered. A blow by the hero that is not dodged or countered fires the on-hit spells of his
// buffs and abilities at the defender, even when it does no damage; a blow on the hero fires
// his struck spells at the attacker.
void resolveMeleeAttack(Hittable* attacker, Hittable* defender);
// A crossbow shot with `missile` (may be null): never countered.
void resolveRangedAttack(Hittable* attacker, Hittable* defender, Item* missile);
// A throw of the item waiting for a target (g_targetingItem of hero_hand.h): never countered. For
// the throw, the Thrown Weapons abilities the hero has passed add their damage to his own.
void resolveThrownAttack(Hittable* attacker, Hittable* defender);
// A physical attack adding `damage` to the attacker's melee power; when countered, the defender
// strikes back with a melee blow instead.
void resolveEffectAttack(Hittable* attacker, Hittable* defender, const int damage[kDamageTypeCount]);
// The damage of a spell effect: per type a flat amount and a factor of the caster's magic power;
// the caster's haywire chance (when allowed) keeps the target's magic resistance from halving
// it; armour takes from a monster's physical part, not the hero's. `causeText` null names the
// caster. The fifth argument is not read.
void resolveSpellDamage(Hittable* caster, Hittable* target, const int flat[kDamageTypeCount],
                        const float factors[kDamageTypeCount], int reserved, int allowHaywire, const char* causeText);
// 1 when a spell effect gets through the target's magic resistance (each point two percent, 50
// or more deflects everything), else 0 with the resist pop-up. `caster` is not read.
int rollDeflect(Hittable* caster, Hittable* target);
// The Blood Mage's reward when the hero (g_player, not the first argument) kills `victim`: the
// blood-magic animation on it, mana by his Blood Mage level, and at levels 2 and 3 the spells
// "Stolen Spirit" and "Stolen Soul" cast on himself; level 3 also spills 5 to 10 blood splats on
// free floor around him.
void bloodMagicDrain(Player* hero, Hittable* victim);
