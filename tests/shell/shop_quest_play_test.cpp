// The hero of the real new-game screens in a fixture shop with a statue of sidequests: he buys a
// good through the shop dialog, prays and accepts a quest to defeat a named monster and gets its
// reward, then carries a good out unpaid and is caught. Clicks go through the game screen.

#include "creatures/hero_hand.h"
#include "creatures/monster.h"
#include "creatures/monster_db.h"
#include "creatures/player.h"
#include "creatures/population.h"
#include "creatures/speech_db.h"
#include "engine/dialog_images.h"
#include "engine/dungeon_music.h"
#include "engine/message_log.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "interface/portrait.h"
#include "interface/skill_select.h"
#include "levels/level.h"
#include "levels/room_db.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/game_flow.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"
#include "shell/title_menu.h"
#include "support/game_frames.h"
#include "support/new_game_data.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "support/title_fixture.h"
#include "things/inventory.h"
#include "things/item.h"
#include "things/quest.h"
#include "things/shop.h"
#include "things/statue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// A shop of two goods with a doorway east, whose neighbours are plain floor; the keeper's home
// is the top-left corner, his post the bottom-left one, and a statue stands in the top row. The
// hero starts between the goods.
const char* const kShopRoom = R"(<rooms><room name="Shop Trial" width="12" height="8">
    <flags shop="1" nomonsters="1"/><row text="############"/><row text="#S.........#"/>
    <row text="#..........#"/><row text="#..i.i.....D"/><row text="#..........#"/><row text="#..........#"/>
    <row text="#s.........#"/><row text="############"/>
    <element x="6" y="1" type="statue"/></room></rooms>)";

class ShopAndQuestPlay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        testing::internal::CaptureStdout();
        ASSERT_TRUE(testsupport::loadNewGameData(11));
        ASSERT_TRUE(loadSpeech());
        ASSERT_TRUE(loadMonDB());
        buildMonsterDefsByLevel();
        ASSERT_TRUE(loadQuests());
        ASSERT_TRUE(parseRooms("trial", kShopRoom, std::string(kShopRoom).size()));
        script::begin(0);
        ASSERT_TRUE(testsupport::makeHeroOnNewGameScreens("A"));
        ASSERT_TRUE(startTutorial("Shop Trial", 4, 3));
    }
    void TearDown() override {
        if (g_player) endGameSession();
        clearMessageLog();
        script::end();
        scriptGameRand({});
        g_musicOverride = false;
        freeQuests();
        freeMonDB();
        freeSpeech();
        buildMonsterDefsByLevel();
        testsupport::freeNewGameData();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    static void frames(int count) { testsupport::playGameFrames(count); }
    static void settle(int count = 5) { testsupport::settleGameFrames(count); }
    static int screenX(int x) { return (x - g_cameraX) * g_tileWidth - g_scrollPixelX + g_tileWidth / 2; }
    static int screenY(int y) { return (y - g_cameraY) * g_tileHeight - g_scrollPixelY + g_tileHeight / 2; }
    void clickSquare(int roomX, int roomY) {
        centreCameraOnHero();
        script::click(screenX(roomLeft + roomX), screenY(roomTop + roomY));
    }
    // The shop dialog's button `index` (0..2), inside its hit band.
    static void clickShopButton(int index) {
        SDL_Surface* panel = g_dialogAlertBiggerSurface;
        const int w = panel ? panel->w : 0, h = panel ? panel->h : 0;
        const int dx = g_screenCentreX - w / 2;
        const int centres[3] = {dx + w / 6, dx + w / 2, dx + 5 * w / 6};
        script::click(centres[index], g_screenCentreY + h / 2 - 32);
    }
    // The message dialog's left button.
    static void clickDialogLeft() {
        const int alertHeight = g_dialogAlertSurface ? g_dialogAlertSurface->h : 0;
        script::click(g_screenCentreX - 100, g_screenCentreY + alertHeight / 2 - 32);
    }
    static void clickAccept() {
        SDL_Surface* panel = g_questOfferSurface;
        const int dx = g_screenCentreX - (panel ? panel->w : 0) / 2;
        const int dy = g_screenCentreY - (panel ? panel->h : 0) / 2;
        script::click(dx + 120, dy + 388);
    }
    template <typename T>
    T* objectAt(int roomX, int roomY) {
        for (GameObj* object : g_currentLevel->squareAt(roomLeft + roomX, roomTop + roomY)->objects) {
            if (T* found = dynamic_cast<T*>(object)) return found;
        }
        return nullptr;
    }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    int roomLeft = 0, roomTop = 0;
};

}  // namespace

