/*
 * Posts events, delivers them to a handler installed for the test, and looks at what arrived. The
 * handler is a single global, so each test keeps the installed one and puts it back before its
 * checks.
 */
#include "creatures/game_events.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GameEvents, DeliveryHandsEveryEventOverOnceInOrderThoseItsWindowsPostIncluded) {
    // Static, so that the lambda can reach it without a capture. It outlives the test, hence the
    // clear.
    static std::vector<GameEventKind> seen;
    seen.clear();
    const GameEventHandler installed = g_gameEventHandler;
    g_gameEventHandler = [](const GameEvent& event) {
        seen.push_back(event.kind);
        // A window opened for the first event leads to another event, and to a delivery.
        if (seen.size() == 1) {
            // Posted behind kMonsterZooFound, so it must arrive third although a nested delivery
            // starts right here.
            postGameEvent({GameEventKind::kNewHero});
            deliverGameEvents();
        }
    };
    postGameEvent({GameEventKind::kLevelUp});
    postGameEvent({GameEventKind::kMonsterZooFound});
    deliverGameEvents();
    g_gameEventHandler = installed;
    const std::vector<GameEventKind> expected = {GameEventKind::kLevelUp, GameEventKind::kMonsterZooFound,
                                                 GameEventKind::kNewHero};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(pendingGameEvents().empty());
}

TEST(GameEvents, ClearingDropsThemUndelivered) {
    static int delivered = 0;
    delivered = 0;
    const GameEventHandler installed = g_gameEventHandler;
    g_gameEventHandler = [](const GameEvent&) { ++delivered; };
    postGameEvent({GameEventKind::kNewHero});
    clearGameEvents();
    deliverGameEvents();
    g_gameEventHandler = installed;
    EXPECT_EQ(delivered, 0);
}
