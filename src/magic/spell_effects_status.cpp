// Statuses and curses: states the creatures' own turn code plays out, and their removal.

#include "creatures/combat.h"
#include "creatures/hittable.h"
#include "creatures/monster.h"
#include "magic/spell_effect_handlers.h"
#include "engine/animation_queue.h"
#include "levels/level.h"
#include "platform/random.h"
#include "world/buff.h"
#include "world/spell_db.h"

#include <algorithm>
#include <vector>

namespace {

// Filters the square's objects down to those asMonster accepts. Dead monsters can be in the
// result, which resurrectionEffect depends on, so a caller that wants living ones must check for
// itself.
std::vector<Monster*> monstersAmongObjects(int x, int y) {
    std::vector<Monster*> found;
    for (GameObj* object : objectsOnSquare(x, y)) {
        if (Monster* monster = asMonster(object)) found.push_back(monster);
    }
    return found;
}

// A buff an item holds stays with the item, which deletes it.
bool isCurse(const Buff* buff) { return buff->bad && !buff->fromItem; }

// Works in two passes: bad buffs that no item holds, then repeating timed spells. The search
// restarts from the beginning after each removal, because erasing from the list invalidates the
// old iterator.
void removeCurses(Hittable* creature) {
    for (auto found = std::find_if(creature->buffs.begin(), creature->buffs.end(), isCurse);
         found != creature->buffs.end();
         found = std::find_if(creature->buffs.begin(), creature->buffs.end(), isCurse)) {
        Buff* curse = *found;
        // removeBuff runs while the curse is still listed and allocated; only then is the pointer
        // erased and the buff deleted. It must leave the pointer in the list, since the erase
        // below needs to find it.
        creature->removeBuff(curse);
        creature->buffs.erase(std::find(creature->buffs.begin(), creature->buffs.end(), curse));
        delete curse;
    }
    // Runs even when no curse was found. Timed spells with a repeat of 0 stay.
    creature->timedSpells.remove_if([](const TimedSpell& timed) { return timed.repeat != 0; });
}

}  // namespace

EffectOutcome charmEffect(const EffectCall& call) {
    for (Monster* monster : monstersOfLevelOnSquare(call.x, call.y)) {
        if (!rollDeflect(call.caster, monster)) continue;
        // The turns are overwritten, not added: a monster with 12 tame turns left, charmed again
        // by an effect of 5, has 5.
        monster->tame = 1;
        monster->allied = 1;
        monster->tameTurns = call.effect->turns;
    }
    return EffectOutcome::Continue;
}

EffectOutcome paralyzeEffect(const EffectCall& call) {
    const SpellEffect& effect = *call.effect;
    // A self effect ignores the square and takes hold without a chance roll or an impact
    // animation.
    if (effect.self) {
        call.caster->addParalysedTurns(effect.turns);
        return EffectOutcome::Continue;
    }
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (isExcludedCaster(call, object) || !object->isCreature()) continue;
        // Here the amount is the odds and not a strength: 4 means one chance in four, rolled
        // separately for each creature. The duration comes from the effect's turns.
        if (!oneChanceIn(static_cast<unsigned>(effect.amount))) continue;
        playImpactAnimation(call.spell, call.x, call.y);
        object->addParalysedTurns(effect.turns);
    }
    return EffectOutcome::Continue;
}

EffectOutcome confuseEffect(const EffectCall& call) {
    for (Monster* monster : monstersOfLevelOnSquare(call.x, call.y)) {
        monster->statusBits |= kStatusConfused;
        // Between 5 and 15 turns (5+0+0+0 up to 5+4+4+2), with middling values likelier than the
        // extremes. There is no deflect roll, and a new confusion replaces the old count.
        monster->confusedTurns = 5 + randomBelow(5) + randomBelow(5) + randomBelow(3);
    }
    return EffectOutcome::Continue;
}

