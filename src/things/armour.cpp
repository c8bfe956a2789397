/*
 * Puts wearable items on and off the hero. `use` picks a slot, takes off what is worn there, frees
 * this item from pack, belt or hand, fills the slot and calls `onEquip`; the replaced piece is put
 * away last. `onEquip` adds the definition's bonuses straight into the hero's arrays and
 * `onUnequip` subtracts the same numbers, so the two must stay mirror images. `bonusHeld_` records
 * whether the bonuses are in. An artifact's powers travel apart from them, as a buff.
 */
#include "things/armour.h"

#include <algorithm>

#include "creatures/hero_hand.h"
#include "creatures/hero_skills.h"
#include "creatures/player.h"
#include "platform/log.h"
#include "platform/random.h"
#include "things/inventory.h"
#include "creatures/world_tick.h"
#include "things/tutorial_steps.h"

namespace {

const SerializableRegistrar<Armour> registerArmour("Armour");

bool isRingOrAmulet(int slotCode) { return slotCode == 3 || slotCode == 4 || slotCode == kArmourNeck; }

// The hero's role pointer of an equipment slot; slots 3, 4 and 6 have none.
Item** armourRole(Player* hero, int slot) {
    switch (slot) {
    case kEquipTorso: return &hero->armourInSlot0;
    case kEquipFirstHand: return &hero->armourInSlot1;
    case kEquipSecondHand: return &hero->armourInSlot2;
    case kEquipHead: return &hero->armourInSlot5;
    case kEquipFeet: return &hero->armourInSlot7;
    default: return nullptr;
    }
}

// Adds for `sign` 1 and takes away for -1. Both arrays share N, so a pair of different lengths
// does not compile.
template <size_t N>
void addInto(int (&to)[N], const int (&from)[N], int sign) {
    for (size_t i = 0; i < N; ++i) to[i] += sign * from[i];
}

// Where a replaced piece goes when the new one came from neither the pack nor the belt, or the
// pack has no room: the hand when it is empty, else the hero's square.
void keepReplaced(Item* replaced) {
    if (!replaced || addItemToInventory(replaced, 0)) return;
    if (!g_heldItem) {
        g_heldItem = replaced;
        return;
    }
    Player* hero = g_player;
    if (hero && hero->GameObj::level) replaced->placeAt(hero->x, hero->y, hero->GameObj::level, 1);
}

}  // namespace

Armour* asArmour(Item* item) {
    // The type word is tested first; the cast then yields null if the object's class does not
    // agree with it.
    if (!item || item->type != kItemArmour) return nullptr;
    return dynamic_cast<Armour*>(item);
}

Armour::Armour(ItemDef* definition) {
    type = kItemArmour;
    def = definition;
    kind = definition ? definition->index : 0;
    initFromDef();
    // Runs after `initFromDef`, because `makeArtifact` copies the item's icon into the buff.
    // `gameRand` gives 0 to 32767, so a draw of 10922 makes 1 power, 10923 makes 2 and 32767 makes
    // 3.
    if (definition && definition->randoms == 1 && isRingOrAmulet(definition->armourSlot)) {
        isArtifactFlag = 1;
        makeArtifact(&artifactInfo, 1 + gameRand() / 10923, this);
    }
}

Armour::Armour(SaveReader& in) : EquipmentItem(in) {
    readKind(in, g_armourDefs, KindMatch::Last, "Armour");
    logDebug("read armour subtype " + std::to_string(kind));
    // The words have to be consumed even though `initFromDef` overwrites them below; skipping them
    // would shift the artifact flag and all that follows.
    for (int& value : resistances) value = in.readInt();
    isArtifactFlag = in.readInt();
    if (isArtifactFlag) artifactInfo.load(in);
    if (in.failed()) return;
    initFromDef();
}

void Armour::save(SaveWriter& out) {
    Item::save(out);
    out.writeInt(kind);
    for (int value : resistances) out.writeInt(value);
    out.writeInt(isArtifactFlag);
    if (isArtifactFlag) artifactInfo.save(out);
}

int Armour::getTypeId() { return getSerializableRegistry()->findTypeId("Armour"); }

void Armour::initFromDef() {
    if (!def) return;
    if (!def->iconFile.empty()) {
        setIcon(def->iconFile);
        showIconFrame(def->iconNo);
    }
    ac = def->ac;
    std::copy(std::begin(def->resistances), std::end(def->resistances), resistances);
    resistBonus = def->resistBonus;
    dodgeBonus = def->dodgeBonus;
    // Matters after a load, when the buff has been read before the icon is set. In the other
    // constructor the flag is still 0 here and `makeArtifact` sets the buff's icon.
    if (isArtifactFlag && artifactInfo.stats) artifactInfo.stats->iconSprite = icon;
}

// Shields fit either hand and rings either ring slot; the other codes have one slot each. A slot
// outside 0..7 or a missing definition fits nowhere.
bool Armour::canEquipIn(int slot) {
    if (!def || slot < 0 || slot > 7) return false;
    switch (def->armourSlot) {
    case kArmourTorso: return slot == kEquipTorso;
    case 1:
    case 2: return slot == kEquipFirstHand || slot == kEquipSecondHand;
    case 3:
    case 4: return slot == kEquipFirstRing || slot == kEquipSecondRing;
    case kArmourHead: return slot == kEquipHead;
    case kArmourNeck: return slot == kEquipNeck;
    case kArmourFeet: return slot == kEquipFeet;
    default: return false;
    }
}

