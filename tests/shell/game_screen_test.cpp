/*
 * Checks the drawn game frame by reading pixels and globals back from a headless 1024 x 768 screen
 * under a scripted clock. The tests share global state (camera, idle time, window focus, gauge
 * images, hero), so each sets what it reads and clears pointers to its own locals before it ends.
 * The usual path is to set globals, call drawGameScreen, sample g_screen, and call endFrame where
 * time has to pass. The first tests cover timing, cursor, animations and eye candy on a nearly
 * bare screen. The later ones build a plain-coloured room and HUD, so that each sampled colour
 * tells which layer was drawn.
 */
#include "shell/game_screen.h"

#include "creatures/game_events.h"
#include "creatures/hero_skills.h"
#include "creatures/player.h"
#include "engine/bob.h"
#include "engine/eye_candy.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "engine/tooltip_frame.h"
#include "interface/inventory_window.h"
#include "levels/branch_db.h"
#include "levels/level.h"
#include "levels/game_obj.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "shell/game_input.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/message_log.h"
#include "engine/ui_resources.h"
#include "interface/minimap.h"
#include "interface/portrait.h"
#include "shell/game_flow.h"
#include "support/level_fixture.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include "world/spell_db.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <utility>
#include <vector>

namespace {

class GameScreenFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout is computed from the screen, so the screen must exist first. The clock starts
        // at 5000 ms and a frame takes 25 ms, the two numbers the timing tests below rely on.
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        script::begin(5000);
        script::setFrameMs(25);
    }
    void TearDown() override { script::end(); }

    // Members are built in this order, so the working folder is in place before the screen opens.
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
};

}  // namespace

TEST_F(GameScreenFrame, EndFrameMeasuresTheFrameAndCountsIdleTime) {
    g_idleMs = 100;
    // Starts at 0 so that the 1 checked at the end can only come from the frame.
    g_tooltipAllowed = 0;
    drawGameScreen();
    // Drawing stamps the frame's start; endFrame measures from this stamp.
    EXPECT_EQ(g_lastFrameTicks, 5000u);
    // Time spent between frames (a modal window) counts toward the next delta.
    delayLogged(40);
    endFrame();
    // 40 ms of delay plus the 25 ms frame make 65, and the idle time grows by the same amount,
    // from 100 to 165.
    EXPECT_EQ(g_frameDeltaMs, 65);
    EXPECT_EQ(g_idleMs, 165);
    EXPECT_EQ(g_tooltipAllowed, 1);
}

TEST_F(GameScreenFrame, DiscoveryPictureCountsDownToZero) {
    g_discoveryPictureMs = 60;
    // At 25 ms a frame, 60 goes to 35, then 10, then would be -15: the third frame shows that the
    // countdown stops at zero.
    for (int i = 0; i < 3; ++i) {
        drawGameScreen();
        endFrame();
    }
    EXPECT_EQ(g_discoveryPictureMs, 0);
}

TEST_F(GameScreenFrame, CursorFollowsTheMouseOnlyWhileTheWindowHasTheFocus) {
    SDL_Surface* red = testsupport::makeSurface(8, 8);
    testsupport::fillRgb(red, 0xff0000);
    Sprite cursor;
    cursor.fromSurface(red);
    g_cursorBob.setSprite(&cursor);

    script::mouseMove(300, 200);
    // The flip comes between the scripted move and the drawing, so the frame is drawn with the
    // pointer already at (300, 200).
    flipScreen(nullptr);
    g_windowActive = 1;
    drawGameScreen();
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 300, 200), 0xff0000u);
    // The 8-pixel square drawn from x 300 covers 300 to 307, so 307 is its last red column and 308
    // the first black one.
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 307, 207), 0xff0000u);
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 308, 200), 0x000000u);

    g_windowActive = 0;
    drawGameScreen();
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 300, 200), 0x000000u);
    // The cursor bob is global while the sprite is local to this test; without this it would point
    // at a destroyed sprite.
    g_cursorBob.sprite = nullptr;
}

