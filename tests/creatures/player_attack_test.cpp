// The hero acting on a neighbouring square: the monster there, or a swing with the animation of
// his weapon; and the turns he loses asleep.
#include "creatures/player.h"

#include <gtest/gtest.h>

#include <vector>

#include "creatures/hero_test_fixture.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "engine/frame_port.h"
#include "engine/frame_port.h"
#include "interface/hiscores.h"
#include "shell/game_flow.h"
#include "support/silent_sounds.h"
#include "things/weapon.h"

namespace {

// A monster that answers its activation as told and counts the times it was asked.
struct Target : Monster {
    // A nonzero answer means the monster took the hero's action; 0 passes it on to the next
    // monster on the square.
    explicit Target(MonsterDef* def, int answer) : Monster(def), answer(answer) {}
    int activate() override {
        ++asked;
        return answer;
    }
    int answer;
    int asked = 0;
};

// The hero's sprite at every frame a blocking animation draws.
std::vector<Sprite*> g_framesShown;
// Stands in for the drawing of the game screen. It reads g_player on each call, so a hero must
// exist whenever a frame is drawn.
void recordHeroFrame() { g_framesShown.push_back(g_player->bob.sprite); }

// Swaps the global frame port's drawing for the recorder, so the frames of an animation that
// blocks until it is done can still be examined after the call returns.
struct HeroAttack : HeroOnLevel {
    void SetUp() override {
        HeroOnLevel::SetUp();
        savedFrame = g_framePort;
        g_framePort.drawGameScreen = recordHeroFrame;
        g_framesShown.clear();
    }
    void TearDown() override {
        // The weapons a test puts in his hands are locals of its body and are gone by now, so the
        // slots are emptied before the base teardown deals with the hero.
        if (g_player) g_player->weaponInSlot1 = g_player->weaponInSlot2 = nullptr;
        g_framePort = savedFrame;
        HeroOnLevel::TearDown();
    }
    // How often "swing" played while `act` ran.
    template <class Act>
    static int swings(Act act) {
        // The sound object lives for this one call, so each count starts at zero and covers only
        // what `act` did.
        testsupport::SilentSoundEffects sounds({"swing"});
        act();
        return sounds.plays();
    }
    // Compares sprites by address, so two sets must hold different Sprite objects to be told
    // apart.
    bool showed(Sprite* sprite) const {
        for (Sprite* shown : g_framesShown) {
            if (shown == sprite) return true;
        }
        return false;
    }

    FramePort savedFrame;
    MonsterDef def;
};

}  // namespace

TEST_F(HeroAttack, ASwingAtAnEmptyNeighbourFacesItAndADiagonalDoesNothing) {
    // He stands in the middle of a three by three room, with a free square on each side and at
    // each corner.
    Player* hero = heroOn(world.add({"...", "...", "..."}), 1, 1);
    struct Case {
        int x, y;
        int swing;
        int facing;
        HeroAnimation idle;
    };
    // The four swings of a set lie in the order up, left, right, down. From (1, 1) the square (0,
    // 1) is to the left, so its swing is the set's first index plus 1.
    const Case cases[] = {
        {0, 1, kHeroAttackUnarmed + 1, kFacingLeft, kHeroIdleLeft},
        {2, 1, kHeroAttackUnarmed + 2, kFacingRight, kHeroIdleRight},
        {1, 2, kHeroAttackUnarmed + 3, kFacingDown, kHeroIdleDown},
        {1, 0, kHeroAttackUnarmed, kFacingUp, kHeroIdleUp},
    };
    for (const Case& c : cases) {
        g_framesShown.clear();
        EXPECT_EQ(swings([&] { hero->attackCell(c.x, c.y); }), 1);
        // The swing can be seen only in the recorded frames: when attackCell returns he is already
        // back in the idle sprite of his new facing.
        EXPECT_TRUE(showed(hero->sprites[c.swing])) << c.x << " " << c.y;
        EXPECT_EQ(hero->facing, c.facing);
        EXPECT_EQ(hero->bob.sprite, hero->sprites[c.idle]);
    }
    g_framesShown.clear();
    hero->facing = kFacingLeft;
    // (2, 2) differs from (1, 1) on both axes, so there is no sound, no frame and no turn of his
    // facing.
    EXPECT_EQ(swings([&] { hero->attackCell(2, 2); }), 0);
    EXPECT_EQ(swings([&] { hero->playAttackAnimation(1, 3, "swing"); }), 0);  // not a neighbour
    EXPECT_TRUE(g_framesShown.empty());
    EXPECT_EQ(hero->facing, kFacingLeft);
}

