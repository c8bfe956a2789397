/*
 * Stands a hero on small drawn maps, activates levers, and compares the return value, picture
 * frame, used flag, last message and terrain with what each kind of lever should leave behind.
 * Toggles, one-shot levers, tutorial mode, save records and trap-making are each set up directly
 * through the lever's fields. The hand, the tutorial flag, the scripted draws and the item
 * database are shared by the whole program, so a test that sets one puts it back before it ends.
 */
#include "things/lever.h"

#include "creatures/hero_hand.h"
#include "creatures/world_tick.h"
#include "engine/message_log.h"
#include "support/silent_sounds.h"
#include "things/furniture_fixture.h"
#include "platform/random.h"
#include "things/item.h"
#include "things/item_db.h"
#include "things/trap.h"

#include <gtest/gtest.h>

using furniture_test::FurnitureTest;

namespace {

// An empty log gives an empty string, since back() on an empty container is undefined; a missing
// message then shows as a failed comparison.
std::string lastMessage() { return g_messageLog.empty() ? std::string() : g_messageLog.back().text; }

}  // namespace

TEST_F(FurnitureTest, ALeverIsPulledOnlyFromBesideItWithAnEmptyHand) {
    testsupport::SilentSoundEffects silent;
    Level* level = map({"...", "...", "..."});
    Lever* lever = new Lever();
    lever->placeAt(1, 1, level, 0);
    EXPECT_TRUE(lever->blocksMovement);
    EXPECT_TRUE(lever->skipsTileClick());
    heroAt(level, 0, 0);
    EXPECT_EQ(lever->activate(), 0);  // diagonal
    // (1, 0) is straight above the lever at (1, 1), so only the held item can cause the next
    // refusal.
    heroAt(level, 1, 0);
    Item held;
    g_heldItem = &held;
    EXPECT_EQ(lever->activate(), 0);
    g_heldItem = nullptr;
    // Neither refusal moved the lever. The loop below counts on this start at frame 0 to see 1, 0,
    // 1.
    EXPECT_EQ(lever->bob.frame, 0);
    // A toggle flips for ever.
    for (int frame : {1, 0, 1}) {
        EXPECT_EQ(lever->activate(), 1);
        EXPECT_EQ(lever->bob.frame, frame);
    }
    EXPECT_EQ(lastMessage(), "You pull the lever.");
}

TEST_F(FurnitureTest, OneShotLeversWorkOnceAndAreStuckAfterwards) {
    testsupport::SilentSoundEffects silent;
    struct Case {
        const char* what;
        int kind;
        const char* message;
    };
    const Case cases[] = {{"opens a wall", kLeverOpensWall, "You hear the sounds of machinery."},
                          {"springs traps", kLeverSpringsTraps, "Oh no! Traps have activated!"},
                          {"unlocks", kLeverUnlocks, "You hear the sounds of machinery."}};
    for (const Case& c : cases) {
        Level* level = map({"#...", "...."});
        g_currentLevel = level;
        Lever* lever = new Lever();
        lever->kind = c.kind;
        // All three kinds aim at the wall in the corner (0, 0), so the terrain check below proves
        // that only the wall-opening kind touches it.
        lever->targetX = 0;
        lever->targetY = 0;
        Lever linked;
        lever->linkedObject = &linked;
        lever->placeAt(2, 0, level, 0);
        heroAt(level, 2, 1);
        EXPECT_EQ(lever->activate(), 1) << c.what;
        EXPECT_EQ(lastMessage(), c.message) << c.what;
        EXPECT_EQ(lever->used, 1) << c.what;
        EXPECT_EQ(lever->bob.frame, 1) << c.what;
        EXPECT_EQ(level->squareAt(0, 0)->terrain, c.kind == kLeverOpensWall ? kTerrainFloor : kTerrainWall) << c.what;
        if (c.kind == kLeverUnlocks) EXPECT_EQ(linked.bob.frame, 1);
        // The linked lever lives on the stack and ends with this pass, while the pulled lever
        // stays on its level, so the link is cut here.
        lever->linkedObject = nullptr;
        // A stuck lever returns 1 just as a working pull does; only the message tells them apart.
        EXPECT_EQ(lever->activate(), 1) << c.what;
        EXPECT_EQ(lastMessage(), "The lever is stuck and refuses to move.") << c.what;
    }
}

