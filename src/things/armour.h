#pragma once
// Armour: every wearable thing that is not a weapon (body armour, shields, rings, helmets,
// amulets and shoes). Worn, it adds its definition's armour, resistance, stat and skill bonuses to
// the hero; rings and amulets of a definition with random powers are made as random artifacts.

#include <string>

#include "things/equipment_item.h"

class Armour : public EquipmentItem {
public:
    // An armour of the definition; a ring or amulet whose definition has random powers becomes an
    // artifact with 1 to 3 powers.
    explicit Armour(ItemDef* definition);
    // Finds the last armour definition of the saved kind (none refuses the load); the copied
    // values are the definition's again, whatever the save held.
    explicit Armour(SaveReader& in);

    // The base record, the kind, the resistances, the artifact flag and, for an artifact, its
    // record.
    void save(SaveWriter& out) override;
    int getTypeId() override;
    // Puts it on: body armour, helmets, amulets and shoes replace what is worn, which returns to
    // where this one came from; shields and rings only fill a free slot of their pair. 1 when it
    // was put on, else 0.
    int use() override;
    bool canEquipIn(int slot) override;
    // Sets the hero's role pointer of the slot, adds the definition's bonuses, applies the
    // artifact buff and recomputes his statistics. The caller fills the equipment entry.
    void onEquip(int slot) override;
    // Takes the artifact buff off, clears the role pointer and subtracts what onEquip added. The
    // caller empties the equipment entry.
    void onUnequip(int slot) override;
    void subtractHeldBonus(Player& hero) const override;
    int getValue() override;
    std::string getDescriptionText() override;
    std::string getTypeName() override;
    std::string getDisplayName() override;
    // Half the definition's level clamped to 0..10, or "!" for an artifact.
    void drawIcon(int x, int y) override;

    // Pictures and copied values from the definition; the artifact buff's icon.
    void initFromDef();
    // For an artifact, its buff held by this item goes onto the hero.
    void applyArtifactBuff();

    int ac = 0;
    int resistances[kDamageTypeCount] = {};
    int resistBonus = 0;
    int dodgeBonus = 0;

private:
    // Whether onEquip's bonuses are in the hero's arrays, so that they are taken out only once.
    bool bonusHeld_ = false;
};

// The item as armour, or null when it is none.
Armour* asArmour(Item* item);
