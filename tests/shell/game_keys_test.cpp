// The game screen's input end to end: scripted key and mouse events go through the real frame
// loop (draw, end the frame, handle the input) with a hero on a small level.

#include "creatures/ability_def.h"
#include "creatures/game_events.h"
#include "creatures/hero_hand.h"
#include "magic/hero_casting.h"
#include "things/skill_item.h"
#include "world/spell_db.h"
#include "creatures/hero_skills.h"
#include "creatures/player.h"
#include "engine/screen.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "interface/char_panel.h"
#include "interface/inventory_window.h"
#include "interface/hiscores.h"
#include "levels/level.h"
#include "shell/game_flow.h"
#include "shell/game_input.h"
#include "levels/game_obj.h"
#include "shell/game_screen.h"
#include "platform/input.h"
#include "engine/screen_layout.h"
#include "creatures/world_tick.h"
#include "support/level_fixture.h"
#include "support/level_up_notices.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Counts the world ticks: every object on the level takes its turn in each.
class TurnCounter : public GameObj {
public:
    // Blocks neither movement nor sight, so the square it stands on stays open to the hero.
    TurnCounter() {
        blocksMovement = 0;
        blocksSight = 0;
    }
    void onTurn() override { ++turns; }
    int turns = 0;
};

// At its turn, finds a monster zoo: the rules post the event, the shell shows its picture.
class ZooFinder : public GameObj {
public:
    void onTurn() override { postGameEvent({GameEventKind::kMonsterZooFound}); }
};

// An occupant for the square beside the hero. It leaves blocksMovement as GameObj sets it, so
// whether he can step there depends on the allied flag.
class Standing : public GameObj {
public:
    explicit Standing(int isAllied) {
        allied = isAllied;
        blocksSight = 0;
    }
};

// Gives each test a fresh hero at (3, 1), a scripted clock that starts at 1000 and moves 16 ms a
// frame, and a counter of the world's turns. Tests compare that count to tell an action that costs
// a turn from one that does not.
class GameKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        // The game's output is held back here; TearDown passes it on to stderr when the test has
        // failed.
        testing::internal::CaptureStdout();
        script::begin(1000);
        script::setFrameMs(16);
        // These globals outlive a test, so they are put back to known values. The frame counts
        // below hold for animation speed 1.
        g_animationSpeed = 1;
        g_endSession = false;
        g_idleMs = 0;
        flushInput();
        // Floor inside walls, with one water square at (3, 3), two below the hero's start. The
        // wall right above him lets a test hold Up without causing a step.
        level = levels.add({
            "###########",
            "#.........#",
            "#.........#",
            "#..~......#",
            "###########",
        });
        g_player = new Player();
        // A sprite of its own for each animation, so the tests can tell them apart.
        for (int i = 0; i < kHeroAnimationCount; ++i) {
            heroSprites[i].fromSurface(testsupport::makeSurface(8, 8));
            g_player->sprites[i] = &heroSprites[i];
        }
        g_player->setIdleSprite();
        g_player->placeAt(3, 1, level, 0);
        // Stands in the far corner of the floor, away from the squares the tests walk.
        counter = new TurnCounter();
        counter->placeAt(9, 3, level, 0);
    }
    void TearDown() override {
        script::end();
        delete g_player;
        g_player = nullptr;
        freeEverySprite();
        g_inventoryOpen = g_charPanelOpen = 0;
        // Fetching the text also ends the capture, so it is done whether or not the test failed.
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }

    // One pass of the in-game loop.
    void frame() {
        // The order matters: scripted events come in as the frame ends, so a key scripted before
        // this call is handled in the same pass.
        drawGameScreen();
        endFrame();
        handleGameScreenEvents();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The squares the hero stood on, in order, over n frames.
    std::vector<int> walkX(int n) {
        std::vector<int> xs;
        for (int i = 0; i < n; ++i) {
            frame();
            // Adds an entry when x changes, so {3, 4, 3} means one step right and one left. A
            // vertical step leaves no trace here.
            if (xs.empty() || xs.back() != g_player->x) xs.push_back(g_player->x);
        }
        return xs;
    }

    // Members are destroyed from the bottom up, after TearDown has run, so the screen outlives the
    // sprites and the levels.
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    Sprite heroSprites[kHeroAnimationCount];
    testsupport::LevelFixture levels;
    Level* level = nullptr;
    TurnCounter* counter = nullptr;
    testsupport::LevelUpNotices levelUpNotices;
};

}  // namespace

