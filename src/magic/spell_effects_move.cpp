// Movement, summoning and terrain: the hero vanishes and reappears elsewhere, objects are pushed
// away or pulled in, a monster is summoned, the map is dug or revealed.

#include "creatures/combat.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "magic/spell_effect_handlers.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "levels/object_queues.h"
#include "levels/visual_effects.h"
#include "platform/random.h"
#include "things/decorations.h"
#include "things/teleporter.h"
#include "world/spell_db.h"

#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr int kBlinkDraws = 10;
constexpr int kKnockTries = 10;
// Draws landing on the struck square are not counted as tries; this bounds them all the same.
constexpr int kKnockDraws = 100;

bool isHero(const GameObj* object) { return object && object == static_cast<const GameObj*>(g_player); }

// The hero may land on (x, y): walkable, no fluid, and nothing there that blocks him but an
// ally. The level's entry test lets the hero through any object, which would put him on top of
// a monster; without a mover it counts every blocking object but an ally and the hero.
bool heroMayLandOn(int x, int y) { return g_currentLevel->canEnterSquare(nullptr, x, y, false, false); }

// Whether an object pushed or pulled by a spell may end on (x, y): ground it may enter and no
// other blocker there. The level's entry test lets anybody past an ally or the hero and the hero
// past anybody, which would leave two blockers on one square.
bool mayBeMovedOnto(GameObj* object, int x, int y) {
    return g_currentLevel->canEnterSquare(object, x, y, true, false) &&
           !g_currentLevel->isSquareOccupiedExcept(x, y, object);
}

// A square of the current level where a spell may build a blocking object: no other object that
// blocks stands there, the hero included, so no square ever holds two.
bool mayBuildOn(int x, int y) {
    return g_currentLevel->inMap(x, y) && !g_currentLevel->isSquareOccupied(x, y, true);
}

// Allies standing where the hero arrives take the square he leaves, as they do when he steps.
void alliesMakeWayFor(int x, int y) {
    for (GameObj* object : objectsOnSquare(x, y)) {
        if (object != g_player && object->blocksMovement && object->allied) {
            object->placeAt(g_player->x, g_player->y, g_currentLevel, 0);
        }
    }
}

void vanishTo(int x, int y) {
    Sprite* vanish = getOrLoadSprSprite("playerVanishR", "sprites/hero/hero_vanish_r.spr", nullptr, false, false, false);
    g_player->bob.loop = 0;
    playAnimationBlocking(&g_player->bob, vanish);
    if (g_player->GameObj::level == g_currentLevel) alliesMakeWayFor(x, y);
    g_player->placeAt(x, y, g_currentLevel, 0);
    g_player->setIdleSprite();
}

// One blink offset, -5 to 5.
int blinkOffset() { return gameRand() / 2979 - 5; }

// One push of 1 to 3 times the direction, rounded up.
int knockStep(float direction) { return static_cast<int>(std::ceil(static_cast<float>(randomBelow(3) + 1) * direction)); }

void knockAway(const EffectCall& call, GameObj* object, float ux, float uy) {
    int failed = 0;
    for (int draw = 0; draw < kKnockDraws && failed < kKnockTries; ++draw) {
        const int kx = call.x + knockStep(ux);
        const int ky = call.y + knockStep(uy);
        if (kx == call.x && ky == call.y) continue;
        if (mayBeMovedOnto(object, kx, ky)) {
            queueMove(object, kx, ky, g_currentLevel);
            return;
        }
        ++failed;
    }
}

// The square a summoned monster appears on: the target, or the nearest free floor when the
// target is taken; false when neither can be had.
bool summonSquare(int x, int y, int* outX, int* outY) {
    if (!g_currentLevel->inMap(x, y)) return false;
    // The hero counts: a monster summoned onto him would share his square.
    if (!g_currentLevel->isSquareOccupied(x, y, true)) {
        *outX = x;
        *outY = y;
        return true;
    }
    return findFreeFloorNear(outX, outY, x, y);
}

}  // namespace

EffectOutcome blinkEffect(const EffectCall&) {
    if (!g_player || !g_currentLevel || g_player->GameObj::level != g_currentLevel) return EffectOutcome::Continue;
    for (int draw = 0; draw < kBlinkDraws; ++draw) {
        const int x = g_player->x + blinkOffset();
        const int y = g_player->y + blinkOffset();
        if (!g_currentLevel->inMap(x, y)) continue;
        if (!g_currentLevel->canEnterSquare(g_player, x, y, false, false)) continue;
        if (g_currentLevel->isSquareOccupied(x, y, false)) continue;
        vanishTo(x, y);
        return EffectOutcome::Continue;
    }
    return EffectOutcome::Continue;
}

EffectOutcome teleportEffect(const EffectCall& call) {
    if (!g_player || !g_currentLevel) return EffectOutcome::Continue;
    if (heroMayLandOn(call.x, call.y)) vanishTo(call.x, call.y);
    return EffectOutcome::Continue;
}

