/*
 * Checks how items get, lose, price and save their artifact records. The fixture cuts each word
 * list to one word and seeds both generators, so that texts can be compared whole and rolls
 * repeat. A typical test makes a hero, fills an item's record with makeArtifact, blesses it with
 * addArtifactPowers or curses it with removeArtifactPowers, and then reads the record or the
 * item's value. Where the value or a reload matters, the test also sets the item's artifact flag
 * itself.
 */
#include "things/artifact.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/random.h"
#include "support/level_fixture.h"
#include "things/armour.h"
#include "things/equipment_fixture.h"
#include "things/item_factory.h"
#include "things/weapon.h"
#include "world/text_db.h"
#include "world/tweak_db.h"

namespace {

// One word in each list the artifact texts draw from, so that every text is known; the lists are
// put back afterwards.
struct Artifacts : EquipmentFixture {
    void SetUp() override {
        EquipmentFixture::SetUp();
        // The copies are taken before the lists are replaced, and their order must match the
        // pointer array in TearDown, which restores them by index.
        saved_ = {g_qualityWords, g_materialWords, g_decorWords, g_startPhonemes, g_phonemes,
                  g_titleWords, g_adjectiveWords, g_nounWords, g_nounPluralWords};
        g_qualityWords = {"fine"};
        g_materialWords = {"jet"};
        g_decorWords = {"runes"};
        g_startPhonemes = {"Zor"};
        g_phonemes = {"ba"};
        g_titleWords = {"Mother"};
        g_adjectiveWords = {"Grim"};
        g_nounWords = {"Tooth"};
        g_nounPluralWords = {"Teeth"};
        const std::string tweaks = "<t><tweak name=\"item power granting chance\" ival=\"1\"/></t>";
        ASSERT_TRUE(parseTweakDB("test", tweaks.data(), tweaks.size()));
        // Both generators are seeded, since a test may draw from either and must get the same
        // rolls on each run.
        seedRandomMT(7);
        gameSrand(7);
    }
    // Oathkeeper's quality of 4 is what the named artifact test reads back as its power count. The
    // two powers give the on-hit tests something to pick and let the save test use two different
    // entries.
    std::string extraItems() const override {
        return R"(<item name="Oathkeeper" type="0"><weapon level="5" slashing="7"/><artifact quality="4"/></item>
            <item name="Hoop of Stars"><armour type="ring" level="4"/></item>
            <power name="Kindling" description="sets its victims alight."/>
            <power name="Numbing" description="slows those it strikes."/>)";
    }
    void TearDown() override {
        std::vector<std::string>* lists[] = {&g_qualityWords, &g_materialWords, &g_decorWords,
                                             &g_startPhonemes, &g_phonemes,     &g_titleWords,
                                             &g_adjectiveWords, &g_nounWords,   &g_nounPluralWords};
        // Bounded by saved_, so if SetUp stopped before taking the copies, nothing is written back
        // over the lists.
        for (size_t i = 0; i < saved_.size(); ++i) *lists[i] = saved_[i];
        clearTweakDB();
        EquipmentFixture::TearDown();
    }
    std::vector<std::vector<std::string>> saved_;
};

}  // namespace

