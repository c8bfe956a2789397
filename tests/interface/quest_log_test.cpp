// The quest log window: tabs and pages, the keys and bottom-bar releases that close it, and the
// abandon boxes, of which only the visible ones abandon. No pictures: the panel's corner is the
// screen centre.
#include "interface/quest_log.h"

#include "creatures/player.h"
#include "engine/screen_layout.h"
#include "support/hero_test_base.h"
#include "support/screen_support.h"
#include "support/test_support.h"
#include "interface/char_panel.h"
#include "interface/hud.h"
#include "support/silent_sounds.h"
#include "things/quest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct QuestLog : testsupport::HeroTestBase {
    void SetUp() override {
        HeroTestBase::SetUp();
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        g_player = new Player();
        g_charPanelOpen = 0;
        g_bottomBarImage = testsupport::makeSurface(1024, 120);
    }
    void TearDown() override {
        clearQuests();
        g_mouseButtonHeld = 0;
        g_charPanelOpen = 0;
        SDL_FreeSurface(g_bottomBarImage);
        g_bottomBarImage = nullptr;
        HeroTestBase::TearDown();
    }
    static Quest* accept(const std::string& description, int stage) {
        Quest* quest = new Quest();
        quest->description = description;
        quest->stage = stage;
        g_quests.push_back(quest);
        return quest;
    }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    testsupport::SilentSoundEffects silence{{"questopen", "questclose", "click", "turnpage"}};
};

TEST_F(QuestLog, TabsListByStageAndPagesHoldFour) {
    for (int i = 0; i < 5; ++i) accept("Defeat " + std::to_string(i) + "!", i % 2);
    Quest* done = accept("Find it!", kQuestDone);
    QuestLogPage log;
    log.rebuild();
    EXPECT_EQ(log.shown.size(), 5u);
    log.pageUp();
    EXPECT_EQ(log.page, 0);
    log.pageDown();
    EXPECT_EQ(log.page, 1);
    log.pageDown();
    EXPECT_EQ(log.page, 1);
    log.tab = 1;
    log.rebuild();
    ASSERT_EQ(log.shown.size(), 1u);
    EXPECT_EQ(log.shown[0], done);
    EXPECT_EQ(log.page, 0);
}

TEST_F(QuestLog, OnlyAVisibleAbandonBoxAbandons) {
    const std::string longText(600, 'x');
    Quest* first = accept("Defeat Grizzik!", 0);
    accept(longText + " " + longText + " " + longText, 0);
    Quest* hidden = accept("Find the crown!", 0);
    QuestLogPage log;
    log.rebuild();
    int px, py;
    questLogOrigin(0, 0, &px, &py);
    EXPECT_EQ(abandonBoxQuestAt(log, px, py, 0, px + 89, py + 116), first);
    EXPECT_EQ(abandonBoxQuestAt(log, px, py, 0, px + 89 + 33, py + 116), nullptr);
    // Wherever the third quest's box would lie, it is below the drawn area.
    for (int y = py + 448; y < py + 448 + 4000; y += 16) {
        EXPECT_NE(abandonBoxQuestAt(log, px, py, 0, px + 100, y), hidden) << y;
    }
    Quest::abandon(first);
    EXPECT_EQ(g_quests.size(), 2u);
}

TEST_F(QuestLog, TheQKeyOrABottomBarReleaseClosesIt) {
    accept("Defeat Grizzik!", 0);
    script::waitFrames(1);
    script::key(SDLK_q, 'q');
    runQuestLogWindow();
    // Opened, the click of the key, closed.
    EXPECT_EQ(silence.plays(), 3);

    // A release on the Character button closes the log and opens nothing.
    script::waitFrames(1);
    script::click(g_hudX + 56 * kHudButtonCharacter + 20, hudBarTop() + 30);
    runQuestLogWindow();
    EXPECT_EQ(g_charPanelOpen, 0);
    EXPECT_EQ(g_mouseButtonHeld, 0);
    EXPECT_EQ(g_quests.size(), 1u);
}

}  // namespace
