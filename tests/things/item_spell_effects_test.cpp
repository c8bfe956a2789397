// The spell effects on items, each run as an effect of a spell on the hero's square with the item
// a cast would hand over.
#include "things/item_spell_effects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "creatures/hero_hand.h"
#include "creatures/hero_skills.h"
#include "creatures/hero_test_fixture.h"
#include "engine/screen.h"
#include "levels/object_queues.h"
#include "magic/spell_casting.h"
#include "platform/input.h"
#include "platform/random.h"
#include "things/armour.h"
#include "things/artifact.h"
#include "things/consumables.h"
#include "things/goods.h"
#include "things/inventory.h"
#include "things/item_db.h"
#include "things/misc_item.h"
#include "things/wand.h"
#include "things/weapon.h"
#include "world/buff.h"
#include "world/spell_db.h"
#include "world/tweak_db.h"

namespace {

struct ItemSpellEffects : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
        const std::string items = R"(<items>
            <item name="Blade" type="0"><weapon level="2" slashing="5"/></item>
            <item name="Dart" type="5"><weapon level="1" piercing="2"/></item>
            <item name="Tonic"><potion/></item>
            <item name="Rod of Sparks"><wand/></item>
            <item name="Rod of Frost"><wand/></item>
            <item name="Ink Cap"><mushroom/></item>
            <item name="Puffball"><mushroom/></item>
            <item name="Opal"><gem/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        const std::string tweaks = R"(<t><tweak name="artifact quality museum multiplier" ival="100"/></t>)";
        ASSERT_TRUE(parseTweakDB("test", tweaks.data(), tweaks.size()));
        hero = heroOn(world.add({".....", ".....", "....."}), 2, 1);
        gameSrand(5);
        seedRandomMT(5);
    }
    void TearDown() override {
        for (Item*& slot : hero->belt) {
            delete slot;
            slot = nullptr;
        }
        delete g_heldItem;
        g_heldItem = nullptr;
        g_targetingItem = nullptr;
        flushDestroyed();
        freeItemDB();
        HeroOnLevel::TearDown();
    }
    // Runs one effect of `code` on the hero's square with `item` handed over.
    void run(int code, Item* item = nullptr, const std::string& itemName = "", int amount = 0) {
        SpellEffect effect;
        effect.code = code;
        effect.itemName = itemName;
        effect.amount = amount;
        SpellDef spell;
        spell.name = "Test";
        EffectCall call;
        call.spell = &spell;
        call.effect = &effect;
        call.x = hero->x;
        call.y = hero->y;
        call.caster = hero;
        call.item = item;
        EXPECT_EQ(runItemSpellEffect(call), EffectOutcome::Continue);
    }
    Weapon* artifactBlade(int powers) {
        auto* blade = new Weapon(findItemDefByName("Blade"));
        makeArtifact(&blade->artifactInfo, powers, blade);
        blade->isArtifactFlag = 1;
        return blade;
    }
    Item* carried(Item* item) {
        EXPECT_TRUE(addItemToInventory(item, 1));
        return item;
    }
    // Releases that answer the next two-button box: a column of them over the left (yes) or right
    // (no) button, whatever the box's pictures make its button band.
    static void answer(bool yes) {
        const int x = g_screenCentreX + (yes ? -100 : 100);
        for (int y = 0; y < g_screenHeight; y += 16) script::click(x, y);
    }
    static bool queuedForDeletion(Item* item) {
        for (GameObj* object : g_pendingDestroy) {
            if (object == item) return true;
        }
        return false;
    }

    Player* hero = nullptr;
};

}  // namespace

TEST_F(ItemSpellEffects, CorruptionCursesOneArtifactInTheHeroHands) {
    // No artifact in hand: nothing at all.
    auto* plain = new Weapon(findItemDefByName("Blade"));
    ASSERT_TRUE(hero->equipInSlot(plain, kEquipFirstHand));
    const size_t buffsBefore = hero->buffs.size();
    run(kEffectCorrupt, nullptr, "", 2);
    EXPECT_EQ(hero->buffs.size(), buffsBefore);
    delete hero->unequipSlot(kEquipFirstHand);

    // Two: one of them, and its stat block is on the hero again afterwards.
    Weapon* first = artifactBlade(5);
    Weapon* second = artifactBlade(5);
    ASSERT_TRUE(hero->equipInSlot(first, kEquipFirstHand));
    ASSERT_TRUE(hero->equipInSlot(second, kEquipSecondHand));
    run(kEffectCorrupt, nullptr, "", 2);
    EXPECT_EQ(first->artifactInfo.curseCount + second->artifactInfo.curseCount, 1);
    Weapon* cursed = first->artifactInfo.curseCount ? first : second;
    EXPECT_NE(std::find(hero->buffs.begin(), hero->buffs.end(), cursed->artifactInfo.stats), hero->buffs.end());
    delete hero->unequipSlot(kEquipFirstHand);
    delete hero->unequipSlot(kEquipSecondHand);
}

