/*
 * Sets up the definitions first and leaves making the hero to the test, so that newHero already
 * finds the abilities and items in place. A test then makes gear with weapon or armour, usually
 * hands it to the pack with inPack, and takes a HeroArrays before and after using it. The
 * definitions are global and the gear and the hero depend on them, so TearDown works backwards:
 * the hero, the pack, the abilities, then the item database.
 */
#pragma once
// A hero made as the skill screen makes him, with a small item database of one weapon of each
// class and one armour of each slot, each carrying bonuses, and a Swords ability that gives stat,
// damage and resistance bonuses. The hero's arrays can be snapshotted to compare a state before
// and after. Everything is freed at the end.

#include "creatures/hero_test_fixture.h"
#include "creatures/skill_db.h"
#include "things/armour.h"
#include "things/inventory.h"
#include "things/item_db.h"
#include "things/weapon.h"
#include "world/buff.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Flattens the hero's bonuses, totals, skills, damage and resistances into one list, so a single
// comparison covers them all. Two snapshots match position by position, which works because the
// constructor adds the arrays in a fixed order.
struct HeroArrays {
    std::vector<int> values;
    explicit HeroArrays(const Player& hero) {
        // Reads count ints from a bare pointer, so each constant must fit the array it is paired
        // with.
        auto add = [this](const int* from, int count) { values.insert(values.end(), from, from + count); };
        add(hero.secondaryBonus, kSecondaryStatCount);
        add(hero.primaryBonus, kPrimaryStatCount);
        add(hero.secondaryTotal, kSecondaryStatCount);
        add(hero.primaryTotal, kPrimaryStatCount);
        add(hero.skillBonus, kSkillCount);
        add(hero.skillLevel, kSkillCount);
        add(hero.damage, kDamageTypeCount);
        add(hero.resistance, kDamageTypeCount);
        add(hero.weaponSlot1Damage, kDamageTypeCount);
        add(hero.weaponSlot8Damage, kDamageTypeCount);
        // The buffs go in as a number alone, so one buff replaced by another still compares equal;
        // buffsNamed tells which are there.
        values.push_back(static_cast<int>(hero.buffs.size()));
    }
    bool operator==(const HeroArrays& other) const { return values == other.values; }
};

struct EquipmentFixture : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        // The text from extraItems lands ahead of the definitions below and inside the same items
        // element, so an override returns bare item elements. SetUp runs after construction, which
        // is why the virtual call reaches the override.
        const std::string items = R"(<items>)" + extraItems() + R"(
            <item name="Test Sword" type="0"><weapon level="2" slashing="5"/><price amount="100"/>
              <secondarybuff id="7" amount="2"/><skillbuff id="10" amount="1"/></item>
            <item name="Test Axe" type="1"><weapon level="12" slashing="6"/></item>
            <item name="Test Crossbow" type="4"><weapon level="3" piercing="4"/></item>
            <item name="Test Bolt" type="6"><weapon level="1" piercing="2"/></item>
            <item name="Test Ball" type="5"><weapon level="1" crushing="2"/></item>
            <item name="Test Cuirass"><armour type="chest" level="7" ac="3"/><primarybuff id="0" amount="1"/>
              <resistbuff conflagratory="2"/></item>
            <item name="Test Shield"><armour type="shield" level="2" ac="1"/><secondarybuff id="7" amount="3"/></item>
            <item name="Test Ring"><armour type="ring" level="25" randoms="0"/><skillbuff id="25" amount="2"/></item>
            <item name="Test Helm"><armour type="head" level="2" ac="1"/><price amount="100"/></item>
            <item name="Test Amulet"><armour type="neck" level="2" randoms="0"/><secondarybuff id="1" amount="4"/></item>
            <item name="Test Boots"><armour type="feet" level="2" ac="1"/><secondarybuff id="6" amount="1"/></item>
            <item name="Test Sleeve"><armour type="sleeve" level="2" ac="1"/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        auto ability = std::make_unique<AbilityDef>();
        ability->name = "Test Edge";
        ability->skill = kSkillSwords;
        // Level 0 counts for a hero who has just learned Swords; an ability of level 1 needs
        // Swords 2.
        ability->level = 0;
        ability->secondaryBuffs[kStatBlock] = 4;
        ability->primaryBuffs[kStatAgility] = 1;
        ability->damageBuffs[kSlashing] = 2;
        ability->resistBuffs[kPiercing] = 1;
        // A borrowed pointer, taken before the move: g_abilityDefs owns the ability, and the
        // pointer is dead once TearDown clears that list.
        swordsAbility = ability.get();
        g_abilityDefs.push_back(std::move(ability));
    }
    // Definitions a fixture adds after those above.
    virtual std::string extraItems() const { return ""; }
    void TearDown() override {
        // The pointers are nulled as their objects go, so that the base TearDown does not meet a
        // freed hero or item.
        delete g_player;
        g_player = nullptr;
        for (Item*& cell : g_inventoryGrid) {
            delete cell;
            cell = nullptr;
        }
        g_abilityDefs.clear();
        freeItemDB();
        HeroFixture::TearDown();
    }
    // The caller owns the new item until it is put in the pack, on the belt or in a slot.
    Weapon* weapon(const char* name) { return new Weapon(findItemDefByName(name)); }
    Armour* armour(const char* name) { return new Armour(findItemDefByName(name)); }
    // The item put into the pack's first free cell.
    template <class T>
    T* inPack(T* item) {
        // EXPECT and not ASSERT, because ASSERT can only leave a function that returns void. A
        // full pack thus fails the test but still returns the item.
        EXPECT_TRUE(addItemToInventory(item, 1));
        return item;
    }
    int buffsNamed(const char* name) const {
        return static_cast<int>(std::count_if(g_player->buffs.begin(), g_player->buffs.end(),
                                              [name](const Buff* buff) { return buff->name == name; }));
    }
    // Compares addresses, so two swords of the same definition are told apart.
    bool inPackGrid(const Item* item) const {
        return std::find(std::begin(g_inventoryGrid), std::end(g_inventoryGrid), item) != std::end(g_inventoryGrid);
    }
    AbilityDef* swordsAbility = nullptr;
};
