#pragma once
// The skill tome over a headless 1024 x 768 screen: plain-coloured pictures of the game's sizes
// in place of its art, seven skill trees of abilities at levels 0 to 2 (no pictures, no spells),
// and a hero made as the skill screen makes him. On this screen the tome's corner is (96, 80):
// the icon of level L in shown row r lies at (232 + 80 L, 144 + 96 r).

#include "creatures/player.h"
#include "creatures/skill_db.h"
#include "engine/screen_layout.h"
#include "engine/sprite.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "interface/ability_quickbar.h"
#include "interface/hud.h"
#include "interface/skill_tome.h"
#include "platform/input.h"
#include "support/fixture_art.h"
#include "support/hero_test_base.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace tomefixture {

// The trees the hero chooses, in the tome's row order.
constexpr int kTrees[kChosenSkillCount] = {0, 9, 13, 16, 21, 25, 29};
constexpr Uint32 kWindowColour = 0xc8b48c;
constexpr Uint32 kRowColour = 0xa08060;
constexpr Uint32 kDitherColour = 0x404040;
// Normal, under the mouse, pressed, disabled.
constexpr Uint32 kArrowColours[4] = {0x2060a0, 0x3080c0, 0x40a0e0, 0x606060};

inline int iconX(int level) { return 232 + 80 * level; }
inline int iconY(int shownRow) { return 144 + 96 * shownRow; }
constexpr int kUpArrowX = 880, kUpArrowY = 312;
constexpr int kDownArrowX = 880, kDownArrowY = 376;

inline std::string abilitiesXml() {
    std::string xml = "<skills>";
    for (int tree : kTrees) {
        const std::string t = std::to_string(tree);
        xml += "<ability name=\"Start " + t + "\" skill=\"" + t + "\" level=\"0\" startSkill=\"1\"/>";
        for (int level = 0; level < 3; ++level) {
            xml += "<ability name=\"Tree " + t + " level " + std::to_string(level) + "\" skill=\"" + t +
                   "\" level=\"" + std::to_string(level) + "\"/>";
        }
    }
    return xml + "</skills>";
}

struct TomeTest : testsupport::HeroTestBase {
    void SetUp() override {
        HeroTestBase::SetUp();
        ASSERT_TRUE(screen.ok());
        computeScreenLayout();
        testsupport::useFixtureUi(folder);
        using testsupport::writeFixturePicture;
        writeFixturePicture("ui/gameplay/skilltome_bg.png", 832, 608, kWindowColour);
        writeFixturePicture("ui/gameplay/skilltome_skillwidget8.png", 752, 88, kRowColour);
        writeFixturePicture("ui/64x64_dither.png", 64, 64, kDitherColour);
        writeFixturePicture("ui/gameplay/skilltome_learn1.png", 64, 64, 0xfff0a0);
        for (int state = 0; state < 4; ++state) {
            const std::string n = std::to_string(state);
            writeFixturePicture("ui/gameplay/skilltome_arrowbutton_up" + n + ".png", 32, 40, kArrowColours[state]);
            writeFixturePicture("ui/gameplay/skilltome_arrowbutton_down" + n + ".png", 32, 40, kArrowColours[state]);
        }
        const std::string xml = abilitiesXml();
        ASSERT_TRUE(parseSkillDB("skills", xml.data(), xml.size(), AbilityPictures::Skip));
        learnSprite.fromSurface(testsupport::makeSurface(64, 64));
        g_skillTomeLearnBob.setSprite(&learnSprite);
        g_skillTomeScroll = 0;
        g_mouseButtonHeld = 0;
        g_abilityPopupOpen = 0;
        g_addSkillButtonShown = 0;
    }
    void TearDown() override {
        g_skillTomeLearnBob.setSprite(nullptr);
        HeroTestBase::TearDown();
        freeSkillDB();
    }
    // A new hero with the seven trees at level 1, replacing the last one.
    Player* newHero() {
        delete g_player;
        g_player = new Player();
        for (int tree : kTrees) g_player->skillLevel[tree] = 1;
        g_player->chooseSkill();
        return g_player;
    }

    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen;
    Sprite learnSprite;
};

}  // namespace tomefixture
