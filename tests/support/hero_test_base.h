#pragma once
// The frame of every test that makes a hero: his lines and his buffs' on standard output stay
// out of the test output unless the test fails, input and time run on the virtual clock, and
// the hero and every cached sprite go at the end.

#include "creatures/player.h"
#include "engine/screen.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/object_queues.h"
#include "platform/input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace testsupport {

struct HeroTestBase : testing::Test {
    // Subclasses call this first, so that an assertion failing in their own set-up still
    // finds standard output captured at tear-down.
    void SetUp() override {
        testing::internal::CaptureStdout();
        script::begin();
        // Idle time left by an earlier test would swap in his long idle at the next frame.
        g_idleMs = 0;
    }
    void TearDown() override {
        script::end();
        delete g_player;
        g_player = nullptr;
        // A starting item merged into a stack waits in the destroy queue.
        flushDestroyed();
        freeEverySprite();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
};

}  // namespace testsupport