TEST_F(ItemSpellEffects, SpawnPutsWhatItMakesWhereTheSpellSays) {
    // A throwing weapon readied on a free belt slot.
    run(kEffectSpawn, nullptr, "Dart", 3);
    ASSERT_NE(hero->belt[0], nullptr);
    EXPECT_EQ(hero->belt[0]->count, 3);
    EXPECT_EQ(g_targetingItem, hero->belt[0]);
    // With the belt full, in the hand.
    for (Item*& slot : hero->belt) {
        if (!slot) slot = new Potion(findItemDefByName("Tonic"));
    }
    run(kEffectSpawn, nullptr, "Dart", 3);
    ASSERT_NE(g_heldItem, nullptr);
    EXPECT_EQ(g_heldItem->getDisplayName().rfind("Dart", 0), 0u);
    // With the hand busy too, it is put away: here onto the darts already on the belt.
    Item* held = g_heldItem;
    run(kEffectSpawn, nullptr, "Dart", 3);
    EXPECT_EQ(g_heldItem, held);
    EXPECT_EQ(hero->belt[0]->count, 6);
}

TEST_F(ItemSpellEffects, SporesCountTheFungalArtsAndARandomMushroomTakesTheStackGiven) {
    struct Case {
        int fungalArts;
        int amount;
        int count;  // 0: nothing made
    } cases[] = {{3, 2, 6}, {0, 2, 0}};
    for (const Case& c : cases) {
        hero->skillLevel[kSkillFungalArts] = c.fungalArts;
        run(kEffectSpawn, nullptr, "Mushroom Spores", c.amount);
        if (c.count == 0) {
            EXPECT_EQ(g_heldItem, nullptr);
            continue;
        }
        ASSERT_NE(g_heldItem, nullptr);
        EXPECT_EQ(g_heldItem->kind, kMiscSpores);
        EXPECT_EQ(g_heldItem->count, c.count);
        delete g_heldItem;
        g_heldItem = nullptr;
    }
    // Four of a stack in, four mushrooms of one kind out; the stack is used up.
    Item* stack = carried(new Mushroom(findItemDefByName("Ink Cap")));
    stack->count = 4;
    run(kEffectSpawn, stack, "randommushroom", 1);
    ASSERT_NE(g_heldItem, nullptr);
    EXPECT_EQ(g_heldItem->type, kItemMushroom);
    EXPECT_EQ(g_heldItem->count, 4);
    EXPECT_TRUE(queuedForDeletion(stack));
    EXPECT_EQ(g_inventoryGrid[0], nullptr);
    // A name no rule knows makes nothing, and still uses up the item given.
    delete g_heldItem;
    g_heldItem = nullptr;
    Item* gem = carried(new Gem(findItemDefByName("Opal")));
    run(kEffectSpawn, gem, "nothing of the sort", 1);
    EXPECT_EQ(g_heldItem, nullptr);
    EXPECT_TRUE(queuedForDeletion(gem));
}

TEST_F(ItemSpellEffects, WandsAreRechargedAndRerolledUnlessBurntOut) {
    struct Case {
        int burntOut;
        int entropyAfter;
    } cases[] = {{0, 0}, {1, 40}};
    for (const Case& c : cases) {
        Wand wand(findItemDefByName("Rod of Sparks"));
        wand.entropy = 40;
        wand.burntOut = c.burntOut;
        run(kEffectRechargeWand, &wand);
        EXPECT_EQ(wand.entropy, c.entropyAfter);
        for (int i = 0; i < 20; ++i) run(kEffectRandomizeWand, &wand);
        if (c.burntOut) {
            EXPECT_EQ(wand.def, findItemDefByName("Rod of Sparks"));
        } else {
            EXPECT_EQ(wand.def, g_wandDefs[static_cast<size_t>(wand.kind)]);
        }
    }
    // Not a wand: nothing.
    Potion tonic(findItemDefByName("Tonic"));
    run(kEffectRechargeWand, &tonic);
    run(kEffectRandomizeWand, &tonic);
    EXPECT_EQ(tonic.def, findItemDefByName("Tonic"));
}

