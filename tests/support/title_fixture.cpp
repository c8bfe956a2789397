/*
 * Writes title-screen pictures of fixed sizes and queues the mouse and keyboard input that drives
 * those screens without a user. The click positions for the alert and the corner of the difficulty
 * panel come from the same constants as the pictures, so a new size must be made there and not in
 * one place alone. The script functions only queue input, which the screens read once they run;
 * makeHeroOnNewGameScreens also runs the skills and name screens itself and reports how they
 * ended.
 */
#include "support/title_fixture.h"

#include "creatures/player.h"
#include "engine/screen.h"
#include "interface/portrait.h"
#include "interface/skill_select.h"
#include "platform/input.h"
#include "shell/title_menu.h"

#include <cctype>
#include <string>

namespace testsupport {

namespace {

constexpr int kAlertWidth = 500, kAlertHeight = 300;
constexpr int kButtonWidth = 100, kButtonHeight = 40;
constexpr int kDifficultyWidth = 600, kDifficultyHeight = 400;

}  // namespace

void writeTitleFixtureArt() {
    writeFixturePicture("ui/menus/main_menubg_short.png", 300, 380, 0x605040);
    writeFixturePicture("ui/dialog_alert.png", kAlertWidth, kAlertHeight, 0xe0d0b0);
    for (const char* base : {"ui/dialog_but_quit", "ui/dialog_but_dontquit"}) {
        for (int state = 0; state < 3; ++state) {
            // The state digit stands right before the extension, as in ui/dialog_but_quit0.png,
            // and the three states get the greys 0x202020, 0x404040 and 0x606060.
            writeFixturePicture(std::string(base) + std::to_string(state) + ".png", kButtonWidth, kButtonHeight,
                                0x202020 * (state + 1));
        }
    }
    writeFixturePicture("ui/menus/panel_choosedifficulty.png", kDifficultyWidth, kDifficultyHeight, 0x706050);
    writeFixturePicture("ui/menus/panel_choosename.png", 480, 196, 0x807060);
}

void scriptMainMenuChoice(int entry, int screenWidth, int screenHeight) {
    int panelX, panelY;
    mainMenuPanelPosition(screenWidth, screenHeight, &panelX, &panelY);
    // Entries lie 44 pixels apart below a 64 pixel top margin, and the point is 10 pixels into the
    // row: entry 2 is clicked at panelY + 162.
    const int x = panelX + 100, y = panelY + 64 + 44 * entry + 10;
    // Screens flip twice on opening before they read anything: the waits keep the move, the
    // click and what follows in frames of their own.
    script::mouseMove(x, y);
    script::waitFrames(3);
    script::click(x, y);
}

void scriptConfirmQuit(bool quit, int screenWidth, int screenHeight) {
    const int alertX = screenWidth / 2 - kAlertWidth / 2, alertY = screenHeight / 2 - kAlertHeight / 2;
    // Quit is centred on the left quarter of the alert and Don't quit on the right one. At 1024 x
    // 768 the alert starts at (262, 234), so the clicks fall on x 387 or 637, both at y 498.
    const int centreX = alertX + (quit ? kAlertWidth / 4 : kAlertWidth * 3 / 4);
    script::waitFrames(3);
    script::click(centreX, alertY + kAlertHeight - 16 - kButtonHeight / 2);
}

void difficultyPanelCorner(int* x, int* y, int screenWidth, int screenHeight) {
    *x = screenWidth / 2 - kDifficultyWidth / 2;
    *y = screenHeight / 2 - kDifficultyHeight / 2;
}

namespace {

// The skills grid: nine cells of 80 pixels a row from (centre - 320, centre - 172).
void clickSkillCell(int cell, int screenWidth, int screenHeight) {
    // Cell 35 is column 8 of row 3, which at 1024 x 768 gives (832, 452), the cell's top-left
    // corner.
    const int x = screenWidth / 2 - 320 + 80 * (cell % 9);
    const int y = screenHeight / 2 - 172 + 80 * (cell / 9);
    script::click(x, y);
    // The frame in between keeps successive picks from falling into one frame.
    script::waitFrames(1);
}

}  // namespace

void scriptRandomSkillsThenDone(int screenWidth, int screenHeight) {
    const int randomSkillsCell = 35;
    script::waitFrames(3);
    clickSkillCell(randomSkillsCell, screenWidth, screenHeight);
    script::click(screenWidth - 60, 30);
}

void scriptSkillsThenDone(std::initializer_list<int> skills, int screenWidth, int screenHeight) {
    script::waitFrames(3);
    // A skill's number serves directly as its cell, counted along the rows from the top left.
    for (int skill : skills) clickSkillCell(skill, screenWidth, screenHeight);
    script::click(screenWidth - 60, 30);
}

namespace {

// Each letter by its key and its character.
void typeName(const std::string& name) {
    for (char letter : name) {
        // The key is the lowercase letter while the character keeps its case, so Z goes out as key
        // z with character Z. The cast to unsigned char is needed because tolower is undefined for
        // negative values.
        script::key(static_cast<SDLKey>(std::tolower(static_cast<unsigned char>(letter))), static_cast<Uint16>(letter));
    }
}

}  // namespace

testing::AssertionResult makeHeroOnNewGameScreens(const std::string& name, const std::function<void()>& scriptSkills) {
    g_idleMs = 0;
    g_portraitExpression = kPortraitStare;
    g_portraitExpressionTime = -1;
    if (scriptSkills) {
        scriptSkills();
    } else {
        scriptRandomSkillsThenDone();
    }
    const int mediumDifficulty = 1;
    // Runs until the skills screen ends, so its input must be queued before this call; the name's
    // input is queued only after it has returned.
    const int skillsEnd = runSkillSelectScreen(mediumDifficulty);
    if (skillsEnd != 1) return testing::AssertionFailure() << "the skills screen ended with " << skillsEnd;
    script::waitFrames(3);
    typeName(name);
    script::keyDown(SDLK_RETURN, '\r');
    const int nameEnd = chooseName();
    if (nameEnd != 1) return testing::AssertionFailure() << "the name screen ended with " << nameEnd;
    if (g_player == nullptr) return testing::AssertionFailure() << "the name screen made no hero";
    return testing::AssertionSuccess();
}

// Runs nothing itself: the whole path is queued ahead, and the caller then starts the program or
// title loop that reads it.
void scriptNewGameFromMainMenu(const std::string& name) {
    scriptMainMenuChoice(kMenuNewGame);
    script::waitFrames(3);
    script::key(SDLK_RETURN, 13);  // medium
    scriptRandomSkillsThenDone();
    script::waitFrames(3);
    typeName(name);
    script::keyDown(SDLK_RETURN, 13);
    for (int screenOrDialog = 0; screenOrDialog < 4; ++screenOrDialog) {  // the intro pictures, the welcome
        script::waitFrames(3);
        script::keyDown(SDLK_RETURN, 13);
    }
}

}  // namespace testsupport