TEST_F(GameScreenFrame, EndFrameAdvancesAnimationsOnAndAroundTheScreenOnly) {
    testsupport::LevelFixture levels;
    Level* level = levels.add(std::vector<std::string>(30, std::string(40, '.')));
    // With the camera at the map's corner, squares near (0, 0) are on the screen, and (30, 20) and
    // (30, 25) are far outside it.
    g_cameraX = g_cameraY = g_scrollPixelX = g_scrollPixelY = 0;
    Sprite quick;
    quick.fromSurface(testsupport::makeSurface(8, 8));
    // One frame of 10 ms with no loop: a single 25 ms pass is enough to finish the animation of
    // whatever gets advanced.
    quick.frameDelays[0] = 10;
    auto listed = [&](int x, int y) {
        Bob* bob = new Bob();
        bob->setSprite(&quick);
        bob->loop = 0;
        // A finished bob is removed from its square and deleted, which is why the first two
        // pointers are not kept and the squares' lists are checked instead.
        bob->deleteWhenFinished = 1;
        level->addBobToTile(bob, x, y);
        return bob;
    };
    listed(3, 3);
    listed(16, 13);  // the margin of one square right and below
    Bob* farAway = listed(30, 20);
    GameObj* object = new GameObj();
    object->bob.setSprite(&quick);
    object->bob.loop = 0;
    object->placeAt(30, 25, level, 0);

    drawGameScreen();
    endFrame();
    EXPECT_TRUE(level->squareAt(3, 3)->bobs.empty());
    EXPECT_TRUE(level->squareAt(16, 13)->bobs.empty());
    ASSERT_EQ(level->squareAt(30, 20)->bobs.size(), 1u);
    // Still unfinished after a frame longer than its delay, so it was not advanced at all.
    EXPECT_EQ(farAway->finished, 0);
    // The object stands off the screen too, but it is animated through the level's objects, not
    // through the bobs listed on squares.
    EXPECT_EQ(object->bob.finished, 1) << "every object of the level animates";
}

TEST_F(GameScreenFrame, EyeCandyIsDrawnOverTheFrameAndRunsOutWithFrameTime) {
    Sprite red;
    red.fromSurface(testsupport::makeSurface(8, 8));
    testsupport::fillRgb(red.frames[0], 0xff0000);
    // Longer than one 25 ms frame and shorter than two: still there at 25 ms, gone at 50 ms.
    red.frameDelays[0] = 40;
    spawnEyeCandyAt(300, 200, &red, 0, 0);
    // Without the focus no cursor is drawn, so the sampled pixel can only be the eye candy's.
    g_windowActive = 0;
    drawGameScreen();
    EXPECT_EQ(testsupport::pixelRgb(g_screen, 300, 200), 0xff0000u);
    endFrame();  // 25 ms
    EXPECT_EQ(g_eyeCandy.size(), 1u);
    drawGameScreen();
    endFrame();  // 50 ms
    EXPECT_TRUE(g_eyeCandy.empty());
}

