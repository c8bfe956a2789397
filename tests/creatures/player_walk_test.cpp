// The hero walking paths, stepping, his turn upkeep and the map clicks that walk him, on small
// drawn levels with a virtual clock.
#include "creatures/player.h"

#include <gtest/gtest.h>

#include <vector>

#include "creatures/game_events.h"
#include "creatures/hero_test_fixture.h"
#include "creatures/world_tick.h"
#include "engine/eye_candy.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "levels/astar_square.h"
#include "levels/level.h"
#include "platform/input.h"
#include "shell/game_input.h"
#include "shell/game_mouse.h"
#include "support/level_fixture.h"
#include "support/screen_support.h"
#include "world/text_db.h"
#include "world/tweak_db.h"
#include "support/silent_sounds.h"
#include "things/trap.h"

namespace {

using HeroWalk = HeroOnLevel;

}  // namespace

TEST_F(HeroWalk, AClickOnAWallWithFloorBelowWalksToTheFloorBelow) {
    Level* level = world.add({
        ".....",
        "..#..",
        ".....",
    });
    Player* hero = heroOn(level, 0, 0);
    // walkTo returns only when the walk is over, so the checks can follow directly.
    hero->walkTo(2, 1);
    EXPECT_EQ(hero->x, 2);
    EXPECT_EQ(hero->y, 2);
    EXPECT_EQ(hero->pixelOffsetX, 0.0f);
    EXPECT_EQ(hero->pixelOffsetY, 0.0f);
    // The wall closes (2, 2) from above, so the shortest way enters it from (1, 2) and the last
    // step goes right.
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroIdleRight]);
    EXPECT_TRUE(hero->destinationMarker.squares.empty());
}

TEST_F(HeroWalk, WhatEachSquaresTurnPostsIsDeliveredBeforeTheNextSquare) {
    // A creature that finds a monster zoo at each of its turns.
    struct ZooFinder : GameObj {
        // Only posts the event; the test is about when the waiting event reaches the handler.
        void onTurn() override { postGameEvent({GameEventKind::kMonsterZooFound}); }
    };
    // Static, so that the handler can use it without a capture, and therefore emptied by hand
    // before use.
    static std::vector<int> heroX;
    heroX.clear();
    Level* level = world.add({"....."});
    Player* hero = heroOn(level, 0, 0);
    (new ZooFinder)->placeAt(4, 0, level, 0);
    // The handler is global, so the installed one is put back after the walk.
    const GameEventHandler installed = g_gameEventHandler;
    g_gameEventHandler = [](const GameEvent& event) {
        if (event.kind == GameEventKind::kMonsterZooFound) heroX.push_back(g_player->x);
    };
    hero->walkTo(3, 0);
    g_gameEventHandler = installed;
    // The hero's column at each delivery. Were the events held until the walk ended, all three
    // would read 3.
    EXPECT_EQ(heroX, std::vector<int>({1, 2, 3}));
}

TEST_F(HeroWalk, AThreeStepWalkSoundsTheFirstFootstepFirstAndTheSecondOnTheThirdStep) {
    Level* level = world.add({"....."});
    Player* hero = heroOn(level, 0, 0);
    // The counter is global and goes up by one a step, so it has to start at zero for the first
    // step to sound foot1.
    g_footstepCounter = 0;
    {
        testsupport::SilentSoundEffects firstFoot({"foot1"});
        hero->walkTo(1, 0);
        EXPECT_EQ(firstFoot.plays(), 1);
    }
    testsupport::SilentSoundEffects secondFoot({"foot2"});
    // Two more steps, the second and third overall, sound foot2 once between them.
    hero->walkTo(3, 0);
    EXPECT_EQ(hero->x, 3);
    EXPECT_EQ(secondFoot.plays(), 1);
    EXPECT_EQ(g_footstepCounter, 3);
}

TEST_F(HeroWalk, AMonsterSteppingIntoThePathStopsTheWalkBeforeIt) {
    Level* level = world.add({
        "......",
        "......",
    });
    Player* hero = heroOn(level, 0, 0);
    auto* monster = new Wanderer;
    monster->placeAt(5, 1, level, 0);
    // The target lies on the hero's row, in the middle of his path.
    monster->toX = 3;
    monster->toY = 0;
    hero->walkTo(5, 0);
    // He halts on the square before the monster, although the lower row would offer a way round.
    EXPECT_EQ(hero->x, 2);
    EXPECT_EQ(hero->y, 0);
    // A walk cut short still leaves the flag down when it returns.
    EXPECT_FALSE(hero->interrupted);
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroIdleRight]);
    EXPECT_TRUE(hero->destinationMarker.squares.empty());
}