TEST_F(GameKeys, HeldKeyWalksSquareBySquareWithASlide) {
    script::keyDown(SDLK_RIGHT);
    frame();  // the key is read and the step starts
    frames(3);
    EXPECT_EQ(g_player->x, 3);
    // A 16 ms frame slides him 64 / 240 * 16, about 4.27 pixels, so the three frames after the
    // start make about 12.8.
    EXPECT_GT(g_player->pixelOffsetX, 10.0f);
    EXPECT_EQ(g_player->bob.sprite, g_player->sprites[kHeroWalkRight]);
    // The turn is taken on arrival, not when the step starts.
    EXPECT_EQ(counter->turns, 0);

    // 64 pixels take 240 ms at speed 1: fifteen frames of 16 ms.
    int more = 0;
    // The limit of 40 keeps a hero who never arrives from hanging the test.
    while (g_player->x == 3 && more < 40) {
        frame();
        ++more;
    }
    // Three of the fifteen frames are already spent, which leaves about twelve. The range allows
    // for how the first and last frames are counted.
    EXPECT_GE(more, 10);
    EXPECT_LE(more, 13);
    EXPECT_EQ(g_player->x, 4);
    EXPECT_EQ(g_player->pixelOffsetX, 0.0f);
    EXPECT_EQ(counter->turns, 1);
    EXPECT_EQ(g_player->facing, kFacingRight);

    // Released mid-square: that square is finished, then the hero stops and stands idle.
    frames(5);
    script::keyUp(SDLK_RIGHT);
    // Forty frames would carry him past two more squares if he were still walking, so standing at
    // 5 shows that the release stopped him.
    frames(40);
    EXPECT_EQ(g_player->x, 5);
    EXPECT_EQ(g_player->pixelOffsetX, 0.0f);
    EXPECT_EQ(counter->turns, 2);
    EXPECT_EQ(g_player->bob.sprite, g_player->sprites[kHeroIdleRight]);
}

TEST_F(GameKeys, NewestHeldKeyWinsAtTheNextSquare) {
    // Right, then Left while both are held: left at the next boundary; Left released: right again.
    script::keyDown(SDLK_RIGHT);
    // At fifteen frames a square, A goes down during the first step, at frame 5, and comes up
    // during the third, at frame 35. He therefore finishes the step to 4, goes left to 3 and 2,
    // and is back at 3 at about frame 60 of the 70.
    script::waitFrames(5);
    script::keyDown(SDLK_a);
    script::waitFrames(30);
    script::keyUp(SDLK_a);
    std::vector<int> xs = walkX(70);
    // Must stop the test on failure, because the next line takes an iterator five places in.
    ASSERT_GE(xs.size(), 5u);
    EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + 5), (std::vector<int>{3, 4, 3, 2, 3}));
}