namespace {

SDL_Surface* solid(int w, int h, Uint32 rgb) {
    SDL_Surface* s = testsupport::makeSurface(w, h);
    testsupport::fillRgb(s, rgb);
    return s;
}

// All different, so one sampled pixel tells which layer lies on top there.
const Uint32 kFloorColour = 0x20a020;
const Uint32 kBarColour = 0x503020;
const Uint32 kLifeColour = 0xe00000;
const Uint32 kManaColour = 0x0000e0;
const Uint32 kHeroColour = 0xf0f0f0;

// One whole frame: a lit room around the hero, the bottom bar with its gauges.
class WholeFrame : public GameScreenFrame {
protected:
    void SetUp() override {
        GameScreenFrame::SetUp();
        // Output is held back until TearDown, which prints it only when the test has failed.
        testing::internal::CaptureStdout();
        level = levels.add(std::vector<std::string>(20, std::string(30, '.')));
        tileset.surface = solid(64, 64, kFloorColour);
        level->tileset = &tileset;
        // Start and end are the same cell, so the tile does not change with time and always shows
        // the one 64 x 64 picture.
        floorTile.startX = floorTile.endX = floorTile.startY = floorTile.endY = 0;
        const size_t cells = static_cast<size_t>(level->width) * level->height;
        level->baseTiles.assign(cells, &floorTile);
        level->wallTiles.assign(cells, nullptr);
        level->topTiles.assign(cells, nullptr);
        for (int y = 0; y < level->height; ++y) {
            for (int x = 0; x < level->width; ++x) {
                Square* square = level->squareAt(x, y);
                // Every square is seen and lit, so the floor shows in its exact colour and can be
                // compared for equality.
                square->mapped = square->shown = square->explored = square->lit = 1;
            }
        }
        g_bottomBarImage = solid(1024, 120, kBarColour);
        g_lifeBarImage = solid(400, 20, kLifeColour);
        // Only the plain mana gauge is set here; the test of the spell's cost sets and frees
        // picture 1 itself.
        g_manaBarImages[0] = solid(400, 20, kManaColour);
        g_player = new Player();
        heroSprite.fromSurface(solid(32, 48, kHeroColour));
        g_player->bob.setSprite(&heroSprite);
        g_player->placeAt(15, 10, level, 0);
        // Messages, minimap pictures and zoom are global and may remain from an earlier test; left
        // over, they would change the sampled pixels.
        clearMessageLog();
        freeMinimapResources();
        g_minimapZoom = 0;
    }
    void TearDown() override {
        // The hero goes first, while the level he stands on and his sprite still exist.
        delete g_player;
        g_player = nullptr;
        freeMinimapResources();
        freePortraitImages();
        clearMessageLog();
        // The tileset is a member of this fixture, so the level lets go of it before either is
        // destroyed.
        level->tileset = nullptr;
        for (SDL_Surface** image : {&g_bottomBarImage, &g_lifeBarImage, &g_manaBarImages[0]}) {
            SDL_FreeSurface(*image);
            *image = nullptr;
        }
        freeEverySprite();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
        GameScreenFrame::TearDown();
    }
    Uint32 at(int x, int y) { return testsupport::pixelRgb(g_screen, x, y); }

    Sprite heroSprite;
    TilesetImage tileset;
    TileAnim floorTile;
    // Declared after the sprite, tileset and tile, so it is destroyed before them and its levels
    // do not outlive what they point to.
    testsupport::LevelFixture levels;
    Level* level = nullptr;
};

}  // namespace