// Up to two powers name the bare material, three add the quality word, and five add the decoration
// clause.
TEST_F(Artifacts, TheDescriptionGrowsClausesWithThePowerCount) {
    newHero({kSkillSwords});
    struct Case {
        int powers;
        const char* text;
    } cases[] = {
        {1, "It is studded with jet.\n\n"},
        {2, "It is studded with jet.\n\n"},
        {3, "It is studded with fine jet.\n\n"},
        {4, "It is studded with fine jet.\n\n"},
        {5, "It is studded with fine jet and is decorated with fine runes.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.powers);
        std::unique_ptr<Weapon> sword(weapon("Test Sword"));
        makeArtifact(&sword->artifactInfo, c.powers, sword.get());
        EXPECT_EQ(sword->artifactInfo.artifactDescription, c.text);
        EXPECT_EQ(sword->artifactInfo.powersAdded, c.powers);
        EXPECT_EQ(sword->artifactInfo.buffName, sword->artifactInfo.artifactName);
        // Only the start is compared: rfind from position 0 returns 0 just when the name begins
        // with Zorba, the one start phoneme followed by the one phoneme.
        EXPECT_EQ(sword->artifactInfo.artifactName.rfind("Zorba", 0), 0u) << sword->artifactInfo.artifactName;
        ASSERT_NE(sword->artifactInfo.stats, nullptr);
        EXPECT_EQ(sword->artifactInfo.stats->permanent, 1);
        // A freshly made artifact has modifiers but no on-hit power; that comes from
        // addArtifactPowers.
        EXPECT_EQ(sword->artifactInfo.power, nullptr);
    }
    // Seven or more may add a second decoration.
    std::unique_ptr<Weapon> sword(weapon("Test Sword"));
    makeArtifact(&sword->artifactInfo, 9, sword.get());
    const std::string& text = sword->artifactInfo.artifactDescription;
    // A prefix is enough here, because the optional second decoration would follow it.
    EXPECT_EQ(text.rfind("It is studded with fine jet and is decorated with fine runes", 0), 0u);
}

TEST_F(Artifacts, ANamedArtifactKeepsItsNameAndGetsItsQuality) {
    newHero({kSkillSwords});
    std::unique_ptr<Item> item(createItemByName("Oathkeeper"));
    Weapon* sword = asWeapon(item.get());
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->isArtifact(), 1);
    EXPECT_EQ(sword->artifactInfo.artifactName, "Oathkeeper");
    EXPECT_EQ(sword->getDisplayName(), "Oathkeeper");
    // The count comes from the quality in the definition, not from a roll.
    EXPECT_EQ(sword->artifactInfo.powersAdded, 4);
}

TEST_F(Artifacts, RingsWithRandomPowersAreArtifactsFromTheStart) {
    newHero({kSkillSwords});
    // Twenty rings give the roll between one and three powers many chances to leave its range.
    for (int i = 0; i < 20; ++i) {
        std::unique_ptr<Armour> ring(armour("Hoop of Stars"));
        ASSERT_EQ(ring->isArtifact(), 1);
        EXPECT_GE(ring->artifactInfo.powersAdded, 1);
        EXPECT_LE(ring->artifactInfo.powersAdded, 3);
        EXPECT_EQ(ring->getDisplayName(), ring->artifactInfo.artifactName);
    }
    std::unique_ptr<Armour> plain(armour("Test Ring"));
    EXPECT_EQ(plain->isArtifact(), 0);
}

TEST_F(Artifacts, ACurseClampsOnlyTheDamageModifiers) {
    newHero({kSkillSwords});
    std::unique_ptr<Weapon> sword(weapon("Test Sword"));
    makeArtifact(&sword->artifactInfo, 1, sword.get());
    sword->isArtifactFlag = 1;
    // Blanking the rolled modifiers first makes every value read after the curse the work of the
    // curse alone.
    Buff* stats = sword->artifactInfo.stats;
    *stats = Buff("plain", "");
    // Each round: agility falls without using the point, then a damage row may spend it.
    std::vector<int> rows;
    // Forty pairs of draws, 30800 and then 400, feed the rounds.
    for (int i = 0; i < 40; ++i) {
        rows.push_back(77 * 400);
        rows.push_back(1 * 400);
    }
    scriptGameRand(rows);
    removeArtifactPowers(&sword->artifactInfo, 1);
    // Emptying the script ends the scripted draws before the helm's artifact is made below.
    scriptGameRand({});
    EXPECT_EQ(sword->artifactInfo.curseCount, 1);
    // The damage modifiers stop at zero, while agility, at index 1 of the primary modifiers, is
    // free to go negative.
    for (int value : stats->damage) EXPECT_GE(value, 0);
    EXPECT_LT(stats->primary[1], 0);
    // The weapon's own damage is not cursed.
    EXPECT_EQ(sword->damage[kSlashing], 5);
    // A weapon counts the curse as a gain; an armour loses by it.
    Armour helm(findItemDefByName("Test Helm"));
    helm.isArtifactFlag = 1;
    makeArtifact(&helm.artifactInfo, 1, &helm);
    *helm.artifactInfo.stats = *stats;
    // Naming Item::getValue calls the base version past the override, giving the price without the
    // artifact's share. Both items carry the same cursed modifiers, so only the kind of item can
    // turn the gain into a loss.
    EXPECT_GT(sword->getValue(), sword->Item::getValue());
    EXPECT_LT(helm.getValue(), helm.Item::getValue());
}

