#pragma once
// A hero made the way the skill screen makes him (his chosen skills at level 1, then
// chooseSkill), in a folder of his own where his sprite files are missing, so each is a
// placeholder. His and his buffs' lines on standard output are kept out of the test output
// unless the test fails. Time is the virtual clock's, so his blocking animations take no real
// time. A level-up only counts its notice here.

#include "creatures/player.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "levels/astar_square.h"
#include "levels/level.h"
#include "platform/input.h"
#include "shell/game_input.h"
#include "shell/game_mouse.h"
#include "support/hero_test_base.h"
#include "support/level_fixture.h"
#include "support/level_up_notices.h"
#include "support/picture_fixtures.h"
#include "support/screen_support.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

struct HeroFixture : testsupport::HeroTestBase {
    Player* newHero(std::initializer_list<int> skills) {
        g_player = new Player();
        for (int skill : skills) g_player->skillLevel[skill] = 1;
        g_player->chooseSkill();
        return g_player;
    }
    testsupport::PictureFolder folder;
    testsupport::LevelUpNotices levelUpNotices;
};

// A creature of the map that blocks movement and, at its first turn, steps to a square of its
// choosing.
struct Wanderer : GameObj {
    Wanderer() { blocksMovement = 1; }
    void onTurn() override {
        ++turns;
        if (turns == 1 && toX >= 0) placeAt(toX, toY, level, 0);
    }
    int toX = -1, toY = -1;
    int turns = 0;
};

// The same hero on a small drawn level with a headless screen, the camera on the level's top-left
// square, so a square's middle is at (64 x + 32, 64 y + 32). Sound effects and tuning values a
// test adds are dropped afterwards.
struct HeroOnLevel : HeroFixture {
    void SetUp() override {
        HeroFixture::SetUp();
        computeScreenLayout();
        g_cameraX = g_cameraY = 0;
        g_scrollPixelX = g_scrollPixelY = 0;
        script::begin();
        flushInput();
        // A frame's length left by an earlier test would slide his first step by it.
        g_frameDeltaMs = 0;
        g_lastFrameTicks = 0;
    }
    void TearDown() override {
        script::end();
        dropHero();
        g_soundEffects.clear();
        clearTweakDB();
        HeroFixture::TearDown();
    }
    // Takes the hero off his level and deletes him.
    static void dropHero() {
        if (g_player && g_player->GameObj::level) {
            g_player->GameObj::level->removeObjectFromSquare(g_player);
            g_player->GameObj::level->removeObject(g_player);
        }
        delete g_player;
        g_player = nullptr;
    }
    // A hero of Swords on the level at (x, y), the level current and its paths ready; the hero
    // before him is dropped.
    Player* heroOn(Level* level, int x, int y) {
        dropHero();
        Player* hero = newHero({kSkillSwords});
        hero->placeAt(x, y, level, 0);
        initPathGrid();
        return hero;
    }
    // A left click on the middle of map square (x, y).
    static void clickSquare(int x, int y) { handleMouseButtonUp(x * 64 + 32, y * 64 + 32); }

    testsupport::HeadlessScreen screen{640, 480};
    testsupport::LevelFixture world;
};
