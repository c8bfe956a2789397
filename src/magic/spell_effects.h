#pragma once
// One effect of a spell on one square (runSpellEffect), the last of the three steps of magic: a
// cast (spell_casting.h) finds the squares, the whole spell acts on each (spell_on_square.h), and
// each of its effects does its work here, chosen by the effect's code (damage, healing, drain,
// fire and delayed spells; statuses and curses; movement, summoning and terrain), with the rules
// the effects share for the objects and monsters of that square. A square outside the current
// level holds nothing: effects that work on the square do nothing there.

#include <vector>

class GameObj;
class Hittable;
class Item;
class Monster;
struct SpellDef;
struct SpellEffect;

// One effect of a spell applied to one square, as the frame hands it over.
struct EffectCall {
    SpellDef* spell = nullptr;
    const SpellEffect* effect = nullptr;
    int x = 0, y = 0;
    Hittable* caster = nullptr;   // never null: the frame makes a missing caster the hero
    bool fromMine = false;
    Item* item = nullptr;         // the item an item spell works on; may be null
    const char* cause = nullptr;  // may be null
};

// StopSpell: the frame applies no later effect of this spell and skips the tile refresh
// (a deflected sleep, a trigger whose spell does not exist).
enum class EffectOutcome { Continue, StopSpell };

// Runs the effect named by call.effect->code; the item effects are the items' own
// (item_spell_effects.h); codes without an effect of their own do nothing and continue.
EffectOutcome runSpellEffect(const EffectCall& call);

// The objects of square (x, y) of the current level, in list order, taken when called (an
// effect may move or queue them meanwhile); none outside the level.
std::vector<GameObj*> objectsOnSquare(int x, int y);
// The monsters of the current level's monster list standing on (x, y), in list order, the dead
// among them.
std::vector<Monster*> monstersOfLevelOnSquare(int x, int y);
// Whether an effect passes over this object because it is the caster (and the effect does not
// affect its caster).
bool isExcludedCaster(const EffectCall& call, const GameObj* object);
// The spell's impact animation on (x, y), when it has one; not blocking.
void playImpactAnimation(const SpellDef* spell, int x, int y);
// The object as a creature that can be hit, or null.
Hittable* asHittable(GameObj* object);
// The object as a monster, or null.
Monster* asMonster(GameObj* object);

// Sets fire to the oil of square (x, y) of the current level, and of the oiled monsters there,
// and spreads it to every oiled neighbour, each square once.
void spreadSmallFireExplosion(int x, int y);
