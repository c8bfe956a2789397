// Damage, healing, drain, fire and delayed spells.

#include "creatures/combat.h"
#include "creatures/hittable.h"
#include "creatures/monster.h"
#include "creatures/player.h"
#include "magic/spell_casting.h"
#include "magic/spell_effect_handlers.h"
#include "levels/level.h"
#include "levels/visual_effects.h"
#include "platform/log.h"
#include "platform/platform.h"
#include "platform/random.h"
#include "things/money.h"
#include "world/serializable.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// A spell that triggers itself at once would otherwise cast for ever.
constexpr int kMaxTriggerDepth = 8;
// Counts the triggered casts now nested inside one another. It lives at file level because the
// nesting runs through castSpell, which takes no depth; triggerEffect raises and lowers it around
// each such cast, so it is back at zero once the outermost one returns.
int g_triggerDepth = 0;

int maxLife(const Hittable* creature) { return creature->secondaryTotal[kStatLife]; }
int maxMana(const Hittable* creature) { return creature->secondaryTotal[kStatMana]; }

// A monster asleep is the only target of an effect that strikes sleepers.
bool passesOverAwake(const SpellEffect& effect, GameObj* object) {
    // Without the flag nothing is passed over. With it only monsters are tested: one whose
    // sleepTurns is 0 is passed over, one with 3 is struck, and a creature that is no monster,
    // such as the hero, is struck as usual.
    if (!effect.isSleeping) return false;
    Monster* monster = asMonster(object);
    return monster && monster->sleepTurns <= 0;
}

// Settles the damage to one creature by one of two routes: an attack spell goes to
// resolveEffectAttack with the amounts alone, any other to resolveSpellDamage with the factors and
// the cause as well. Gold can drop only on the second route.
void strike(const EffectCall& call, Hittable* target) {
    const SpellEffect& effect = *call.effect;
    if (effect.burn) {
        target->burning = 1;
        // Adds 2 to 6 turns to those left, so a creature already burning for 4 turns ends with 6
        // to 10.
        target->burningTurns += randomBelow(5) + 2;
    }
    if (call.spell->attack) {
        resolveEffectAttack(call.caster, target, effect.amounts);
    } else {
        // Read before the damage call, since the life taken is known only as a difference
        // afterwards. With a scaler of 2, a fall from 30 to 18 drops 24.
        const int lifeBefore = target->hp;
        resolveSpellDamage(call.caster, target, effect.amounts, effect.factors, 0, call.cause != nullptr, call.cause);
        // Midas gold: a pile worth the life taken.
        const int lifeTaken = lifeBefore - target->hp;
        if (effect.midas && lifeTaken > 0) {
            dropGroatsAt(g_currentLevel, target->x, target->y, getTweakInt("midas scaler") * lifeTaken);
        }
    }
}

// Mana by a percentage of the creature's maximum, at most what it has; computed in single
// precision and truncated.
int manaShare(const Hittable* creature, int percent) {
    // For example, 33 percent of a maximum of 50 is 16.5, cut to 16; a creature with only 10 mana
    // left yields 10.
    const int share = static_cast<int>(static_cast<float>(percent) / 100.0f * static_cast<float>(maxMana(creature)));
    return std::min(share, creature->mp);
}

// Casts nothing itself: each creature on the square receives an entry with the effect's amount,
// the spell and the caster. damageOverTimeEffect asks for a repeating entry, triggerEffect for one
// that does not repeat.
void addTimedSpell(const EffectCall& call, SpellDef* spell, bool repeat) {
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (Hittable* creature = asHittable(object)) {
            creature->timedSpells.push_back(TimedSpell{call.effect->amount, repeat ? 1 : 0, spell, call.caster});
        }
    }
}

// Looks the square up without a bounds test, so callers must check g_currentLevel and inMap first.
bool isOilFloor(int x, int y) { return g_currentLevel->squareAt(x, y)->terrain == kTerrainFloor; }

// The oil of one square catches fire: true when there was any (on the floor or on a monster).
bool burnOilOn(int x, int y) {
    // Each burn uses up oil it found. spreadSmallFireExplosion relies on this to come to an end,
    // since every square that passes the fire on has lost at least one oil flag.
    Square* square = g_currentLevel->squareAt(x, y);
    if (square->oiled) {
        square->oiled = 0;
        return true;
    }
    bool burned = false;
    for (GameObj* object : square->objects) {
        Monster* monster = asMonster(object);
        if (monster && monster->oiled) {
            monster->oiled = 0;
            burned = true;
        }
    }
    return burned;
}

