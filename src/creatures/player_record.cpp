// The hero's record in a saved game. He is an object of his level like any other; his record
// carries what he is, what he wears and carries, and the recipes he knows. A save file is outside
// input: counts, indices and every item's class are checked before anything is used.

#include "creatures/player.h"

#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "creatures/hero_skills.h"
#include "levels/level.h"
#include "things/inventory.h"
#include "things/item.h"
#include "things/toolkit.h"
#include "world/buff.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const SerializableRegistrar<Player> registerPlayer("Player");

// Beyond anything play gives a hero; small enough that a damaged count fails at once.
constexpr int kMostStoredBuffs = 100;
constexpr int kMostKnownRecipes = 10000;
constexpr int kRoleSlots = 11;
constexpr int kDeepestFacing = kFacingRight;
constexpr int kHardest = 2;
// Far beyond what play reaches; the statistics are worked out from these without overflowing.
constexpr int kMostSkillLevel = 100;
constexpr int kMostStatValue = 100000;
constexpr int kMostStatPercent = 1000;
constexpr int kMostBuffModifier = 1000;
// Life and mana while his buffs are taken back: far above any maximum, far below overflow.
constexpr int kOutOfHarmsWay = 1 << 28;

// The statistics that buffs move, as a save puts them back after writing them buff-free.
struct BuffedStats {
    int hp = 0, mp = 0, groupF = 0, groupW = 0, groupR = 0;
    std::vector<int> arrays;

    static std::vector<int*> fields(Player& hero, std::vector<size_t>& sizes) {
        std::vector<int*> out = {hero.damage,        hero.resistance,    hero.secondaryBonus,    hero.secondaryTotal,
                                 hero.primaryBonus,  hero.primaryTotal,  hero.skillBonus,        hero.skillLevel,
                                 hero.weaponSlot1Damage, hero.weaponSlot8Damage};
        sizes = {kDamageTypeCount, kDamageTypeCount, kSecondaryStatCount, kSecondaryStatCount, kPrimaryStatCount,
                 kPrimaryStatCount, kSkillCount,      kSkillCount,         kDamageTypeCount,    kDamageTypeCount};
        return out;
    }
    explicit BuffedStats(Player& hero) : hp(hero.hp), mp(hero.mp), groupF(hero.groupF), groupW(hero.groupW), groupR(hero.groupR) {
        std::vector<size_t> sizes;
        std::vector<int*> all = fields(hero, sizes);
        for (size_t i = 0; i < all.size(); ++i) arrays.insert(arrays.end(), all[i], all[i] + sizes[i]);
    }
    void restore(Player& hero) const {
        hero.hp = hp;
        hero.mp = mp;
        hero.groupF = groupF;
        hero.groupW = groupW;
        hero.groupR = groupR;
        std::vector<size_t> sizes;
        std::vector<int*> all = fields(hero, sizes);
        size_t at = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            std::copy(arrays.begin() + static_cast<long>(at), arrays.begin() + static_cast<long>(at + sizes[i]), all[i]);
            at += sizes[i];
        }
    }
};

// The hero as he would be without his buffs: their modifiers taken off as removing them would,
// but without what removing does besides (no harm, no death).
void takeOffBuffModifiers(Player& hero, const std::vector<Buff*>& buffs) {
    for (const Buff* buff : buffs) {
        for (int i = 0; i < kSecondaryStatCount; ++i) hero.secondaryBonus[i] -= buff->secondary[i];
        hero.hp -= buff->secondary[kStatLife];
        hero.mp -= buff->secondary[kStatMana];
        for (int i = 0; i < kPrimaryStatCount; ++i) hero.primaryBonus[i] -= buff->primary[i];
        for (int i = 0; i < kSkillCount; ++i) {
            hero.skillBonus[i] -= buff->skill[i];
            hero.skillLevel[i] -= buff->skill[i];
        }
    }
    // Life and mana as they are without the buffs, even where that is none or less: applying the
    // buffs again on loading adds exactly this back.
    const int hp = hero.hp, mp = hero.mp;
    hero.recomputeStats();
    hero.hp = hp;
    hero.mp = mp;
}

int sumOfBuffs(const std::vector<Buff*>& buffs, int stat) {
    int sum = 0;
    for (const Buff* buff : buffs) sum += buff->secondary[stat];
    return sum;
}

void writeInts(SaveWriter& out, const int* values, int count) {
    for (int i = 0; i < count; ++i) out.writeInt(values[i]);
}

void readInts(SaveReader& in, int* values, int count) {
    for (int i = 0; i < count; ++i) values[i] = in.readInt();
}

