// The bottom bar's row of buttons: which button a release stands for, and the Inventory button
// with and without an item in the hand.
#include "interface/hud.h"

#include "creatures/hero_hand.h"
#include "creatures/hero_test_fixture.h"
#include "interface/char_panel.h"
#include "interface/inventory_window.h"
#include "levels/object_queues.h"
#include "support/silent_sounds.h"
#include "things/inventory.h"
#include "things/item.h"

#include <gtest/gtest.h>

namespace {

// Looks for this very object by its pointer, not for an equal item, first in the grid and then in
// the hero's belt. g_player must be set.
bool carried(const Item* item) {
    for (const Item* cell : g_inventoryGrid) {
        if (cell == item) return true;
    }
    for (const Item* slot : g_player->belt) {
        if (slot == item) return true;
    }
    return false;
}

// With stackable at 0, pieces do not merge, so each one takes up room of its own, which the full
// pack test depends on. The caller holds the new item until it is placed.
Item* armour(int kind) {
    Item* item = new Item();
    item->type = kItemArmour;
    item->kind = kind;
    item->stackable = 0;
    return item;
}

struct HudButtons : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
        level = world.add({"...", "..."});
        heroOn(level, 1, 1);
        g_inventoryOpen = 0;
    }
    void TearDown() override {
        // The global is cleared before the item is deleted, so it never points at a freed object.
        if (Item* held = g_heldItem) {
            g_heldItem = nullptr;
            delete held;
        }
        g_inventoryOpen = 0;
        g_mouseButtonHeld = 0;
        flushDestroyed();
        HeroOnLevel::TearDown();
    }
    // 30 pixels below the bar's top is inside the accepted band of 18 to 42.
    static int rowY() { return hudBarTop() + 30; }
    // A button is 56 pixels wide, so button 2 is clicked at 132, within its span of 112 to 167.
    static void click(int button) { clickHudButton(g_hudX + 56 * button + 20, rowY()); }

    testsupport::SilentSoundEffects silence;
    Level* level = nullptr;
};

}  // namespace

TEST(HudButtonRow, AReleaseCountsFiftySixPixelsAButtonFromTheBarsLeftEdge) {
    const int top = hudBarTop();
    const struct {
        // Both edges of the band count, 18 and 42, but 17 and 43 do not. Across, 279 is the last
        // pixel of the fifth button and 280 belongs to none.
        int dx, dy, button;
    } cases[] = {
        {0, 18, kHudButtonMenu},        {55, 42, kHudButtonMenu},       {56, 30, kHudButtonCharacter},
        {112, 30, kHudButtonInventory}, {168, 30, kHudButtonSkills},    {279, 30, kHudButtonQuests},
        {280, 30, -1},                  {-1, 30, -1},                   {100, 17, -1},
        {100, 43, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hudButtonAt(g_hudX + c.dx, top + c.dy), c.button) << c.dx << ", " << c.dy;
    }
    // The right edge is on the row, though no button's.
    EXPECT_TRUE(onHudButtonRow(g_hudX + 280, top + 30));
    g_mouseButtonHeld = 0;
    pressHudButton(g_hudX + 280, top + 30);
    EXPECT_EQ(g_mouseButtonHeld, 0);
    pressHudButton(g_hudX + 279, top + 42);
    EXPECT_EQ(g_mouseButtonHeld, 1);
    // A release clears the held flag even where there is no button; otherwise the press before it
    // would stay held.
    clickHudButton(g_hudX + 280, top + 30);
    EXPECT_EQ(g_mouseButtonHeld, 0);
}

TEST_F(HudButtons, InventoryPutsAHeldItemAwayAndStaysClosedElseOpensAndClosesTheWindow) {
    // The first click finds a full hand and only stores the item. The next two find it empty, so
    // they open and then close the window.
    Item* item = armour(1);
    g_heldItem = item;
    click(kHudButtonInventory);
    EXPECT_EQ(g_heldItem, nullptr);
    EXPECT_TRUE(carried(item));
    EXPECT_EQ(g_inventoryOpen, 0);
    click(kHudButtonInventory);
    EXPECT_EQ(g_inventoryOpen, 1);
    click(kHudButtonInventory);
    EXPECT_EQ(g_inventoryOpen, 0);
}

TEST_F(HudButtons, CharacterOpensAndClosesTheCharacterPanel) {
    g_charPanelOpen = 0;
    click(kHudButtonCharacter);
    EXPECT_EQ(g_charPanelOpen, 1);
    click(kHudButtonCharacter);
    EXPECT_EQ(g_charPanelOpen, 0);
}

TEST_F(HudButtons, FaultAFullPackLeftTheWindowAsItWasAndTheItemInTheHand) {
    // The index becomes a column and row of an eight-wide grid: cell 9 is column 1, row 1.
    for (int i = 0; i < kInventoryCells; ++i) placeItemInInventoryAt(i % 8, i / 8, armour(10 + i));
    Item* item = armour(99);
    g_heldItem = item;
    click(kHudButtonInventory);
    // The refused item remains g_heldItem, so TearDown is what deletes it.
    EXPECT_EQ(g_heldItem, item);
    EXPECT_EQ(g_inventoryOpen, 0);
}