// An object as the log names it: by its name, or, having none, by its kind and square, so the
// line still tells what was struck.
std::string nameForLog(GameObj* object, int x, int y) {
    std::string name = object->getName();
    if (!name.empty()) return name;
    std::string kind = getSerializableRegistry()->classNameOf(object->getTypeId());
    if (kind.empty()) kind = "object";
    return "an unnamed " + kind + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

// Walks the square's objects in list order: things that cannot be hit are shattered on the way,
// and the first creature that qualifies takes the damage and ends the walk. Whatever comes after
// it in the list stays untouched, so one effect strikes at most one creature per square.
EffectOutcome damageEffect(const EffectCall& call) {
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (isExcludedCaster(call, object)) continue;
        Hittable* target = asHittable(object);
        if (!target) {
            // Logged once for each object the damage shatters, not for every object looked at.
            logDebug("attempting to damage object: " + nameForLog(object, call.x, call.y));
            object->shatter();
            continue;
        }
        Monster* monster = asMonster(object);
        // A dead monster does not end the walk, so a living creature further down the list can
        // still be struck.
        if (monster && monster->dead) continue;
        // Plays before the sleep test, so an awake monster that the effect passes over still shows
        // the impact.
        playImpactAnimation(call.spell, call.x, call.y);
        if (passesOverAwake(*call.effect, object)) continue;
        strike(call, target);
        break;
    }
    // Runs whether or not a creature was struck, so a burning spell also lights an oiled floor
    // with nobody on it.
    if (call.effect->burn) spreadSmallFireExplosion(call.x, call.y);
    return EffectOutcome::Continue;
}

// Works on the hero whatever the square, and stops at the maximum: 45 life of 50 plus 10 gives 50.
EffectOutcome healEffect(const EffectCall& call) {
    if (!g_player) return EffectOutcome::Continue;
    g_player->hp = std::min(maxLife(g_player), g_player->hp + call.effect->amount);
    return EffectOutcome::Continue;
}

EffectOutcome healByPowerEffect(const EffectCall& call) {
    if (!g_player) return EffectOutcome::Continue;
    // The fraction is dropped only after the whole sum: a factor of 0.5 with 25 magic power and 10
    // life makes 22.5, so 22 before the cap.
    const float healed = call.effect->amountF * static_cast<float>(g_player->secondaryTotal[kStatMagicPower]) +
                         static_cast<float>(g_player->hp);
    g_player->hp = std::min(maxLife(g_player), static_cast<int>(healed));
    return EffectOutcome::Continue;
}

EffectOutcome spellPointsEffect(const EffectCall& call) {
    if (!g_player) return EffectOutcome::Continue;
    g_player->mp = std::min(maxMana(g_player), g_player->mp + call.effect->amount);
    return EffectOutcome::Continue;
}

// Gives the caster the life each target really lost, measured as hp before minus hp after, not the
// effect's nominal amounts. A target falling from 20 to 13 gives 7, up to the caster's maximum.
// The loop has no break, so it goes on to the other creatures of the square.
EffectOutcome drainEffect(const EffectCall& call) {
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (isExcludedCaster(call, object)) continue;
        Hittable* target = asHittable(object);
        if (!target) continue;
        playImpactAnimation(call.spell, call.x, call.y);
        const int lifeBefore = target->hp;
        resolveSpellDamage(call.caster, target, call.effect->amounts, call.effect->factors, 0, 1, nullptr);
        const int lost = lifeBefore - target->hp;
        if (lost > 0) call.caster->hp = std::min(maxLife(call.caster), call.caster->hp + lost);
    }
    return EffectOutcome::Continue;
}

EffectOutcome drainManaEffect(const EffectCall& call) {
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (isExcludedCaster(call, object)) continue;
        playImpactAnimation(call.spell, call.x, call.y);
        Hittable* target = asHittable(object);
        if (!target) continue;
        const int moved = manaShare(target, call.effect->amount);
        // Skips creatures without mana, and keeps a negative share from moving mana the other way.
        if (moved <= 0) continue;
        target->mp -= moved;
        call.caster->mp += moved;
    }
    return EffectOutcome::Continue;
}

