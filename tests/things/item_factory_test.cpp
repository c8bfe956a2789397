/*
 * Checks how the item factory turns definitions into weapon and armour objects and which
 * definitions its random pickers can hand out. The fixture loads a fixed set of items and sets the
 * spread of the Gaussian draw to 0, so the level aimed at is certain and chance is left only in
 * the choice within a level's list. Handing out an artifact can mark its definition as generated,
 * and the database is freed after each test, so no mark carries over.
 */
#include "things/item_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/random.h"
#include "support/level_fixture.h"
#include "things/armour.h"
#include "things/item_db.h"
#include "things/weapon.h"
#include "world/tweak_db.h"

namespace {

// Weapons and armour at a few levels, a thrown weapon at levels 1 and 3, and a named artifact; a
// standard deviation of 0 makes every Gaussian draw its mean.
struct ItemPickers : testing::Test {
    void SetUp() override {
        const std::string items = R"(<items>
            <item name="Sword 1" type="0"><weapon level="1"/></item>
            <item name="Crafted Sword 1" type="0" craftoutput="1"><weapon level="1"/></item>
            <item name="Sword 4" type="0"><weapon level="4"/></item>
            <item name="Axe 4" type="1"><weapon level="4"/></item>
            <item name="Bolt 4" type="6"><weapon level="4"/></item>
            <item name="Ball 1" type="5"><weapon level="1"/></item>
            <item name="Ball 3" type="5"><weapon level="3"/></item>
            <item name="Mace 10" type="2"><weapon level="10"/></item>
            <item name="Mace 11" type="2"><weapon level="11"/></item>
            <item name="Blade of Ages" type="0" artifact="1"><weapon level="6"/><artifact quality="3"/></item>
            <item name="Helm 4"><armour type="head" level="4"/></item>
            <item name="Crown 6" artifact="1"><armour type="head" level="6"/><artifact quality="2"/></item>
            </items>)";
        // The gaps matter: no armour at level 3, and level 6 has no weapon but the artifact. A new
        // item can change the sets the tests expect.
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        setDeviation("0");
    }
    void TearDown() override {
        clearTweakDB();
        freeItemDB();
    }
    void setDeviation(const char* value) {
        // Clears first, so a second call replaces the deviation instead of adding another tweak of
        // the same name.
        clearTweakDB();
        const std::string tweaks = std::string("<t><tweak name=\"box muller std dev\" fval=\"") + value + "\"/></t>";
        ASSERT_TRUE(parseTweakDB("test", tweaks.data(), tweaks.size()));
    }
    std::set<std::string> namesDrawn(ItemDef* (*pick)()) {
        std::set<std::string> names;
        // Sixty draws make it very unlikely that a name in a short list is missed. A null result
        // enters the set as a word, so it shows as a mismatch.
        for (int i = 0; i < 60; ++i) {
            ItemDef* def = pick();
            names.insert(def ? def->name : "null");
        }
        return names;
    }
};

}  // namespace

TEST_F(ItemPickers, WeaponsAndArmourAreMadeAsTheirClasses) {
    std::unique_ptr<Item> sword(createItem(findItemDefByName("Sword 4")));
    std::unique_ptr<Item> helm(createItem(findItemDefByName("Helm 4")));
    ASSERT_NE(asWeapon(sword.get()), nullptr);
    ASSERT_NE(asArmour(helm.get()), nullptr);
    EXPECT_EQ(sword->getTypeId(), 49);
    EXPECT_EQ(helm->getTypeId(), 1);
    EXPECT_EQ(sword->isArtifact(), 0);
    // By name, a named artifact is made that artifact.
    std::unique_ptr<Item> crown(createItemByName("Crown 6"));
    EXPECT_EQ(crown->isArtifact(), 1);
    EXPECT_EQ(asArmour(crown.get())->artifactInfo.artifactName, "Crown 6");
    EXPECT_EQ(asArmour(crown.get())->artifactInfo.powersAdded, 2);
}

TEST_F(ItemPickers, AtDepthThreeWithoutSpreadOnlyLevelFourWeaponsAreDrawn) {
    testsupport::LevelFixture levels;
    levels.add({"..."}, 3);
    // The level aimed at is depth plus offset plus 1: 3 + 0 + 1 = 4. Bolt 4 is at that level too,
    // but ammunition is not drawn.
    EXPECT_EQ(namesDrawn([] { return pickRandomWeaponDef(false, 0); }), (std::set<std::string>{"Sword 4", "Axe 4"}));
    EXPECT_EQ(namesDrawn([] { return pickRandomArmourDef(0); }), (std::set<std::string>{"Helm 4"}));
    EXPECT_EQ(namesDrawn([] { return pickRandomWeaponOrArmourDef(3, false, false); }),
              (std::set<std::string>{"Sword 4", "Axe 4"}));
    // The thrown weapons fall back from the empty level-4 list to level 3.
    EXPECT_EQ(namesDrawn(pickRandomThrownWeaponDef), (std::set<std::string>{"Ball 3"}));
}

TEST_F(ItemPickers, DrawsAreClampedBeforeTheyPickALevelList) {
    // Far past level 9: level 10 at most, never 11.
    EXPECT_EQ(namesDrawn([] { return pickRandomWeaponDef(false, 40); }), (std::set<std::string>{"Mace 10"}));
    // -5 + 1 is -4, raised to level 1. Ball 1 is not drawn, being a thrown weapon.
    EXPECT_EQ(namesDrawn([] { return pickRandomWeaponOrArmourDef(-5, false, false); }),
              (std::set<std::string>{"Sword 1", "Crafted Sword 1"}));
}

TEST_F(ItemPickers, ANamedArtifactIsHandedOutOnceARun) {
    ItemDef* blade = findItemDefByName("Blade of Ages");
    // Level 6 holds only the artifact: without leave, the draw falls to level 5 and below.
    EXPECT_EQ(namesDrawn([] { return pickRandomWeaponDef(false, 5); }), (std::set<std::string>{"Sword 4", "Axe 4"}));
    EXPECT_FALSE(blade->generated);
    EXPECT_EQ(pickRandomWeaponDef(true, 5), blade);
    EXPECT_TRUE(blade->generated);
    // The mark set by the draw above rules the blade out, so this one falls to a lower level.
    EXPECT_NE(pickRandomWeaponDef(true, 5), blade);
    // The armour picker does not look at the artifact flags.
    ItemDef* crown = findItemDefByName("Crown 6");
    EXPECT_EQ(pickRandomArmourDef(5), crown);
    EXPECT_EQ(pickRandomArmourDef(5), crown);
    EXPECT_FALSE(crown->generated);
    EXPECT_EQ(pickRandomWeaponOrArmourDef(5, true, true), crown);
    EXPECT_TRUE(crown->generated);
    // With Crown 6 spent the picker goes down past the empty level 5 to level 4, and with these
    // arguments keeps to armour, passing over the weapons there.
    EXPECT_EQ(pickRandomWeaponOrArmourDef(5, true, true), findItemDefByName("Helm 4"));
}

TEST_F(ItemPickers, ListsWithoutAnAcceptableEntryGiveNull) {
    // No armour of level 3: the armour picker does not fall back.
    EXPECT_EQ(pickRandomArmourDef(2), nullptr);
    // Empty lists must give null. TearDown frees the database a second time, so freeing an empty
    // one has to be harmless.
    freeItemDB();
    EXPECT_EQ(pickRandomWeaponDef(true, 0), nullptr);
    EXPECT_EQ(pickRandomWeaponOrArmourDef(4, true, true), nullptr);
    EXPECT_EQ(pickRandomThrownWeaponDef(), nullptr);
}