// A carried item: a presence byte, then its type id and record. Only an item that stands on no
// level may be carried; anything else refuses the load.
Item* readCarriedItem(SaveReader& in, const char* where) {
    GameObj* object = readOptionalObject(in);
    if (!object) return nullptr;
    Item* item = object->isItem() ? static_cast<Item*>(object) : nullptr;
    if (!item || object->level) {
        in.fail(std::string("the save file puts ") + (item ? "an item lying on a level" : "something that is no item") +
                " " + where);
        // What stands on a level is the level's to delete.
        if (!object->level) delete object;
        return nullptr;
    }
    return item;
}

void checkRange(SaveReader& in, int value, int low, int high, const char* what) {
    if (in.failed() || (value >= low && value <= high)) return;
    in.fail(std::string("the save file gives the hero ") + what + " " + std::to_string(value));
}

void checkRanges(SaveReader& in, const int* values, int count, int low, int high, const char* what) {
    for (int i = 0; i < count; ++i) checkRange(in, values[i], low, high, what);
}

}  // namespace

void Player::writeHeroFields(SaveWriter& out) {
    writeString(out, name);
    for (int value : {facing, difficulty, permadeath, score, gold, dead, waterWalkTurns}) out.writeInt(value);
    writeInts(out, skillBase, kSkillCount);
    writeInts(out, skillBonus, kSkillCount);
    writeInts(out, skillLevel, kSkillCount);
    writeInts(out, chosenSkills, kChosenSkillCount);
    for (int value : {unspentSkillPoints, experience, lifetimeExperience, hpRegenCounter, mpRegenCounter}) out.writeInt(value);
    writeInts(out, reservedWords, 3);
    for (int value : {hp, mp, level, herringTithe, secondaryBase[kStatLife], secondaryBase[kStatMana]}) out.writeInt(value);
    writeInts(out, primaryBase, kPrimaryStatCount);
    writeInts(out, primaryBonus, kPrimaryStatCount);
    writeInts(out, primaryPercent, kPrimaryStatCount);
    writeInts(out, primaryTotal, kPrimaryStatCount);
    writeInts(out, secondaryBase, kSecondaryStatCount);
    writeInts(out, secondaryBonus, kSecondaryStatCount);
    writeInts(out, secondaryPercent, kSecondaryStatCount);
    writeInts(out, secondaryTotal, kSecondaryStatCount);
    out.writeByte(roomIndex);
    for (int value : {pendingHpRegen, pendingMpRegen, anvilUses, levelVisitCounter, zooMonstersLeft}) out.writeInt(value);
}

void Player::readHeroFields(SaveReader& in) {
    name = readString(in);
    for (int* value : {&facing, &difficulty, &permadeath, &score, &gold, &dead, &waterWalkTurns}) *value = in.readInt();
    checkRange(in, facing, 0, kDeepestFacing, "the facing");
    checkRange(in, difficulty, 0, kHardest, "the difficulty");
    readInts(in, skillBase, kSkillCount);
    readInts(in, skillBonus, kSkillCount);
    readInts(in, skillLevel, kSkillCount);
    readInts(in, chosenSkills, kChosenSkillCount);
    for (int skill : chosenSkills) checkRange(in, skill, -1, kSkillCount - 1, "the chosen skill");
    for (int* value : {&unspentSkillPoints, &experience, &lifetimeExperience, &hpRegenCounter, &mpRegenCounter}) {
        *value = in.readInt();
    }
    readInts(in, reservedWords, 3);
    for (int* value : {&hp, &mp, &level, &herringTithe, &secondaryBase[kStatLife], &secondaryBase[kStatMana]}) {
        *value = in.readInt();
    }
    readInts(in, primaryBase, kPrimaryStatCount);
    readInts(in, primaryBonus, kPrimaryStatCount);
    readInts(in, primaryPercent, kPrimaryStatCount);
    readInts(in, primaryTotal, kPrimaryStatCount);
    readInts(in, secondaryBase, kSecondaryStatCount);
    readInts(in, secondaryBonus, kSecondaryStatCount);
    readInts(in, secondaryPercent, kSecondaryStatCount);
    readInts(in, secondaryTotal, kSecondaryStatCount);
    for (const int* skills : {skillBase, skillBonus, skillLevel}) {
        checkRanges(in, skills, kSkillCount, -kMostSkillLevel, kMostSkillLevel, "the skill level");
    }
    for (const int* stats : {primaryBase, primaryBonus, primaryTotal}) {
        checkRanges(in, stats, kPrimaryStatCount, -kMostStatValue, kMostStatValue, "the statistic");
    }
    for (const int* stats : {secondaryBase, secondaryBonus, secondaryTotal}) {
        checkRanges(in, stats, kSecondaryStatCount, -kMostStatValue, kMostStatValue, "the statistic");
    }
    checkRanges(in, primaryPercent, kPrimaryStatCount, 0, kMostStatPercent, "the percentage");
    checkRanges(in, secondaryPercent, kSecondaryStatCount, 0, kMostStatPercent, "the percentage");
    checkRange(in, hp, -kMostStatValue, kMostStatValue, "the life");
    checkRange(in, mp, -kMostStatValue, kMostStatValue, "the mana");
    roomIndex = in.readByte();
    for (int* value : {&pendingHpRegen, &pendingMpRegen, &anvilUses, &levelVisitCounter, &zooMonstersLeft}) {
        *value = in.readInt();
    }
}

