#pragma once
// Title art of known sizes and the scripted moves that drive the title screens, for tests that
// run the title loop or the whole program headless. Sizes: the main menu panel 300 x 380, the
// alert panel 500 x 300 with 100 x 40 buttons, the difficulty panel 600 x 400.

#include "support/fixture_art.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace testsupport {

// Writes the pictures into the current folder, whose "ui" is a fixture folder (useFixtureUi).
void writeTitleFixtureArt();

// Queues a move onto entry `entry` of the main menu, a frame for the menu to see it, and a
// click there. The screen size is the game window's.
void scriptMainMenuChoice(int entry, int screenWidth = 1024, int screenHeight = 768);
// Queues a click on Quit (true) or on Don't quit of the quit confirmation.
void scriptConfirmQuit(bool quit, int screenWidth = 1024, int screenHeight = 768);
// Where the difficulty panel's top-left corner lies.
void difficultyPanelCorner(int* x, int* y, int screenWidth = 1024, int screenHeight = 768);
// Queues, on the skills screen, a click on Random Skills (seven picks at once) and one on Done.
void scriptRandomSkillsThenDone(int screenWidth = 1024, int screenHeight = 768);
// Queues, on the skills screen, a click on the cell of each skill given (seven of them) and one
// on Done.
void scriptSkillsThenDone(std::initializer_list<int> skills, int screenWidth = 1024, int screenHeight = 768);

// Makes the hero on the real skills and name screens, at medium difficulty: the portrait's idle
// look reset (idle time run up by earlier tests would draw on the generator the level is built
// from), the skills `scriptSkills` queues (Random Skills when empty), then `name` typed and
// Return. Fails, saying which, when a screen does not end with its Done or no hero stands.
testing::AssertionResult makeHeroOnNewGameScreens(const std::string& name,
                                                  const std::function<void()>& scriptSkills = {});
// Queues a new game from the main menu as far as play: medium difficulty, Random Skills, `name`
// typed and Return, then Return through the intro pictures and the welcome dialogs.
void scriptNewGameFromMainMenu(const std::string& name);

}  // namespace testsupport