EffectOutcome drainCasterManaEffect(const EffectCall& call) {
    Hittable* caster = call.caster;
    if (!caster->isHittable()) return EffectOutcome::Continue;
    const int spent = manaShare(caster, call.effect->amount);
    if (spent > 0) caster->mp -= spent;
    // std::clamp requires a lower bound no higher than the upper one, hence the inner std::max in
    // case the maximum is negative. The clamp runs even when nothing was spent.
    caster->mp = std::clamp(caster->mp, 0, std::max(0, maxMana(caster)));
    return EffectOutcome::Continue;
}

EffectOutcome killEffect(const EffectCall& call) {
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (!isExcludedCaster(call, object)) playImpactAnimation(call.spell, call.x, call.y);
    }
    return EffectOutcome::Continue;
}

EffectOutcome damageOverTimeEffect(const EffectCall& call) {
    // A repeating entry that holds no spell would have nothing to cast each turn.
    SpellDef* spell = findSpellDefByName(call.effect->spell);
    if (spell) addTimedSpell(call, spell, true);
    return EffectOutcome::Continue;
}

EffectOutcome triggerEffect(const EffectCall& call) {
    SpellDef* spell = findSpellDefByName(call.effect->spell);
    if (!spell) return EffectOutcome::StopSpell;
    // A nonzero amount leaves the spell on the square's creatures for later; zero casts it at
    // once, from the caster's own square at this one.
    if (call.effect->amount != 0) {
        addTimedSpell(call, spell, false);
        return EffectOutcome::Continue;
    }
    // Eight triggered casts may be nested; a ninth is dropped and the spell goes on to its later
    // effects. Only nesting is limited, so several triggers one after another still each cast.
    if (g_triggerDepth >= kMaxTriggerDepth) return EffectOutcome::Continue;
    ++g_triggerDepth;
    castSpell(spell, call.caster->x, call.caster->y, call.x, call.y, call.caster, nullptr);
    --g_triggerDepth;
    return EffectOutcome::Continue;
}

EffectOutcome grantExperienceEffect(const EffectCall& call) {
    if (!g_player) return EffectOutcome::Continue;
    g_player->experience += call.effect->amount;
    g_player->score += call.effect->amount;
    return EffectOutcome::Continue;
}

EffectOutcome rogueSkillEffect(const EffectCall&) {
    if (g_player) g_player->experience += 3;
    return EffectOutcome::Continue;
}

EffectOutcome oilEffect(const EffectCall& call) {
    bool anyMonster = false;
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (Monster* monster = asMonster(object)) {
            monster->oiled = 1;
            anyMonster = true;
        }
    }
    // The floor is oiled only when no monster took the oil. The level and map tests must come
    // before isOilFloor, which makes neither.
    if (!anyMonster && g_currentLevel && g_currentLevel->inMap(call.x, call.y) && isOilFloor(call.x, call.y)) {
        g_currentLevel->squareAt(call.x, call.y)->oiled = 1;
    }
    return EffectOutcome::Continue;
}

void spreadSmallFireExplosion(int x, int y) {
    if (!g_currentLevel) return;
    const std::string animation = dataPath("sprites/sfx/smallfireexplosion/smallfireexplosion");
    // A work list in the order the fire reaches the squares (west, east, north, south, depth
    // first), so a level of oil cannot exhaust the stack.
    std::vector<std::pair<int, int>> pending{{x, y}};
    while (!pending.empty()) {
        const auto [sx, sy] = pending.back();
        pending.pop_back();
        // Neighbours are queued unchecked, so squares off the map are weeded out here before
        // anything looks them up. Terrain other than floor stops the fire, even under an oiled
        // monster.
        if (!g_currentLevel->inMap(sx, sy) || !isOilFloor(sx, sy)) continue;
        if (!burnOilOn(sx, sy)) continue;
        spawnEffectAt(sx, sy, animation.c_str(), 9, 80, 0, 0);
        // The last square pushed is the first taken, so these stand in reverse of the order in
        // which the fire travels: west comes out first, south last.
        pending.push_back({sx, sy + 1});
        pending.push_back({sx, sy - 1});
        pending.push_back({sx + 1, sy});
        pending.push_back({sx - 1, sy});
    }
}