TEST_F(ShopAndQuestPlay, TheHeroBuysCompletesAQuestAndIsCaughtStealing) {
    Level* level = g_currentLevel;
    Player* hero = g_player;
    ASSERT_EQ(level->shopkeepers.size(), 1u);
    Shopkeeper* keeper = level->shopkeepers[0];
    // The room's corner from the keeper's home in its top-left corner.
    roomLeft = keeper->homeX - 1;
    roomTop = keeper->homeY - 1;
    hero->placeAt(roomLeft + 4, roomTop + 3, level, 0);
    ShopPedestal* west = objectAt<ShopPedestal>(3, 3);
    ShopPedestal* east = objectAt<ShopPedestal>(5, 3);
    ASSERT_NE(west, nullptr);
    ASSERT_NE(east, nullptr);
    ASSERT_NE(west->stock, nullptr);

    // Buying: the price leaves his purse and the good comes to his hand, paid for.
    hero->gold = 1000000;
    Item* good = west->stock;
    const int price = buyingPrice(good);
    clickSquare(3, 3);
    script::waitFrames(3);
    clickShopButton(0);
    settle();
    EXPECT_EQ(hero->gold, 1000000 - price);
    ASSERT_EQ(g_heldItem, good);
    EXPECT_EQ(good->unpaid, 0);
    EXPECT_EQ(west->stock, nullptr);
    ASSERT_EQ(addItemToInventory(g_heldItem, 1), 1);
    g_heldItem = nullptr;

    // A corner of plain floor, where a quest's target may stand (shop floor is never free floor).
    for (int y = 4; y <= 6; ++y)
        for (int x = 7; x <= 9; ++x) level->squareAt(roomLeft + x, roomTop + y)->terrain = kTerrainFloor;

    // Praying for a quest to defeat a named monster (template 1), accepted; its death rewards him.
    hero->placeAt(roomLeft + 6, roomTop + 2, level, 0);
    scriptGameRand({2048});
    clickSquare(6, 1);
    script::waitFrames(3);
    clickDialogLeft();
    script::waitFrames(3);
    clickAccept();
    settle();
    ASSERT_EQ(g_quests.size(), 1u);
    Quest* quest = g_quests[0];
    EXPECT_EQ(quest->firstKind, kQuestNamedMonster);
    Monster* target = nullptr;
    for (Monster* monster : level->monsters) {
        if (monster->quest == quest) target = monster;
    }
    ASSERT_NE(target, nullptr);
    target->takeDamage2(hero, 100000, "by a test", 0, 0);
    script::waitFrames(3);
    script::click(g_screenCentreX, g_screenCentreY);
    settle();
    EXPECT_EQ(quest->stage, kQuestDone);
    ASSERT_NE(g_heldItem, nullptr);
    EXPECT_EQ(g_heldItem->isArtifact(), 1);
    ASSERT_EQ(addItemToInventory(g_heldItem, 1), 1);
    g_heldItem = nullptr;

    // Taking a good unpaid and walking out through the doorway raises the alarm.
    hero->placeAt(roomLeft + 4, roomTop + 3, level, 0);
    checkHeroTile();
    clickSquare(5, 3);
    script::waitFrames(3);
    clickShopButton(2);
    settle();
    ASSERT_NE(g_heldItem, nullptr);
    EXPECT_EQ(g_heldItem->unpaid, 1);
    EXPECT_EQ(keeper->posted, 1);
    ASSERT_EQ(addItemToInventory(g_heldItem, 1), 1);
    g_heldItem = nullptr;
    hero->placeAt(roomLeft + 9, roomTop + 3, level, 0);
    checkHeroTile();
    clickSquare(10, 3);
    script::waitFrames(20);
    script::key(SDLK_RETURN, '\r');
    settle(10);
    EXPECT_EQ(level->shopAlarm, 1);
    EXPECT_EQ(keeper->hostile, 1);
    EXPECT_TRUE(g_musicOverride);
}