TEST_F(GameKeys, StepTestDecidesWhereAKeyboardStepMayGo) {
    struct Case {
        const char* name;
        int fromX, fromY;
        SDLKey key;
        int waterWalk;
        int occupant;  // 0 none, 1 allied, 2 hostile
        int toX, toY;
    };
    const Case cases[] = {
        {"into a wall", 3, 1, SDLK_UP, 0, 0, 3, 1},
        {"into water", 3, 2, SDLK_DOWN, 0, 0, 3, 2},
        {"onto water while water walking", 3, 2, SDLK_DOWN, 5, 0, 3, 3},
        {"onto an ally, who takes the hero's square", 3, 1, SDLK_d, 0, 1, 4, 1},
        {"against a blocking stranger", 3, 1, SDLK_d, 0, 2, 3, 1},
    };
    for (const Case& c : cases) {
        // The cases share one hero, so each puts him on its own start square and compares turns
        // with the count before it.
        g_player->placeAt(c.fromX, c.fromY, level, 0);
        g_player->waterWalkTurns = c.waterWalk;
        Standing* other = nullptr;
        if (c.occupant) {
            other = new Standing(c.occupant == 1);
            other->placeAt(c.fromX + 1, c.fromY, level, 0);
        }
        const int turnsBefore = counter->turns;
        script::keyDown(c.key);
        // Three frames are long enough to start a step and too short for a second, since a square
        // takes fifteen. The 40 frames afterwards let the step finish.
        script::waitFrames(3);
        script::keyUp(c.key);
        frames(40);
        EXPECT_EQ(g_player->x, c.toX) << c.name;
        EXPECT_EQ(g_player->y, c.toY) << c.name;
        // A refused step costs no turn; a step taken costs exactly one.
        EXPECT_EQ(counter->turns - turnsBefore, c.toX != c.fromX || c.toY != c.fromY ? 1 : 0) << c.name;
        if (other && c.occupant == 1) {
            EXPECT_EQ(other->x, c.fromX) << c.name;
        }
        if (other) {
            // The occupant must be gone before the next case. The ally, for one, ends on (3, 1),
            // where the last case places the hero again.
            queueDestroy(other);
            flushDestroyed();
        }
        g_player->waterWalkTurns = 0;
    }
}

TEST_F(GameKeys, KeyTable) {
    struct Case {
        const char* name;
        SDLKey key;
        SDLMod mod;
        int presses;
        std::function<bool()> effect;
    };
    // The order of the rows matters, because each starts from the state the earlier ones left. The
    // speed goes 1, 2, 4, 8 and stays there for the last two presses, then comes down 4, 2, 1.
    // Escape finds both panels open, and Space expects a count of 1 because no key before it took
    // a turn. Alt+F4 comes last because it sets g_endSession.
    const Case cases[] = {
        {"= doubles the animation speed up to 8", SDLK_EQUALS, KMOD_NONE, 5, [] { return g_animationSpeed == 8; }},
        {"- halves it down to 1", SDLK_MINUS, KMOD_NONE, 5, [] { return g_animationSpeed == 1; }},
        {"i opens the inventory", SDLK_i, KMOD_NONE, 1, [] { return g_inventoryOpen == 1; }},
        {"c opens the character panel", SDLK_c, KMOD_RSHIFT, 1, [] { return g_charPanelOpen == 1; }},
        {"Escape closes the inventory first", SDLK_ESCAPE, KMOD_NONE, 1,
         [] { return g_inventoryOpen == 0 && g_charPanelOpen == 1; }},
        {"m then closes the character panel", SDLK_m, KMOD_NONE, 1, [] { return g_charPanelOpen == 0; }},
        {"i twice leaves the inventory closed", SDLK_i, KMOD_NONE, 2, [] { return g_inventoryOpen == 0; }},
        {"Space waits a turn and draws wanderers faster", SDLK_SPACE, KMOD_NONE, 1,
         [this] { return counter->turns == 1 && g_player->wandererTurnCounter >= 10; }},
        {"F4 alone does nothing", SDLK_F4, KMOD_NONE, 1, [] { return !g_endSession; }},
        {"Alt+F4 ends the game", SDLK_F4, KMOD_LALT, 1, [] { return g_endSession; }},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < c.presses; ++i) script::key(c.key, 0, c.mod);
        frames(c.presses + 2);
        EXPECT_TRUE(c.effect()) << c.name;
    }
}

