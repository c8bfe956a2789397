#pragma once
// A hero of Numeromancy who uses the game's spells headless on small open levels: output captured
// (shown when the test fails), input on the virtual clock with nothing to wait for, both random
// generators seeded, level-ups only counted. At tear-down the hero, the levels, the monster,
// man-template, spell and tuning databases, the messages, the eye candy and the sprites go.

#include "levels/level.h"
#include "support/level_fixture.h"
#include "support/level_up_notices.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct CastingHeroTest : testing::Test {
    // Subclasses call this first in their set-up; false when there is no screen to draw on.
    bool startCasting(unsigned seed);
    void TearDown() override;
    static void deleteHero();
    // A fresh level of the drawn rows, every square in view, with the hero on (2, 2) and life
    // enough to stand inside what he casts.
    Level* freshLevelWithHero(const std::vector<std::string>& rows);

    GameWorkingFolder folder;
    HeadlessScreen screen;
    LevelUpNotices levelUpNotices;
    std::unique_ptr<LevelFixture> levels = std::make_unique<LevelFixture>();
};

}  // namespace testsupport