TEST_F(Artifacts, BlessingGivesAWeaponOneOnHitPowerAndArmourNone) {
    newHero({kSkillSwords});
    std::unique_ptr<Weapon> sword(weapon("Test Sword"));
    makeArtifact(&sword->artifactInfo, 1, sword.get());
    addArtifactPowers(&sword->artifactInfo, 2, sword.get());
    ItemPower* first = sword->artifactInfo.power;
    ASSERT_NE(first, nullptr);
    const int percent = sword->artifactInfo.stats->targetHitEffectPercentage;
    // The percentage belongs to the modifiers and not to the power, and either of two values may
    // be rolled for it.
    EXPECT_TRUE(percent == 35 || percent == 15) << percent;
    addArtifactPowers(&sword->artifactInfo, 2, sword.get());
    // A second blessing adds to the count, 1 + 2 + 2 = 5, but leaves the power already chosen in
    // place.
    EXPECT_EQ(sword->artifactInfo.power, first);
    EXPECT_EQ(sword->artifactInfo.powersAdded, 5);
    // Neither 50 nor 25: no adverb.
    EXPECT_EQ(describeArtifactPowers(&sword->artifactInfo, sword.get()).rfind("It " + first->description, 0), 0u);

    std::unique_ptr<Armour> helm(armour("Test Helm"));
    makeArtifact(&helm->artifactInfo, 1, helm.get());
    addArtifactPowers(&helm->artifactInfo, 2, helm.get());
    EXPECT_EQ(helm->artifactInfo.power, nullptr);
}

TEST_F(Artifacts, AnEmptyPowerListGrantsNothing) {
    newHero({kSkillSwords});
    std::vector<std::unique_ptr<ItemPower>> powers;
    // The swap empties the global list while the local vector keeps the powers alive, so the same
    // objects can go back afterwards.
    powers.swap(g_itemPowers);
    std::unique_ptr<Weapon> sword(weapon("Test Sword"));
    makeArtifact(&sword->artifactInfo, 1, sword.get());
    addArtifactPowers(&sword->artifactInfo, 1, sword.get());
    EXPECT_EQ(sword->artifactInfo.power, nullptr);
    // The check above is an EXPECT so that a failure still reaches this line; leaving early would
    // destroy the powers with the local vector.
    powers.swap(g_itemPowers);
}

TEST_F(Artifacts, ValuesFollowTheModifiers) {
    newHero({kSkillSwords});
    std::unique_ptr<Weapon> sword(weapon("Test Sword"));
    std::unique_ptr<Armour> helm(armour("Test Helm"));
    // Both are priced 100.
    EXPECT_EQ(sword->getValue(), 100);
    for (Item* item : {static_cast<Item*>(sword.get()), static_cast<Item*>(helm.get())}) {
        ArtifactInfo& info = asWeapon(item) ? sword->artifactInfo : helm->artifactInfo;
        makeArtifact(&info, 1, item);
        *info.stats = Buff("zero", "");
        // Calls the pricing directly, so no artifact flag is needed; blank modifiers must leave
        // the base of 100 as it was for both kinds.
        EXPECT_EQ(artifactValue(info, 100, asWeapon(item) != nullptr), 100);
    }
    Buff* stats = sword->artifactInfo.stats;
    // On a weapon a primary modifier of -1 adds 150 to the price and 0.3 to the factor, just as a
    // gain would; 2 points of toxic damage add 200 and 0.5.
    stats->primary[0] = -1;
    stats->damage[kToxic] = 2;
    sword->isArtifactFlag = 1;
    // (100 + 150 + 200) x (1 + 0.3 + 0.5)
    EXPECT_EQ(sword->getValue(), 810);
    // The record borrows a power that g_itemPowers owns. Any on-hit power adds 250 to the sum and,
    // here, a full 1.0 to the factor.
    sword->artifactInfo.power = g_itemPowers.front().get();
    // (450 + 250) x 2.8
    EXPECT_EQ(sword->getValue(), 1960);
    Buff* helmStats = helm->artifactInfo.stats;
    // The same -1 that raised the sword's price is subtracted here, from both the sum and the
    // factor: 50 x 0.9 = 45.
    helmStats->primary[0] = -1;
    helmStats->resistance[0] = 2;
    helm->isArtifactFlag = 1;
    // (100 - 150 + 100) x (1 - 0.3 + 0.2)
    EXPECT_EQ(helm->getValue(), 45);
}

