// The hero of the real new-game screens, on the one-room level a lesson makes from a fixture
// room, clicks a trap of the shipped item database, tries to disarm it, fails and is struck; then
// he pulls the room's lever and opens a chest. Everything goes through the game screen's mouse handling.

#include "creatures/player.h"
#include "engine/dialog_images.h"
#include "engine/message_log.h"
#include "engine/modal_dialog.h"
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
#include "things/item_db.h"
#include "things/chest.h"
#include "things/lever.h"
#include "things/money.h"
#include "things/trap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A closed room without monsters: the hero starts at (1, 2), a level-5 trap lies two squares east of him and the
// lever stands in the top row.
const char* const kTrialRoom = R"(<rooms><room name="Trap Trial" width="8" height="5">
    <flags nomonsters="1"/><row text="########"/><row text="#......#"/><row text="#......#"/><row text="#......#"/><row text="########"/>
    <trap x="3" y="2" name="Frost Rune"/><element x="5" y="1" type="lever"/></room></rooms>)";

bool logHas(const std::string& text) {
    return std::any_of(g_messageLog.begin(), g_messageLog.end(),
                       [&](const MessageLine& line) { return line.text.find(text) != std::string::npos; });
}

class TrapAndLeverPlay : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        testing::internal::CaptureStdout();
        ASSERT_TRUE(testsupport::loadNewGameData(11));
        ASSERT_TRUE(parseRooms("trial", kTrialRoom, std::string(kTrialRoom).size()));
        script::begin(0);
        ASSERT_TRUE(testsupport::makeHeroOnNewGameScreens("A"));
        ASSERT_TRUE(startTutorial("Trap Trial", 1, 2));
    }
    void TearDown() override {
        if (g_player) endGameSession();
        clearMessageLog();
        script::end();
        scriptGameRand({});
        testsupport::freeNewGameData();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }
    static void frames(int count) { testsupport::playGameFrames(count); }
    static void settle(int count) { testsupport::settleGameFrames(count); }
    static int screenX(int x) { return (x - g_cameraX) * g_tileWidth - g_scrollPixelX + g_tileWidth / 2; }
    static int screenY(int y) { return (y - g_cameraY) * g_tileHeight - g_scrollPixelY + g_tileHeight / 2; }
    // The point of the message dialog's left button ("yea"), inside its fixed hit band.
    static void clickYea() {
        ImageButton yea;
        yea.load("ui/dialog_but_yea");
        const int alertHeight = g_dialogAlertSurface ? g_dialogAlertSurface->h : 0;
        const int bandY = g_screenCentreY + alertHeight / 2 - yea.height();
        yea.release();
        script::click(g_screenCentreX - 100, bandY);
    }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
};

Trap* trapOn(Level* level, int x, int y) {
    for (GameObj* object : level->squareAt(x, y)->objects) {
        if (Trap* trap = dynamic_cast<Trap*>(object)) return trap;
    }
    return nullptr;
}

}  // namespace

TEST_F(TrapAndLeverPlay, TheHeroFailsToDisarmATrapIsStruckPullsTheLeverAndOpensAChest) {
    Level* level = g_currentLevel;
    Player* hero = g_player;
    const int roomX = hero->x - 1, roomY = hero->y - 2;
    Trap* glyph = trapOn(level, roomX + 3, roomY + 2);
    ASSERT_NE(glyph, nullptr);
    ASSERT_GT(glyph->def->level, hero->secondaryTotal[kStatTrapLevel]);
    frames(2);
    // Two squares off, beyond a trap sense of one, it is still hidden.
    if (hero->secondaryTotal[kStatTrapSense] < 2) EXPECT_EQ(glyph->revealed, 0);

    const int life = hero->hp;
    // Clicked, he walks up to it and stops beside it; asked, he tries, and the draw fails him.
    scriptGameRand(std::vector<int>(400, 32767));
    script::click(screenX(glyph->x), screenY(glyph->y));
    script::waitFrames(200);
    clickYea();
    settle(30);
    EXPECT_EQ(hero->x, roomX + 2);
    EXPECT_EQ(hero->y, roomY + 2);
    // The sprung once-trap is deleted by now: only what it did is left to look at.
    glyph = nullptr;
    EXPECT_FALSE(logHas("You disarm the trap!"));
    // The hail struck him.
    EXPECT_LT(hero->hp, life);
    // A once-trap is gone after springing.
    EXPECT_EQ(trapOn(level, roomX + 3, roomY + 2), nullptr);
    scriptGameRand({});

    // The lever: he walks beside it and pulls it.
    GameObj* leverObject = level->squareAt(roomX + 5, roomY + 1)->objects.front();
    Lever* lever = dynamic_cast<Lever*>(leverObject);
    ASSERT_NE(lever, nullptr);
    script::click(screenX(lever->x), screenY(lever->y));
    settle(60);
    EXPECT_TRUE(logHas("You pull the lever.")) << hero->x << "," << hero->y << " life " << hero->hp;
    EXPECT_EQ(lever->bob.frame, 1);
    EXPECT_EQ(std::abs(hero->x - lever->x) + std::abs(hero->y - lever->y), 1);

    // A chest in the room's far corner: he walks up to it and opens it, and its money is his.
    auto* chest = new Chest(level);
    chest->contents = new Groats(120);
    chest->placeAt(roomX + 6, roomY + 3, level, 0);
    chest->setUp();
    chest->locked = 0;
    const int gold = hero->gold;
    script::click(screenX(chest->x), screenY(chest->y));
    settle(60);
    EXPECT_EQ(hero->gold, gold + 120);
    EXPECT_EQ(chest->contents, nullptr);
    EXPECT_FALSE(chest->blocksMovement);
}
