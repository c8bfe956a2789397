#include "world/buff.h"
#include "levels/branch_db.h"
#include "levels/dungeon_data.h"
#include "levels/hero_fixture.h"
#include "levels/level.h"
#include "levels/game_obj.h"
#include "creatures/world_tick.h"
#include "support/level_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using testsupport::LevelFixture;

namespace {

std::vector<std::string> openRows(int size) { return std::vector<std::string>(static_cast<size_t>(size), std::string(static_cast<size_t>(size), '.')); }

}  // namespace

TEST(LevelFov, AnOpenRoomShowsTheSquareOfRadiusFive) {
    LevelFixture world;
    Level* level = world.add(openRows(15));
    level->computeFov(7, 7);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) {
            bool inside = x >= 2 && x <= 12 && y >= 2 && y <= 12;
            Square* s = level->squareAt(x, y);
            EXPECT_EQ(s->shown, inside) << x << "," << y;
            EXPECT_EQ(s->mapped, inside) << x << "," << y;
            EXPECT_EQ(s->explored, inside) << x << "," << y;
        }
}

TEST(LevelFov, WhatLeavesTheViewIsRememberedButNoLongerShown) {
    LevelFixture world;
    Level* level = world.add(openRows(30));
    // Words left from elsewhere (a loaded level) are cleared by the first view.
    level->squareAt(29, 29)->shown = level->squareAt(29, 29)->lit = 1;
    level->computeFov(5, 5);
    EXPECT_EQ(level->squareAt(29, 29)->shown, 0);
    EXPECT_EQ(level->squareAt(29, 29)->lit, 0);
    level->computeFov(20, 20);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            Square* s = level->squareAt(x, y);
            bool nowInView = std::abs(x - 20) <= 5 && std::abs(y - 20) <= 5;
            bool before = std::abs(x - 5) <= 5 && std::abs(y - 5) <= 5;
            EXPECT_EQ(s->shown, nowInView) << x << "," << y;
            EXPECT_EQ(s->inView, nowInView) << x << "," << y;
            EXPECT_EQ(s->mapped, nowInView || before) << x << "," << y;
        }
}

TEST(LevelFov, WallTopsLightTheSquareAboveAndRockOverVoidStaysHidden) {
    DefaultBranches branches;
    ASSERT_TRUE(branches.ok);
    LevelFixture world;
    Level* level = world.add({
        "         ",
        "         ",
        "  #####  ",
        "  #...#  ",
        "  #...#  ",
        "  #####  ",
        "         ",
        "         ",
        "         ",
    });
    level->buildTileGraphics(0, 0, 9, 9);
    level->computeFov(4, 4);
    // The side walls are roofed and have void below them on the outside: in view, never shown.
    EXPECT_EQ(level->squareAt(2, 5)->inView, 1);
    EXPECT_EQ(level->squareAt(2, 5)->shown, 0);
    EXPECT_EQ(level->squareAt(2, 5)->mapped, 0);
    // The face of the north wall rises into the roofed square above it, which is lit.
    EXPECT_EQ(level->squareAt(4, 2)->shown, 1);
    EXPECT_EQ(level->squareAt(4, 1)->lit, 1);
    EXPECT_EQ(level->squareAt(4, 1)->explored, 1);
    EXPECT_EQ(level->squareAt(4, 1)->shown, 0);
    // Beyond the south wall only its own top is lit; nothing further.
    EXPECT_EQ(level->squareAt(4, 6)->lit, 0);
}

TEST(LevelFov, FaultAWallOnTheLastRowLightsNothingBelowIt) {
    LevelFixture world;
    Level* level = world.add({"...", "...", "###"});
    level->computeFov(1, 0);
    EXPECT_EQ(level->squareAt(1, 2)->shown, 1);
    EXPECT_EQ(level->squareAt(1, 2)->lit, 1);
}

TEST(LevelFov, ObjectsThatBlockSightCastShadowsTheHeroDoesNot) {
    LevelFixture world;
    Level* level = world.add({"........"});
    GameObj pillar;
    pillar.blocksSight = 1;
    pillar.placeAt(3, 0, level, 0);
    level->computeFov(0, 0);
    EXPECT_EQ(level->squareAt(3, 0)->shown, 1);
    EXPECT_EQ(level->squareAt(4, 0)->shown, 0);
    pillar.blocksSight = 0;
    level->computeFov(0, 0);
    EXPECT_EQ(level->squareAt(4, 0)->shown, 1);
    level->removeObjectFromSquare(&pillar);
    level->removeObject(&pillar);
}

TEST(HasClearLine, WallsVoidAndWhateverOccupiesASquareStopALine) {
    LevelFixture world;
    Level* level = world.add({
        "........",
        "....#...",
        "........",
        ".X......",
        "..  ....",
    });
    GameObj crate;
    crate.placeAt(3, 2, level, 0);
    GameObj rug;
    rug.blocksMovement = 0;
    rug.placeAt(5, 0, level, 0);
    struct Case {
        int x0, y0, x1, y1;
        bool clear;
    };
    const Case cases[] = {
        {0, 0, 7, 0, true},   // the rug only blocks sight
        {0, 1, 7, 1, false},  // a wall
        {0, 2, 7, 2, false},  // something in the way
        {0, 2, 3, 2, true},   // but never the target itself
        {0, 3, 3, 3, false},  // a blocked square
        {0, 4, 5, 4, false},  // void
        {3, 2, 4, 3, true},   // neighbours
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hasClearLine(c.x0, c.y0, c.x1, c.y1), c.clear) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    }
    for (GameObj* o : {&crate, &rug}) {
        level->removeObjectFromSquare(o);
        level->removeObject(o);
    }
}

TEST(LevelFov, TheHerosSightIsFiveSevenWithPerceptionAndChangedByBuffs) {
    struct Case {
        bool perception;
        std::vector<int> sightBuffs;
        int radius;  // -1: only the hero's own square
    };
    const Case cases[] = {
        {false, {}, 5},
        {true, {}, 7},
        {true, {2}, 9},
        {false, {1, 1}, 7},
        {false, {-5}, -1},
        {false, {-9}, -1},
    };
    for (const Case& c : cases) {
        DungeonHero hero;
        hero->skillLevel[kSkillPerception] = c.perception ? 1 : 0;
        for (int sight : c.sightBuffs) {
            Buff* buff = new Buff("sight", "");
            buff->secondary[18] = sight;
            hero->buffs.push_back(buff);
        }
        LevelFixture world;
        Level* level = world.add(openRows(25));
        level->computeFov(12, 12);
        int reach = -1;
        for (int r = 1; r <= 12; ++r)
            if (level->squareAt(12 + r, 12)->shown && level->squareAt(12 - r, 12 - r)->shown) reach = r;
        EXPECT_EQ(reach, c.radius) << c.perception << " " << c.sightBuffs.size();
        EXPECT_EQ(level->squareAt(12, 12)->shown, 1);
        if (c.radius > 0) {
            EXPECT_EQ(level->squareAt(12 + c.radius + 1, 12)->shown, 0);
        }
    }
}

TEST(LevelFov, TheHeroNeverBlocksHisOwnSight) {
    LevelFixture world;
    DungeonHero hero;  // taken off the level before the level goes
    Level* level = world.add(openRows(11));
    hero->blocksSight = 1;
    hero->placeAt(5, 5, level, 0);
    level->computeFov(5, 5);
    EXPECT_EQ(level->squareAt(0, 5)->shown, 1);
    EXPECT_EQ(level->squareAt(10, 10)->shown, 1);
}