EffectOutcome lockdownEffect(const EffectCall& call) {
    for (Monster* monster : monstersAmongObjects(call.x, call.y)) {
        if (!rollDeflect(call.caster, monster)) continue;
        monster->statusBits |= kStatusRooted;
        // Turns pile up, and they come from the amount: 3 left plus an amount of 4 makes 7.
        monster->rootTurns += call.effect->amount;
    }
    return EffectOutcome::Continue;
}

EffectOutcome pacifyEffect(const EffectCall& call) {
    for (Monster* monster : monstersAmongObjects(call.x, call.y)) monster->statusBits |= kStatusPeaceful;
    return EffectOutcome::Continue;
}

EffectOutcome sleepEffect(const EffectCall& call) {
    for (Monster* monster : monstersAmongObjects(call.x, call.y)) {
        // Unlike the other effects here, one failed roll ends everything: later monsters on the
        // square are not tried, and StopSpell makes runEffects drop the spell's remaining effects.
        // Monsters already put to sleep stay asleep.
        if (!rollDeflect(call.caster, monster)) return EffectOutcome::StopSpell;
        monster->statusBits |= kStatusAsleep;
        // 10 to 19 turns, replacing whatever was left.
        monster->sleepTurns = randomBelow(10) + 10;
    }
    return EffectOutcome::Continue;
}

EffectOutcome slowEffect(const EffectCall& call) {
    for (Monster* monster : monstersAmongObjects(call.x, call.y)) {
        if (rollDeflect(call.caster, monster)) monster->statusBits |= kStatusSlowed;
    }
    return EffectOutcome::Continue;
}

EffectOutcome bleedEffect(const EffectCall& call) {
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        Hittable* creature = asHittable(object);
        if (!creature || !rollDeflect(call.caster, creature)) continue;
        creature->bleeding = 1;
        // Adds 2 to 6 turns to those still running, so repeated hits prolong the bleeding: 3 left
        // and a draw of 4 give 3 + 4 + 2 = 9.
        creature->bleedingTurns += randomBelow(5) + 2;
    }
    return EffectOutcome::Continue;
}

EffectOutcome blindEffect(const EffectCall& call) {
    for (Monster* monster : monstersOfLevelOnSquare(call.x, call.y)) {
        monster->blindRadius = call.effect->amount;
        monster->blindTurns = call.effect->turns;
    }
    return EffectOutcome::Continue;
}

EffectOutcome uncurseEffect(const EffectCall& call) {
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (Hittable* creature = asHittable(object)) removeCurses(creature);
    }
    return EffectOutcome::Continue;
}

// Raises at most one corpse per call: the loop ends at the first dead monster, whether or not it
// found room to rise.
EffectOutcome resurrectionEffect(const EffectCall& call) {
    for (Monster* monster : monstersAmongObjects(call.x, call.y)) {
        if (!monster->dead) continue;
        // Copies, because findFreeFloorNear writes the square it picks through these pointers,
        // while call.x and call.y remain the starting point.
        int x = call.x, y = call.y;
        // A corpse under another creature rises on the nearest free floor, never on top of it;
        // with none to be had it stays dead.
        if (g_currentLevel->isSquareOccupiedExcept(x, y, monster) && !findFreeFloorNear(&x, &y, call.x, call.y)) break;
        monster->dead = 0;
        monster->blocksMovement = 1;
        monster->hp = monster->secondaryTotal[kStatLife];
        // Old animations are cancelled before the idle sprite is set, so that none still queued
        // for the corpse plays over it.
        cancelAnimationsOf(&monster->bob);
        monster->bob.setSprite(monster->idleSprites[0]);
        monster->bob.loop = 1;
        monster->bob.animating = 1;
        // Only a monster that had to rise elsewhere is moved; otherwise it already stands on its
        // square.
        if (x != call.x || y != call.y) monster->placeAt(x, y, g_currentLevel, 0);
        break;
    }
    return EffectOutcome::Continue;
}
