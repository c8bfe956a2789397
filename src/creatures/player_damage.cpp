// Harm done to the hero: every blow, spell, trap, bleeding and burning passes through here. Life
// falls, warnings sound at a half and a quarter of his life, brittle buffs wear, the cause is kept,
// and at no life left he dies: his death animation, the death music and the achievements of the
// game-platform client (none on this platform).
#include "creatures/player.h"

#include <cstdio>
#include <utility>

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "engine/animation_queue.h"
#include "engine/dungeon_music.h"
#include "engine/frame_port.h"
#include "engine/sound.h"
#include "engine/sprite.h"
#include "levels/level.h"
#include "levels/visual_effects.h"
#include "platform/log.h"
#include "platform/achievements.h"
#include "platform/input.h"
#include "platform/random.h"
#include "things/decorations.h"

namespace {

struct DeathAchievement {
    const char* cause;
    const char* achievement;
};

// Matched exactly, letter case included.
const DeathAchievement kDeathAchievements[] = {
    {"by a Burrowling", "ACHIEVEMENT_DEATH_BY_BURROWLING"},
    {"by a Sickly Burrowling", "ACHIEVEMENT_DEATH_BY_SICKLY_BURROWLING"},
    {"by a Enraged Burrowling", "ACHIEVEMENT_DEATH_BY_ENRAGED_BURROWLING"},
    {"by a Burrowling Commando", "ACHIEVEMENT_DEATH_BY_BURROWLING_COMMANDO"},
    {"by a Arch Burrowling", "ACHIEVEMENT_DEATH_BY_ARCH_BURROWLING"},
};

const char* const kCriticalWarnings[] = {"healthcritical1", "healthcritical2", "healthcritical3"};
const char* const kLowWarnings[] = {"healthlow1", "healthlow2"};

// A warning when life has just fallen below a quarter of its maximum, else when it has just fallen
// below a half: one sound, never both.
void warnOfFallingLife(int before, int after, int maximum) {
    const int quarter = maximum / 4;
    const int half = maximum / 2;
    if (after < quarter && before >= quarter) {
        playSound(kCriticalWarnings[randomBelow(3)]);
    } else if (after < half && before >= half) {
        playSound(kLowWarnings[randomBelow(2)]);
    }
}

void unlockDeathAchievement(const std::string& cause) {
    for (const DeathAchievement& entry : kDeathAchievements) {
        if (cause == entry.cause) unlockAchievement(entry.achievement);
    }
}

}  // namespace

bool Player::takeDamage(int amount, std::string cause, int damageType, int) {
    if (dead) return false;
    interrupted = true;
    destinationMarker.removeFromTiles();
    hpRegenCounter = 0;
    const int before = hp;
    hp -= amount;  // a negative amount heals
    const int maximum = secondaryTotal[kStatLife];
    warnOfFallingLife(before, hp, maximum);
    logDebug("Player takes " + std::to_string(amount) + " damage! Remaining HP: " + std::to_string(hp) + "/" + std::to_string(maximum));
    leaveSplat();
    if (hp < 0) hp = 0;
    if (hp > 0) {
        setHitSprite();
        postGameEvent({GameEventKind::kHeroHurt});
    }
    deathCause = cause;
    wearBrittleBuffs();
    if (hp > 0) {
        setIdleSprite();
        return true;
    }
    Sprite* death = sprites[kHeroDie];
    if (damageType == kToxic) {
        death = sprites[facing == kFacingLeft ? kHeroDieByPoisonLeft : kHeroDieByPoisonRight];
    }
    die(death);
    return true;
}

bool Player::takeDamage2(Hittable*, int amount, std::string cause, int damageType, int extra) {
    return takeDamage(amount, std::move(cause), damageType, extra);
}

void Player::leaveSplat() {
    Level* map = g_currentLevel;
    if (!map || GameObj::level != map || !map->inMap(x, y)) return;
    // A vampire bleeds ichor, anyone else blood.
    if (skillLevel[kSkillVampirism] >= 1) {
        queueSplat(map, x, y, "ichor", 0);
    } else {
        queueSplat(map, x, y, "blood", randomBelow(6));
    }
}

void Player::wearBrittleBuffs() {
    for (Buff* buff : buffs) {
        if (buff->brittle <= 0) continue;
        if (--buff->brittle != 0) continue;
        // The next buff update takes it off.
        buff->turnsLeft = 0;
        buff->attacks = 0;
        buff->manaUpkeep = 0;
        buff->removeNow = 1;
    }
}

void Player::die(Sprite* animation) {
    dead = 1;
    playMusic("tunes/death-open.ogg", "tunes/death-repeat.ogg");
    // No dungeon tune may replace it.
    g_musicOverride = true;
    unlockDeathAchievement(deathCause);
    g_framePort.flushInput();
    g_heldItem = nullptr;
    // A hit animation asked for earlier this turn must not wake the body.
    cancelAnimationsOf(&bob);
    playAnimationBlocking(&bob, animation);
    bob.animating = 0;
    bob.loop = 0;
    bob.frame = animation && animation->frameCount > 0 ? animation->frameCount - 1 : 0;
    bob.finished = 1;
    bob.locked = 1;
    diedAtTicks = getTicksLogged();
}