TEST_F(WholeFrame, TheHeroStandsInTheMiddleAboveTheBar) {
    g_player->hp = 5;
    g_player->secondaryTotal[kStatLife] = 10;
    g_player->mp = 3;
    g_player->secondaryTotal[kStatMana] = 4;
    drawGameScreen();

    // Camera: the middle of hero square 15 at the middle of the screen, the middle of row 10 at
    // the middle of the rows between the top band and the bar (64 to 648).
    EXPECT_EQ(g_cameraX, 7);
    // Across, the hero's middle is 15 x 64 + 32 = 992; less 512 that leaves 480, or 7 squares and
    // 32 pixels. Down, it is 10 x 64 + 32 = 672; less 356 that leaves 316, or 4 squares and 60
    // pixels.
    EXPECT_EQ(g_scrollPixelX, 32);
    EXPECT_EQ(g_cameraY, 4);
    EXPECT_EQ(g_scrollPixelY, 60);
    const int heroLeft = (15 - 7) * 64 - 32, heroTop = (10 - 4) * 64 - 60;
    EXPECT_EQ(heroLeft + 32, g_screenWidth / 2);
    EXPECT_EQ(heroTop + 32, (64 + 648) / 2);
    // He stands centred on his square, on its bottom edge.
    EXPECT_EQ(at(heroLeft + 32, heroTop + 63), kHeroColour);
    // The 32 x 48 picture covers columns 16 to 47 and rows 16 to 63 of his 64-pixel square, so
    // column 15 and row 10 still show floor.
    EXPECT_EQ(at(heroLeft + 15, heroTop + 63), kFloorColour);
    EXPECT_EQ(at(heroLeft + 32, heroTop + 10), kFloorColour);
    // The black band at the top, the bar at the bottom.
    EXPECT_EQ(at(400, 63), 0x000000u);
    EXPECT_EQ(at(400, 64), kFloorColour);
    const int barTop = 768 - 120;
    EXPECT_EQ(at(400, barTop - 1), kFloorColour);
    EXPECT_EQ(at(2, barTop + 2), kBarColour);
    // Half the life from the left; three quarters of the mana toward the right end.
    EXPECT_EQ(at(g_hudX + 58 + 199, barTop + 92 + 15), kLifeColour);
    // 5 of 10 life fills 200 of the 400 pixels, offsets 0 to 199. For mana, 3 of 4 fills 300,
    // counted back from 968, so 668 is the last filled column and 667 shows the bar.
    EXPECT_EQ(at(g_hudX + 58 + 200, barTop + 92 + 15), kBarColour);
    EXPECT_EQ(at(g_hudX + 968 - 1, barTop + 92 + 15), kManaColour);
    EXPECT_EQ(at(g_hudX + 968 - 300, barTop + 92 + 15), kManaColour);
    EXPECT_EQ(at(g_hudX + 968 - 301, barTop + 92 + 15), kBarColour);
}

TEST_F(WholeFrame, GaugesWithAZeroMaximumStayEmpty) {
    g_player->hp = 7;
    // Life above a maximum of zero: the share cannot be worked out by division, and the gauge has
    // to stay empty.
    g_player->secondaryTotal[kStatLife] = 0;
    g_player->mp = 0;
    g_player->secondaryTotal[kStatMana] = 0;
    // A level beyond the end of the experience table, which the frame must draw without a table
    // entry for it.
    g_player->level = kExperienceTableSize + 5;
    g_player->experience = 100;
    drawGameScreen();
    const int barTop = 768 - 120;
    EXPECT_EQ(at(g_hudX + 58, barTop + 92 + 15), kBarColour);
    EXPECT_EQ(at(g_hudX + 967, barTop + 92 + 15), kBarColour);
}

TEST_F(WholeFrame, TheSelectedSpellsCostShowsOverTheManaWhenItCanBePaid) {
    const Uint32 kCostColour = 0x00c0c0;
    g_manaBarImages[1] = solid(400, 20, kCostColour);
    g_player->mp = 8;
    g_player->secondaryTotal[kStatMana] = 8;
    // Times the spell's 0.5 bonus, this takes 2 off each cost: 4 becomes 2, 10 becomes 8, and 11
    // becomes 9, one more than the 8 he has.
    g_player->secondaryTotal[kStatMagicPower] = 4;
    const struct {
        int mpCost;
        int downtime;
        int costWidth;
    } cases[] = {
        {4, 0, 100},  // 4 less floor(4 x 0.5): 2 of 8 mana
        {10, 0, 400}, // 8 after the magic power: all of it
        {11, 0, 0},   // more than he has
        {6, 3, 0},    // a resting spell costs no mana
    };
    for (const auto& c : cases) {
        SpellDef spell;
        spell.mpCost = c.mpCost;
        spell.magPowBonus = 0.5f;
        spell.downtime = c.downtime;
        spell.hasDowntime = c.downtime > 0;
        g_selectedSpell = &spell;
        drawGameScreen();
        const int barTop = 768 - 120;
        // Full mana spans all 400 pixels up to 968. The cost is laid over its left end, the end
        // that empties as mana is spent.
        const int left = g_hudX + 968 - 400;
        EXPECT_EQ(at(left, barTop + 92 + 15), c.costWidth > 0 ? kCostColour : kManaColour) << c.mpCost;
        // Only a partial cost has an edge to check: at 400 the next pixel is already past the
        // gauge, and at 0 there is no cost pixel.
        if (c.costWidth > 0 && c.costWidth < 400) {
            EXPECT_EQ(at(left + c.costWidth - 1, barTop + 92 + 15), kCostColour) << c.mpCost;
            EXPECT_EQ(at(left + c.costWidth, barTop + 92 + 15), kManaColour) << c.mpCost;
        }
    }
    // The last spell was local to the loop and is gone, so the global must not keep pointing at
    // it.
    g_selectedSpell = nullptr;
    SDL_FreeSurface(g_manaBarImages[1]);
    g_manaBarImages[1] = nullptr;
}