void Player::writeCarriedItems(SaveWriter& out) {
    // What he wears: the role of each hand, the launcher and the armour pieces, then the rings and
    // the neck. Each with its type id, so any class the items bring can be worn.
    Item* worn[kRoleSlots] = {weaponInSlot2, weaponInSlot1, rangedWeapon, armourInSlot2, armourInSlot1, armourInSlot0,
                              armourInSlot5, armourInSlot7, equippedIn(kEquipSecondRing), equippedIn(kEquipFirstRing),
                              equippedIn(kEquipNeck)};
    for (Item* item : worn) writeOptionalObject(out, item);
    for (Item* item : belt) writeOptionalObject(out, item);
    for (Item* item : quickSlots) writeOptionalObject(out, item);
    for (Item* item : g_inventoryGrid) writeOptionalObject(out, item);
    for (const std::vector<int>& recipes : knownRecipes) {
        out.writeInt(static_cast<int32_t>(recipes.size()));
        for (int recipe : recipes) out.writeInt(recipe);
    }
    // The windows' slots, by the windows' order in the item database, with no count: a toolkit
    // added to the database changes what older saves hold.
    for (const auto& window : g_toolkitWindows) {
        writeOptionalObject(out, window->output);
        for (int i = 0; i < window->layout().numSlots; ++i) writeOptionalObject(out, window->input[i]);
    }
}

void Player::readCarriedItems(SaveReader& in, Item* grid[]) {
    // The slot each role is worn in.
    static const int kRoleSlot[kRoleSlots] = {kEquipSecondHand, kEquipFirstHand, kEquipLauncher, kEquipSecondHand,
                                              kEquipFirstHand,  kEquipTorso,     kEquipHead,     kEquipFeet,
                                              kEquipSecondRing, kEquipFirstRing, kEquipNeck};
    Item** roles[kRoleSlots] = {&weaponInSlot2, &weaponInSlot1, &rangedWeapon, &armourInSlot2, &armourInSlot1,
                                &armourInSlot0, &armourInSlot5, &armourInSlot7, equipmentSlot(kEquipSecondRing),
                                equipmentSlot(kEquipFirstRing), equipmentSlot(kEquipNeck)};
    for (int i = 0; i < kRoleSlots && !in.failed(); ++i) {
        Item* item = readCarriedItem(in, "among what the hero wears");
        if (item && !item->canEquipIn(kRoleSlot[i])) {
            in.fail("the save file has the hero wear a " + item->getName() + " where it cannot be worn");
            delete item;
            item = nullptr;
        }
        *roles[i] = item;
    }
    for (Item*& slot : belt) slot = in.failed() ? nullptr : readCarriedItem(in, "on the belt");
    for (Item*& slot : quickSlots) slot = in.failed() ? nullptr : readCarriedItem(in, "in a quick slot");
    for (int cell = 0; cell < kInventoryCells; ++cell) grid[cell] = in.failed() ? nullptr : readCarriedItem(in, "in the pack");
    for (std::vector<int>& recipes : knownRecipes) {
        int count = in.readCount(kMostKnownRecipes, "known recipes");
        for (int i = 0; i < count && !in.failed(); ++i) {
            int recipe = in.readInt();
            checkRange(in, recipe, 0, kMostKnownRecipes, "the recipe");
            recipes.push_back(recipe);
        }
    }
}

std::vector<Item*> Player::readToolkitWindowItems(SaveReader& in) {
    std::vector<Item*> items;
    for (const auto& window : g_toolkitWindows) {
        for (int i = 0; i <= window->layout().numSlots; ++i) {
            items.push_back(in.failed() ? nullptr : readCarriedItem(in, "in a toolkit's window"));
        }
    }
    return items;
}

void Player::wearLoadedEquipment() {
    // Each role into its slot and its effects again (the buffs items give are not saved): the
    // second hand first, so a shield there replaces a weapon, then the first hand, the launcher
    // and the armour; the rings and the neck are in their slots already.
    const std::pair<Item*, int> worn[] = {{weaponInSlot2, kEquipSecondHand}, {armourInSlot2, kEquipSecondHand},
                                          {weaponInSlot1, kEquipFirstHand},  {armourInSlot1, kEquipFirstHand},
                                          {rangedWeapon, kEquipLauncher},    {armourInSlot0, kEquipTorso},
                                          {armourInSlot5, kEquipHead},       {armourInSlot7, kEquipFeet}};
    for (auto [item, slot] : worn) {
        if (item) *equipmentSlot(slot) = item;
    }
    for (auto [item, slot] : worn) {
        if (item) item->onEquip(slot);
    }
    for (int slot : {kEquipSecondRing, kEquipFirstRing, kEquipNeck}) {
        if (Item* item = equippedIn(slot)) item->onEquip(slot);
    }
}

