/*
 * Checks the shell's input helpers: a flush must forget the held keys, the started step, the right
 * button's flag and the events still queued, and WASD and the arrows must count as movement keys.
 * Scripted events, begun and ended around each test, take the place of real ones.
 */
#include "shell/game_input.h"

#include "shell/game_screen.h"
#include "engine/screen.h"
#include "engine/ui_resources.h"
#include "platform/input.h"

#include <gtest/gtest.h>

namespace {

class GameInput : public ::testing::Test {
protected:
    void SetUp() override { script::begin(1000); }
    void TearDown() override { script::end(); }
};

}  // namespace

TEST_F(GameInput, FlushForgetsHeldKeysStepsAndQueuedEvents) {
    g_heldKeys = {SDLK_LEFT, SDLK_w};
    g_stepLeft = 1;
    g_rightButtonHeld = 1;
    script::key(SDLK_i, 'i');
    flipScreen(nullptr);
    flushInput();
    EXPECT_TRUE(g_heldKeys.empty());
    EXPECT_EQ(g_stepLeft, 0);
    EXPECT_EQ(g_rightButtonHeld, 0);
    SDL_Event event;
    EXPECT_EQ(pollEventLogged(&event), 0);
}

TEST_F(GameInput, MovementKeysAreWasdAndTheArrows) {
    for (SDLKey key : {SDLK_a, SDLK_d, SDLK_s, SDLK_w, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}) {
        EXPECT_TRUE(isMovementKey(key)) << key;
    }
    for (SDLKey key : {SDLK_q, SDLK_z, SDLK_SPACE, SDLK_KP8}) {
        EXPECT_FALSE(isMovementKey(key)) << key;
    }
}
