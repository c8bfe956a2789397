// The hero acting on a neighbouring square: a monster there is attacked through its own
// activation; otherwise he swings at the empty square, with the animation of the weapon he holds.
#include "creatures/player.h"

#include <vector>

#include "creatures/combat.h"
#include "creatures/monster.h"
#include "engine/sound.h"
#include "levels/level.h"
#include "levels/visual_effects.h"
#include "things/weapon.h"

namespace {

// The first swing animation of a weapon class's set (up, left, right, down follow); -1 for a
// class with no set of its own.
int swingSetOfClass(int weaponClass) {
    switch (weaponClass) {
    case 0:
        return kHeroAttackSword;
    case 1:
        return kHeroAttackAxe;
    case 2:
        return kHeroAttackMace;
    case 3:
        return kHeroAttackStaff;
    default:
        return -1;
    }
}

// The set of the weapon in the first hand that has one, else the unarmed set.
int swingSet(Item* first, Item* second) {
    for (Item* item : {first, second}) {
        Weapon* weapon = asWeapon(item);
        if (!weapon) continue;
        const int set = swingSetOfClass(weapon->skill());
        if (set >= 0) return set;
    }
    return kHeroAttackUnarmed;
}

}  // namespace

void Player::attackCell(int cellX, int cellY) {
    if (Level* map = g_currentLevel) {
        // Attacking may change the list (a monster dies, another steps in).
        const std::vector<Monster*> monsters = map->monsters;
        for (Monster* monster : monsters) {
            if (monster->x == cellX && monster->y == cellY && monster->activate()) return;
        }
    }
    playAttackAnimation(cellX, cellY, "");
}

void Player::playAttackAnimation(int targetX, int targetY, const std::string& sound) {
    const int dx = targetX - x, dy = targetY - y;
    // Within a set: up, left, right, down.
    int within, newFacing;
    if (dx == -1 && dy == 0) {
        within = 1;
        newFacing = kFacingLeft;
    } else if (dx == 1 && dy == 0) {
        within = 2;
        newFacing = kFacingRight;
    } else if (dx == 0 && dy == 1) {
        within = 3;
        newFacing = kFacingDown;
    } else if (dx == 0 && dy == -1) {
        within = 0;
        newFacing = kFacingUp;
    } else {
        return;
    }
    playSound("swing");
    playAnimationBlocking(&bob, sprites[swingSet(weaponInSlot1, weaponInSlot2) + within]);
    facing = newFacing;
    setIdleSprite();
    if (!sound.empty()) playSound(sound.c_str());
}