TEST_F(GameKeys, CheatLevelNeverPassesTheExperienceTable) {
    struct Case {
        int levelBefore;
        int levelAfter;
        int pointsGained;
    };
    // The table's last index is the highest level the cheat may reach.
    const int last = kExperienceTableSize - 1;
    // The cheat adds up to 16 levels and one skill point for each level really gained. From 30 all
    // 16 fit; from 40 he stops at the last level and gets last - 40 points; at the last level
    // nothing changes.
    const Case cases[] = {{0, 16, 16}, {30, 46, 16}, {40, last, last - 40}, {last - 1, last, 1}, {last, last, 0}};
    for (const Case& c : cases) {
        g_player->level = c.levelBefore;
        g_player->unspentSkillPoints = 0;
        levelUpNotices.reset();
        script::key(SDLK_l, 'l', KMOD_LCTRL);
        frames(3);
        EXPECT_EQ(g_player->level, c.levelAfter) << c.levelBefore;
        EXPECT_EQ(g_player->unspentSkillPoints, c.pointsGained) << c.levelBefore;
        // One notice appears for the whole jump, however many levels it covers, and none when no
        // level was gained.
        EXPECT_EQ(levelUpNotices.shown(), c.levelAfter > c.levelBefore ? 1 : 0) << c.levelBefore;
    }
}

TEST_F(GameKeys, WarpGoesOneDepthDownButNotBelowTheLast) {
    Level* below = levels.add({"#####", "#...#", "#...#", "#...#", "#####"}, 1);
    script::key(SDLK_p, 'p', KMOD_RCTRL);
    frames(3);
    EXPECT_EQ(g_currentLevel, below);
    // The warp changes where he is, not the level of his own experience.
    EXPECT_EQ(g_player->level, 0);

    // With its depth set to 9 the current level counts as the last, so the second press leaves him
    // there although a level of depth 10 has been made.
    below->depth = 9;
    Level* deeper = levels.add({"#####", "#...#", "#...#", "#...#", "#####"}, 9);
    deeper->depth = 10;
    script::key(SDLK_p, 'p', KMOD_RCTRL);
    frames(3);
    EXPECT_EQ(g_currentLevel, below);
}

// What decides is the modifier state that came with the key's press. Each case gives the press and
// the release a state of their own, and the one on the release must change nothing.
TEST_F(GameKeys, CtrlLetGoBeforeTheKeyStillCountsForTheCheatKeysButCtrlPressedAfterItDoesNot) {
    Level* below = levels.add({"#####", "#...#", "#...#", "#...#", "#####"}, 1);
    struct Case {
        const char* name;
        SDLKey key;
        SDLMod down, up;
        bool acts;
    };
    const Case cases[] = {
        {"Ctrl+L, Ctrl let go first", SDLK_l, KMOD_LCTRL, KMOD_NONE, true},
        {"L, Ctrl pressed before its release", SDLK_l, KMOD_NONE, KMOD_LCTRL, false},
        {"Ctrl+P, Ctrl let go first", SDLK_p, KMOD_RCTRL, KMOD_NONE, true},
    };
    for (const Case& c : cases) {
        Level* from = g_currentLevel;
        const int levelBefore = g_player->level;
        script::keyDown(c.key, 0, c.down);
        script::waitFrames(2);
        script::keyUp(c.key, c.up);
        frames(4);
        // L shows its effect in the hero's level and P in the current level, so both are noted
        // before each case.
        const bool acted = c.key == SDLK_l ? g_player->level > levelBefore : g_currentLevel != from;
        EXPECT_EQ(acted, c.acts) << c.name;
    }
    EXPECT_EQ(g_currentLevel, below);
}

TEST_F(GameKeys, WhatATurnPostsOpensItsWindowAtTheEndOfThePassThatTookIt) {
    frame();
    g_discoveryPictureMs = 0;
    auto* finder = new ZooFinder();
    finder->placeAt(8, 3, level, 0);
    script::key(SDLK_SPACE, ' ');
    drawGameScreen();
    endFrame();
    // This one pass takes the turn in which the finder posts its event, and before it returns the
    // event has become a picture lasting 2000 ms and the queue is empty.
    handleGameScreenEvents();
    EXPECT_EQ(counter->turns, 1);
    EXPECT_EQ(g_discoveryPictureMs, 2000);
    EXPECT_TRUE(pendingGameEvents().empty());
    g_discoveryPictureMs = 0;
}

