// The random treasure by its roll over the tuned ranges, and the random consumable, with scripted
// draws over a fixture database.
#include "things/random_treasure.h"

#include <gtest/gtest.h>

#include "engine/sprite_purge.h"

#include <memory>
#include <string>

#include "platform/random.h"
#include "support/level_fixture.h"
#include "things/armour.h"
#include "things/consumables.h"
#include "things/item_db.h"
#include "things/misc_item.h"
#include "things/weapon.h"
#include "world/tweak_db.h"

namespace {

// Runs the treasure and consumable generators with their first random draw scripted, so that a
// test decides which kind of item is rolled. SetUp loads one small item database and a set of
// tweak ranges that split a roll of 0 to 99 into tens, and rollOf turns a wanted roll into the raw
// draw behind it. Draws after the scripted ones come from the seeded generators, so the tests loop
// to see several outcomes. The items returned are owned by the test, while the database, tweaks
// and script are global and are emptied again in TearDown.
struct RandomTreasure : testing::Test {
    void SetUp() override {
        // Fixed seeds make the unscripted draws repeat from run to run, so the loops below see the
        // same picks.
        seedRandomMT(3);
        gameSrand(3);
        // Pebble and Quarrel are both ammunition, one without a maxstack and one capped at 4. Fine
        // Quarrel is marked as a craft output, so that the consumable test can show it is passed
        // over.
        const std::string items = R"(<items>
            <item name="Cleaver" type="1"><weapon level="1" slashing="3"/></item>
            <item name="Pebble" type="5"><weapon level="1" crushing="1"/></item>
            <item name="Quarrel" type="6" maxstack="4"><weapon level="1" piercing="1"/></item>
            <item name="Fine Quarrel" type="6" craftoutput="1"><weapon level="1" piercing="2"/></item>
            <item name="Jerkin"><armour type="chest" level="1" ac="1"/></item>
            <item name="Band"><armour type="ring" level="1" randoms="0"/></item>
            <item name="Torc"><armour type="neck" level="1" randoms="0"/></item>
            <item name="Tonic"><potion/></item>
            <item name="Bun"><food hp="3"/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        // The ranges leave 90 to 99 unclaimed, which is what the roll of 95 tests. A deviation of
        // 0 takes the spread out of the normally distributed draws.
        const std::string tweaks = R"(<t>
            <tweak name="box muller std dev" fval="0"/>
            <tweak name="treasure roll size" ival="100"/>
            <tweak name="weapon roll min" ival="0"/> <tweak name="weapon roll max" ival="9"/>
            <tweak name="armour roll min" ival="10"/> <tweak name="armour roll max" ival="19"/>
            <tweak name="ring roll min" ival="20"/> <tweak name="ring roll max" ival="29"/>
            <tweak name="ammo roll min" ival="30"/> <tweak name="ammo roll max" ival="39"/>
            <tweak name="potion roll min" ival="40"/> <tweak name="potion roll max" ival="49"/>
            <tweak name="lockpick roll min" ival="50"/> <tweak name="lockpick roll max" ival="59"/>
            <tweak name="mushroom roll min" ival="60"/> <tweak name="mushroom roll max" ival="69"/>
            <tweak name="wand roll min" ival="70"/> <tweak name="wand roll max" ival="79"/>
            <tweak name="food roll min" ival="80"/> <tweak name="food roll max" ival="89"/>
            </t>)";
        ASSERT_TRUE(parseTweakDB("test", tweaks.data(), tweaks.size()));
    }
    void TearDown() override {
        freeItemDB();
        clearTweakDB();
        scriptGameRand({});
        // The items' pictures went into the sprite cache.
        freeEverySprite();
    }
    // The generator's value that makes randomBelow(100) give `roll`.
    static int rollOf(int roll) { return roll * 328; }
};

}  // namespace

