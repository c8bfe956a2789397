// The item database the game ships: it loads against the shipped spells, what it names exists,
// and every list the item factory and the random pickers draw from holds something they accept
// at every level they draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/random.h"
#include "support/level_fixture.h"
#include "support/test_support.h"
#include "things/item.h"
#include "things/item_db.h"
#include "things/item_factory.h"
#include "things/wand.h"
#include "world/spell_db.h"

namespace {

std::string gameFile(const std::string& name) { return testsupport::sourceFolder() + "/data/game/" + name; }

std::string listed(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) s += "\n  " + n;
    return s;
}

// The shipped spells and items, without their pictures; buff templates print a line when they
// go, which is kept out of the output.
struct ShippedItems : testing::Test {
    void SetUp() override {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::string spells = testsupport::readFile(gameFile("spellDB.xml"));
        const std::string items = testsupport::readFile(gameFile("itemDB.xml"));
        spellsLoaded = parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip);
        itemsLoaded = parseItemDB("itemDB.xml", items.data(), items.size(), ItemIcons::Skip);
        log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(spellsLoaded) << log;
        ASSERT_TRUE(itemsLoaded) << log;
    }
    void TearDown() override {
        freeItemDB();
        freeSpellDB();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }

    bool spellsLoaded = false;
    bool itemsLoaded = false;
    std::string log;
};

// Whether list `level` holds a definition `accepts` takes.
bool holdsOne(const std::vector<ItemDef*>& list, const std::function<bool(const ItemDef&)>& accepts) {
    for (const ItemDef* d : list)
        if (accepts(*d)) return true;
    return false;
}