TEST_F(HeroWalk, AKeyPressedDuringAStepStopsTheWalkAfterItAndThatStepPassesNoTurn) {
    Level* level = world.add({"......", "......"});
    Player* hero = heroOn(level, 5, 0);
    auto* watcher = new Wanderer;
    watcher->placeAt(0, 1, level, 0);
    // The key is scripted before the call because walkTo runs the whole walk. Three frames in, the
    // first slide is still under way.
    script::waitFrames(3);
    script::key(SDLK_q);
    hero->walkTo(0, 0);
    // The slide from 5 to 4 is completed rather than broken off between squares.
    EXPECT_EQ(hero->x, 4);
    EXPECT_EQ(watcher->turns, 0);
    EXPECT_FALSE(hero->interrupted);
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroIdleLeft]);
}

TEST_F(HeroWalk, ClicksOnHisSquareANeighbourAndAFarSquare) {
    Level* level = world.add({
        "......",
        "......",
        "......",
    });
    Player* hero = heroOn(level, 1, 1);
    auto* counter = new Wanderer;  // counts the turns that pass
    counter->placeAt(5, 2, level, 0);

    clickSquare(1, 1);  // his own square: nothing to activate there, no turn
    EXPECT_EQ(counter->turns, 0);
    EXPECT_EQ(hero->x, 1);

    clickSquare(2, 1);  // an empty neighbour: one step
    EXPECT_EQ(hero->x, 2);
    EXPECT_EQ(hero->y, 1);
    EXPECT_EQ(counter->turns, 1);

    // The rows run from 0 to 2, so this is just below the map, and the next click is just left of
    // it.
    clickSquare(2, 3);  // outside the level: nothing
    clickSquare(-1, 1);
    EXPECT_EQ(counter->turns, 1);

    clickSquare(5, 0);  // far: a walk, a turn a square
    EXPECT_EQ(hero->x, 5);
    EXPECT_EQ(hero->y, 0);
    // One turn from the step before and four from this walk: three squares across and one up.
    EXPECT_EQ(counter->turns, 5);
    EXPECT_EQ(script::remaining(), 0u);
}

TEST_F(HeroWalk, WaterWalkingEndsOverFloorAndDrownsHimOverWater) {
    Level* level = world.add({".~"});
    // Column 0 is floor and column 1 is water; the same two turns are played on each.
    for (int x : {0, 1}) {
        Player* hero = heroOn(level, x, 0);
        // Two turns, so that the first shows him alive over water while the spell still lasts;
        // only reaching zero drowns him.
        hero->waterWalkTurns = 2;
        hero->onTurn();
        EXPECT_EQ(hero->waterWalkTurns, 1);
        EXPECT_EQ(hero->dead, 0);
        hero->onTurn();
        EXPECT_EQ(hero->waterWalkTurns, 0);
        const bool overWater = x == 1;
        EXPECT_EQ(hero->dead, overWater ? 1 : 0) << x;
        EXPECT_EQ(hero->hp > 0, !overWater) << x;
        EXPECT_EQ(hero->deathCause, overWater ? "when his Water Walking spell ran out" : "") << x;
    }
}

TEST_F(HeroWalk, MovingEndsADestroyOnMoveBuffWithItsModifiersFaultOfDeletingItDirectly) {
    Level* level = world.add({"..."});
    Player* hero = heroOn(level, 0, 0);
    const int dodge = hero->secondaryTotal[kStatDodge];
    Buff* stance = new Buff("Stance", "");
    stance->destroyOnMove = 1;
    // Long enough that the turn of the step cannot run it out, so its end must come from the move.
    stance->turnsLeft = 50;
    stance->secondary[kStatDodge] = 3;
    stance->skill[kSkillSwords] = 2;
    hero->applyBuff(stance);
    EXPECT_EQ(hero->secondaryBonus[kStatDodge], 3);
    // One level of his own and two from the buff.
    EXPECT_EQ(hero->skillLevel[kSkillSwords], 3);
    hero->walkTo(1, 0);
    EXPECT_TRUE(hero->buffs.empty());
    // The buff's 3 was added into this field, so taking the buff off the list is not enough; the
    // amount must be subtracted as well.
    EXPECT_EQ(hero->secondaryBonus[kStatDodge], 0);
    EXPECT_EQ(hero->secondaryTotal[kStatDodge], dodge);
    EXPECT_EQ(hero->skillLevel[kSkillSwords], 1);
    EXPECT_EQ(hero->skillBonus[kSkillSwords], 0);
}