// The type alone is not enough for the ring range: 25 gives an armour item too, so the name has to
// show that it was Band or Torc and not Jerkin.
TEST_F(RandomTreasure, EachRangeOfTheRollGivesItsKindAndARollOfNoRangeAWeapon) {
    struct Case {
        int roll;
        int type;
        const char* names;  // the definitions it may be made of
    } cases[] = {
        {5, kItemWeapon, "Cleaver"}, {15, kItemArmour, "Jerkin"}, {25, kItemArmour, "Band Torc"},
        {45, kItemPotion, "Tonic"},  {55, kItemMisc, ""},         {95, kItemWeapon, "Cleaver"},
    };
    for (const Case& c : cases) {
        // Just the kind is scripted; the choice of definition is left to the generator, so twenty
        // tries give each candidate a chance to appear.
        for (int draw = 0; draw < 20; ++draw) {
            scriptGameRand({rollOf(c.roll)});
            std::unique_ptr<Item> item(generateRandomTreasure());
            ASSERT_NE(item, nullptr) << c.roll;
            EXPECT_EQ(item->type, c.type) << c.roll;
            // A search inside the list of names lets one case accept several definitions. With an
            // empty list a named definition would fail, so the lockpick case in effect expects
            // none.
            if (item->def) EXPECT_NE(std::string(c.names).find(item->def->name), std::string::npos) << c.roll;
        }
    }
}

// A roll of 35 lies in the ammunition range of 30 to 39. Sixty draws are needed because both the
// definition and the stack size vary.
TEST_F(RandomTreasure, AmmunitionComesInSmallStacksCappedAtTheLargestStack) {
    int pebbles = 0, quarrels = 0;
    for (int draw = 0; draw < 60; ++draw) {
        scriptGameRand({rollOf(35)});
        std::unique_ptr<Item> item(generateRandomTreasure());
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->type, kItemWeapon);
        EXPECT_EQ(item->stackable, 1);
        EXPECT_GE(item->count, 1);
        // Quarrel is held to its own maxstack of 4. Other ammunition goes to the branch below,
        // where 14 is the upper limit of the stack.
        if (item->def->name == "Quarrel") {
            ++quarrels;
            EXPECT_LE(item->count, 4);
        } else {
            ++pebbles;
            EXPECT_LE(item->count, 14);
        }
    }
    // Without these two checks the loop could pass although one kind of ammunition never came up
    // and its limit was never tested.
    EXPECT_GT(pebbles, 0);
    EXPECT_GT(quarrels, 0);
}

// The draws sit on both sides of each border: 33 is the last roll for ammunition, 34 to 66 give a
// potion, and 67 up to 32767 / 328 = 99 give food.
TEST_F(RandomTreasure, AConsumableIsAmmunitionAPotionOrFoodByItsRoll) {
    struct Case {
        int value;  // the generator's value: rand() / 328 is the roll
        int type;
    } cases[] = {{0, kItemWeapon}, {33 * 328, kItemWeapon}, {34 * 328, kItemPotion},
                 {66 * 328, kItemPotion}, {67 * 328, kItemFood}, {32767, kItemFood}};
    for (const Case& c : cases) {
        scriptGameRand({c.value});
        std::unique_ptr<Item> item(generateRandomConsumable());
        ASSERT_NE(item, nullptr) << c.value;
        EXPECT_EQ(item->type, c.type) << c.value;
        // Crafted bolts are never found lying about.
        if (c.type == kItemWeapon) EXPECT_EQ(item->def->name, "Quarrel");
    }
    // The stack: three draws of 1 to 25 before the cap, here the smallest and the largest.
    for (int value : {0, 32767}) {
        // The first 0 selects ammunition and the second is used up before the stack's three draws.
        // Draws of 0 end in a stack of 1, while draws of 32767 go past the cap and are cut to 4.
        scriptGameRand({0, 0, value, value, value});
        std::unique_ptr<Item> bolts(generateRandomConsumable());
        ASSERT_NE(bolts, nullptr);
        EXPECT_EQ(bolts->count, value ? 4 : 1);
    }
}

TEST_F(RandomTreasure, AnEmptyDatabaseGivesNothingRatherThanSearchingForever) {
    // TearDown frees the database once more, so freeItemDB has to accept one that is already
    // empty.
    freeItemDB();
    // The lockpick roll of 55 is left out, as it is the one kind whose case above names no
    // definition.
    for (int roll : {5, 15, 25, 35, 45, 65, 75, 85, 95}) {
        scriptGameRand({rollOf(roll)});
        EXPECT_EQ(generateRandomTreasure(), nullptr) << roll;
    }
    // These draws give the rolls 0, 40 and 80, one each for ammunition, potion and food.
    for (int value : {0, 40 * 328, 80 * 328}) {
        scriptGameRand({value});
        EXPECT_EQ(generateRandomConsumable(), nullptr) << value;
    }
}
