/*
 * Checks how a Bob plays its sprite and draws it. animate adds elapsed milliseconds to timer and
 * moves frame on for each delay used up, finished tells that the sprite has played through, and
 * setSprite starts this over unless the sprite is the same or the Bob is locked. draw then shows
 * the current frame on g_screen, with an outline beneath it when asked. g_animationSpeed and
 * g_screen are globals shared by the tests, so a test that changes them puts them back.
 */
#include "engine/bob.h"
#include "engine/sprite.h"
#include "shell/game_input.h"
#include "platform/input.h"
#include "engine/screen.h"
#include "support/picture_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The state expected once ms more have passed; the steps of a case add up, as they run on one Bob.
struct Step {
    int ms;
    int frame, timer, finished;
};

}  // namespace

// Delays are divided in whole numbers and time left over stays in timer: at speed 8 a frame lasts
// 12 ms, so after the first 12 ms another 25 pass two frames and leave 1. finished is set on
// entering the last frame and stays set when a loop wraps, while a single frame has to run out its
// delay first.
TEST(BobAnimate, StepsFramesByTheirDelaysDividedByTheSpeed) {
    struct Case {
        const char* what;
        std::vector<Uint16> delays;
        bool loop;
        int speed;
        std::vector<Step> steps;
    } cases[] = {
        {"looping, speed 1", {100, 100, 100, 100}, true, 1, {{250, 2, 50, 0}, {100, 3, 50, 1}, {100, 0, 50, 1}}},
        {"not looping, stays on the last frame", {100, 100, 100, 100}, false, 1, {{1000, 3, 0, 1}, {150, 3, 50, 1}}},
        {"speed 2 halves the delays", {100, 100, 100, 100}, true, 2, {{49, 0, 49, 0}, {1, 1, 0, 0}, {100, 3, 0, 1}}},
        {"speed 8 rounds 100 / 8 down to 12", {100, 100, 100, 100}, true, 8, {{11, 0, 11, 0}, {1, 1, 0, 0}, {25, 3, 1, 1}}},
        {"one frame, looping", {1000}, true, 1, {{999, 0, 999, 0}, {1, 0, 0, 1}}},
        {"one frame, not looping", {1000}, false, 1, {{999, 0, 999, 0}, {1, 0, 0, 1}, {2500, 0, 500, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_animationSpeed = c.speed;
        auto sprite = testsupport::makeSolidSprite(c.delays);
        Bob bob;
        bob.loop = c.loop;
        bob.setSprite(sprite.get());
        for (const Step& s : c.steps) {
            bob.animate(s.ms);
            EXPECT_EQ(bob.frame, s.frame) << "after " << s.ms;
            EXPECT_EQ(bob.timer, s.timer) << "after " << s.ms;
            EXPECT_EQ(bob.finished, s.finished) << "after " << s.ms;
        }
    }
    g_animationSpeed = 1;
}

// A zero delay, or one below the speed divisor, once made the stepping loop spin forever.
TEST(BobAnimate, ZeroDelayFaultStillEndsTheStep) {
    auto zero = testsupport::makeSolidSprite({0, 0, 0});
    auto belowSpeed = testsupport::makeSolidSprite({3, 3, 3});
    struct Case {
        Sprite* sprite;
        int speed;
    } cases[] = {{zero.get(), 1}, {belowSpeed.get(), 8}};
    for (const Case& c : cases) {
        g_animationSpeed = c.speed;
        Bob bob;
        bob.setSprite(c.sprite);
        // No time passes, so even a zero delay must not move the frame.
        bob.animate(0);
        EXPECT_EQ(bob.frame, 0);
        bob.animate(2);  // each frame lasts 1 ms
        EXPECT_EQ(bob.frame, 2);
        EXPECT_EQ(bob.finished, 1);
        EXPECT_EQ(bob.timer, 0);
    }
    g_animationSpeed = 1;
}

TEST(BobAnimate, FrameTimingFollowsTheVirtualClock) {
    script::begin(5000);
    auto sprite = testsupport::makeSolidSprite({100, 100, 100});
    Bob bob;
    bob.loop = 0;
    bob.setSprite(sprite.get());
    Uint32 last = getTicksLogged();
    for (int frame = 0; frame < 20; ++frame) {
        script::advanceClock(16);
        Uint32 now = getTicksLogged();
        bob.animate(static_cast<int>(now - last));
        last = now;
    }
    // 320 ms of game time: the last frame was entered at 200 ms.
    EXPECT_EQ(bob.frame, 2);
    EXPECT_EQ(bob.finished, 1);
    // Without looping the last frame's timer wraps at its delay: 120 ms into it leaves 20. With
    // animating off, the 10000 ms add nothing to that.
    bob.animating = 0;
    bob.animate(10000);
    EXPECT_EQ(bob.timer, 20);
    script::end();
}

TEST(BobSetSprite, RestartsOnlyForAnotherSpriteAndNeverWhileLocked) {
    auto walk = testsupport::makeSolidSprite({100, 100});
    auto die = testsupport::makeSolidSprite({100, 100});
    Bob bob;
    bob.setSprite(walk.get());
    // 150 ms pass the first frame and enter the second, which is the last, so finished is set
    // already.
    bob.animate(150);
    bob.setSprite(walk.get());
    EXPECT_EQ(bob.frame, 1);
    EXPECT_EQ(bob.timer, 50);
    EXPECT_EQ(bob.finished, 1);

    bob.locked = 1;
    bob.setSprite(die.get());
    EXPECT_EQ(bob.sprite, walk.get());
    EXPECT_EQ(bob.frame, 1);

    bob.locked = 0;
    bob.setSprite(die.get());
    EXPECT_EQ(bob.sprite, die.get());
    EXPECT_EQ(bob.frame, 0);
    EXPECT_EQ(bob.timer, 0);
    EXPECT_EQ(bob.finished, 0);
}

TEST(BobDraw, DrawsTheClampedFrameAndTheOutlineOnce) {
    g_screen = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0);
    auto outlined = testsupport::makeSolidSprite({100, 100}, true);
    auto plain = testsupport::makeSolidSprite({100});
    auto empty = std::make_unique<Sprite>();
    Bob bob;
    bob.draw();  // no sprite
    bob.setSprite(empty.get());
    bob.draw();  // no frames
    EXPECT_EQ(testsupport::pixelAt(g_screen, 0, 0), 0u);

    // A highlight asked for on a sprite without outlines waits for one that has them.
    bob.setSprite(plain.get());
    bob.x = 3;
    bob.y = 3;
    bob.highlight();
    bob.draw();
    EXPECT_EQ(bob.highlightOnce, 1);
    EXPECT_EQ(testsupport::pixelAt(g_screen, 2, 2), 0u);

    bob.setSprite(outlined.get());
    bob.frame = 9;  // past the end: the last frame is drawn
    bob.draw();
    EXPECT_EQ(bob.highlightOnce, 0);
    EXPECT_EQ(testsupport::pixelAt(g_screen, 2, 2), 0xFF0000u);  // outline, one pixel up and left
    EXPECT_EQ(testsupport::pixelAt(g_screen, 3, 3), 0x20u);      // frame 1 over it
    // On a cleared screen the next draw leaves the corner black, since the highlight was used up
    // by the one before.
    SDL_FillRect(g_screen, nullptr, 0);
    bob.draw();
    EXPECT_EQ(testsupport::pixelAt(g_screen, 2, 2), 0u);
    SDL_FreeSurface(g_screen);
    g_screen = nullptr;
}
