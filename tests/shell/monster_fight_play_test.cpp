// The hero of the real new-game screens fights a monster on a small drawn level by clicks on it,
// through the game screen's mouse handling and the world tick, until it dies.

#include "creatures/hero_hand.h"
#include "creatures/hero_skills.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "engine/eye_candy.h"
#include "engine/message_log.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "engine/ui_resources.h"
#include "engine/dialog_images.h"
#include "interface/skill_select.h"
#include "levels/astar_square.h"
#include "levels/level.h"
#include "platform/input.h"
#include "platform/platform_client.h"
#include "platform/random.h"
#include "shell/game_flow.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"
#include "shell/title_menu.h"
#include "support/level_fixture.h"
#include "support/new_game_data.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "support/title_fixture.h"
#include "world/text_db.h"
#include "world/tweak_db.h"
#include "interface/hud.h"
#include "things/armour.h"
#include "things/item_db.h"
#include "things/weapon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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


// A hero of the real skill and name screens (random skills), headless under the virtual clock;
// the game's tuning values and words, no monster definitions but the test's own.
struct MonsterFightPlay : testing::Test {
    void SetUp() override {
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
        ASSERT_TRUE(testsupport::makeHeroOnNewGameScreens("A", [this] { scriptSkills(); }));
        g_endSession = false;
    }
    void TearDown() override {
        if (g_player && g_player->GameObj::level) {
            g_player->GameObj::level->removeObjectFromSquare(g_player);
            g_player->GameObj::level->removeObject(g_player);
            // The levels go first: he must not reach his own into his destructor.
            g_player->GameObj::level = nullptr;
        }
        world.reset();
        delete g_player;
        g_player = nullptr;
        script::end();
        freeItemDB();
        freeMonDB();
        clearEyeCandy();
        freeEverySprite();
        freeGlobalUiResources();
        // The words, tuning values and bottom-bar pictures it loaded go too: later tests in the
        // same run would name rooms, read tuning values and draw a bar of this one's.
        freeTextDB();
        clearTweakDB();
        freeHudImages();
        freeDialogImages();
        clearMessageLog();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    // The skills the screen is to choose, and what must be loaded before they are applied.
    virtual void scriptSkills() { testsupport::scriptRandomSkillsThenDone(); }
    // The hero on (heroX, 1) of a small room, and a Burrowling of the given definition body on
    // (monsterX, 1).
    Monster* roomWithBurrowling(int heroX, int monsterX, const std::string& body) {
        const std::string xml = "<m><monster name=\"Burrowling\">" + body + "</monster></m>";
        if (!parseMonDB("monsters", xml.data(), xml.size())) return nullptr;
        Level* level = world->add({"#######", "#.....#", "#.....#", "#######"});
        g_player->placeAt(heroX, 1, level, 0);
        initPathGrid();
        Monster* burrowling = new Monster(g_monsterDefs.back().get());
        burrowling->placeAt(monsterX, 1, level, 0);
        drawGameScreen();
        return burrowling;
    }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    std::unique_ptr<testsupport::LevelFixture> world = std::make_unique<testsupport::LevelFixture>();
};

}  // namespace

TEST_F(MonsterFightPlay, TheHeroOfTheNewGameScreensClicksAMonsterToDeath) {
    // Whatever his skills, each blow hurts it: its weakness to poison counts ten points of poison
    // in every blow, even one that carries none.
    Monster* burrowling = roomWithBurrowling(2, 3, R"(<secondarybuff id="0" amount="25"/><resistances toxic="-10"/>)");
    ASSERT_NE(burrowling, nullptr);
    Player* hero = g_player;
    const int life = burrowling->hp;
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
}

namespace {

// Keeps the achievements it is asked to unlock.
struct AchievementRecorder : PlatformClient {
    bool init() override { return true; }
    bool hasUserStats() override { return true; }
    void runCallbacks() override {}
    void setAchievement(const char* name) override { unlocked.push_back(name); }
    void storeStats() override {}
    void findLeaderboard(const char*, LeaderboardFound) override {}
    void uploadLeaderboardScore(uint64_t, int) override {}
    std::vector<std::string> unlocked;
};

}  // namespace