std::vector<Item*> Player::wornItems() const {
    std::vector<Item*> worn;
    for (Item* item : equipment) worn.push_back(item);
    for (Item* role : {weaponInSlot2, weaponInSlot1, rangedWeapon, armourInSlot2, armourInSlot1, armourInSlot0,
                       armourInSlot5, armourInSlot7}) {
        worn.push_back(role);
    }
    std::sort(worn.begin(), worn.end());
    worn.erase(std::unique(worn.begin(), worn.end()), worn.end());
    worn.erase(std::remove(worn.begin(), worn.end(), nullptr), worn.end());
    return worn;
}

void Player::deleteEquipment() {
    const std::vector<Item*> worn = wornItems();
    std::fill(std::begin(equipment), std::end(equipment), nullptr);
    weaponInSlot2 = weaponInSlot1 = rangedWeapon = nullptr;
    armourInSlot2 = armourInSlot1 = armourInSlot0 = armourInSlot5 = armourInSlot7 = nullptr;
    for (Item* item : worn) delete item;
}

void Player::save(SaveWriter& out) {
    // The buff-free statistics are worked out on the hero himself and put back at once: nothing
    // that removing or applying a buff sets off (harm, death) can happen here.
    const BuffedStats buffed(*this);
    std::vector<Buff*> carried;
    carried.swap(buffs);
    takeOffBuffModifiers(*this, carried);
    // What he wears comes back at the load, when each piece is put on again.
    for (Item* item : wornItems()) item->subtractHeldBonus(*this);
    Hittable::save(out);
    std::vector<Buff*> stored;
    for (Buff* buff : carried) {
        if (!buff->fromItem) stored.push_back(buff);
    }
    out.writeInt(static_cast<int32_t>(stored.size()));
    for (Buff* buff : stored) buff->save(out);
    writeHeroFields(out);
    buffs.swap(carried);
    buffed.restore(*this);
    writeCarriedItems(out);
}

Player::Player(SaveReader& in) : Hittable(in) {
    if (in.failed()) return;
    if (g_player) {
        in.fail("the save file holds two heroes");
        return;
    }
    std::vector<std::unique_ptr<Buff>> stored;
    const int buffCount = in.readCount(kMostStoredBuffs, "buffs");
    for (int i = 0; i < buffCount && !in.failed(); ++i) {
        stored.push_back(std::make_unique<Buff>(in));
        const Buff& buff = *stored.back();
        checkRanges(in, buff.primary, kPrimaryStatCount, -kMostBuffModifier, kMostBuffModifier, "a buff of");
        checkRanges(in, buff.secondary, kSecondaryStatCount, -kMostBuffModifier, kMostBuffModifier, "a buff of");
        checkRanges(in, buff.skill, kBuffSkillCount, -kMostBuffModifier, kMostBuffModifier, "a buff of");
    }
    readHeroFields(in);
    Item* grid[kInventoryCells] = {};
    if (!in.failed()) readCarriedItems(in, grid);
    std::vector<Item*> windowItems;
    if (!in.failed()) windowItems = readToolkitWindowItems(in);
    if (in.failed()) {
        for (Item* item : grid) delete item;
        for (Item* item : windowItems) delete item;
        return;
    }

    g_heldItem = nullptr;
    std::copy(std::begin(grid), std::end(grid), std::begin(g_inventoryGrid));
    // Output first, then the input slots, window by window.
    deleteToolkitWindowItems();
    size_t next = 0;
    for (const auto& window : g_toolkitWindows) {
        window->output = windowItems[next++];
        for (int i = 0; i < window->layout().numSlots; ++i) window->input[i] = windowItems[next++];
    }
    g_player = this;
    if (GameObj::level) GameObj::level->hero = this;
    postGameEvent({GameEventKind::kNewHero});
    // Life and mana are stored without the buffs' share, which may leave none: they are set
    // once every buff is back, so that no buff taken back harms him on the way.
    const int hpWithoutBuffs = hp, mpWithoutBuffs = mp;
    hp = mp = kOutOfHarmsWay;
    wearLoadedEquipment();
    loadHeroSprites();
    for (auto& buff : stored) applyBuff(buff.release());
    recomputeStats();
    hp = std::min(hpWithoutBuffs + sumOfBuffs(buffs, kStatLife), secondaryTotal[kStatLife]);
    mp = std::max(0, std::min(mpWithoutBuffs + sumOfBuffs(buffs, kStatMana), secondaryTotal[kStatMana]));
}