TEST_F(Artifacts, SavedWeaponsAndArmourComeBackWithTheirArtifactRecords) {
    newHero({kSkillSwords});
    std::unique_ptr<Weapon> sword(weapon("Test Sword"));
    std::unique_ptr<Armour> helm(armour("Test Helm"));
    for (Item* item : {static_cast<Item*>(sword.get()), static_cast<Item*>(helm.get())}) {
        SCOPED_TRACE(item->getTypeName());
        ArtifactInfo& info = asWeapon(item) ? sword->artifactInfo : helm->artifactInfo;
        makeArtifact(&info, 3, item);
        if (asWeapon(item)) {
            sword->isArtifactFlag = 1;
        } else {
            helm->isArtifactFlag = 1;
        }
        // Two different entries are used, so a load that mixed up the first and second power would
        // show.
        info.power = g_itemPowers[0].get();
        info.secondPower = g_itemPowers[1].get();
        info.curseCount = 2;
        info.stats->secondary[4] = 3;
        std::string error;
        std::unique_ptr<GameObj> object = testsupport::reloadObject(item, &error);
        ASSERT_NE(object, nullptr) << error;
        Item* loaded = static_cast<Item*>(object.get());
        ArtifactInfo& back = asWeapon(loaded) ? asWeapon(loaded)->artifactInfo : asArmour(loaded)->artifactInfo;
        EXPECT_EQ(loaded->isArtifact(), 1);
        EXPECT_EQ(loaded->getDisplayName(), info.artifactName);
        EXPECT_EQ(back.artifactDescription, info.artifactDescription);
        EXPECT_EQ(back.powersAdded, 3);
        EXPECT_EQ(back.curseCount, 2);
        // Pointers are compared, so the loaded record must refer to the shared entries of
        // g_itemPowers and not to copies of them.
        EXPECT_EQ(back.power, g_itemPowers[0].get());
        EXPECT_EQ(back.secondPower, g_itemPowers[1].get());
        ASSERT_NE(back.stats, nullptr);
        EXPECT_EQ(back.stats->secondary[4], 3);
        EXPECT_EQ(loaded->def, item->def);
    }
    // The rolled damage of the weapon is kept, the armour's resistances are its definition's.
    sword->damage[kToxic] = 9;
    // A value the definition does not have: it would come back as 9 if the resistances were saved,
    // but the reload must give the definition's 0.
    helm->resistances[kToxic] = 9;
    for (Item* item : {static_cast<Item*>(sword.get()), static_cast<Item*>(helm.get())}) {
        std::unique_ptr<GameObj> object = testsupport::reloadObject(item);
        ASSERT_NE(object, nullptr);
        Item* loaded = static_cast<Item*>(object.get());
        if (Weapon* back = asWeapon(loaded)) {
            EXPECT_EQ(back->damage[kToxic], 9);
        }
        if (Armour* back = asArmour(loaded)) {
            EXPECT_EQ(back->resistances[kToxic], 0);
        }
    }
}

TEST_F(Artifacts, ASavedKindNoDefinitionHasRefusesTheLoad) {
    newHero({kSkillSwords});
    std::unique_ptr<Weapon> sword(weapon("Test Sword"));
    std::unique_ptr<Armour> helm(armour("Test Helm"));
    // The kind is changed after the items are made, so saving works and the lookup fails only on
    // loading. The load must then return null and name the kind in its error.
    sword->kind = 999;
    helm->kind = 999;
    for (Item* item : {static_cast<Item*>(sword.get()), static_cast<Item*>(helm.get())}) {
        std::string error;
        EXPECT_EQ(testsupport::reloadObject(item, &error), nullptr);
        EXPECT_NE(error.find("of kind 999"), std::string::npos) << error;
    }
}
