// The hero's statistics: derived afresh from his effective skill levels, the abilities he has
// learned and the buffs he carries, never stored as such.
#include "creatures/player.h"

#include <algorithm>

#include "creatures/skill_db.h"
#include "things/armour.h"
#include "things/weapon.h"

namespace {

// Applies a bonus and a percentage to a formula's value.
int scaled(int formula, int bonus, int percent) { return (formula + bonus) * percent / 100; }

// The hero's secondaries: a monster's, and sneakiness and trap sense besides.
void heroSecondaryFormulas(const int p[kPrimaryStatCount], int s[kSecondaryStatCount]) {
    secondaryStatsFromPrimaries(p, s);
    s[kStatSneakiness] = static_cast<int>((p[kStatSavvy] + p[kStatAgility]) * 1.5 * 0.5);
    s[kStatTrapSense] = 1;
}

// Regeneration may go below zero (a slower clock); nothing else may.
bool mayBeNegative(int secondary) { return secondary == kStatLifeRegen || secondary == kStatManaRegen; }

// Weapon skills (0..5) count through the weapons in hand, Dual Wielding and Shield Bearer not at
// all; Unarmed Combat only with both hands empty.
bool countsAsPassive(int tree, bool handsEmpty) {
    return (tree >= 9 && tree < kSkillCount) || (tree == kSkillUnarmedCombat && handsEmpty);
}

template <size_t N>
void addArray(int (&to)[N], const int (&from)[N]) {
    for (size_t i = 0; i < N; ++i) to[i] += from[i];
}

}  // namespace

void Player::recomputeStats() {
    groupF = groupW = groupR = 0;
    for (int skill = 0; skill < kSkillCount; ++skill) {
        switch (skillArchetype(skill)) {
        case kFighter:
            groupF += skillLevel[skill];
            break;
        case kWizard:
            groupW += skillLevel[skill];
            break;
        case kRogue:
            groupR += skillLevel[skill];
            break;
        }
    }

    int formula[kPrimaryStatCount];
    primaryStatsForArchetypes(groupF, groupW, groupR, formula);
    for (int i = 0; i < kPrimaryStatCount; ++i) {
        primaryTotal[i] = std::max(0, scaled(formula[i], primaryBonus[i], primaryPercent[i]));
    }

    std::fill(std::begin(damage), std::end(damage), 0);
    std::fill(std::begin(resistance), std::end(resistance), 0);
    std::fill(std::begin(weaponSlot1Damage), std::end(weaponSlot1Damage), 0);
    std::fill(std::begin(weaponSlot8Damage), std::end(weaponSlot8Damage), 0);

    int secondary[kSecondaryStatCount];
    heroSecondaryFormulas(primaryTotal, secondary);
    for (int j = 0; j < kSecondaryStatCount; ++j) {
        const int total = scaled(secondary[j], secondaryBonus[j], secondaryPercent[j]);
        secondaryTotal[j] = mayBeNegative(j) ? total : std::max(0, total);
    }

    // Learned abilities come after the percentages and the clamping, and their primary bonuses
    // do not feed the secondaries.
    const bool handsEmpty = !weaponInSlot1 && !weaponInSlot2;
    for (const auto& ability : g_abilityDefs) {
        const int tree = ability->skill;
        if (tree < 0 || tree >= kSkillCount || !countsAsPassive(tree, handsEmpty)) continue;
        if (ability->level >= skillLevel[tree]) continue;
        addArray(secondaryTotal, ability->secondaryBuffs);
        addArray(primaryTotal, ability->primaryBuffs);
        addArray(damage, ability->damageBuffs);
        addArray(resistance, ability->resistBuffs);
    }
    addWeaponSkillAbilities(asWeapon(weaponInSlot1), weaponSlot1Damage);
    addWeaponSkillAbilities(asWeapon(weaponInSlot2), damage);
    addWeaponSkillAbilities(asWeapon(rangedWeapon), weaponSlot8Damage);

    for (const Buff* buff : buffs) {
        if (buff == leavingBuff) continue;
        // A weapon's artifact damage is already in the weapon's own.
        const bool fromWeapon = buff->fromItem && buff->sourceItem && buff->sourceItem->type == kItemWeapon;
        for (int type = 0; type < kDamageTypeCount; ++type) {
            resistance[type] += buff->resistance[type];
            if (!fromWeapon) damage[type] += buff->damage[type];
        }
    }

    addWornArmour();

    if (hp > secondaryTotal[kStatLife]) hp = secondaryTotal[kStatLife];
    if (mp > secondaryTotal[kStatMana]) mp = secondaryTotal[kStatMana];
}

void Player::addWeaponSkillAbilities(Weapon* weapon, int (&damageInto)[kDamageTypeCount]) {
    if (!weapon) return;
    const int tree = weapon->skill();
    for (const auto& ability : g_abilityDefs) {
        if (ability->skill != tree || ability->level >= skillLevel[tree]) continue;
        addArray(damageInto, ability->damageBuffs);
        addArray(resistance, ability->resistBuffs);
    }
}

void Player::addWornArmour() {
    Item* const worn[] = {armourInSlot5, armourInSlot0, armourInSlot2, armourInSlot1, *equipmentSlot(kEquipFirstRing),
                          *equipmentSlot(kEquipSecondRing), *equipmentSlot(kEquipNeck), armourInSlot7};
    for (Item* item : worn) {
        Armour* armour = asArmour(item);
        if (!armour) continue;
        secondaryTotal[kStatArmourAbsorption] += armour->ac;
        addArray(resistance, armour->resistances);
    }
}
