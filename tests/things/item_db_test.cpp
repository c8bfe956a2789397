/*
 * Feeds small XML texts to the item database loader and compares the definitions, the lists by
 * kind and level, and the log with what is expected. The fixture loads three spells before a
 * test's item text, because items refer to spells by name, and frees items and spells afterwards,
 * since the loaders fill globals shared by the tests. The last two tests read from disk; the
 * others hand text straight to the parser with icons skipped. One table holds odd inputs that
 * still load, another the inputs that are refused, with a piece of the message.
 */
#include "things/item_db.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/malformed_input.h"
#include "support/picture_fixtures.h"
#include "support/test_support.h"
#include "world/spell_db.h"

namespace {

struct ItemDbTest : testing::Test {
    void SetUp() override {
        const std::string spells =
            R"(<spells><spell name="Spark" type="missile"/><spell name="Mend" type="self"/><spell name="Boom" type="fireball"/></spells>)";
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its spells. TearDown still runs.
        ASSERT_TRUE(parseSpellDB("spells", spells.data(), spells.size(), SpellPictures::Skip));
    }
    void TearDown() override {
        // Items go first: their definitions hold pointers to spell definitions, which would dangle
        // for a moment if the spells were freed before them.
        freeItemDB();
        freeSpellDB();
    }
    static bool parse(const std::string& xml) {
        // The name is the one the refusal messages have to quote. Skipping icons lets the texts
        // name picture files that do not exist.
        return parseItemDB("game//itemDB.xml", xml.data(), xml.size(), ItemIcons::Skip);
    }
    // Parses and returns what the log said.
    static std::string parseLogging(const std::string& xml, bool* ok) {
        // Only one stderr capture can be open at a time, so a test must not wrap this call in its
        // own. The parse result goes out through ok because the return value is the log.
        testing::internal::CaptureStderr();
        *ok = parse(xml);
        return testing::internal::GetCapturedStderr();
    }
};

// Keeps the order of the list, so a comparison with this result checks the filing order as well as
// the members, and a failure prints names instead of addresses.
std::vector<std::string> names(const std::vector<ItemDef*>& list) {
    std::vector<std::string> out;
    for (const ItemDef* d : list) out.push_back(d->name);
    return out;
}

// Gives the names in filing order, which for nested items is not the order in which they open.
std::vector<std::string> allNames() {
    std::vector<std::string> out;
    for (auto& d : g_allItemDefs) out.push_back(d->name);
    return out;
}

}  // namespace