TEST_F(MonsterFightPlay, AMonsterKillsTheHeroWhoWaitsBesideIt) {
    AchievementRecorder client;
    setPlatformClient(&client);
    Monster* burrowling = roomWithBurrowling(2, 3, R"(<secondarybuff id="0" amount="25"/><damage crushing="1000"/>)");
    ASSERT_NE(burrowling, nullptr);
    burrowling->aware = 1;
    Player* hero = g_player;
    for (int turn = 0; turn < 30 && !hero->dead; ++turn) {
        script::waitFrames(1);
        script::key(SDLK_SPACE, ' ');
        playOutScript();
    }
    setPlatformClient(nullptr);
    EXPECT_EQ(hero->dead, 1);
    EXPECT_EQ(hero->deathCause, "by a Burrowling");
    EXPECT_NE(std::find(client.unlocked.begin(), client.unlocked.end(), "ACHIEVEMENT_DEATH_BY_BURROWLING"),
              client.unlocked.end());
}

namespace {

// The hero of Swords and Thrown Weapons (with Berserker Rage, Artful Dodger, Master of Arms,
// Deadshot and Perception) chosen on the real skill screen, with the game's items.
struct ArmedFightPlay : MonsterFightPlay {
    void scriptSkills() override {
        ASSERT_TRUE(loadItemDB());
        testsupport::scriptSkillsThenDone({kSkillSwords, kSkillThrownWeapons, 9, 10, 11, 12, kSkillPerception});
    }
};

}  // namespace

TEST_F(ArmedFightPlay, TheHeroStrikesWithTheSwordHeStartsWithAndThrowsFromHisBelt) {
    Player* hero = g_player;
    ASSERT_EQ(hero->skillLevel[kSkillSwords], 1);
    ASSERT_EQ(hero->skillLevel[kSkillThrownWeapons], 1);
    Weapon* sword = asWeapon(hero->weaponInSlot1);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->getName(), "Wooden Sword");
    ASSERT_NE(hero->armourInSlot0, nullptr);
    EXPECT_EQ(hero->armourInSlot0->getName(), "Leather Cuirass");
    int ballSlot = -1;
    for (int i = 0; i < kBeltSlots; ++i) {
        if (hero->belt[i] && hero->belt[i]->getName() == "Softball(10)") ballSlot = i;
    }
    ASSERT_GE(ballSlot, 0);
    Item* balls = hero->belt[ballSlot];

    Monster* burrowling = roomWithBurrowling(2, 3, R"(<secondarybuff id="0" amount="40"/>)");
    ASSERT_NE(burrowling, nullptr);
    const int clickX = (3 - g_cameraX) * g_tileWidth - g_scrollPixelX + g_tileWidth / 2;
    const int clickY = (1 - g_cameraY) * g_tileHeight - g_scrollPixelY + g_tileHeight / 2;
    // A blow with the sword cuts: an unarmed one only crushes.
    for (int click = 0; click < 10 && !logHas("slashing"); ++click) {
        script::waitFrames(1);
        script::click(clickX, clickY);
        playOutScript();
    }
    EXPECT_TRUE(logHas("slashing"));
    EXPECT_EQ(hero->facing, kFacingRight);

    // A right click on the belt readies the balls, one on the monster throws one.
    burrowling->placeAt(4, 1, burrowling->GameObj::level, 0);
    const int life = burrowling->hp;
    auto rightClick = [](int x, int y) {
        script::mouseDown(x, y, SDL_BUTTON_RIGHT);
        script::waitFrames(2);
        script::mouseUp(x, y, SDL_BUTTON_RIGHT);
        script::waitFrames(2);
        playOutScript();
    };
    rightClick(g_hudX + 134 + 36 * ballSlot + 18, hudBarTop() + 56 + 18);
    ASSERT_EQ(g_targetingItem, balls);
    rightClick(clickX + g_tileWidth, clickY);
    EXPECT_EQ(balls->count, 9);
    EXPECT_TRUE(burrowling->hp < life || logHas("dodge") || logHas("no effect")) << burrowling->hp;
}
