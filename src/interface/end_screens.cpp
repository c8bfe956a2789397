/*
 * Runs the screens that close a game, for a dead hero and for a victorious one, both ending in the
 * high scores. Each screen prepares a background surface, shows it and blocks until a release
 * event. The hero is read from g_player, and without one neither ending does anything. Input is
 * flushed on entering and leaving an ending, so that events do not carry over between play and
 * these screens.
 */
#include "interface/end_screens.h"

#include "creatures/player.h"
#include "engine/dialog_images.h"
#include "engine/fonts.h"
#include "engine/frame_port.h"
#include "engine/menu_frame.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "levels/level.h"
#include "platform/achievements.h"
#include "platform/input.h"
#include "world/text_generators.h"

#include <string>

// showVictory gives each paragraph a page of its own, in this order, and waits for a click after
// each.
const char* const kEpilogue[4] = {
    "With your last blow, Lord Vashkel collapses to the ground... a crumbling, withered pile of bones and cloth, his "
    "evil has been sealed away.",
    "Triumphant, you ascend out of the Dungeon, to await the gratitude of a populace that can now live in a land "
    "without fear, free to go about generally being nasty to each other.",
    "Yet no evil ever truly lies vanquished. You may rest, hero, for your work is done.",
    "Evil sleeps for now, but soon, very soon, another identical hero must be called upon to enter the Murkdelve...",
};

namespace {

constexpr const char* kGravePicture = "ui/vashkel_grave.jpg";
constexpr int kDifficultyCount = 3;

// Indexed by difficulty; kDifficultyCount is also the bound that leaderboardNameFor and
// victoryAchievementFor check against.
const char* const kVictoryAchievements[kDifficultyCount] = {
    "ACHIEVEMENT_KILL_VASHKEL_EASY",
    "ACHIEVEMENT_KILL_VASHKEL_MEDIUM",
    "ACHIEVEMENT_KILL_VASHKEL_HARD",
};

bool startsWithVowel(const std::string& text, size_t at) {
    // A position at or past the end counts as no vowel, which covers a cause that stops right
    // after its article.
    if (at >= text.size()) return false;
    switch (text[at]) {
    case 'A': case 'E': case 'I': case 'O': case 'U':
    case 'a': case 'e': case 'i': case 'o': case 'u':
        return true;
    default:
        return false;
    }
}

// Presents menu frames until a mouse button is released, or any key too when `keysToo`.
void waitForRelease(bool keysToo) {
    for (;;) {
        presentMenuFrame();
        SDL_Event event;
        while (pollEventLogged(&event)) {
            if (event.type == SDL_MOUSEBUTTONUP) return;
            if (keysToo && event.type == SDL_KEYUP) return;
        }
    }
}

// Shows the background as it now is: blitted, flipped, a moment's pause.
void showBackground() {
    showMenuBackgroundNow();
    delayLogged(10);
}

void drawHighScores(SDL_Surface* page) {
    const int cx = g_screenWidth / 2, cy = g_screenHeight / 2;
    // Stops at the end of the list or at kHiscoresShown, whichever comes first. Entries are 40
    // pixels apart, so entry 2 has its name at cy - 60 and its text 16 pixels lower.
    for (size_t i = 0; i < g_hiscores.size() && i < kHiscoresShown; ++i) {
        const HiscoreEntry& entry = g_hiscores[i];
        const int row = 40 * static_cast<int>(i);
        drawMultilineText(cx - 240, cy - 140 + row, entry.name.c_str(), 1, page);
        drawMultilineText(cx - 240, cy - 124 + row, entry.text.c_str(), 1, page);
        drawMultilineText(cx + 240, cy - 140 + row, std::to_string(entry.score).c_str(), 2, page);
    }
}

void drawGrave(SDL_Surface* page, const Player& hero, int depth) {
    const int cx = g_screenWidth / 2, cy = g_screenHeight / 2;
    drawTextLargeGoldCentred(cx, cy - 120, hero.name.c_str(), page);
    drawTextLargeGoldCentred(cx, cy - 90, "the", page);
    drawTextLargeGoldCentred(cx, cy - 60, hero.getTitle().c_str(), page);
    drawTextLargeBlackCentred(cx, cy, makeQuote().c_str(), page);
    const std::string killed = "Killed " + deathCauseAsShown(hero.deathCause);
    // The cause may wrap over several lines, and its height pushes the lines below it down. With a
    // height of 40, the level goes to cy + 110 and the score to cy + 160.
    const int height =
        drawWrappedTextCentred(killed.c_str(), cx - 250, cy + 60, cx + 250, cy + 120, g_fontLarge, kTextBlack, page);
    // Depth counts from zero, so depth 0 reads as Level 1.
    const std::string level = "on Level " + std::to_string(depth + 1);
    drawTextLargeBlackCentred(cx, cy + 70 + height, level.c_str(), page);
    const std::string score = "Your score - " + std::to_string(hero.score);
    drawTextLargeBlackCentred(cx, cy + 120 + height, score.c_str(), page);
}

// The paragraph on the alert panel over the clean picture of g_menuCanvas.
void drawEpilogueParagraph(const char* paragraph) {
    // Restoring the whole picture first wipes the previous paragraph. g_menuCanvas and
    // g_menuBackground must both be set up already, as showVictory does.
    copyArea(g_menuCanvas, g_menuBackground, 0, 0, g_screenWidth, g_screenHeight);
    SDL_Surface* panel = g_dialogAlertSurface;
    const int width = panel ? panel->w : 0, height = panel ? panel->h : 0;
    const int x = g_screenCentreX - width / 2, y = g_screenCentreY - height / 2;
    blitImageAt(panel, g_menuBackground, x, y);
    // The text keeps 32 pixels from the panel's sides, 48 from its top and 64 from its bottom.
    drawWrappedText(paragraph, x + 32, y + 48, x + width - 32, y + height - 64, g_fontPlain, kTextBlack, g_menuBackground);
}

// The hero's entry in the high scores, then the high scores.
void recordAndShowHighScores(const Player& hero) {
    // Adding comes first: showHighScores clears the list and loads it again, so the new entry has
    // to come back through loadHiscores to be seen.
    addHiscore(hiscoreEntryOf(hero));
    showHighScores();
}

}  // namespace