TEST_F(ItemSpellEffects, RerollingAWandWithNoWandDefinitionsDoesNothing) {
    Wand wand(findItemDefByName("Rod of Frost"));
    const std::vector<ItemDef*> wands = g_wandDefs;
    g_wandDefs.clear();
    run(kEffectRandomizeWand, &wand);
    g_wandDefs = wands;
    EXPECT_EQ(wand.def, findItemDefByName("Rod of Frost"));
}

TEST_F(ItemSpellEffects, ASacrificedArtifactPaysItsPowersOnlyWhenTheHeroSaysYes) {
    hero->experience = 0;
    hero->score = 0;
    // Far from his next level, so the reward stays as it came.
    const int entry = g_experienceTable[hero->level];
    g_experienceTable[hero->level] = 100000;
    Weapon* kept = artifactBlade(3);
    carried(kept);
    answer(false);
    run(kEffectSacrificeArtifact, kept);
    EXPECT_EQ(hero->experience, 0);
    EXPECT_FALSE(queuedForDeletion(kept));
    script::end();
    script::begin();

    answer(true);
    run(kEffectSacrificeArtifact, kept);
    g_experienceTable[hero->level] = entry;
    EXPECT_EQ(hero->experience, 300);
    EXPECT_EQ(hero->score, 300);
    EXPECT_TRUE(queuedForDeletion(kept));
    EXPECT_EQ(g_inventoryGrid[0], nullptr);
}

TEST_F(ItemSpellEffects, AnArtifactMadeAnewKeepsItsPowersAndOneCurseOfItsCursedPoints) {
    Weapon* blade = artifactBlade(4);
    carried(blade);
    removeArtifactPowers(&blade->artifactInfo, 1);
    removeArtifactPowers(&blade->artifactInfo, 1);
    const Buff* oldStats = blade->artifactInfo.stats;
    answer(true);
    run(kEffectRandomizeArtifact, blade);
    EXPECT_EQ(blade->artifactInfo.powersAdded, 4);
    EXPECT_EQ(blade->artifactInfo.curseCount, 1);
    ASSERT_NE(blade->artifactInfo.stats, nullptr);
    // The old block went with the old record (the sanitizers see a leak otherwise).
    (void)oldStats;
    EXPECT_FALSE(blade->artifactInfo.artifactName.empty());
    // A plain item is no artifact to make anew, nor to sacrifice.
    Potion tonic(findItemDefByName("Tonic"));
    run(kEffectRandomizeArtifact, &tonic);
    run(kEffectSacrificeArtifact, &tonic);
    EXPECT_FALSE(queuedForDeletion(&tonic));
}

// An item spell works on the item handed to the cast when the item is of the sort it takes.
TEST_F(ItemSpellEffects, AnItemSpellWorksOnlyOnAnItemOfItsSort) {
    auto makeSpell = [](const char* sort, int code, const char* itemName) {
        auto spell = std::make_unique<SpellDef>();
        spell->name = "Test Item Spell";
        spell->targetType = kTargetItem;
        spell->consumeItem = 1;
        spell->consumeItemType = sort;
        SpellEffect effect;
        effect.code = code;
        effect.itemName = itemName;
        spell->effects.push_back(effect);
        return spell;
    };
    auto recharge = makeSpell("wand", kEffectRechargeWand, "");
    Wand* wand = static_cast<Wand*>(carried(new Wand(findItemDefByName("Rod of Sparks"))));
    wand->entropy = 30;
    Potion tonic(findItemDefByName("Tonic"));
    EXPECT_EQ(castSpell(recharge.get(), hero->x, hero->y, hero->x, hero->y, hero, nullptr, &tonic), 0);
    EXPECT_EQ(castSpell(recharge.get(), hero->x, hero->y, hero->x, hero->y, hero, nullptr, nullptr), 0);
    EXPECT_EQ(wand->entropy, 30);
    EXPECT_EQ(castSpell(recharge.get(), hero->x, hero->y, hero->x, hero->y, hero, nullptr, wand), 1);
    EXPECT_EQ(wand->entropy, 0);

    // A spell that uses up what it is cast on.
    auto sow = makeSpell("mushroom", kEffectSpawn, "randommushroom");
    Item* caps = carried(new Mushroom(findItemDefByName("Puffball")));
    caps->count = 2;
    EXPECT_EQ(castSpell(sow.get(), hero->x, hero->y, hero->x, hero->y, hero, nullptr, wand), 0);
    EXPECT_EQ(castSpell(sow.get(), hero->x, hero->y, hero->x, hero->y, hero, nullptr, caps), 1);
    EXPECT_TRUE(queuedForDeletion(caps));
    ASSERT_NE(g_heldItem, nullptr);
    EXPECT_EQ(g_heldItem->count, 2);
}