TEST_F(WholeFrame, MoneyShowsAPileByAmount) {
    struct Case {
        int gold;
        const char* pile;  // null: none
    };
    // Both sides of 100, 1000 and 4000 are tried, the amounts at which the pile has to change.
    const Case cases[] = {{0, nullptr}, {99, "cash1_noscale"}, {100, "cash2_noscale"}, {999, "cash3_noscale"},
                          {1000, "cash4_noscale"}, {3999, "cash5_noscale"}, {4000, "cash6_noscale"}};
    for (const Case& c : cases) {
        // A drawn pile stays in the sprite cache, so the cache shows which pile this frame used
        // only if it is emptied before each amount.
        freeEverySprite();
        g_player->gold = c.gold;
        drawGameScreen();
        const char* piles[] = {"cash1_noscale", "cash2_noscale", "cash3_noscale",
                               "cash4_noscale", "cash5_noscale", "cash6_noscale"};
        for (const char* pile : piles) {
            const bool expected = c.pile && std::string(c.pile) == pile;
            EXPECT_EQ(findCachedSprite(pile) != nullptr, expected) << c.gold << " " << pile;
        }
    }
}

TEST_F(WholeFrame, ThePortraitBuffColumnMinimapAndMessagesTakeTheirPlaces) {
    loadPortraitImages();
    g_player->hp = 5;
    g_player->secondaryTotal[kStatLife] = 10;
    g_portraitExpression = kPortraitStare;
    // The stare starts now, so it has not run out when the frame is drawn.
    g_portraitExpressionTime = getTicksLogged();
    Sprite icon;
    icon.fromSurface(solid(64, 64, 0x3050c0));
    Buff* buff = new Buff("Haste", "");
    buff->iconSprite = &icon;
    buff->turnsLeft = 4;
    g_player->buffs.push_back(buff);
    addMessage("A bat bites you!");
    drawGameScreen();
    const int barTop = 768 - 120;

    // The hurt face in the portrait's well, as it looks over the bar.
    SDL_Surface* face = loadImage(dataPath("ui/portrait/portrait_50_stare.png").c_str());
    ASSERT_NE(face, nullptr);
    // The face is blended over the bar's colour here as well, so partly transparent pixels can be
    // compared too.
    SDL_Surface* expected = solid(face->w, face->h, kBarColour);
    SDL_BlitSurface(face, nullptr, expected, nullptr);
    for (auto [x, y] : {std::pair<int, int>{48, 48}, {40, 30}, {10, 70}}) {
        EXPECT_EQ(at(g_hudX + 464 + x, barTop + 20 + y), testsupport::pixelRgb(expected, x, y)) << x << ", " << y;
    }
    SDL_FreeSurface(expected);
    SDL_FreeSurface(face);
    // The buff's icon heads the column down the left edge.
    EXPECT_EQ(at(12, 106), 0x3050c0u);
    // 68 pixels below the first sample there is floor again: one buff draws one icon.
    EXPECT_EQ(at(12, 96 + 68 + 10), kFloorColour);
    // The minimap at the top-right corner: a seen floor square is black, the frame covers the map.
    EXPECT_EQ(at(1024 - 105 + 3, 5 + 3), 0x000000u);
    EXPECT_NE(at(1024 - 105 + 60, 5 + 60), kFloorColour);
    EXPECT_EQ(at(1024 - 105 + 60, 200), kFloorColour);
    // The message, white, from x 100 in the top band.
    bool white = false;
    // The letters' exact pixels are not assumed; one pure white pixel in the area is enough.
    for (int y = 0; y < 20 && !white; ++y) {
        for (int x = 100; x < 260 && !white; ++x) white = at(x, y) == 0xffffffu;
    }
    EXPECT_TRUE(white);
}