TEST_F(HeroAttack, TheSwingIsTheFirstHandsWeaponSetElseTheSecondsElseBareHanded) {
    Player* hero = heroOn(world.add({"..."}), 1, 0);
    ItemDef swordDef, axeDef, crossbowDef;
    swordDef.type = axeDef.type = crossbowDef.type = kItemWeapon;
    swordDef.weaponClass = kWeaponSword;
    axeDef.weaponClass = kWeaponAxe;
    crossbowDef.weaponClass = kWeaponCrossbow;
    Weapon sword(&swordDef), axe(&axeDef), crossbow(&crossbowDef);
    // A picture of its own for the rightward swing of each set.
    const int sets[] = {kHeroAttackSword, kHeroAttackAxe, kHeroAttackUnarmed};
    Sprite pictures[3];
    Sprite* saved[3];
    for (int i = 0; i < 3; ++i) {
        pictures[i].fromSurface(testsupport::makeSurface(8, 8));
        // The hero's own pointers are kept, because the pictures are locals and must not stay in
        // his table after the test.
        saved[i] = hero->sprites[sets[i] + 2];
        hero->sprites[sets[i] + 2] = &pictures[i];
    }
    // A crossbow has no swing of its own and counts as no weapon here: with an axe in the second
    // hand the axe swings, and alone it leaves him bare-handed.
    struct Case {
        Item* first;
        Item* second;
        int set;
    } cases[] = {
        {nullptr, nullptr, kHeroAttackUnarmed},
        {&sword, &axe, kHeroAttackSword},
        {&crossbow, &axe, kHeroAttackAxe},
        {nullptr, &axe, kHeroAttackAxe},
        {&crossbow, nullptr, kHeroAttackUnarmed},
    };
    for (const Case& c : cases) {
        hero->weaponInSlot1 = c.first;
        hero->weaponInSlot2 = c.second;
        g_framesShown.clear();
        // The square (2, 0) is to the right of (1, 0), which picks index 2 of the set, the one
        // given its own picture above.
        hero->playAttackAnimation(2, 0, "");
        EXPECT_TRUE(showed(hero->sprites[c.set + 2])) << c.set;
        for (int other : sets) {
            if (other == c.set) continue;
            EXPECT_FALSE(showed(hero->sprites[other + 2])) << c.set << " " << other;
        }
    }
    hero->weaponInSlot1 = hero->weaponInSlot2 = nullptr;
    // He goes back to an idle sprite before the pictures are destroyed, so that his bob no longer
    // shows one of them.
    hero->setIdleSprite();
    for (int i = 0; i < 3; ++i) hero->sprites[sets[i] + 2] = saved[i];
}

TEST_F(HeroAttack, TheFirstMonsterThatAnswersTakesTheActionElseHeSwings) {
    Level* level = world.add({"..."});
    Player* hero = heroOn(level, 1, 0);
    // All three share the square (2, 0) and are asked in the order they were placed. The first
    // nonzero answer ends the search, so `behind` is not reached in the first attack.
    auto* declines = new Target(&def, 0);
    auto* answers = new Target(&def, 1);
    auto* behind = new Target(&def, 1);
    declines->placeAt(2, 0, level, 0);
    answers->placeAt(2, 0, level, 0);
    behind->placeAt(2, 0, level, 0);
    EXPECT_EQ(swings([&] { hero->attackCell(2, 0); }), 0);
    EXPECT_EQ(declines->asked, 1);
    EXPECT_EQ(answers->asked, 1);
    EXPECT_EQ(behind->asked, 0);
    // With all three answering 0 the attack runs through the whole square and falls back to a
    // swing, which also turns him to the right.
    answers->answer = 0;
    behind->answer = 0;
    EXPECT_EQ(swings([&] { hero->attackCell(2, 0); }), 1);
    EXPECT_EQ(behind->asked, 1);
    EXPECT_EQ(hero->facing, kFacingRight);
    delete declines;
    delete answers;
    delete behind;
}

