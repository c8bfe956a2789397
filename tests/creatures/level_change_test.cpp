#include "creatures/level_change.h"

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "engine/dungeon_music.h"
#include "engine/screen.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "levels/branch_db.h"
#include "levels/dungeon_data.h"
#include "levels/hero_fixture.h"
#include "levels/level.h"
#include "shell/game_flow.h"
#include "platform/input.h"
#include "platform/random.h"
#include "creatures/world_tick.h"
#include "support/level_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using testsupport::LevelFixture;

namespace {

void setStair(Level* level, int x, int y, int index) { level->squareAt(x, y)->stairIndex = static_cast<uint8_t>(index); }

}  // namespace

TEST(LevelChange, StairSquareByIndexElseTheFirstColumnByColumn) {
    LevelFixture world;
    Level* level = world.add({
        "..<.",
        "<...",
        "...<",
    });
    setStair(level, 2, 0, 1);
    setStair(level, 0, 1, 5);
    setStair(level, 3, 2, 2);
    struct Case {
        int stairId, x, y;
    };
    const Case cases[] = {{1, 2, 0}, {2, 3, 2}, {5, 0, 1}, {9, 0, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        int x = -1, y = -1;
        ASSERT_TRUE(findStairSquare(level, kTerrainStairsUp, c.stairId, &x, &y)) << c.stairId;
        EXPECT_EQ(x, c.x) << c.stairId;
        EXPECT_EQ(y, c.y) << c.stairId;
    }
    int x = -1, y = -1;
    EXPECT_FALSE(findStairSquare(level, kTerrainStairsDown, 0, &x, &y));
    EXPECT_EQ(x, -1);
}

TEST(LevelChange, DescendingReentersABuiltLevelAndBuildsNoOther) {
    LevelFixture world;
    Level* top = world.add({".>."}, 0);
    Level* noStairs = world.add({"..."}, 1);
    Level* below = world.add({"<.<"}, 1);
    setStair(below, 0, 0, 3);
    setStair(below, 2, 0, 4);
    g_monsterZooActive = 1;
    g_heroInShop = 1;
    // No staircase of index 7: the first up staircase of the first level of that depth that has one.
    descendToLevel(7, 0, 1);
    EXPECT_EQ(g_currentLevel, below);
    EXPECT_EQ(g_levels.size(), 3u);
    EXPECT_EQ(g_monsterZooActive, 0);
    EXPECT_EQ(g_heroInShop, 0);
    (void)top;
    (void)noStairs;

    g_currentLevel = top;
    descendToLevel(4, 0, 1);
    EXPECT_EQ(g_currentLevel, below);
}

TEST(LevelChange, ADescentNoLevelCanBeBuiltForSaysSoAndTheHeroStaysStoppedWhereHeStood) {
    LevelFixture world;
    Level* top = world.add({".>."}, 0);
    DungeonHero hero;
    hero->placeAt(1, 0, top, 0);
    hero->facing = kFacingRight;
    hero->bob.setSprite(hero->sprites[kHeroWalkRight]);
    hero->pixelOffsetX = 24.0f;
    script::begin();
    g_idleMs = 0;  // the dialog's frames would show him idling long
    // No branch or room database is loaded: no level of depth 1 can be built.
    script::keyDown(SDLK_RETURN, 13);
    descendToLevel(0, 0, 1);
    EXPECT_EQ(script::remaining(), 0u) << "the message waited for Return";
    script::end();
    EXPECT_EQ(g_currentLevel, top);
    EXPECT_EQ(g_levels.size(), 1u);
    EXPECT_EQ(hero->x, 1);
    EXPECT_EQ(hero->bob.sprite, hero->sprites[kHeroIdleRight]);
    EXPECT_EQ(hero->pixelOffsetX, 0.0f);
}

TEST(LevelChange, AscendingReentersTheLevelAboveAndTheTopGoesNowhere) {
    LevelFixture world;
    Level* top = world.add({">.>"}, 0);
    Level* below = world.add({"<.."}, 1);
    g_currentLevel = below;
    ascendToLevel(0, 0, -1);
    EXPECT_EQ(g_currentLevel, below);
    ascendToLevel(2, 0, 0);
    EXPECT_EQ(g_currentLevel, top);
    EXPECT_EQ(g_levels.size(), 2u);
}

TEST(LevelChange, WarpFindsRoomForTheHeroAndEndsWhereNoneIsAndFaultNeverOnACreature) {
    LevelFixture world;
    // Only (2, 1) has its four neighbours open: (2,0), (3,1), (2,2), (3,2).
    Level* level = world.add({
        "##.##",
        "#....",
        "##..#",
        "#####",
    });
    seedRandomMT(7);
    gameSrand(7);
    int x = -1, y = -1;
    ASSERT_TRUE(findWarpSquare(level, 5, &x, &y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    // Draws that can never hit: the search of the whole level finds it.
    x = y = -1;
    ASSERT_TRUE(findWarpSquare(level, 1, &x, &y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    // Mended: a warp landed the hero on a creature standing there.
    GameObj* creature = new GameObj();
    creature->placeAt(2, 1, level, 0);
    EXPECT_FALSE(findWarpSquare(level, 5, &x, &y));
    level->removeObjectFromSquare(creature);
    ASSERT_TRUE(findWarpSquare(level, 5, &x, &y));
    // A spot at the right edge never counts the square past it.
    Level* edge = world.add({"####.", "####.", "####."});
    EXPECT_FALSE(findWarpSquare(edge, 98, &x, &y));

    // The warp goes to the next depth's built level; without room it stays.
    Level* next = world.add({"....", "....", "...."}, 1);
    g_currentLevel = edge;
    edge->depth = 0;
    warpToNextLevel();
    EXPECT_EQ(g_currentLevel, next);
    g_currentLevel = level;
    next->depth = 5;
    warpToNextLevel();
    EXPECT_EQ(g_currentLevel, level);
}

TEST(LevelChange, LevelMusicComesBackOnlyAfterAnEventTune) {
    auto branch = std::make_unique<BranchDef>();
    branch->id = 3;
    branch->music = "tunes/deep.ogg";
    g_branches.push_back(std::move(branch));
    struct Case {
        bool override;
        int branch;
        bool rotated;
    };
    // Branch 0, and a branch the database lacks, go back to the dungeon's rotation; another
    // branch plays its own tune.
    const Case cases[] = {{false, 0, false}, {true, 0, true}, {true, 3, false}, {true, 8, true}};
    for (const Case& c : cases) {
        g_musicOverride = c.override;
        g_monsterZooActive = 1;
        g_heroInShop = 1;
        g_lastMusicChange = 12345;
        resumeLevelMusic(c.branch);
        EXPECT_FALSE(g_musicOverride);
        EXPECT_EQ(g_monsterZooActive, 0);
        EXPECT_EQ(g_heroInShop, 0);
        EXPECT_EQ(g_lastMusicChange != 12345, c.rotated) << c.branch << " " << c.override;
    }
    freeBranchDB();
}

TEST(LevelChange, DescendingToANewDepthBuildsTheLevelAndArrivesOnItsUpStairs) {
    DefaultDungeonData data;
    ASSERT_TRUE(data.ok);
    seedBoth(77);
    LevelFixture world;
    world.add({".>."}, 0);
    descendToLevel(1, 0, 1);
    ASSERT_EQ(g_levels.size(), 2u);
    Level* built = g_levels[1];
    EXPECT_EQ(g_currentLevel, built);
    EXPECT_EQ(built->depth, 1);
    EXPECT_EQ(built->width, 100);
    EXPECT_FALSE(built->topTiles.empty());  // tiled
    int x, y;
    EXPECT_TRUE(findStairSquare(built, kTerrainStairsUp, 1, &x, &y));
    // The warp to the next depth builds that one too.
    warpToNextLevel();
    ASSERT_EQ(g_levels.size(), 3u);
    EXPECT_EQ(g_currentLevel, g_levels[2]);
    EXPECT_EQ(g_currentLevel->depth, 2);
}

TEST(LevelChange, EveryChangeStopsTheHeroAndOnlyDescentsEnterTheStairRoom) {
    LevelFixture world;
    DungeonHero hero;
    Level* top = world.add({".>."}, 0);
    Level* below = world.add({"<.<"}, 1);
    setStair(below, 2, 0, 4);
    below->squareAt(2, 0)->roomIndex = 7;
    top->squareAt(1, 0)->roomIndex = 3;
    auto dirtyHero = [&] {
        hero->interrupted = false;
        hero->zooMonstersLeft = 3;
        hero->levelVisitCounter = 5;
        hero->roomIndex = 9;
    };
    auto expectStopped = [&](const char* change) {
        EXPECT_TRUE(hero->interrupted) << change;
        EXPECT_EQ(hero->zooMonstersLeft, 0) << change;
        EXPECT_EQ(hero->levelVisitCounter, 0) << change;
        EXPECT_TRUE(hero->destinationMarker.squares.empty()) << change;
    };
    hero->placeAt(0, 0, top, 0);

    dirtyHero();
    top->addBobToTile(&hero->destinationMarker, 2, 0);
    descendToLevel(4, 0, 1);
    ASSERT_EQ(g_currentLevel, below);
    expectStopped("descent");
    EXPECT_EQ(hero->roomIndex, 7);

    dirtyHero();
    ascendToLevel(1, 0, 0);
    ASSERT_EQ(g_currentLevel, top);
    expectStopped("ascent");
    EXPECT_EQ(hero->roomIndex, 9);  // going up leaves the room to the hero's next step

    // At the top of the dungeon only the hero's resets happen.
    dirtyHero();
    ascendToLevel(0, 0, -1);
    EXPECT_EQ(g_currentLevel, top);
    expectStopped("top of the dungeon");
}

// Monster sprites are dropped at every level change; the monsters of the level entered used to
// keep pointers to the freed sprites.
TEST(LevelChange, FaultTheMonstersOfTheLevelEnteredFetchTheirPurgedSpritesAgain) {
    testsupport::GameWorkingFolder folder;
    const std::string xml = R"(<monsters><monster name="M"><stats numFig="1"/>
        <idleSprite down="sprites/monsters/burrowling/burrowling_idle_down.spr"/></monster></monsters>)";
    ASSERT_TRUE(parseMonDB("monsters", xml.data(), xml.size()));
    LevelFixture world;
    Level* top = world.add({".>."}, 0);
    Level* below = world.add({"<.."}, 1);
    Monster* monster = new Monster(g_monsterDefs[0].get());
    monster->placeAt(2, 0, below, 0);
    ASSERT_NE(monster->bob.sprite, nullptr);
    descendToLevel(0, 0, 1);
    ASSERT_EQ(g_currentLevel, below);
    Sprite* cached = findCachedSprite("sprites/monsters/burrowling/burrowling_idle_down.spr");
    EXPECT_NE(cached, nullptr);
    EXPECT_EQ(monster->bob.sprite, cached);
    EXPECT_EQ(monster->idleSprites[kLrudDown], cached);
    (void)top;
    freeMonDB();
    freeEverySprite();
}

// Mended: the new level stayed black until the hero's first action computed his view.
TEST(LevelChange, FaultTheHeroArrivedSeeingNothingUntilHeActed) {
    LevelFixture world;
    DungeonHero hero;
    Level* top = world.add({"..>....", "......."}, 0);
    Level* below = world.add({"....<..", "......."}, 1);
    Level* deeper = world.add({".......", ".......", ".......", "......."}, 2);
    hero->placeAt(0, 0, top, 0);
    auto seesAround = [](Level* level, int x, int y) {
        return level->squareAt(x, y)->shown && level->squareAt(x - 2, y + 1)->shown && level->squareAt(x + 2, y + 1)->shown;
    };
    descendToLevel(0, 0, 1);
    ASSERT_EQ(g_currentLevel, below);
    EXPECT_TRUE(seesAround(below, 4, 0));
    ascendToLevel(0, 0, 0);
    ASSERT_EQ(g_currentLevel, top);
    EXPECT_TRUE(seesAround(top, 2, 0));
    // Ctrl+P from depth 0 goes to the built depth 1; from there to depth 2.
    g_currentLevel = below;
    hero->placeAt(4, 0, below, 0);
    below->clearVisibility();
    seedBoth(3);
    warpToNextLevel();
    ASSERT_EQ(g_currentLevel, deeper);
    EXPECT_TRUE(deeper->squareAt(hero->x, hero->y)->shown);
    EXPECT_TRUE(deeper->squareAt(hero->x == 0 ? 1 : hero->x - 1, hero->y)->shown);
}

// Mended: the rooms in view on arrival were discovered only at the hero's next action, the view
// of his arrival being computed while the level he left was still the current one.
TEST(LevelChange, FaultTheRoomsInViewOnArrivalWaitedForHisNextAction) {
    LevelFixture world;
    DungeonHero hero;
    Level* top = world.add({"..>....", "......."}, 0);
    Level* below = world.add({"....<..", "......."}, 1);
    for (Level* level : {top, below}) {
        level->roomNodes.push_back(std::make_unique<RoomNode>(0));
        level->roomNodes[0]->x1 = level->width;
        level->roomNodes[0]->y1 = level->height;
        level->roomNames.push_back("The Landing");
    }
    hero->placeAt(0, 0, top, 0);
    descendToLevel(0, 0, 1);
    ASSERT_EQ(g_currentLevel, below);
    EXPECT_EQ(below->roomNodes[0]->populated, 1);
}
