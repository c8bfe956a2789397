// The hero's turn upkeep and what happens when he stands on a square: regeneration, polymorph
// and water walking running out, buffs that end when he moves, and what the square holds.
#include "creatures/player.h"

#include <algorithm>
#include <vector>

#include "creatures/event_music.h"
#include "creatures/world_tick.h"
#include "engine/dungeon_music.h"
#include "engine/eye_candy.h"
#include "engine/sound.h"
#include "engine/sprite_cache.h"
#include "levels/level.h"
#include "levels/visual_effects.h"
#include "things/inventory.h"
#include "things/shop.h"
#include "world/text_db.h"
#include "world/tweak_db.h"

namespace {

// Turns between two points regained: the tuning value less the regeneration statistic, never
// below one.
int regenerationPeriod(const char* tweak, int regeneration) {
    // A negative statistic lengthens the wait: a tuning value of 10 with a regeneration of -3
    // gives 13 turns, with 4 it gives 6, and with 10 or more it stops at 1.
    const int period = getTweakInt(tweak) - regeneration;
    return period < 2 ? 1 : period;
}

}  // namespace

// Works in two passes, because erasing from the list while walking it would invalidate the loop's
// iterator.
void Player::endBuffsThatEndOnMoving() {
    std::vector<Buff*> ending;
    for (Buff* buff : buffs) {
        if (buff->destroyOnMove) ending.push_back(buff);
    }
    for (Buff* buff : ending) {
        // Undone first: deleting it alone would leave its modifiers on him for good.
        removeBuff(buff);
        // Relies on removeBuff leaving the pointer in the list: erase must not be handed end().
        buffs.erase(std::find(buffs.begin(), buffs.end(), buff));
        delete buff;
    }
}

void Player::onTurn() {
    Hittable::onTurn();
    regenerate();
    // A sleeper still regenerates, but his polymorph and water walking do not run down and his
    // statistics stay as last computed.
    if (sleepTurns >= 1) return;
    recomputeStats();
    // Zero means not polymorphed; the test before the decrement makes the restoration happen once,
    // on the step from 1 to 0.
    if (polymorphTurns > 0 && --polymorphTurns == 0) restoreFromPolymorph();
    if (waterWalkTurns > 0 && --waterWalkTurns == 0) {
        Level* map = GameObj::level;
        if (map && map->inMap(x, y) && map->squareAt(x, y)->terrain == kTerrainWater) drown();
    }
}

void Player::regenerate() {
    ++hpRegenCounter;
    ++mpRegenCounter;
    if (hpRegenCounter >= regenerationPeriod("hpregenturns", secondaryTotal[kStatLifeRegen])) {
        // A vampire heals only by drinking.
        if (hp < secondaryTotal[kStatLife] && skillLevel[kSkillVampirism] == 0) ++hp;
        // Reset even when no point was gained, so turns spent at full life are not saved up for a
        // later wound.
        hpRegenCounter = 0;
    }
    if (mpRegenCounter >= regenerationPeriod("spregenturns", secondaryTotal[kStatManaRegen])) {
        if (mp < secondaryTotal[kStatMana]) {
            Sprite* leyline = getOrLoadAnimation("leyline", "sprites/sfx/manafount/manafont", 7, 0, 50, true);
            spawnEyeCandyOn(&bob, leyline, 1, 0);
            ++mp;
        }
        mpRegenCounter = 0;
    }
}

void Player::drown() {
    playSound("fountain");
    interrupted = true;
    destinationMarker.removeFromTiles();
    hp = 0;
    deathCause = "when his Water Walking spell ran out";
    die(getOrLoadSprSprite("playerDrownR", "sprites/hero/hero_drown_r.spr", nullptr, false, false, false));
}

void Player::passSleepingTurns() {
    while (sleepTurns > 0 && !dead) {
        playAnimationForTime(&bob, sprites[kHeroSleep], 250);
        // Counted down before endTurn, so the last sleeping turn already runs with 0. Paralysis
        // below counts afterwards, and its last turn still runs with 1.
        --sleepTurns;
        endTurn();
    }
    setIdleSprite();
}

void Player::passParalysedTurns() {
    while (paralysedTurns > 0) {
        endTurn();
        --paralysedTurns;
    }
}

void checkHeroTile() {
    Player* hero = g_player;
    Level* map = g_currentLevel;
    if (!hero || !map || hero->GameObj::level != map || !map->inMap(hero->x, hero->y)) return;
    Square* square = map->squareAt(hero->x, hero->y);
    hero->roomIndex = square->roomIndex;

    const bool onShopFloor = square->terrain == kTerrainShopFloor;
    // While the alarm is on, g_heroInShop stays 0 on entering, so stepping out again runs neither
    // the theft check nor endEventTune.
    if (onShopFloor && !g_heroInShop && !map->shopAlarm) {
        playMusic("tunes/shop-open.ogg", "tunes/shop-repeat.ogg");
        g_musicOverride = true;
        g_heroInShop = 1;
    } else if (!onShopFloor && g_heroInShop) {
        g_heroInShop = 0;
        if (hasUnpaidItems()) {
            catchThiefLeavingShop();
        } else {
            endEventTune();
        }
    }

    // An empty list offers nothing.
    if (!g_randomTexts.empty()) addAmbientMessage(pickWord(g_randomTexts));

    const int atX = hero->x, atY = hero->y;
    // A copy, because a step may add or remove objects on the square. Once one of them has moved
    // him or changed the level, the rest are no longer under him and the loop stops.
    const std::vector<GameObj*> standing(square->objects.begin(), square->objects.end());
    for (GameObj* object : standing) {
        if (g_currentLevel != map || hero->x != atX || hero->y != atY) break;
        object->onPlayerStep();
    }
}