TEST_F(ItemDbTest, AWeaponReadsEveryFieldOfItsElements) {
    ASSERT_TRUE(parse(R"(<items>
      <ITEM name="Sparkblade" iconFile="items/sparkblade.spr" iconNo="2" type="5" maxstack="12" alchemical="1" craftoutput="1" special="0">
        <description text="It hums."/>
        <price amount="75"/>
        <weapon level="4" cantargetfloor="1" thrown="sprites/sfx/missiles/spark.spr" hit="Spark" slashing="5" VOLTAIC="2" colour="7"/>
        <casts spell="Mend"/>
        <secondarybuff amount="3" id="21"/>
        <primarybuff id="5" amount="-1"/>
        <skillbuff id="33" amount="2"/>
        <resistbuff toxic="10" hyperborean="-5" warmth="9"/>
      </ITEM></items>)"));
    ASSERT_EQ(g_allItemDefs.size(), 1u);
    const ItemDef& d = *g_allItemDefs[0];
    EXPECT_EQ(d.name, "Sparkblade");
    EXPECT_EQ(d.iconFile, "items/sparkblade.spr");
    EXPECT_EQ(d.iconNo, 2);
    EXPECT_EQ(d.index, 0);
    EXPECT_EQ(d.type, kItemWeapon);
    // The type attribute of 5 picks the weapon class, while the weapon element settles the type
    // itself.
    EXPECT_EQ(d.weaponClass, kWeaponThrown);
    EXPECT_EQ(d.maxStack, 12);
    EXPECT_EQ(d.alchemical, 1);
    EXPECT_TRUE(d.craftOutput);
    EXPECT_EQ(d.special, 0);
    EXPECT_EQ(d.description, "It hums.");
    EXPECT_EQ(d.price, 75);
    EXPECT_EQ(d.level, 4);
    EXPECT_EQ(d.canTargetFloor, 1);
    EXPECT_EQ(d.thrownSprite, "sprites/sfx/missiles/spark.spr");
    EXPECT_EQ(d.hitSpellName, "Spark");
    // Compares addresses: the definition points at the loaded spell itself, not at a copy.
    EXPECT_EQ(d.hitSpell, findSpellDefByName("Spark"));
    EXPECT_EQ(d.damage[kSlashing], 5);
    // Damage words match exactly: the capitalised attribute names no damage type.
    EXPECT_EQ(d.damage[kVoltaic], 0);
    EXPECT_EQ(d.spellName, "Mend");
    EXPECT_EQ(d.spell, findSpellDefByName("Mend"));
    // The id is the array index. 21, 5 and 33 are the highest ids the loader takes for these
    // three; the edge cases below show 22, 6 and 34 being skipped.
    EXPECT_EQ(d.secondaryBonus[21], 3);
    EXPECT_EQ(d.primaryBonus[5], -1);
    EXPECT_EQ(d.skillBonus[33], 2);
    EXPECT_EQ(d.resistances[kToxic], 10);
    EXPECT_EQ(d.resistances[kHyperborean], -5);
    // One definition is filed in several lists at once: all weapons, alchemical items, and the
    // weapons of level 4.
    EXPECT_EQ(names(g_weaponDefs), std::vector<std::string>{"Sparkblade"});
    EXPECT_EQ(names(g_alchemicalDefs), std::vector<std::string>{"Sparkblade"});
    EXPECT_EQ(names(g_weaponDefsByLevel[4]), std::vector<std::string>{"Sparkblade"});
    // Type 5 is thrown, not ammunition; the ammunition list takes type 6, as the next test shows.
    EXPECT_TRUE(g_ammoDefs.empty());
}

TEST_F(ItemDbTest, EachKindElementSetsItsTypeAndFilesTheDefinition) {
    // Apart from the two bolts no item here has a type attribute, so the kind comes from the child
    // element. Salt has no such element and shows the default.
    ASSERT_TRUE(parse(R"(<items>
      <item name="Bolt" type="6"><weapon level="2" piercing="3"/></item>
      <item name="Odd Bolt" type="6" special="1"><weapon level="2"/></item>
      <item name="Cap"><armour type="head" level="3" ac="2" resistbonus="4" dodgebonus="1" randoms="0"/></item>
      <item name="Red"><potion spell="Mend"/></item>
      <item name="Rod"><wand spell="Spark"/></item>
      <item name="Ale" level="2"><food hp="1" mp="6" effect="Mend"/></item>
      <item name="Topaz"><gem worthless="Only glass."/></item>
      <item name="Cap Mushroom"><mushroom/><casts spell="Boom"/></item>
      <item name="Salt" alchemical="1"/>
      <item name="Kit"><toolkit numslots="2" tag="still" bg="ui/still_bg.png" craftbutton="ui/craft"/></item>
      <item name="Pit"><trap level="3" trigger="charges" charges="4" casts="Boom" originMount="wall" originFacing="east" origin="dungeon/hole.spr"/></item>
      <item name="Crown"><artifact quality="3"/><armour type="neck"/></item>
    </items>)"));
    auto def = [](const char* name) { return findItemDefByName(name); };
    EXPECT_EQ(def("Bolt")->type, kItemWeapon);
    // The special bolt stays out of the ammunition list but is still a weapon.
    EXPECT_EQ(names(g_ammoDefs), std::vector<std::string>{"Bolt"});
    // The extra parentheses keep the commas inside the braces from being read as separators of
    // macro arguments. Lists of one name do without.
    EXPECT_EQ(names(g_weaponDefs), (std::vector<std::string>{"Bolt", "Odd Bolt"}));
    const ItemDef& cap = *def("Cap");
    EXPECT_EQ(cap.type, kItemArmour);
    EXPECT_EQ(cap.armourSlot, kArmourHead);
    EXPECT_EQ(cap.level, 3);
    EXPECT_EQ(cap.ac, 2);
    EXPECT_EQ(cap.resistBonus, 4);
    EXPECT_EQ(cap.dodgeBonus, 1);
    EXPECT_EQ(cap.randoms, 0);
    EXPECT_EQ(def("Red")->type, kItemPotion);
    // Potion and wand take the spell from their spell attribute, food from effect, and the
    // mushroom from its casts child; all four end in the same field.
    EXPECT_EQ(def("Red")->spell, findSpellDefByName("Mend"));
    EXPECT_EQ(def("Rod")->type, kItemWand);
    EXPECT_EQ(def("Rod")->spell, findSpellDefByName("Spark"));
    const ItemDef& ale = *def("Ale");
    EXPECT_EQ(ale.type, kItemFood);
    EXPECT_EQ(ale.hp, 1);
    EXPECT_EQ(ale.mp, 6);
    // Ale's level stands on the item element, Cap's on the armour element; both fill the same
    // field.
    EXPECT_EQ(ale.level, 2);
    EXPECT_EQ(ale.spell, findSpellDefByName("Mend"));
    EXPECT_EQ(def("Topaz")->type, kItemGem);
    EXPECT_EQ(def("Topaz")->worthlessText, "Only glass.");
    EXPECT_EQ(def("Cap Mushroom")->type, kItemMushroom);
    EXPECT_EQ(def("Cap Mushroom")->spell, findSpellDefByName("Boom"));
    EXPECT_EQ(def("Salt")->type, kItemReagent);
    const ItemDef& kit = *def("Kit");
    EXPECT_EQ(kit.type, kItemToolkit);
    EXPECT_EQ(kit.toolkit.numSlots, 2);
    EXPECT_EQ(kit.toolkit.tag, "still");
    const ItemDef& pit = *def("Pit");
    EXPECT_EQ(pit.type, kItemTrap);
    EXPECT_EQ(pit.level, 3);
    EXPECT_EQ(pit.trapTrigger, kTrapByCharges);
    EXPECT_EQ(pit.trapCharges, 4);
    // A trap's casts attribute goes into a field of its own, by name, apart from the spell field
    // used above.
    EXPECT_EQ(pit.trapSpellName, "Boom");
    EXPECT_EQ(pit.trapMount, kTrapWallEmitter);
    EXPECT_EQ(pit.trapFacing, kTrapFacesEast);
    EXPECT_EQ(pit.trapOrigin, "dungeon/hole.spr");
    // The artifact element marks the item and gives its quality but sets no kind: Crown is armour
    // because of its armour element, and lands in the armour list.
    EXPECT_TRUE(def("Crown")->artifact);
    EXPECT_EQ(def("Crown")->quality, 3);
    EXPECT_EQ(def("Crown")->armourSlot, kArmourNeck);
    EXPECT_EQ(names(g_armourDefs), (std::vector<std::string>{"Cap", "Crown"}));
    EXPECT_EQ(names(g_potionDefs), std::vector<std::string>{"Red"});
    EXPECT_EQ(names(g_wandDefs), std::vector<std::string>{"Rod"});
    EXPECT_EQ(names(g_foodDefs), std::vector<std::string>{"Ale"});
    EXPECT_EQ(names(g_gemDefs), std::vector<std::string>{"Topaz"});
    EXPECT_EQ(names(g_mushroomDefs), std::vector<std::string>{"Cap Mushroom"});
    EXPECT_EQ(names(g_toolkitDefs), std::vector<std::string>{"Kit"});
    EXPECT_EQ(names(g_trapDefs), std::vector<std::string>{"Pit"});
    EXPECT_EQ(names(g_alchemicalDefs), std::vector<std::string>{"Salt"});
}

TEST_F(ItemDbTest, AToolkitReadsItsWindowLayout) {
    // Coordinates carry different numbers, so a field filled from a neighbour's attribute shows up
    // as a mismatch.
    ASSERT_TRUE(parse(R"(<items><item name="Anvil"><toolkit numslots="4" tag="smithing" sound="anvil"
        slot1_x1="1" slot1_y1="2" slot1_x2="3" slot1_y2="4" slot4_x1="41" slot4_y1="42" slot4_x2="43" slot4_y2="44"
        output_x1="5" output_y1="6" output_x2="7" output_y2="8" bg="ui/anvil_bg.png" craftbutton="ui/craft"
        recipebutton="ui/book" autofillbutton="ui/fill" autofillbuttonposx="9" autofillbuttonposy="10"
        craftbuttonposx="11" craftbuttonposy="12" closex="13" closey="14" recipebuttonposx="15" recipebuttonposy="16"/>
      </item></items>)"));
    const ToolkitLayout& t = g_allItemDefs[0]->toolkit;
    EXPECT_EQ(t.numSlots, 4);
    EXPECT_EQ(t.tag, "smithing");
    EXPECT_EQ(t.craftSound, "anvil");
    // Slots count from 1 in the file and from 0 in the arrays: slot1_x1 goes to slotX1[0], and
    // slot4_y2, which is 44, to slotY2[3].
    EXPECT_EQ(t.slotX1[0], 1);
    EXPECT_EQ(t.slotY1[0], 2);
    EXPECT_EQ(t.slotX2[0], 3);
    EXPECT_EQ(t.slotY2[0], 4);
    // Slot 2 has no coordinates in the text although numslots is 4. They stay 0 and the load still
    // succeeds.
    EXPECT_EQ(t.slotX1[1], 0);
    EXPECT_EQ(t.slotY2[3], 44);
    EXPECT_EQ(t.outputX1, 5);
    EXPECT_EQ(t.outputY2, 8);
    EXPECT_EQ(t.background, "ui/anvil_bg.png");
    EXPECT_EQ(t.craftButton, "ui/craft");
    EXPECT_EQ(t.recipeButton, "ui/book");
    EXPECT_EQ(t.autoFillButton, "ui/fill");
    EXPECT_EQ(t.autoFillX, 9);
    EXPECT_EQ(t.autoFillY, 10);
    EXPECT_EQ(t.craftButtonX, 11);
    EXPECT_EQ(t.craftButtonY, 12);
    EXPECT_EQ(t.closeX, 13);
    EXPECT_EQ(t.closeY, 14);
    EXPECT_EQ(t.recipeButtonX, 15);
    EXPECT_EQ(t.recipeButtonY, 16);
}

TEST_F(ItemDbTest, NestedItemsCopyTheirParentButNotItsLevelIconFrameStackOrArtifactAndCloseFirst) {
    ASSERT_TRUE(parse(R"(<items>
      <item name="First"/>
      <item name="Parent" iconFile="items/p.spr" iconNo="3" maxstack="9" type="2">
        <artifact quality="2"/>
        <weapon level="5" crushing="7"/>
        <secondarybuff id="3" amount="4"/>
        <item name="Child">
          <item name="Grandchild" level="2"/>
        </item>
      </item>
      <item name="Last"/>
    </items>)"));
    // Filed at their closing tags; the index counts the opening ones.
    EXPECT_EQ(allNames(), (std::vector<std::string>{"First", "Grandchild", "Child", "Parent", "Last"}));
    std::vector<int> indexes;
    for (auto& d : g_allItemDefs) indexes.push_back(d->index);
    // Opening order gives First 0, Parent 1, Child 2, Grandchild 3 and Last 4; read in filing
    // order that makes 0, 3, 2, 1, 4.
    EXPECT_EQ(indexes, (std::vector<int>{0, 3, 2, 1, 4}));
    const ItemDef& child = *findItemDefByName("Child");
    EXPECT_EQ(child.type, kItemWeapon);
    EXPECT_EQ(child.weaponClass, kWeaponMace);
    EXPECT_EQ(child.damage[kCrushing], 7);
    EXPECT_EQ(child.secondaryBonus[3], 4);
    EXPECT_EQ(child.iconFile, "items/p.spr");
    // Quality is copied although the artifact flag, checked below, is not.
    EXPECT_EQ(child.quality, 2);
    EXPECT_EQ(child.level, 0);
    EXPECT_EQ(child.iconNo, 0);
    EXPECT_EQ(child.maxStack, 0);
    EXPECT_FALSE(child.artifact);
    EXPECT_TRUE(findItemDefByName("Parent")->artifact);
    EXPECT_EQ(findItemDefByName("Grandchild")->level, 2);
    // Last opens after Parent has closed, so it inherits nothing and keeps the default kind.
    EXPECT_EQ(findItemDefByName("Last")->type, kItemReagent);
    // Child has no level of its own, so it is filed under 0 and not under its parent's 5.
    EXPECT_EQ(names(g_weaponDefsByLevel[0]), (std::vector<std::string>{"Child"}));
    EXPECT_EQ(names(g_weaponDefsByLevel[2]), (std::vector<std::string>{"Grandchild"}));
    EXPECT_EQ(names(g_weaponDefsByLevel[5]), (std::vector<std::string>{"Parent"}));
}

// Inputs the loader takes, with what it makes of them.
TEST_F(ItemDbTest, EdgeInputsLoadAsTheRulesSay) {
    // The check runs while the definitions of its text are still loaded; it reads them through the
    // globals.
    struct Case {
        const char* what;
        std::string xml;
        std::function<void()> check;
        // A piece of what the log must say; empty for nothing in particular.
        std::string logged;
    };
    const Case cases[] = {
        {"the slot words match exactly, the attribute names in any case",
         R"(<items><item name="A"><armour type="Ring"/></item><item name="B"><ARMOUR TYPE="ring"/></item>
            <item name="C"><armour type="neck"/><armour type="RING"/></item></items>)",
         [] {
             EXPECT_EQ(findItemDefByName("A")->armourSlot, kArmourTorso);
             EXPECT_EQ(findItemDefByName("B")->armourSlot, kArmourRing);
             // A word that matches no slot changes nothing: RING leaves the neck set by the first
             // element, while A above keeps the torso it started with.
             EXPECT_EQ(findItemDefByName("C")->armourSlot, kArmourNeck);
         },
         ""},
        {"level 20 and above are in no level's list; 19 is",
         R"(<items><item name="High"><weapon level="20"/></item><item name="Higher"><armour level="100"/></item>
            <item name="Top"><armour level="19"/></item></items>)",
         [] {
             // Level 100 is a valid attribute although the lists end at 19. Looking through all
             // the lists also catches a definition filed under a wrong level.
             for (int level = 0; level < kItemLevelListCount; ++level) {
                 for (const ItemDef* d : g_weaponDefsByLevel[level]) EXPECT_NE(d->name, "High") << level;
                 for (const ItemDef* d : g_armourDefsByLevel[level]) EXPECT_NE(d->name, "Higher") << level;
             }
             EXPECT_EQ(names(g_armourDefsByLevel[19]), std::vector<std::string>{"Top"});
             EXPECT_EQ(g_weaponDefs.size(), 1u);
         },
         ""},
        {"special definitions are in no level's list",
         R"(<items><item name="Odd" special="1"><weapon level="3"/></item><item name="Plain"><weapon level="3"/></item></items>)",
         [] { EXPECT_EQ(names(g_weaponDefsByLevel[3]), std::vector<std::string>{"Plain"}); },
         ""},
        {"a modifier id outside its array is skipped",
         R"(<items><item name="A"><secondarybuff id="22" amount="5"/><primarybuff id="6" amount="5"/>
            <skillbuff id="34" amount="5"/><skillbuff id="-1" amount="5"/><secondarybuff id="21" amount="7"/></item></items>)",
         [] {
             const ItemDef& a = *findItemDefByName("A");
             EXPECT_EQ(a.secondaryBonus[21], 7);
             // The ids 22, 6 and 34 lie one past the end and -1 before the start. Reading goes on
             // after a skip, as the 7 at 21 shows.
             for (int i = 0; i < 21; ++i) EXPECT_EQ(a.secondaryBonus[i], 0) << i;
             for (int v : a.primaryBonus) EXPECT_EQ(v, 0);
             for (int v : a.skillBonus) EXPECT_EQ(v, 0);
         },
         "<secondarybuff> id 22 is not from 0 to 21"},
        {"a spell name no spell has leaves the item casting nothing",
         R"(<items><item name="Dud"><potion spell="Nothing Like It"/></item>
            <item name="Dud Bomb" type="5"><weapon hit="Nor This"/></item><power name="Dull" spell="Nope"/></items>)",
         [] {
             EXPECT_EQ(findItemDefByName("Dud")->spellName, "Nothing Like It");
             EXPECT_EQ(findItemDefByName("Dud")->spell, nullptr);
             EXPECT_EQ(findItemDefByName("Dud Bomb")->hitSpell, nullptr);
             // A failed ASSERT returns from this lambda alone; the loop over the cases goes on.
             ASSERT_EQ(g_itemPowers.size(), 1u);
             EXPECT_EQ(g_itemPowers[0]->spell, nullptr);
         },
         "no spell is named \"Nothing Like It\""},
        {"a weapon attribute that names no damage type changes nothing",
         R"(<items><item name="W"><weapon sharpness="9" Slashing="4"/></item></items>)",
         [] {
             for (int v : findItemDefByName("W")->damage) EXPECT_EQ(v, 0);
         },
         ""},
        {"children outside an item change nothing; a power stands anywhere",
         R"(<items><price amount="5"/><weapon slashing="3"/><power name="Zap" description="zaps." spell="Spark"/>
            <item name="A"><power name="Heal" spell="Mend"/></item></items>)",
         [] {
             EXPECT_EQ(findItemDefByName("A")->price, 0);
             EXPECT_EQ(findItemDefByName("A")->type, kItemReagent);
             ASSERT_EQ(g_itemPowers.size(), 2u);
             EXPECT_EQ(g_itemPowers[0]->name, "Zap");
             EXPECT_EQ(g_itemPowers[0]->description, "zaps.");
             EXPECT_EQ(g_itemPowers[0]->spell, findSpellDefByName("Spark"));
             EXPECT_EQ(g_itemPowers[1]->spell, findSpellDefByName("Mend"));
         },
         ""},
        {"trap words match exactly; others fall to their defaults",
         R"(<items><item name="T"><trap trigger="Once" originMount="Wall" originFacing="up"/></item>
            <item name="U"><trap trigger="once" originMount="floor" originFacing="north"/></item></items>)",
         [] {
             const ItemDef& t = *findItemDefByName("T");
             // Once, Wall and up match no word, so T shows the defaults. U spells its words as the
             // loader expects.
             EXPECT_EQ(t.trapTrigger, kTrapLasts);
             EXPECT_EQ(t.trapMount, kTrapNoEmitter);
             EXPECT_EQ(t.trapFacing, kTrapFacesSouth);
             EXPECT_EQ(t.trapCharges, 0);
             EXPECT_EQ(t.trapSpellName, "");
             const ItemDef& u = *findItemDefByName("U");
             EXPECT_EQ(u.trapTrigger, kTrapOnce);
             EXPECT_EQ(u.trapMount, kTrapFloorEmitter);
             EXPECT_EQ(u.trapFacing, kTrapFacesNorth);
         },
         ""},
        {"a price without an amount is 0",
         R"(<items><item name="Free"><price amount="9"/><price/></item></items>)",
         [] { EXPECT_EQ(findItemDefByName("Free")->price, 0); },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = false;
        const std::string log = parseLogging(c.xml, &ok);
        EXPECT_TRUE(ok) << log;
        c.check();
        if (!c.logged.empty()) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        // Several cases use the name A, so the definitions of one must be gone before the next is
        // parsed.
        freeItemDB();
    }
}