TEST_F(GameKeys, AClickBesideHimWhileAKeyIsHeldOnlyDropsTheKeysAndAFarOneWalksHim) {
    frame();
    // The screen point of a square's middle, for the camera the last frame set.
    auto pointOf = [](int squareX, int squareY, int* x, int* y) {
        *x = (squareX - g_cameraX) * g_tileWidth + g_tileWidth / 2 - g_scrollPixelX;
        *y = (squareY - g_cameraY) * g_tileHeight + g_tileHeight / 2 - g_scrollPixelY;
    };
    int x, y;
    script::keyDown(SDLK_UP);  // a wall above: held, no step
    frame();
    ASSERT_FALSE(g_heldKeys.empty());
    pointOf(4, 1, &x, &y);
    script::click(x, y);
    // Without the held key this click would be aimed at a free square next to him. Here it is
    // spent on emptying the held keys: no step and no turn.
    frame();
    EXPECT_TRUE(g_heldKeys.empty());
    EXPECT_EQ(g_player->x, 3);
    EXPECT_EQ(counter->turns, 0);

    // Up needs a new press, since the click has emptied the list of held keys.
    script::keyDown(SDLK_UP);
    frame();
    ASSERT_FALSE(g_heldKeys.empty());
    pointOf(6, 1, &x, &y);
    script::click(x, y);
    frame();
    // The walk from 3 to 6 is completed within a single pass of the loop and costs one turn for
    // each of its three squares.
    EXPECT_EQ(g_player->x, 6);
    EXPECT_EQ(counter->turns, 3);
}

TEST_F(GameKeys, ZDropsTheRestOfThePendingInput) {
    script::key(SDLK_z, 'z');
    script::key(SDLK_i, 'i');
    frames(3);
    EXPECT_EQ(g_inventoryOpen, 0);
    script::key(SDLK_i, 'i');
    frames(2);
    EXPECT_EQ(g_inventoryOpen, 1);
}

TEST_F(GameKeys, DeadHeroStillTogglesPanelsAndAReleaseEndsTheGame) {
    g_player->dead = 1;
    g_player->hp = 0;
    g_player->diedAtTicks = getTicksLogged();
    script::keyDown(SDLK_RIGHT);
    script::key(SDLK_SPACE, ' ');
    script::key(SDLK_i, 'i');
    // Twenty frames are 320 ms, still inside the banner's first second, so Space neither waits a
    // turn nor ends the game.
    frames(20);
    EXPECT_EQ(g_player->x, 3);
    EXPECT_EQ(counter->turns, 0);
    EXPECT_EQ(g_inventoryOpen, 1);
    EXPECT_FALSE(g_endSession);
    // Once the banner has shown its second: the release, then one each on his grave and the high
    // scores (kept in a folder of the test's).
    testsupport::TempDir home;
    testsupport::ScopedEnv homeEnv("HOME", home.path());
    // With the 20 frames already run this makes 80 * 16 = 1280 ms since his death, past the
    // second.
    script::waitFrames(60);
    script::click(400, 300);
    for (int screen = 0; screen < 2; ++screen) {
        script::waitFrames(5);
        script::click(400, 300);
    }
    // The loop needs to reach just the first click, at frame 60. The clicks five and ten frames
    // later are used up inside that pass by the grave and the high scores, which is why no event
    // remains.
    frames(62);
    EXPECT_TRUE(g_endSession);
    EXPECT_EQ(script::remaining(), 0u);
    clearHiscores();
}

