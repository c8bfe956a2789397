/*
 * Uses food, potions and mushrooms as a hero on a small level would, gives them to others, and
 * saves and reloads them. Items are built from definitions parsed in SetUp and put by hand in the
 * pack's first cell or in a belt slot, because using up the last of a stack has to clear that
 * place and queue the item for deletion. The checks read the stack count, the queue, the hero's
 * pending regeneration and the identified kinds. Much of this state is global, so it is reset
 * between tests.
 */
#include "things/consumables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "creatures/hero_hand.h"
#include "creatures/hero_test_fixture.h"
#include "levels/object_queues.h"
#include "platform/input.h"
#include "things/inventory.h"
#include "things/item_db.h"

namespace {

// A hero on a small level with food, drinks, a potion and a mushroom in the database; the
// message dialogs of a refusal are closed by a scripted Return.
struct ConsumablesTest : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
        const std::string items = R"(<items>
            <item name="Sword"><weapon/></item>
            <item name="Rye Loaf"><food hp="12"/></item>
            <item name="Pale Ale"><food mp="7" hp="1"/></item>
            <item name="Waters of Mending"><potion/><description text="Red and warm."/></item>
            <item name="Ink Cap"><mushroom/><description text="Black gills."/></item>
            <item name="Second Potion"><potion/></item>
            </items>)";
        ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
        // The hero stands in the middle cell of a level five wide and three high.
        hero = heroOn(world.add({".....", ".....", "....."}), 2, 1);
    }
    // Queued items are destroyed first, while the definitions they point to still exist. The hand
    // and the targeting item are set to null without a delete.
    void TearDown() override {
        flushDestroyed();
        g_heldItem = nullptr;
        g_targetingItem = nullptr;
        // What he drank is known to this test only.
        resetIdentification();
        freeItemDB();
        HeroOnLevel::TearDown();
    }
    static ItemDef* def(const char* name) { return findItemDefByName(name); }
    // An item in the first pack cell, as the hero carries it.
    template <typename T>
    T* carried(const char* name) {
        T* item = new T(def(name));
        // The flag and the grid cell are set together, as use() must find the item where it is
        // carried. The cell's former pointer is overwritten without a delete, so the cell should
        // be empty before the call.
        item->inInventory = 1;
        g_inventoryGrid[0] = item;
        return item;
    }
    // Compares addresses alone. A queued item stays allocated until flushDestroyed, so a test may
    // still hold its pointer.
    static bool queuedForDeletion(Item* item) {
        for (GameObj* object : g_pendingDestroy) {
            if (object == item) return true;
        }
        return false;
    }

    Player* hero = nullptr;
};

}  // namespace

TEST_F(ConsumablesTest, EachClassHasItsKindSoundsAndTexts) {
    Food loaf(def("Rye Loaf"));
    Food ale(def("Pale Ale"));
    Potion potion(def("Second Potion"));
    Mushroom cap(def("Ink Cap"));
    struct Case {
        Item* item;
        // For food and mushrooms the kind is the definition's index in the whole database, but
        // potions are counted among themselves from zero: Second Potion is the sixth definition
        // and has kind 1.
        int typeId, type, kind;
        // Loaf and ale are of one class and type id; the ale, which has mp, sounds like a potion
        // when dropped.
        const char* dropSound;
        const char* typeName;
        const char* useHint;
        const char* actionName;
    } cases[] = {
        {&loaf, 19, kItemFood, def("Rye Loaf")->index, "food_drop", "Item", "Pick Up", "Pick Up"},
        {&ale, 19, kItemFood, def("Pale Ale")->index, "potion_drop", "Item", "Pick Up", "Pick Up"},
        {&potion, 34, kItemPotion, 1, "potion_drop", "Potion", "Right Click to Drink Potion", "Pick Up Potion"},
        {&cap, 31, kItemMushroom, def("Ink Cap")->index, "leather_drop", "Mushroom", "Right Click to Eat Mushroom",
         "Pick Up"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->getDisplayName());
        EXPECT_EQ(c.item->getTypeId(), c.typeId);
        EXPECT_EQ(c.item->type, c.type);
        EXPECT_EQ(c.item->kind, c.kind);
        EXPECT_EQ(c.item->stackable, 1);
        EXPECT_EQ(c.item->dropSound, c.dropSound);
        EXPECT_EQ(c.item->getTypeName(), c.typeName);
        EXPECT_STREQ(c.item->getUseHint(), c.useHint);
        EXPECT_STREQ(c.item->getActionName(), c.actionName);
        c.item->count = 2;
        // The count is added to the name for a stack, so two loaves read "Rye Loaf(2)".
        EXPECT_EQ(c.item->getDisplayName(), c.item->def->name + "(2)");
    }
    EXPECT_STREQ(loaf.getUseVerb(hero), "Eat Food To Slowly Restore Health");
    EXPECT_STREQ(ale.getUseVerb(hero), "Drink Booze To Slowly Restore Mana");
    // The verb depends on who uses the item, and without a user there is none.
    EXPECT_EQ(ale.getUseVerb(nullptr), nullptr);
    EXPECT_STREQ(potion.getUseVerb(hero), "Drink Potion");
    // The cached name stays bare although the name was just asked for with a count of 2.
    EXPECT_EQ(potion.cachedName, "Second Potion");
    EXPECT_EQ(cap.getPowerText(), "mushroom gameplay info");
    EXPECT_EQ(cap.getDescriptionText(), "Black gills.");
}