// Kills the hero at its turn.
struct Assassin : GameObj {
    // Left passable, so it takes its turns without standing in anyone's way.
    Assassin() { blocksMovement = 0; }
    void onTurn() override { g_player->takeDamage(1000, "by a test", 0, 0); }
};

TEST_F(HeroAttack, SleepingTurnsPassOneByOneAndEndInHisIdleSprite) {
    Level* level = world.add({"..."});
    Player* hero = heroOn(level, 1, 0);
    hero->facing = kFacingRight;
    // One call plays all the sleeping turns: the counter has had three turns of its own when it
    // returns, and sleepTurns has gone from 3 to 0.
    hero->sleepTurns = 3;
    auto* counter = new Wanderer;  // counts the turns that pass
    counter->placeAt(0, 0, level, 0);
    hero->passSleepingTurns();
    EXPECT_EQ(hero->sleepTurns, 0);
    EXPECT_EQ(counter->turns, 3);
    EXPECT_TRUE(showed(hero->sprites[kHeroSleep]));
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroIdleRight]);
}

TEST_F(HeroAttack, ADeathInHisSleepEndsItFaultOfSleepingOnAsACorpse) {
    Level* level = world.add({"..."});
    Player* hero = heroOn(level, 1, 0);
    hero->sleepTurns = 3;
    (new Assassin)->placeAt(0, 0, level, 0);
    hero->passSleepingTurns();
    EXPECT_EQ(hero->dead, 1);
    // The first turn is taken off before the others act, so 3 becomes 2. His death then stops the
    // loop and the remaining two turns are not played.
    EXPECT_EQ(hero->sleepTurns, 2);
    // The idle sprite that normally ends a sleep must not replace the death animation, which stays
    // finished on his body.
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroDie]);
    EXPECT_TRUE(hero->bob.finished);
}

TEST_F(HeroAttack, AReleaseEndsTheGameOfAHeroWhoDiedAsleepFaultOfTheInputWaitingOnHisSleep) {
    Level* level = world.add({"..."});
    Player* hero = heroOn(level, 1, 0);
    hero->sleepTurns = 3;
    (new Assassin)->placeAt(0, 0, level, 0);
    g_endSession = false;
    handleGameScreenEvents();  // he sleeps, and dies in his sleep
    ASSERT_EQ(hero->dead, 1);
    // Once the game-over banner has shown its second: the release, then one each on his grave
    // and the high scores (kept in a folder of the test's).
    testsupport::TempDir home;
    // Declared after `home`, so it is destroyed first: HOME is put back before the folder goes.
    testsupport::ScopedEnv homeEnv("HOME", home.path());
    // These steps are only queued here; the loop below plays them as its frames end.
    script::waitFrames(70);
    script::click(100, 20);
    for (int screen = 0; screen < 2; ++screen) {
        script::waitFrames(5);
        script::click(100, 20);
    }
    // The limit of 80 lies above the 70 frames waited, so a session that does not end fails the
    // test instead of hanging it.
    for (int frame = 0; frame < 80 && !g_endSession; ++frame) {
        g_framePort.endFrame();
        handleGameScreenEvents();
    }
    EXPECT_TRUE(g_endSession);
    // Nothing may be left in the queue: an unused click would mean that one of the screens never
    // waited for it.
    EXPECT_EQ(script::remaining(), 0u);
    // The flag and the high scores are global and would otherwise carry over into later tests.
    g_endSession = false;
    clearHiscores();
}

TEST_F(HeroAttack, AClickOnAMonsterTwoSquaresAwayWalksHimBesideItAndAttacksIt) {
    Level* level = world.add({"....."});
    Player* hero = heroOn(level, 0, 0);
    auto* target = new Target(&def, 1);
    target->placeAt(3, 0, level, 0);
    // One click does both: he walks from 0 to 2, the square before the monster at 3, and activates
    // it once on arrival.
    clickSquare(3, 0);
    EXPECT_EQ(hero->x, 2);
    EXPECT_EQ(target->asked, 1);
    clickSquare(3, 0);  // beside it now: straight to the attack
    EXPECT_EQ(hero->x, 2);
    EXPECT_EQ(target->asked, 2);
    delete target;
}