TEST_F(GameKeys, ReturnSpaceAndEscapeLeaveTheGameOverBannerOnceItHasShownASecond) {
    // In the tutorial leaving shows no grave, so a key alone ends the game.
    struct TutorialOn {
        // Tied to the object's lifetime, so the mode is switched off however the test is left.
        TutorialOn() { g_tutorialMode = 1; }
        ~TutorialOn() { g_tutorialMode = 0; }
    } tutorial;
    g_player->dead = 1;
    g_player->hp = 0;
    struct Case {
        const char* name;
        SDLKey key;
        bool inventoryOpen;
        bool leaves;
    };
    const Case cases[] = {
        {"Return", SDLK_RETURN, false, true},
        {"Space", SDLK_SPACE, false, true},
        {"Escape", SDLK_ESCAPE, false, true},
        {"Escape with the inventory open only closes it", SDLK_ESCAPE, true, false},
        {"a letter", SDLK_x, false, false},
    };
    for (const Case& c : cases) {
        g_endSession = false;
        // Starts the second anew for each case. The first press falls at its beginning and must be
        // ignored; 30 and 40 frames later 1120 ms have passed and the second press may count.
        g_player->diedAtTicks = getTicksLogged();
        script::key(c.key);
        frames(30);
        EXPECT_FALSE(g_endSession) << c.name << " within the second";
        frames(40);
        // Opened directly, and not until now, so the early Escape cannot have closed it already.
        g_inventoryOpen = c.inventoryOpen;
        script::key(c.key);
        frames(3);
        EXPECT_EQ(g_endSession, c.leaves) << c.name;
        EXPECT_EQ(g_inventoryOpen, 0) << c.name;
    }
}

TEST_F(GameKeys, FocusAndIdleFollowTheEvents) {
    SDL_Event lost{};
    lost.type = SDL_ACTIVEEVENT;
    lost.active.gain = 0;
    lost.active.state = SDL_APPINPUTFOCUS;
    script::pushEvent(lost);
    frames(2);
    EXPECT_EQ(g_windowActive, 0);
    SDL_Event back = lost;
    back.active.gain = 1;
    // The gain names SDL_APPACTIVE, not the input focus that was lost, and still makes the window
    // active.
    back.active.state = SDL_APPACTIVE;
    script::pushEvent(back);
    frames(2);
    EXPECT_EQ(g_windowActive, 1);

    EXPECT_GT(g_idleMs, 0);
    script::mouseMove(10, 10);
    frame();
    // The four frames before could have added up to 64 ms. After the mouse move at most one frame
    // of 16 ms may be counted.
    EXPECT_LT(g_idleMs, 20);
}

TEST_F(GameKeys, LongIdleShowsTheLongIdleSprite) {
    // The first frame brings the idle time to 59996 ms, still short of a minute, and the second to
    // 60012, past it.
    g_idleMs = 59980;
    frame();
    EXPECT_NE(g_player->bob.sprite, g_player->sprites[kHeroLongIdle]);
    frame();
    EXPECT_EQ(g_player->bob.sprite, g_player->sprites[kHeroLongIdle]);
    frames(3);
    EXPECT_EQ(g_player->bob.sprite, g_player->sprites[kHeroLongIdle]) << "idle does not undo it";
}

TEST_F(GameKeys, AStepCutOffByAFlushKeepsItsOffsetAndTheNextStepSlidesOnFromThere) {
    script::keyDown(SDLK_RIGHT);
    frames(6);
    // About five slides of 4.27 pixels, some 21 in all, far from the 64 that would complete the
    // square.
    const float cut = g_player->pixelOffsetX;
    ASSERT_GT(cut, 10.0f);
    flushInput();  // a window opens
    frames(3);
    EXPECT_EQ(g_player->pixelOffsetX, cut);
    EXPECT_EQ(g_player->x, 3);

    script::keyDown(SDLK_LEFT);
    frames(2);
    // Two frames take back at most about 8.5 of the 21 pixels, so the offset shrinks but stays
    // positive. A slide started afresh from the middle of the square would already be on the left
    // side.
    EXPECT_LT(g_player->pixelOffsetX, cut);
    EXPECT_GT(g_player->pixelOffsetX, 0.0f) << "no jump to the other side";
    script::keyUp(SDLK_LEFT);
    // He has some 21 pixels back to his own square and 64 more to the next, about twenty frames at
    // the same speed, so forty are enough.
    frames(40);
    EXPECT_EQ(g_player->x, 2);
    EXPECT_EQ(g_player->pixelOffsetX, 0.0f);
}