// Unpaid goods are refused with nothing consumed; only food costs the turn. A vampire refuses
// food without mana alone.
TEST_F(ConsumablesTest, RefusalsLeaveTheStackAndTellWhetherTheTurnWentBy) {
    struct Case {
        const char* name;
        bool unpaid;
        bool vampire;
        // What use() returns: 1 when the turn is spent, 0 when it is not. This is separate from
        // eating, since the unpaid loaf gives 1 with the stack untouched.
        int result;
        bool eaten;
    } cases[] = {
        {"Rye Loaf", true, false, 1, false},  {"Waters of Mending", true, false, 0, false},
        {"Ink Cap", true, false, 0, false},   {"Rye Loaf", false, true, 0, false},
        {"Pale Ale", false, true, 1, true},   {"Waters of Mending", false, true, 1, true},
        {"Ink Cap", false, true, 1, true},    {"Rye Loaf", false, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.unpaid ? " unpaid" : "") + (c.vampire ? " vampire" : ""));
        // A level above zero in skill 13 is what makes the hero refuse plain food in the vampire
        // cases.
        hero->skillLevel[13] = c.vampire ? 1 : 0;
        ItemDef* definition = def(c.name);
        Item* item = definition->type == kItemFood     ? static_cast<Item*>(carried<Food>(c.name))
                     : definition->type == kItemPotion ? static_cast<Item*>(carried<Potion>(c.name))
                                                       : static_cast<Item*>(carried<Mushroom>(c.name));
        // Two in the stack keep the item alive after one is eaten, so its count can be read and
        // the test can delete it itself. A last one would be queued and then deleted twice.
        item->count = 2;
        item->unpaid = c.unpaid ? 1 : 0;
        script::key(SDLK_RETURN, 13);
        EXPECT_EQ(item->use(), c.result);
        EXPECT_EQ(item->count, c.eaten ? 1 : 2);
        // Cases that open no dialog leave their Return unread; starting the script afresh keeps it
        // from answering a dialog of the next case.
        script::end();
        script::begin();
        // Cleared before the delete, so that the grid does not keep a pointer to a freed item.
        g_inventoryGrid[0] = nullptr;
        delete item;
    }
}

TEST_F(ConsumablesTest, TheVampiresCheeseSentenceMatchesTheWordWithItsCapital) {
    const std::string cheese = "You crave the blood of innocents, not this processed cheese of mortals!";
    const std::string food = "You crave the blood of innocents, not this food of mortals!";
    EXPECT_EQ(vampireRefusalText("Wheel of Cheese"), cheese);
    // The word is looked for as a part of the name and with its case, so "Cheesecake" matches and
    // "Goat cheese" does not.
    EXPECT_EQ(vampireRefusalText("Cheesecake"), cheese);
    EXPECT_EQ(vampireRefusalText("Goat cheese"), food);
    EXPECT_EQ(vampireRefusalText("Rye Loaf"), food);
}