TEST_F(ItemDbTest, MalformedFilesAreRefusedWithAMessageNamingTheFileAndTheField) {
    // Level 101, type 7 and numslots 5 are each one past the highest value accepted in the tests
    // above. A bad amount refuses the whole file, unlike a bad modifier id, which is only skipped
    // and logged.
    testsupport::expectEachRefused(
        {
            {"<items><item name=\"A\">", "malformed"},
            {"<items><item name=\"A\" level=\"101\"/></items>", "<item> level is \"101\""},
            {"<items><item name=\"A\" type=\"7\"/></items>", "<item> type is \"7\""},
            {"<items><item name=\"A\" iconNo=\"-1\"/></items>", "<item> iconNo is \"-1\""},
            {"<items><item name=\"A\" special=\"yes\"/></items>", "<item> special is \"yes\""},
            {"<items><item name=\"A\"><price amount=\"-1\"/></item></items>", "<price> amount is \"-1\""},
            {"<items><item name=\"A\"><weapon slashing=\"-3\"/></item></items>", "<weapon> slashing is \"-3\""},
            {"<items><item name=\"A\"><food mp=\"-5\"/></item></items>", "<food> mp is \"-5\""},
            {"<items><item name=\"A\"><secondarybuff id=\"1\" amount=\"1001\"/></item></items>",
             "<secondarybuff> amount is \"1001\""},
            {"<items><item name=\"A\"><resistbuff toxic=\"x\"/></item></items>", "<resistbuff> toxic is \"x\""},
            {"<items><item name=\"A\"><artifact quality=\"51\"/></item></items>", "<artifact> quality is \"51\""},
            {"<items><item name=\"A\"><trap charges=\"-1\"/></item></items>", "<trap> charges is \"-1\""},
            {"<items><item name=\"A\"><toolkit numslots=\"5\" bg=\"b.png\" craftbutton=\"c\"/></item></items>",
             "<toolkit> numslots is \"5\""},
            {"<items><item name=\"A\"><toolkit bg=\"b.png\" craftbutton=\"c\" slot1_x2=\"4000\"/></item></items>",
             "<toolkit> slot1_x2 is \"4000\""},
            // What a toolkit's window cannot do without.
            {"<items><item name=\"A\"><toolkit numslots=\"1\" craftbutton=\"c\"/></item></items>", "<toolkit> bg is missing"},
            {"<items><item name=\"A\"><toolkit numslots=\"1\" bg=\"b.png\"/></item></items>",
             "<toolkit> craftbutton is missing"},
        },
        "game//itemDB.xml", [](const std::string& xml) { return parse(xml); }, freeItemDB);
}