TEST_F(FurnitureTest, InATutorialTheFirstPullOfAOneShotLeverFindsItStuck) {
    testsupport::SilentSoundEffects silent;
    Level* level = map({"#...", "...."});
    Lever* vault = new Lever();
    vault->kind = kLeverOpensWall;
    vault->placeAt(2, 0, level, 0);
    Lever* toggle = new Lever();
    toggle->placeAt(3, 1, level, 0);
    heroAt(level, 2, 1);
    g_tutorialMode = 1;
    EXPECT_EQ(vault->activate(), 1);
    EXPECT_EQ(toggle->activate(), 1);
    g_tutorialMode = 0;
    // The one pull is spent although the wall still stands. The toggle ignores the tutorial flag
    // and moves to frame 1.
    EXPECT_EQ(vault->used, 1);
    EXPECT_EQ(level->squareAt(0, 0)->terrain, kTerrainWall);
    EXPECT_EQ(toggle->bob.frame, 1);
}

TEST_F(FurnitureTest, AReloadedUnlockingLeverIsAToggleAndAWallTargetOffTheMapIsRefused) {
    Level* level = map({"....", "...."});
    Lever* lever = new Lever();
    lever->kind = kLeverUnlocks;
    lever->used = 0;
    lever->placeAt(1, 1, level, 0);
    std::unique_ptr<GameObj> loaded = testsupport::reloadObject(lever);
    Lever* copy = dynamic_cast<Lever*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    // The linked object does not come back with the record, so the unlocking kind returns as a
    // plain toggle.
    EXPECT_EQ(copy->kind, kLeverToggle);
    EXPECT_EQ(copy->linkedObject, nullptr);
    EXPECT_EQ(copy->getTypeId(), 28);
    loaded.reset();

    struct Case {
        int kind, targetX, targetY;
        bool loads;
    };
    // The map is 4 by 2, so (3, 1) is its last square, while x 4 and y -1 fall outside. A toggle
    // has no use for its target, so (40, 40) still loads.
    const Case cases[] = {{kLeverOpensWall, 3, 1, true}, {kLeverOpensWall, 4, 1, false}, {kLeverOpensWall, 0, -1, false},
                          {kLeverToggle, 40, 40, true}};
    for (const Case& c : cases) {
        lever->kind = c.kind;
        lever->targetX = c.targetX;
        lever->targetY = c.targetY;
        std::string error;
        EXPECT_EQ(testsupport::reloadObject(lever, &error) != nullptr, c.loads) << c.targetX << "," << c.targetY << error;
    }
}

TEST_F(FurnitureTest, ATrapLeverDrawsItsBoundBeforeEveryTrapAndMayMakeNone) {
    testsupport::SilentSoundEffects silent;
    const std::string items = R"(<items><item name="Snare"><trap level="1" trigger="once" casts="Sting"/></item></items>)";
    ASSERT_TRUE(parseItemDB("items", items.data(), items.size(), ItemIcons::Skip));
    struct Case {
        const char* what;
        int draw;  // every draw of the C library range
        int traps;
    };
    // The best draw bounds the count at 9; the worst makes none.
    const Case cases[] = {{"none", 0, 0}, {"nine", 32767, 9}};
    for (const Case& c : cases) {
        Level* level = map(std::vector<std::string>(7, "......."));
        g_currentLevel = level;
        auto* lever = new Lever();
        lever->kind = kLeverSpringsTraps;
        lever->placeAt(3, 3, level, 0);
        heroAt(level, 3, 2);
        // The value is queued many times because the bound is drawn anew before every trap; a
        // constant draw keeps it fixed at 0 or 9.
        scriptGameRand(std::vector<int>(200, c.draw));
        EXPECT_EQ(lever->activate(), 1) << c.what;
        scriptGameRand({});
        int traps = 0;
        for (GameObj* object : level->allObjects) traps += dynamic_cast<Trap*>(object) ? 1 : 0;
        EXPECT_EQ(traps, c.traps) << c.what;
        EXPECT_EQ(lever->used, 1) << c.what;
    }
    g_currentLevel = nullptr;
    freeItemDB();
}