int Armour::use() {
    Player* hero = g_player;
    if (!hero || !def) return 0;
    int slot = -1;
    switch (def->armourSlot) {
    case kArmourTorso: slot = kEquipTorso; break;
    case 1:
    case 2:
        // The second slot of a pair is filled before the first. With both taken `slot` stays -1
        // and the method returns 0 before anything has been changed.
        if (!*hero->equipmentSlot(kEquipSecondHand)) slot = kEquipSecondHand;
        else if (!*hero->equipmentSlot(kEquipFirstHand)) slot = kEquipFirstHand;
        break;
    case 3:
    case 4:
        if (!*hero->equipmentSlot(kEquipSecondRing)) slot = kEquipSecondRing;
        else if (!*hero->equipmentSlot(kEquipFirstRing)) slot = kEquipFirstRing;
        break;
    case kArmourHead: slot = kEquipHead; break;
    case kArmourNeck: slot = kEquipNeck; break;
    case kArmourFeet: slot = kEquipFeet; break;
    default: break;
    }
    if (slot < 0) return 0;
    // Body armour, helmets, amulets and shoes replace what is worn; the pairs were free.
    Item* replaced = hero->unequipSlot(slot);
    const bool fromPack = isInInventoryGrid(this);
    bool onBelt = false;
    // A piece used from the belt swaps places with the worn one; if nothing was worn, the belt
    // entry becomes null.
    for (Item*& beltSlot : hero->belt) {
        if (beltSlot != this) continue;
        beltSlot = replaced;
        onBelt = true;
    }
    // Leaving the pack before `keepReplaced` runs gives the old piece the chance to use the room
    // this one took.
    if (fromPack) {
        removeItemFromInventory(this);
        inInventory = 0;
    }
    // The hand must be emptied before `keepReplaced`, which puts the old piece there when the pack
    // is full.
    if (g_heldItem == this) g_heldItem = nullptr;
    *hero->equipmentSlot(slot) = this;
    onEquip(slot);
    // From the belt, the old piece already sits in the belt entry; storing it again would list it
    // in two places.
    if (!onBelt) keepReplaced(replaced);
    return 1;
}

void Armour::onEquip(int slot) {
    Player* hero = g_player;
    if (!hero) return;
    if (Item** role = armourRole(hero, slot)) *role = this;
    // A second `onEquip` without an `onUnequip` between them adds nothing more.
    if (!bonusHeld_ && def) {
        bonusHeld_ = true;
        addInto(hero->secondaryBonus, def->secondaryBonus, 1);
        addInto(hero->primaryBonus, def->primaryBonus, 1);
        // The bonus is counted in both arrays, so `subtractHeldBonus` has to lower both.
        for (int i = 0; i < kSkillCount; ++i) {
            hero->skillBonus[i] += def->skillBonus[i];
            hero->skillLevel[i] += def->skillBonus[i];
        }
    }
    // Applied before the recomputation so that the new statistics are worked out with the buff in
    // place. A buff the hero already carries is not added twice.
    applyArtifactBuff();
    hero->recomputeStats();
    if (g_tutorialMode) tutorialTrigger(kTutorialEquipItem, "Armour");
}

void Armour::onUnequip(int slot) {
    Player* hero = g_player;
    if (!hero) return;
    if (isArtifactFlag) takeArtifactBuffOffHero(artifactInfo);
    Item** role = armourRole(hero, slot);
    // Cleared only while it still points here, so a piece that has since taken over the role keeps
    // it.
    if (role && *role == this) *role = nullptr;
    subtractHeldBonus(*hero);
    bonusHeld_ = false;
    hero->recomputeStats();
    if (g_tutorialMode) tutorialTrigger(kTutorialDeequipItem, "Armour");
}

// Being const, it leaves `bonusHeld_` set. Whoever goes on using the item must clear the flag
// afterwards, as `onUnequip` does, or the next call subtracts again.
void Armour::subtractHeldBonus(Player& hero) const {
    if (!bonusHeld_ || !def) return;
    addInto(hero.secondaryBonus, def->secondaryBonus, -1);
    addInto(hero.primaryBonus, def->primaryBonus, -1);
    for (int i = 0; i < kSkillCount; ++i) {
        hero.skillBonus[i] -= def->skillBonus[i];
        hero.skillLevel[i] -= def->skillBonus[i];
    }
}

void Armour::applyArtifactBuff() {
    if (isArtifactFlag) applyArtifactBuffToHero(artifactInfo, this);
}

int Armour::getValue() {
    const int base = Item::getValue();
    return isArtifactFlag ? artifactValue(artifactInfo, base, false) : base;
}


std::string Armour::getDescriptionText() {
    std::string text = def ? def->description : std::string();
    if (!isArtifactFlag) return text;
    text += "\n\n" + artifactInfo.artifactDescription;
    if (!artifactInfo.extraText.empty()) text += artifactInfo.extraText + "\n\n";
    return text;
}

std::string Armour::getTypeName() {
    // Without a definition the switch gets -1 and falls to the plain "Armor".
    switch (def ? def->armourSlot : -1) {
    case kArmourTorso: return "Armor (Torso)";
    case 1:
    case 2: return "Armor (Shield)";
    case 3:
    case 4: return "Armor (Ring)";
    case kArmourHead: return "Armor (Head)";
    case kArmourNeck: return "Armor (Amulet)";
    case kArmourFeet: return "Armor (Shoes)";
    default: return "Armor";
    }
}

std::string Armour::getDisplayName() {
    return definitionOrArtifactName();
}

// The halving drops the remainder: level 7 shows 3. Level 25 gives 12, which the drawing code
// clamps to 10.
void Armour::drawIcon(int x, int y) { drawEquipmentNumeral(x, y, getLevel() / 2, isArtifactFlag != 0); }