TEST_F(HeroWalk, RegenerationFollowsTheTuningValuesAndHisRegenerationStatistics) {
    const std::string xml =
        "<t><tweak name=\"hpregenturns\" ival=\"3\"/><tweak name=\"spregenturns\" ival=\"4\"/></t>";
    ASSERT_TRUE(parseTweakDB("test", xml.data(), xml.size()));
    struct Case {
        int skill, lifeRegen, turns, lifeGained, manaGained;
    };
    // Life returns every 3 turns less his regeneration, mana every 4. Six turns give 2 life and 1
    // mana; a regeneration of 2 makes the life period 1, so three turns give 3; one of -3 makes it
    // 6, so six turns give 1.
    const Case cases[] = {
        {kSkillSwords, 0, 6, 2, 1},
        {kSkillSwords, 2, 3, 3, 0},         // a period below two is one
        {kSkillSwords, -3, 6, 1, 1},        // slower
        {kSkillVampirism, 0, 6, 0, 1},      // no natural healing
    };
    for (const Case& c : cases) {
        Player* hero = newHero({c.skill});
        hero->secondaryBonus[kStatLifeRegen] = c.lifeRegen;
        hero->recomputeStats();
        // Set after the recompute and well below the maxima, so no gain is lost to the cap.
        hero->hp = 1;
        hero->mp = 0;
        for (int turn = 0; turn < c.turns; ++turn) hero->onTurn();
        EXPECT_EQ(hero->hp, 1 + c.lifeGained) << c.skill << " " << c.lifeRegen;
        EXPECT_EQ(hero->mp, c.manaGained) << c.skill << " " << c.lifeRegen;
        // Each point of mana rises on him as the leyline.
        EXPECT_EQ(g_eyeCandy.size(), static_cast<size_t>(c.manaGained));
        // Each case starts from a new hero, so no turns counted toward the next point carry over.
        delete g_player;
        g_player = nullptr;
    }
}

TEST_F(HeroWalk, ASquareOffersAnAmbientLineAndAnEmptyListOffersNothingFaultOfIndexingIt) {
    heroOn(world.add({".."}), 0, 0);
    // With no texts to draw from, the check must leave the message list untouched.
    g_randomTexts.clear();
    g_ambientMessages.clear();
    checkHeroTile();
    EXPECT_TRUE(g_ambientMessages.empty());
    // A single entry makes the outcome certain whatever the random draw.
    g_randomTexts = {"Drip."};
    checkHeroTile();
    EXPECT_EQ(g_ambientMessages, std::vector<std::string>{"Drip."});
    // Both lists are global, so they are emptied again for the tests that follow.
    g_randomTexts.clear();
    g_ambientMessages.clear();
}

TEST_F(HeroWalk, AWalkStopsBeforeATrapHeKnowsOfButNotForOneSprungOrForSale) {
    testsupport::SilentSoundEffects silent;
    ItemDef snare;
    snare.type = kItemTrap;
    snare.name = "Snare";
    struct Case {
        const char* what;
        int sprung, unpaid;
        int stopsAtX;
    };
    // One flag is set at a time. The unmarked trap at column 3 stops him at 2, the square beside
    // it; with either flag he walks on over it to 5.
    const Case cases[] = {{"hidden, seen from beside it", 0, 0, 2}, {"sprung", 1, 0, 5}, {"shop goods", 0, 1, 5}};
    for (const Case& c : cases) {
        // A new level for each case, so the trap of the case before does not lie in his path.
        Level* level = world.add({"......"});
        g_currentLevel = level;
        Player* hero = heroOn(level, 0, 0);
        Trap* trap = new Trap(&snare);
        trap->placeAt(3, 0, level, 1);
        trap->sprung = c.sprung;
        trap->unpaid = c.unpaid;
        hero->walkTo(5, 0);
        EXPECT_EQ(hero->x, c.stopsAtX) << c.what;
        // Stopping for a trap, like arriving, leaves the flag down.
        EXPECT_FALSE(hero->interrupted) << c.what;
    }
}