EffectOutcome knockEffect(const EffectCall& call) {
    const float dx = static_cast<float>(call.x - call.caster->x);
    const float dy = static_cast<float>(call.y - call.caster->y);
    const float distance = sqrtFloat(dx * dx + dy * dy);
    if (distance == 0.0f) return EffectOutcome::Continue;
    const float ux = dx / distance;
    const float uy = dy / distance;
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        if (!object->isSpellTarget()) continue;
        if (Monster* monster = asMonster(object); monster && !rollDeflect(call.caster, monster)) continue;
        knockAway(call, object, ux, uy);
    }
    return EffectOutcome::Continue;
}

EffectOutcome suctionEffect(const EffectCall& call) {
    const int cx = call.caster->x;
    const int cy = call.caster->y;
    const std::array<std::pair<int, int>, 4> candidates{{{cx - 1, cy - 1}, {cx - 1, cy}, {cx, cy - 1}, {cx, cy}}};
    for (GameObj* object : objectsOnSquare(call.x, call.y)) {
        Monster* monster = asMonster(object);
        if (!monster || !object->blocksMovement) continue;
        for (auto [x, y] : candidates) {
            if (!mayBeMovedOnto(monster, x, y)) continue;
            monster->placeAt(x, y, g_currentLevel, 0);
            return EffectOutcome::Continue;
        }
    }
    return EffectOutcome::Continue;
}

EffectOutcome destroyObjectEffect(const EffectCall& call) {
    for (GameObj* object : objectsOnSquare(call.x, call.y)) object->destroy();
    return EffectOutcome::Continue;
}

EffectOutcome summonEffect(const EffectCall& call) {
    if (!g_currentLevel) return EffectOutcome::Continue;
    MonsterDef* definition = findMonsterDefByName(call.effect->monsterType);
    int x = 0, y = 0;
    if (!definition || !summonSquare(call.x, call.y, &x, &y)) return EffectOutcome::Continue;
    Monster* summoned = new Monster(definition);
    summoned->placeAt(x, y, g_currentLevel, 0);
    const bool byHero = isHero(call.caster);
    summoned->tame = byHero ? 1 : 0;
    if (byHero) summoned->allied = 1;
    if (!g_player) return EffectOutcome::Continue;
    if (g_player->charmedAlly) {
        if (!byHero) return EffectOutcome::Continue;
        queueDestroy(g_player->charmedAlly);
        g_player->charmedAlly = nullptr;
    }
    if (byHero) g_player->charmedAlly = summoned;
    return EffectOutcome::Continue;
}

EffectOutcome digEffect(const EffectCall& call) {
    if (!g_currentLevel || !g_currentLevel->inMap(call.x, call.y)) return EffectOutcome::Continue;
    Square* square = g_currentLevel->squareAt(call.x, call.y);
    if (square->terrain != kTerrainWall && square->terrain != kTerrainVoid) return EffectOutcome::Continue;
    square->terrain = kTerrainFloor;
    if (call.y > 0) {
        Square* above = g_currentLevel->squareAt(call.x, call.y - 1);
        if (above->terrain == kTerrainVoid) above->terrain = kTerrainWall;
    }
    g_currentLevel->invalidateSight();
    return EffectOutcome::Continue;
}

EffectOutcome magicMappingEffect(const EffectCall& call) {
    if (!g_currentLevel) return EffectOutcome::Continue;
    const int amount = call.effect->amount;
    for (int x = 0; x < g_currentLevel->width; ++x) {
        for (int y = 0; y < g_currentLevel->height; ++y) {
            if (amount != 0 && !oneChanceIn(static_cast<unsigned>(amount))) continue;
            Square* square = g_currentLevel->squareAt(x, y);
            square->mapped = 1;
            square->explored = 1;
        }
    }
    return EffectOutcome::Continue;
}

EffectOutcome ringEffect(const EffectCall& call) {
    if (!g_currentLevel) return EffectOutcome::Continue;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int x = call.x + dx, y = call.y + dy;
            if (!g_currentLevel->canEnterSquare(g_player, x, y, true, false) || !mayBuildOn(x, y)) continue;
            (new RingOfProtection(g_currentLevel, call.effect->turns, dx, dy))->placeAt(x, y, g_currentLevel, 0);
        }
    }
    return EffectOutcome::Continue;
}

EffectOutcome createEffect(const EffectCall& call) {
    if (!g_currentLevel || !mayBuildOn(call.x, call.y)) return EffectOutcome::Continue;
    const int turns = call.effect->permanent ? -1 : call.effect->turns;
    (new Blocker(g_currentLevel, turns, call.effect->objectSprite))->placeAt(call.x, call.y, g_currentLevel, 0);
    return EffectOutcome::Continue;
}

EffectOutcome riftEffect(const EffectCall& call) {
    if (!g_currentLevel || !mayBuildOn(call.x, call.y)) return EffectOutcome::Continue;
    (new Rift(call.effect->amount))->placeAt(call.x, call.y, g_currentLevel, 0);
    return EffectOutcome::Continue;
}
