// The hero of the real new-game screens fights a monster on a small drawn level by clicks on it,
// through the game screen's mouse handling and the world tick, until it dies.

#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "engine/message_log.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite_cache.h"
#include "engine/ui_resources.h"
#include "interface/dialog_images.h"
#include "interface/skill_select.h"
#include "levels/astar_square.h"
#include "levels/level.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/game_flow.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"
#include "shell/title_menu.h"
#include "support/level_fixture.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "support/title_fixture.h"
#include "world/text_db.h"
#include "world/tweak_db.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

bool logHas(const std::string& text) {
    return std::any_of(g_messageLog.begin(), g_messageLog.end(),
                       [&](const MessageLine& line) { return line.text.find(text) != std::string::npos; });
}

// Frames of the in-game loop until the script has been read.
void playOutScript() {
    for (int frame = 0; frame < 400 && script::remaining() > 0; ++frame) {
        drawGameScreen();
        endFrame();
        handleGameScreenEvents();
    }
}

}  // namespace

TEST(MonsterFightPlay, TheHeroOfTheNewGameScreensClicksAMonsterToDeath) {
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen(1024, 768);
    ASSERT_TRUE(screen.ok());
    testing::internal::CaptureStdout();
    computeScreenLayout();
    ASSERT_TRUE(loadTweakDB());
    ASSERT_TRUE(loadTextDB());
    buildExperienceTable();
    loadHudImages();
    loadGlobalUiResources();
    loadDialogImages();
    gameSrand(5);
    seedRandomMT(5);
    script::begin(0);

    testsupport::scriptRandomSkillsThenDone();
    ASSERT_EQ(runSkillSelectScreen(1), 1);
    script::waitFrames(3);
    script::key(SDLK_a, 'A');
    script::keyDown(SDLK_RETURN, '\r');
    ASSERT_EQ(chooseName(), 1);
    ASSERT_NE(g_player, nullptr);
    Player* hero = g_player;

    // Whatever his skills, each blow hurts it: its weakness to poison counts ten points of poison
    // in every blow, even one that carries none.
    const std::string xml = R"(<m><monster name="Burrowling"><secondarybuff id="0" amount="25"/>
        <resistances toxic="-10"/></monster></m>)";
    ASSERT_TRUE(parseMonDB("monsters", xml.data(), xml.size()));
    {
        testsupport::LevelFixture world;
        Level* level = world.add({"#######", "#.....#", "#.....#", "#######"});
        hero->placeAt(2, 1, level, 0);
        initPathGrid();
        Monster* burrowling = new Monster(g_monsterDefs.back().get());
        burrowling->placeAt(3, 1, level, 0);
        const int life = burrowling->hp;
        g_endSession = false;
        drawGameScreen();
        const int clickX = (3 - g_cameraX) * g_tileWidth - g_scrollPixelX + g_tileWidth / 2;
        const int clickY = (1 - g_cameraY) * g_tileHeight - g_scrollPixelY + g_tileHeight / 2;

        script::click(clickX, clickY);
        playOutScript();
        EXPECT_LT(burrowling->hp, life);
        EXPECT_EQ(burrowling->aware, 1);
        for (int click = 0; click < 10 && !burrowling->dead; ++click) {
            script::waitFrames(1);
            script::click(clickX, clickY);
            playOutScript();
        }
        EXPECT_EQ(burrowling->dead, 1);
        EXPECT_EQ(burrowling->blocksMovement, 0);
        EXPECT_TRUE(logHas("The Burrowling collapses in a pile of "));
        EXPECT_EQ(hero->lifetimeExperience, 20);
        EXPECT_EQ(hero->facing, kFacingRight);

        level->removeObjectFromSquare(hero);
        level->removeObject(hero);
    }
    delete g_player;
    g_player = nullptr;
    script::end();
    freeMonDB();
    freeAllSprites();
    clearMessageLog();
    testing::internal::GetCapturedStdout();
}