TEST_F(ItemDbTest, AMissingFileIsRefusedWithAMessageNamingIt) {
    std::string errors;
    // Goes through the disk loader, as the text parser never finds a file missing.
    EXPECT_FALSE(testsupport::loadFromEmptyFolder(loadItemDB, errors));
    EXPECT_NE(errors.find("game//itemDB.xml"), std::string::npos) << errors;
}

// A missing icon once stopped the load with a message box that waited for a click.
TEST_F(ItemDbTest, FaultAMissingIconOnlyLogsAndItsDefinitionStays) {
    testsupport::PictureFolder folder;
    folder.makeFolder("game");
    folder.makeFolder("items");
    // 2 by 2 pixels of 4 bytes make the 16 in the buffer; another picture size needs another
    // count.
    testsupport::writePng(folder.file("items/here.png"), 2, 2, 4, std::vector<uint8_t>(16, 255));
    testsupport::writeFile(folder.file("game/itemDB.xml"),
                           R"(<items><item name="Here" iconFile="items/here.png"/>
                              <item name="Gone" iconFile="items/gone.png"/><item name="None"/></items>)");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool loaded = loadItemDB();
    const std::string errors = testing::internal::GetCapturedStderr();
    // The text is dropped, but the call is needed to end the capture. Both captures end before the
    // checks, so that failure messages are printed.
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(loaded) << errors;
    EXPECT_EQ(allNames(), (std::vector<std::string>{"Here", "Gone", "None"}));
    EXPECT_NE(errors.find("\"items/gone.png\" of \"Gone\" does not exist"), std::string::npos) << errors;
    // The picture that exists must not be mentioned, so the log is not just listing the icons it
    // looks for.
    EXPECT_EQ(errors.find("here.png"), std::string::npos) << errors;
}