TEST_F(ConsumablesTest, FoodAndDrinkRestoreOverTheNextTurns) {
    // Starts above zero to show that a meal adds to what is still pending instead of replacing it.
    hero->pendingHpRegen = 3;
    hero->pendingMpRegen = 0;
    EXPECT_EQ(carried<Food>("Rye Loaf")->use(), 1);
    EXPECT_EQ(carried<Food>("Pale Ale")->use(), 1);
    // 3 already pending, 12 from the loaf and 1 from the ale make 16; the ale alone brings the 7
    // mana.
    EXPECT_EQ(hero->pendingHpRegen, 3 + 12 + 1);
    EXPECT_EQ(hero->pendingMpRegen, 7);
}

TEST_F(ConsumablesTest, TheLastPotionLeavesItsBeltSlotAndIsMarkedKnown) {
    resetIdentification();
    auto* potion = new Potion(def("Waters of Mending"));
    potion->inInventory = 1;
    // Put in the belt and not in the pack, so use() has to find and empty the slot that really
    // holds the potion.
    hero->belt[4] = potion;
    EXPECT_FALSE(isKindIdentified(potion));
    EXPECT_EQ(potion->use(), 1);
    EXPECT_TRUE(isKindIdentified(potion));
    EXPECT_EQ(hero->belt[4], nullptr);
    EXPECT_TRUE(queuedForDeletion(potion));
    resetIdentification();
}

TEST_F(ConsumablesTest, APotionGivenToAnotherIsUsedUpWithoutEffect) {
    resetIdentification();
    Potion* potion = carried<Potion>("Waters of Mending");
    potion->count = 2;
    GameObj other;
    EXPECT_EQ(potion->useOn(&other, hero), 1);
    EXPECT_EQ(potion->count, 1);
    // Whoever drinks it is not the hero, so he learns nothing of the kind even though one potion
    // is gone.
    EXPECT_FALSE(isKindIdentified(potion));
}

TEST_F(ConsumablesTest, AStackOfThreeMushroomsIsEatenToNothing) {
    Mushroom* cap = carried<Mushroom>("Ink Cap");
    cap->count = 3;
    EXPECT_EQ(cap->use(), 1);
    EXPECT_EQ(cap->count, 2);
    EXPECT_EQ(cap->use(), 1);
    EXPECT_EQ(cap->count, 1);
    // With one left the item is still alive in its cell; it is the third use that empties the cell
    // and queues it.
    EXPECT_FALSE(queuedForDeletion(cap));
    EXPECT_EQ(cap->use(), 1);
    EXPECT_EQ(g_inventoryGrid[0], nullptr);
    EXPECT_TRUE(queuedForDeletion(cap));
    // Given to someone else it does nothing.
    Mushroom other(def("Ink Cap"));
    GameObj stranger;
    EXPECT_EQ(other.useOn(&stranger, hero), 1);
    // Unlike a potion given away, the mushroom is not used up, though the call returns 1 in both
    // cases.
    EXPECT_EQ(other.count, 1);
}

TEST_F(ConsumablesTest, SavedConsumablesComeBackAndABadKindRefusesTheLoad) {
    Food loaf(def("Pale Ale"));
    Potion potion(def("Second Potion"));
    Mushroom cap(def("Ink Cap"));
    for (Item* item : {static_cast<Item*>(&loaf), static_cast<Item*>(&potion), static_cast<Item*>(&cap)}) {
        // A count and an unpaid mark other than a fresh item's show that both values come from the
        // saved data and not from the constructor.
        item->count = 4;
        item->unpaid = 1;
        std::unique_ptr<GameObj> loaded = testsupport::reloadObject(item);
        ASSERT_NE(loaded, nullptr) << item->getDisplayName();
        auto* back = static_cast<Item*>(loaded.get());
        EXPECT_EQ(back->getTypeId(), item->getTypeId());
        EXPECT_EQ(back->def, item->def);
        EXPECT_EQ(back->kind, item->kind);
        EXPECT_EQ(back->count, 4);
        EXPECT_EQ(back->unpaid, 1);
        EXPECT_EQ(back->dropSound, item->dropSound);
        EXPECT_EQ(back->getDisplayName(), item->getDisplayName());
    }
    for (Item* item : {static_cast<Item*>(&loaf), static_cast<Item*>(&potion), static_cast<Item*>(&cap)}) {
        // The database has six definitions, two of them potions, so 99 is out of range however the
        // class counts its kinds. The reload must give null and name the number in its error.
        item->kind = 99;
        std::string error;
        EXPECT_EQ(testsupport::reloadObject(item, &error), nullptr);
        EXPECT_NE(error.find("kind 99"), std::string::npos) << error;
    }
}