const char* leaderboardNameFor(int difficulty, bool permadeath) {
    if (difficulty < 0 || difficulty >= kDifficultyCount) return nullptr;
    // The names stand in pairs by difficulty, without permadeath first: difficulty 1 with
    // permadeath gives index 3. Anything out of range returned null above, so the table needs two
    // names for each difficulty.
    return kLeaderboardNames[difficulty * 2 + (permadeath ? 1 : 0)];
}

const char* victoryAchievementFor(int difficulty) {
    if (difficulty < 0 || difficulty >= kDifficultyCount) return nullptr;
    return kVictoryAchievements[difficulty];
}

std::string deathCauseAsShown(const std::string& cause) {
    const std::string article = "by a ";
    // Causes with another beginning come back unchanged, including one already starting with "by
    // an ". "by a Ogre" becomes "by an Ogre". Only the first letter is looked at, not how the word
    // sounds.
    if (cause.compare(0, article.size(), article) != 0 || !startsWithVowel(cause, article.size())) return cause;
    return "by an " + cause.substr(article.size());
}

HiscoreEntry hiscoreEntryOf(const Player& hero) {
    HiscoreEntry entry;
    entry.name = hero.name + " the " + hero.getTitle();
    entry.score = hero.score;
    // His last harm is kept as his cause while he lives: only a dead hero has one.
    entry.text = hero.dead ? deathCauseAsShown(hero.deathCause) : "";
    return entry;
}

void showHighScores() {
    clearHiscores();
    loadHiscores();
    SDL_Surface* page = buildMenuBackground(kGravePicture, nullptr);
    // Without a background the scores are not drawn, but the screen still waits for a release as
    // usual.
    if (page) drawHighScores(page);
    installMenuBackground(page);
    // Any key ends this screen as well; the grave and the victory pages respond to the mouse only.
    waitForRelease(true);
    releaseMenuBackground();
}

void showDeath() {
    Player* hero = g_player;
    if (!hero) return;
    g_framePort.flushInput();
    // An unknown difficulty has no board, and the upload is skipped while the rest of the screen
    // goes on.
    if (const char* board = leaderboardNameFor(hero->difficulty, hero->permadeath != 0)) {
        uploadLeaderboardScore(board, hero->score);
    }
    SDL_Surface* grave = buildMenuBackground(kGravePicture, nullptr);
    // With no current level the depth falls back to 0, so the grave names Level 1.
    if (grave) drawGrave(grave, *hero, g_currentLevel ? g_currentLevel->depth : 0);
    installMenuBackground(grave);
    waitForRelease(false);
    releaseMenuBackground();
    recordAndShowHighScores(*hero);
    g_framePort.flushInput();
}

void showVictory() {
    Player* hero = g_player;
    if (!hero) return;
    g_framePort.flushInput();
    SDL_Surface* picture = loadInterfaceImage("ui/vashkel_victory_big.jpg");
    // The old background is released before the global is overwritten, since the assignment below
    // would lose the only pointer to it held there.
    releaseMenuBackground();
    g_menuBackground = buildPaintingBackground(picture);
    SDL_FreeSurface(picture);
    // The clean picture, under each paragraph in turn.
    g_menuCanvas = toDisplayFormat(g_menuBackground);
    if (const char* achievement = victoryAchievementFor(hero->difficulty)) unlockAchievement(achievement);
    playMusic("tunes/victory-intro.ogg", "tunes/victory-repeat.ogg");
    // The painting is shown alone first, and the epilogue begins after a click.
    showBackground();
    waitForRelease(false);
    for (const char* paragraph : kEpilogue) {
        drawEpilogueParagraph(paragraph);
        showBackground();
        waitForRelease(false);
    }
    releaseMenuBackground();
    // A hero still alive gets an entry without a cause of death, through hiscoreEntryOf.
    recordAndShowHighScores(*hero);
    g_framePort.flushInput();
}
