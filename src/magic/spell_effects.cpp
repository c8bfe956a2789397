/*
 * Routes each effect of a spell to the function that does its work on one square. runSpellEffect
 * puts the hero in for a missing caster and passes the call to runWithCaster, whose switch on the
 * effect code picks the handler, so handlers can use call.caster without testing it. The handler's
 * outcome goes back unchanged and tells the caller whether the spell's later effects still run.
 * The other functions are helpers the handlers share: lists of what stands on a square, the test
 * that spares the caster, the impact animation and checked casts.
 */
#include "magic/spell_effects.h"

#include "creatures/monster.h"
#include "creatures/player.h"
#include "magic/spell_effect_handlers.h"
#include "levels/level.h"
#include "levels/visual_effects.h"
#include "things/anvil.h"
#include "things/shop.h"
#include "things/item_spell_effects.h"
#include "world/spell_db.h"

namespace {

// The Ancient Vorrunic Ritual on every anvil of the square.
EffectOutcome rechargeAnvilEffect(const EffectCall& call) {
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (!object->isAnvil()) continue;
        if (auto* anvil = dynamic_cast<Anvil*>(object)) anvil->performRitual();
    }
    return EffectOutcome::Continue;
}

EffectOutcome runWithCaster(const EffectCall& call) {
    switch (call.effect->code) {
    case kEffectDamage: return damageEffect(call);
    case kEffectHeal: return healEffect(call);
    case kEffectHealF: return healByPowerEffect(call);
    case kEffectSpellPoints: return spellPointsEffect(call);
    case kEffectDrain: return drainEffect(call);
    case kEffectDrainMana: return drainManaEffect(call);
    case kEffectDrainCasterMana: return drainCasterManaEffect(call);
    case kEffectKill: return killEffect(call);
    case kEffectDot: return damageOverTimeEffect(call);
    case kEffectTrigger: return triggerEffect(call);
    case kEffectGrantXp: return grantExperienceEffect(call);
    case kEffectRogueSkill: return rogueSkillEffect(call);
    case kEffectOil: return oilEffect(call);
    case kEffectCharm: return charmEffect(call);
    case kEffectParalyze:
    case kEffectRoot: return paralyzeEffect(call);
    case kEffectConfuse: return confuseEffect(call);
    case kEffectLockdown: return lockdownEffect(call);
    case kEffectPacify: return pacifyEffect(call);
    case kEffectSleep: return sleepEffect(call);
    case kEffectSlow: return slowEffect(call);
    case kEffectBleed: return bleedEffect(call);
    case kEffectBlind: return blindEffect(call);
    case kEffectUncurse: return uncurseEffect(call);
    case kEffectResurrection: return resurrectionEffect(call);
    case kEffectBlink: return blinkEffect(call);
    case kEffectTeleport: return teleportEffect(call);
    case kEffectKnock: return knockEffect(call);
    case kEffectSuction: return suctionEffect(call);
    case kEffectDestroyObject: return destroyObjectEffect(call);
    case kEffectSummon: return summonEffect(call);
    case kEffectDig: return digEffect(call);
    case kEffectMagicMapping: return magicMappingEffect(call);
    case kEffectRing: return ringEffect(call);
    case kEffectCreate: return createEffect(call);
    case kEffectRift: return riftEffect(call);
    case kEffectRechargeAnvil: return rechargeAnvilEffect(call);
    // A code without a case above ends up with the item effects, so a new effect on squares needs
    // its own case to be reached.
    default:
        if (call.effect->code == kEffectStealItem) {
            stealShopGoodsAt(call.x, call.y);
            return EffectOutcome::Continue;
        }
        return runItemSpellEffect(call);
    }
}

}  // namespace

EffectOutcome runSpellEffect(const EffectCall& call) {
    // Handlers read the spell and the effect without testing them, so a call lacking either stops
    // here.
    if (!call.spell || !call.effect) return EffectOutcome::Continue;
    if (call.caster) return runWithCaster(call);
    // The frame names the hero for a missing caster; without a hero nothing can act.
    if (!g_player) return EffectOutcome::Continue;
    // The call is const, so the hero goes into a copy; square, item and cause carry over as they
    // were.
    EffectCall byHero = call;
    byHero.caster = g_player;
    return runWithCaster(byHero);
}

// Handlers shatter, move or destroy objects while looping, which may change the square's own list;
// looping over a copy keeps their iterators valid. The copy holds plain pointers and owns nothing.
std::vector<GameObj*> objectsOnSquare(int x, int y) {
    if (!g_currentLevel || !g_currentLevel->inMap(x, y)) return {};
    const auto& objects = g_currentLevel->squareAt(x, y)->objects;
    return std::vector<GameObj*>(objects.begin(), objects.end());
}

// Compares coordinates only and looks up no square, so a position off the map is harmless and
// gives an empty list.
std::vector<Monster*> monstersOfLevelOnSquare(int x, int y) {
    std::vector<Monster*> found;
    if (!g_currentLevel) return found;
    for (Monster* monster : g_currentLevel->monsters) {
        if (monster->x == x && monster->y == y) found.push_back(monster);
    }
    return found;
}

bool isExcludedCaster(const EffectCall& call, const GameObj* object) {
    return object == call.caster && !call.effect->affectsCaster;
}

void playImpactAnimation(const SpellDef* spell, int x, int y) {
    if (spell->impactFrames <= 0) return;
    spawnEffectAt(x, y, spell->impactSprite.c_str(), spell->impactFrames, spell->impactFrameRate, spell->impactCenter,
                  0);
}

// Null comes back both when the flag says no and when the cast fails, so callers must test the
// result. The object itself must not be null.
Hittable* asHittable(GameObj* object) { return object->isHittable() ? dynamic_cast<Hittable*>(object) : nullptr; }

Monster* asMonster(GameObj* object) { return object->isMonster() ? dynamic_cast<Monster*>(object) : nullptr; }
