#pragma once
// Weapons: melee weapons held in a hand (equipment slots 1 and 2), crossbows in the launcher slot
// (8), and the stackable throwing weapons and ammunition carried on the belt. Held, a weapon adds
// its definition's bonuses and the bonuses of the hero's abilities of its skill; one of a skill he
// lacks, or two without Dual Wielding, put penalty buffs on him. Throwing weapons are thrown and
// bolts fired at a square or a monster; the attack rolls are combat's.

#include <string>

#include "things/equipment_item.h"

class Level;

extern const char* const kBadWeaponBuffName;
extern const char* const kHandsFullBuffName;

class Weapon : public EquipmentItem {
public:
    // A single weapon of the definition, its damage copied; throwing weapons and ammunition stack.
    explicit Weapon(ItemDef* definition);
    // The saved damage stays (artifact rolls raised it); a kind no weapon definition has refuses
    // the load.
    explicit Weapon(SaveReader& in);

    // The base record, the kind, the damage, the artifact flag and, for an artifact, its record.
    void save(SaveWriter& out) override;
    int getTypeId() override;
    // From the pack or the belt: a throwing weapon or bolt is readied for a target; a hand weapon
    // goes into a free hand, else takes the place of the weapon in the first (then the second)
    // hand, which returns to where this one came from. Always 0.
    int use() override;
    // Crossbows only in slot 8; throwing weapons and ammunition nowhere; the rest in slots 1, 2.
    bool canEquipIn(int slot) override;
    // Sets the hero's role pointer of the slot (slot 8 also fills equipment slot 8), the penalty
    // buffs, the artifact buff, and adds the definition's bonuses and those of the abilities of
    // its skill below his level, remembering exactly what it added. The caller fills the
    // equipment entry of slots 1 and 2.
    void onEquip(int slot) override;
    // Clears the role pointer, takes the artifact buff off, subtracts exactly what onEquip added
    // and drops the penalty buffs whose condition no longer holds. The caller empties the
    // equipment entry.
    void onUnequip(int slot) override;
    int getValue() override;
    std::string getDescriptionText() override;
    std::string getTypeName() override;
    std::string getDisplayName() override;
    // The definition's level clamped to 0..10, or "!" for an artifact.
    void drawIcon(int x, int y) override;
    // Throws a throwing weapon or fires a bolt at the square. 1 when it flew.
    int useAtSquare(int x, int y, GameObj* user) override;
    // Throws at a living monster (through the monster), or fires a bolt at it, which may drop
    // onto its square again.
    int useOn(GameObj* target, GameObj* user) override;

    // Pictures from the definition, the stackable flag by class, the artifact buff's icon.
    void setupSprite();
    // After the role pointer of the slot is set: the penalty buffs the hands now call for, and
    // the artifact buff.
    void updateWeaponPenalties(int slot);
    // The definition's weapon class (a sword without one).
    int weaponClass() const;
    // The skill that governs it.
    int skill() const;
    // The missile of a throw or a shot toward (x, y): the definition's for a throwing weapon, an
    // arrow by direction for ammunition; null for none.
    Sprite* missileSprite(int targetX, int targetY);

    int damage[kDamageTypeCount] = {};

private:
    // What onEquip added to the hero's bonus arrays, taken off again by onUnequip.
    struct HeldBonus {
        bool held = false;
        int secondary[kSecondaryStatCount] = {};
        int primary[kPrimaryStatCount] = {};
        int skill[kBuffSkillCount] = {};
    };
    void addHeldBonus();
    void removeHeldBonus();
    void subtractHeldBonus(Player& hero) const override;
    // A stack shrinks by one; the last shot deletes it.
    void spendOne();

    HeldBonus heldBonus_;
};

// The item as a weapon, or null when it is none.
Weapon* asWeapon(Item* item);

// Whether the hero holds in a hand a weapon of a skill he lacks, and whether he holds two weapons
// without Dual Wielding.
bool heroHasUnskilledWeapon();
bool heroHandsAreFull();
// The penalty buffs as the hero's turn and his equipping make them.
Buff* makeWeaponPenaltyBuff(const char* name);
// Adds the penalty buffs whose condition holds and that he lacks.
void applyWeaponPenaltiesToHero();
// The hero throws or fires toward (x, y): "bow", the animation set's picture of the facing
// toward it (east or west by column, else south when below, else north), then idle.
void playHeroShotToward(int firstAnimation, int x, int y);
// After a throw or shot at a monster: with the recovery chance (the tuning value and his Thrown
// Weapons abilities), a single weapon of the definition drops onto the landing square when it is
// free floor.
void dropRecoveredMissile(ItemDef* definition, Level* level, int x, int y);