// The size of a PNG of the built data folder; false when it is none.
bool builtPngSize(const std::string& path, int* width, int* height) {
    const std::string bytes = testsupport::readFile(testsupport::builtDataFolder() + "/" + path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
    auto u32 = [&](size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    *width = static_cast<int>(u32(16));
    *height = static_cast<int>(u32(20));
    return true;
}

bool isThrownOrAmmunition(const ItemDef& d) {
    return d.weaponClass == kWeaponThrown || d.weaponClass == kWeaponAmmunition;
}

}  // namespace

TEST_F(ShippedItems, LoadsWithoutAWordInTheLogAndHoldsAboutTwoHundredAndThirtyKinds) {
    EXPECT_TRUE(log.empty()) << log;
    EXPECT_GE(g_allItemDefs.size(), 220u);
    EXPECT_LE(g_allItemDefs.size(), 260u);
}

TEST_F(ShippedItems, NamesAreUniqueAndNoneIsEmpty) {
    std::set<std::string> seen;
    std::vector<std::string> wrong;
    for (auto& d : g_allItemDefs) {
        if (d->name.empty()) wrong.push_back("an item without a name at index " + std::to_string(d->index));
        if (!seen.insert(d->name).second) wrong.push_back(d->name + " twice");
        if (d->description.empty()) wrong.push_back(d->name + " has no description");
        if (d->iconFile.empty()) wrong.push_back(d->name + " has no icon");
    }
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

TEST_F(ShippedItems, EverySpellTheItemsNameExists) {
    std::vector<std::string> missing;
    auto need = [&](const std::string& spell, const std::string& who) {
        if (!findSpellDefByName(spell)) missing.push_back(who + ": \"" + spell + "\"");
    };
    for (auto& d : g_allItemDefs) {
        if (!d->spellName.empty()) need(d->spellName, d->name);
        if (!d->hitSpellName.empty()) need(d->hitSpellName, d->name);
        if (d->type == kItemTrap) need(d->trapSpellName, d->name);
        const bool casts = d->type == kItemPotion || d->type == kItemWand || d->type == kItemMushroom;
        if (casts && !d->spell) missing.push_back(d->name + " casts nothing");
        if (!d->thrownSprite.empty() && d->weaponClass != kWeaponThrown) missing.push_back(d->name + " is thrown");
    }
    for (auto& p : g_itemPowers) {
        need(p->spellName, "the power " + p->name);
        if (p->description.empty()) missing.push_back("the power " + p->name + " says nothing");
    }
    // The herring cube casts it on the hero who puts the cube into itself.
    need("Herring Paradox", "the herring cube");
    EXPECT_GE(g_itemPowers.size(), 5u);
    EXPECT_TRUE(missing.empty()) << listed(missing);
}

// A trap casts as by the hero: a damage effect that passed over its caster would spare him.
TEST_F(ShippedItems, TrapSpellsThatDoHarmStrikeTheHeroWhoSetsThemOff) {
    std::vector<std::string> harmless;
    for (ItemDef* d : g_trapDefs) {
        SpellDef* spell = findSpellDefByName(d->trapSpellName);
        if (!spell) continue;
        for (const SpellEffect& e : spell->effects) {
            const bool harms = std::any_of(std::begin(e.amounts), std::end(e.amounts), [](int a) { return a > 0; });
            if (e.code == kEffectDamage && harms && !e.affectsCaster) harmless.push_back(d->name + ": " + spell->name);
        }
    }
    EXPECT_TRUE(harmless.empty()) << listed(harmless);
}

// Food restores mana only when it is a drink; the pickers and the vampire's refusal tell the two
// apart by mp alone, so no food drains mana.
TEST_F(ShippedItems, FoodRestoresNoNegativeManaAndReagentsAreAlchemical) {
    std::vector<std::string> wrong;
    for (auto& d : g_allItemDefs) {
        if (d->mp < 0) wrong.push_back(d->name + ": mp " + std::to_string(d->mp));
        // A reagent finds its definition among the alchemical ones when it is loaded.
        if (d->type == kItemReagent && !d->alchemical) wrong.push_back(d->name + " is a reagent but not alchemical");
        if (d->type == kItemArmour && (d->armourSlot == kArmourRing || d->armourSlot == kArmourNeck) && d->randoms != 1)
            wrong.push_back(d->name + " is a ring or amulet that never becomes an artifact");
        if (d->artifact && (d->quality < 1 || (d->type != kItemWeapon && d->type != kItemArmour)))
            wrong.push_back(d->name + " is a named artifact without powers or not a weapon or armour");
    }
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
    int artifacts = 0;
    for (auto& d : g_allItemDefs) artifacts += d->artifact ? 1 : 0;
    EXPECT_EQ(artifacts, 4);
}

// A toolkit item keeps type 0 and its definition's index as its kind: at index 0 it would stack
// with the quick bar's ability tokens.
TEST_F(ShippedItems, NoToolkitAtIndexZeroAndTheSevenToolkitsInTheirOrder) {
    for (auto& d : g_allItemDefs) {
        if (d->index == 0) {
            EXPECT_NE(d->type, kItemToolkit) << d->name;
        }
    }
    // The starting kits ask for toolkits by their place in this list.
    std::vector<std::string> tags;
    for (const ItemDef* d : g_toolkitDefs) tags.push_back(d->toolkit.tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"smithing", "alchemy", "still", "ingot", "grinder", "tinkerer", "herring"}));
    std::vector<std::string> wrong;
    for (const ItemDef* d : g_toolkitDefs) {
        const ToolkitLayout& t = d->toolkit;
        int width = 0, height = 0;
        if (!builtPngSize(t.background, &width, &height)) {
            wrong.push_back(d->name + ": no picture " + t.background);
            continue;
        }
        auto inside = [&](int x1, int y1, int x2, int y2, const char* what) {
            if (x1 < 0 || y1 < 0 || x2 <= x1 || y2 <= y1 || x2 >= width || y2 >= height)
                wrong.push_back(d->name + ": " + what + " lies outside the window or is empty");
        };
        for (int i = 0; i < t.numSlots; ++i) inside(t.slotX1[i], t.slotY1[i], t.slotX2[i], t.slotY2[i], "a slot");
        inside(t.outputX1, t.outputY1, t.outputX2, t.outputY2, "the output slot");
        if (t.tag != "herring" && t.numSlots < 1) wrong.push_back(d->name + " has no input slot");
        if (t.recipeButton.empty()) wrong.push_back(d->name + " has no recipe button");
    }
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

// The pickers draw weapons and armour from the list of level L + 1 for L from 0 to 9, thrown
// weapons from the same lists down to list 1, traps and drinks of level 1 to 9, and the other
// lists whole.
TEST_F(ShippedItems, EveryListThePickersDrawFromHoldsWhatTheyAcceptAtEveryLevel) {
    std::vector<std::string> empty;
    auto need = [&](bool holds, const std::string& what) {
        if (!holds) empty.push_back(what);
    };
    for (int level = 1; level <= 10; ++level) {
        const std::string at = " at level " + std::to_string(level);
        const std::vector<ItemDef*>& weapons = g_weaponDefsByLevel[level];
        const std::vector<ItemDef*>& armour = g_armourDefsByLevel[level];
        need(holdsOne(weapons, [](const ItemDef& d) { return !d.craftOutput && !isThrownOrAmmunition(d) && !d.artifact; }),
             "a weapon" + at);
        for (int cls = kWeaponSword; cls <= kWeaponStaff; ++cls)
            need(holdsOne(weapons, [cls](const ItemDef& d) { return d.weaponClass == cls && !d.craftOutput; }),
                 "a weapon of class " + std::to_string(cls) + at);
        need(holdsOne(weapons, [](const ItemDef& d) { return d.weaponClass == kWeaponThrown && !d.craftOutput; }),
             "a thrown weapon" + at);
        need(holdsOne(armour, [](const ItemDef& d) { return !d.craftOutput; }), "an armour" + at);
        for (int slot : {kArmourTorso, kArmourShield, kArmourRing, kArmourHead, kArmourNeck, kArmourFeet})
            need(holdsOne(armour, [slot](const ItemDef& d) { return d.armourSlot == slot && !d.craftOutput; }),
                 "an armour of slot " + std::to_string(slot) + at);
    }
    for (int level = 1; level <= 9; ++level) {
        const std::string at = " at level " + std::to_string(level);
        need(holdsOne(g_trapDefs, [level](const ItemDef& d) { return !d.special && d.level == level; }), "a trap" + at);
        need(holdsOne(g_foodDefs, [level](const ItemDef& d) { return d.mp != 0 && d.level == level; }), "a drink" + at);
    }
    need(holdsOne(g_foodDefs, [](const ItemDef& d) { return d.mp <= 0 && !d.special; }), "a food");
    need(holdsOne(g_foodDefs, [](const ItemDef& d) { return d.hp >= 1; }), "a food that restores health");
    need(holdsOne(g_potionDefs, [](const ItemDef& d) { return !d.craftOutput; }), "a potion");
    need(!g_wandDefs.empty(), "a wand");
    need(!g_gemDefs.empty(), "a gem");
    need(!g_mushroomDefs.empty(), "a mushroom");
    need(!g_ammoDefs.empty(), "ammunition");
    need(!g_alchemicalDefs.empty(), "an alchemical definition");
    need(holdsOne(g_weaponDefs, [](const ItemDef& d) { return d.weaponClass == kWeaponCrossbow && !d.craftOutput; }),
         "a crossbow");
    EXPECT_TRUE(empty.empty()) << "nothing to draw:" << listed(empty);
}

// Names the game asks for: the starting kits, the fruit of the Fruitful Staff, the herring god's
// herring, the herring cube and the shield whose pick-up plays its own sound.
TEST_F(ShippedItems, EveryItemTheGameAsksForByNameExistsAsTheRightKind) {
    struct Named {
        const char* name;
        int type;
        // The weapon class or the armour slot; -1 for any.
        int sort;
    };
    const Named named[] = {
        {"Pickaxe", kItemWeapon, -1},
        {"Fedora", kItemArmour, kArmourHead},
        {"Wooden Sword", kItemWeapon, kWeaponSword},
        {"Crude Stone Axe", kItemWeapon, kWeaponAxe},
        {"Gnarled Club", kItemWeapon, kWeaponMace},
        {"Hefty Stick", kItemWeapon, kWeaponStaff},
        {"Small Crossbow", kItemWeapon, kWeaponCrossbow},
        {"Wooden Bolt", kItemWeapon, kWeaponAmmunition},
        {"Poison Ampoule Bolt", kItemWeapon, kWeaponAmmunition},
        {"Makeshift Bomb", kItemWeapon, kWeaponThrown},
        {"Acid Flask", kItemWeapon, kWeaponThrown},
        {"Softball", kItemWeapon, kWeaponThrown},
        {"Leather Cuirass", kItemArmour, kArmourTorso},
        {"Wooden Shield", kItemArmour, kArmourShield},
        {"Hachimaki", kItemArmour, kArmourHead},
        {"Robe", kItemArmour, kArmourTorso},
        {"Coat of Tweed", kItemArmour, kArmourTorso},
        {"Golemancer's Cap", kItemArmour, kArmourHead},
        {"Astrologer's Hat", kItemArmour, kArmourHead},
        {"Fine Linen Shirt", kItemArmour, kArmourTorso},
        {"Aqua Vitae", -1, -1},
        {"Aqua Regia", -1, -1},
        {"Aqua Fortis", -1, -1},
        {"Copper Wire", -1, -1},
        {"Brass Mechanisms", -1, -1},
        {"Brass Piping", -1, -1},
        {"Pressure Plate", -1, -1},
        {"Apple", kItemFood, -1},
        {"Plum", kItemFood, -1},
        {"Pear", kItemFood, -1},
        {"Herring", kItemFood, -1},
        {"Fruitful Staff", kItemWeapon, kWeaponStaff},
        {"Shield of Tartbury", kItemArmour, kArmourShield},
        {"Hermetic Herring Cube", kItemToolkit, -1},
    };
    std::vector<std::string> wrong;
    for (const Named& n : named) {
        const ItemDef* d = findItemDefByName(n.name);
        if (!d) {
            wrong.push_back(std::string(n.name) + " is missing");
            continue;
        }
        if (n.type >= 0 && d->type != n.type) wrong.push_back(std::string(n.name) + " is of another type");
        const int sort = d->type == kItemArmour ? d->armourSlot : d->weaponClass;
        if (n.sort >= 0 && sort != n.sort) wrong.push_back(std::string(n.name) + " is of another kind");
    }
    // Fruit and herring are food, not drinks.
    for (const char* food : {"Apple", "Plum", "Pear", "Herring"})
        if (const ItemDef* d = findItemDefByName(food); d && d->mp != 0) wrong.push_back(std::string(food) + " is a drink");
    if (const ItemDef* cube = findItemDefByName("Hermetic Herring Cube"); cube && cube->toolkit.tag != "herring")
        wrong.push_back("the herring cube's tag is not \"herring\"");
    EXPECT_TRUE(wrong.empty()) << listed(wrong);
}

// Every icon the database names is in the built data folder, so the loader logs no placeholder.
TEST(ShippedItemIcons, TheLoaderFindsEveryIconInTheBuiltData) {
    testsupport::GameWorkingFolder folder;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const std::string spells = testsupport::readFile(gameFile("spellDB.xml"));
    const bool loaded = parseSpellDB("spellDB.xml", spells.data(), spells.size(), SpellPictures::Skip) && loadItemDB();
    freeItemDB();
    freeSpellDB();
    const std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(loaded) << errors;
    EXPECT_EQ(errors.find("does not exist"), std::string::npos) << errors;
}

// Thousands of items of every consumable definition and of every picker at every depth come back
// from a save as they went in.
TEST_F(ShippedItems, EveryConsumableAndEveryPickersDrawSurvivesASaveAtEveryDepth) {
    // The records are the subject here, not the pictures.
    for (auto& definition : g_allItemDefs) definition->iconFile.clear();
    seedRandomMT(99);
    gameSrand(99);
    std::vector<std::function<ItemDef*()>> pickers = {pickRandomPotionDef, pickRandomFoodDef,      pickRandomDrinkDef,
                                                      pickRandomFoodOrDrinkDef, pickRandomWandDef, pickRandomMushroomDef,
                                                      pickRandomGemDef};
    int checked = 0;
    for (int depth = 0; depth <= 9; ++depth) {
        testsupport::LevelFixture world;
        world.add({"..."}, depth);
        std::vector<ItemDef*> definitions;
        for (auto& definition : g_allItemDefs) definitions.push_back(definition.get());
        for (auto& pick : pickers) {
            for (int i = 0; i < 40; ++i) definitions.push_back(pick());
        }
        EXPECT_NE(pickRandomTrapDef(), nullptr);
        for (ItemDef* definition : definitions) {
            ASSERT_NE(definition, nullptr);
            std::unique_ptr<Item> item(createItem(definition));
            if (!item) continue;
            item->count = item->stackable ? 1 + randomBelow(20) : 1;
            std::string error;
            std::unique_ptr<GameObj> loaded = testsupport::reloadObject(item.get(), &error);
            ASSERT_NE(loaded, nullptr) << definition->name << ": " << error;
            auto* back = static_cast<Item*>(loaded.get());
            EXPECT_EQ(back->getTypeId(), item->getTypeId());
            EXPECT_EQ(back->def, item->def) << definition->name;
            EXPECT_EQ(back->kind, item->kind);
            EXPECT_EQ(back->count, item->count);
            EXPECT_EQ(back->getDisplayName(), item->getDisplayName());
            if (auto* wand = dynamic_cast<Wand*>(item.get())) {
                EXPECT_EQ(static_cast<Wand*>(back)->entropy, wand->entropy);
                EXPECT_EQ(static_cast<Wand*>(back)->burnRate, wand->burnRate);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 2000);
}
