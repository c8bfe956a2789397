#pragma once
// A hero made the way the skill screen makes him (his chosen skills at level 1, then
// chooseSkill), in a folder of his own where his sprite files are missing, so each is a
// placeholder. His and his buffs' lines on standard output are kept out of the test output
// unless the test fails. Time is the virtual clock's, so his blocking animations take no real
// time.

#include "creatures/player.h"
#include "engine/sprite_cache.h"
#include "platform/input.h"
#include "support/picture_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

struct HeroFixture : testing::Test {
    void SetUp() override {
        testing::internal::CaptureStdout();
        script::begin();
    }
    void TearDown() override {
        script::end();
        delete g_player;
        g_player = nullptr;
        freeAllSprites();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    Player* newHero(std::initializer_list<int> skills) {
        g_player = new Player();
        for (int skill : skills) g_player->skillLevel[skill] = 1;
        g_player->chooseSkill();
        return g_player;
    }
    testsupport::PictureFolder folder;
};