namespace {

// A belt item that counts its uses and answers whether each took the turn.
struct Tonic : Item {
    explicit Tonic(int takesTurn) : takesTurn(takesTurn) {}
    int use() override {
        ++uses;
        return takesTurn;
    }
    int takesTurn;
    int uses = 0;
};

}  // namespace

TEST_F(GameKeys, DigitsReadyTheQuickBarAndShiftWithADigitUsesTheBelt) {
    SpellDef spell;
    spell.name = "Tenth";
    AbilityDef ability;
    ability.spell = &spell;
    g_player->quickSlots[9] = newSkillItem(&ability);
    Tonic turnTaker(1), free(0), unreached(1);
    g_player->belt[8] = &turnTaker;
    g_player->belt[0] = &free;

    // "0" is the tenth slot; an empty slot's digit readies nothing.
    script::key(SDLK_1, '1');
    frames(2);
    EXPECT_EQ(g_targetingItem, nullptr);
    script::key(SDLK_0, '0');
    frames(2);
    // Readying sets two globals together, the skill item and the spell its ability casts, and
    // takes no turn.
    EXPECT_EQ(g_targetingItem, g_player->quickSlots[9]);
    EXPECT_EQ(g_selectedSpell, &spell);
    EXPECT_EQ(counter->turns, 0);

    struct Case {
        SDLKey key;
        Tonic* used;
        int turns;
    } cases[] = {
        {SDLK_9, &turnTaker, 1},  // belt slot 8; its use took the turn
        {SDLK_1, &free, 0},       // belt slot 0; a use that took no turn
        {SDLK_0, nullptr, 0},     // the belt has no tenth slot
        {SDLK_5, nullptr, 0},     // an empty slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const int turnsBefore = counter->turns;
        const int usesBefore = c.used ? c.used->uses : 0;
        // The character is given as 0, so the key code and the Shift modifier alone must find the
        // belt slot.
        script::key(c.key, 0, KMOD_LSHIFT);
        frames(2);
        EXPECT_EQ(counter->turns - turnsBefore, c.turns);
        if (c.used) EXPECT_EQ(c.used->uses, usesBefore + 1);
    }
    EXPECT_EQ(unreached.uses, 0);
    // The readied skill stays readied.
    EXPECT_EQ(g_targetingItem, g_player->quickSlots[9]);

    // The tonics, the ability and the spell are locals of this test, while the hero is deleted
    // later, in TearDown. He and the selected spell must not point at them by then.
    for (Item*& slot : g_player->belt) slot = nullptr;
    delete g_player->quickSlots[9];
    g_player->quickSlots[9] = nullptr;
    g_selectedSpell = nullptr;
}

TEST_F(GameKeys, TheWheelCyclesTheQuickBar) {
    SpellDef spell;
    AbilityDef ability;
    ability.spell = &spell;
    for (int slot : {3, 6}) g_player->quickSlots[slot] = newSkillItem(&ability);
    // Wheel down from nothing readied: the slot after the first empty one that is filled.
    script::mouseDown(500, 300, SDL_BUTTON_WHEELDOWN);
    script::mouseUp(500, 300, SDL_BUTTON_WHEELDOWN);
    frames(2);
    EXPECT_EQ(g_targetingItem, g_player->quickSlots[3]);
    // Going up from slot 3, the slots 2, 1 and 0 are empty, so the search wraps to the far end and
    // comes down to slot 6.
    script::mouseDown(500, 300, SDL_BUTTON_WHEELUP);
    script::mouseUp(500, 300, SDL_BUTTON_WHEELUP);
    frames(2);
    EXPECT_EQ(g_targetingItem, g_player->quickSlots[6]);
    EXPECT_EQ(counter->turns, 0);
    // The global points at this test's local spell and must be cleared before that goes out of
    // scope.
    g_selectedSpell = nullptr;
}
