/*
 * Checks how game events act on the interface: a new hero closes the inventory and character
 * panels, and a discovered monster zoo puts up a timed picture.
 */
#include "shell/game_event_windows.h"

#include "creatures/game_events.h"
#include "interface/char_panel.h"
#include "interface/inventory_window.h"
#include "shell/game_screen.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

TEST(GameEventWindows, ANewHeroClosesThePanelsTheLastOneLeftOpen) {
    g_inventoryOpen = 1;
    g_charPanelOpen = 1;
    openWindowForGameEvent({GameEventKind::kNewHero});
    EXPECT_EQ(g_inventoryOpen, 0);
    EXPECT_EQ(g_charPanelOpen, 0);
}

TEST(GameEventWindows, AMonsterZooShowsItsPictureForTwoSeconds) {
    testsupport::MountedGameData mounted;
    // Cleared first, so the 2000 milliseconds can only come from this event.
    g_discoveryPictureMs = 0;
    openWindowForGameEvent({GameEventKind::kMonsterZooFound});
    EXPECT_EQ(g_discoveryPictureMs, 2000);
    EXPECT_NE(g_discoveryPicture, nullptr);
    g_discoveryPictureMs = 0;
    freeHudImages();
}
