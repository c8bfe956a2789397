#pragma once
// A hero for the dungeon tests, standing on a level or not; taken off the level and deleted at the
// end. His sprite files are missing here, so each is a placeholder; his lines on standard output
// are kept out of the test output.

#include "creatures/player.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/level.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

struct DungeonHero {
    DungeonHero() {
        ::testing::internal::CaptureStdout();
        g_player = new Player();
    }
    ~DungeonHero() {
        if (Level* level = g_player->GameObj::level) {
            level->removeObjectFromSquare(g_player);
            level->removeObject(g_player);
        }
        delete g_player;
        g_player = nullptr;
        freeEverySprite();
        ::testing::internal::GetCapturedStdout();
    }
    Player* operator->() { return g_player; }
    testsupport::MountedGameData mounted;
};