TEST_F(WholeFrame, HarmThatLeavesTheHeroAliveMakesThePortraitWince) {
    g_player->secondaryTotal[kStatLife] = 10;
    g_player->hp = 10;
    g_portraitExpression = kPortraitStare;
    g_portraitExpressionTime = getTicksLogged();
    g_player->takeDamage(3, "by a test", 0, 0);
    // The wince waits for the shell to deliver the harm's event, as it does after each action.
    drawGameScreen();
    // Taking damage alone leaves the face unchanged; it changes only after deliverGameEvents has
    // run.
    EXPECT_EQ(g_portraitExpression, kPortraitStare);
    deliverGameEvents();
    drawGameScreen();
    EXPECT_EQ(g_portraitExpression, kPortraitOw);
    // The wince is shown once: a second later the face stares again.
    script::advanceClock(1001);
    drawGameScreen();
    EXPECT_EQ(g_portraitExpression, kPortraitStare);
    // This global outlives the test, so no time from this script's clock is left in it.
    g_portraitExpressionTime = -1;
}

// Mended: at 1024 x 768 the backpack opened partly off-screen, its close button and last column
// cut off. At every mode the configuration offers, from its start place and after a drag past
// the corner, it lies whole on the screen.
TEST(InventoryWindow, FaultTheBackpackOpenedPartlyOffScreen) {
    testsupport::GameWorkingFolder folder;
    const int modes[][2] = {{1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};
    for (const auto& mode : modes) {
        const int width = mode[0], height = mode[1];
        testsupport::HeadlessScreen screen(width, height);
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        g_inventoryPanelImage = loadImage(dataPath("ui/gameplay/inventory.png").c_str());
        ASSERT_NE(g_inventoryPanelImage, nullptr);
        const int panelWidth = g_inventoryPanelImage->w, panelHeight = g_inventoryPanelImage->h;
        // Reads the window's position afresh at each call, so the same check serves after the
        // drawing and after the drag.
        auto wholeOnScreen = [&] {
            return g_inventoryWindowX >= 0 && g_inventoryWindowY >= 0 && g_inventoryWindowX + panelWidth <= width &&
                   g_inventoryWindowY + panelHeight <= height;
        };
        g_inventoryOpen = 1;
        g_inventoryWindowX = 750;
        g_inventoryWindowY = 20;
        // The start place is checked only after a frame has been drawn, since drawing is what has
        // to bring the window inside.
        drawGameScreen();
        EXPECT_TRUE(wholeOnScreen()) << width << "x" << height << " at start";

        g_draggingInventory = 1;
        // The window is held 10 pixels inside its corner and pulled 500 past the screen's, to
        // (1524, 1268) at 1024 x 768, so it has to stop at the edges.
        g_inventoryDragLastX = g_inventoryWindowX + 10;
        g_inventoryDragLastY = g_inventoryWindowY + 10;
        dragInventoryWindow(width + 500, height + 500);
        EXPECT_TRUE(wholeOnScreen()) << width << "x" << height << " dragged";
        // Drag, open flag and panel picture are global; each mode starts with them cleared and
        // loads its own picture.
        g_draggingInventory = 0;
        g_inventoryOpen = 0;
        SDL_FreeSurface(g_inventoryPanelImage);
        g_inventoryPanelImage = nullptr;
    }
}
