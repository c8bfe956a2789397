#include "interface/skill_tome.h"

#include "creatures/hero_skills.h"
#include "engine/screen.h"
#include "interface/tome_fixture.h"
#include "world/spell_db.h"

using namespace tomefixture;
using testsupport::pixelRgb;

namespace {

constexpr int kNoBob = -1000;

// Queues a click, two frames, then Escape, and runs the tome.
void clickInTome(int x, int y) {
    script::click(x, y);
    script::waitFrames(2);
    script::key(SDLK_ESCAPE);
    runSkillTome();
}

}  // namespace

TEST_F(TomeTest, AClickLearnsOnlyTheNextAbilityAndOnlyWhileAPointWaits) {
    struct Case {
        const char* name;
        int points;
        int clickedLevel;
        int levelAfter;
        int pointsAfter;
        int learnAnimationX;
    };
    const Case cases[] = {
        {"without a point: no animation, nothing learned", 0, 1, 1, 0, kNoBob},
        {"two levels beyond: nothing learned", 1, 2, 1, 1, iconX(1)},
        {"the next one: learned, the animation left where it was", 1, 1, 2, 0, iconX(1)},
        {"the next one with points to spare: the animation a column right", 2, 1, 2, 1, iconX(2)},
    };
    for (const Case& c : cases) {
        Player* hero = newHero();
        // Only the first row has an ability left to learn.
        for (int row = 1; row < kChosenSkillCount; ++row) hero->skillLevel[kTrees[row]] = 3;
        hero->recomputeStats();
        hero->unspentSkillPoints = c.points;
        const int lifeBefore = hero->secondaryTotal[kStatLife];
        g_skillTomeLearnBob.x = kNoBob;
        clickInTome(iconX(c.clickedLevel) + 10, iconY(0) + 10);
        EXPECT_EQ(hero->skillLevel[kTrees[0]], c.levelAfter) << c.name;
        EXPECT_EQ(hero->unspentSkillPoints, c.pointsAfter) << c.name;
        EXPECT_EQ(g_skillTomeLearnBob.x, c.learnAnimationX) << c.name;
        // Learning counts in the statistics at once.
        if (c.levelAfter > 1) {
            EXPECT_GT(hero->secondaryTotal[kStatLife], lifeBefore) << c.name;
        } else {
            EXPECT_EQ(hero->secondaryTotal[kStatLife], lifeBefore) << c.name;
        }
        EXPECT_EQ(hero->skillBase[kTrees[0]], 1) << c.name;
    }
}

TEST_F(TomeTest, LearnedAbilitiesShowPlainAndTheOthersDithered) {
    Player* hero = newHero();
    hero->skillLevel[kTrees[1]] = 2;
    script::key(SDLK_ESCAPE);
    runSkillTome();
    EXPECT_EQ(pixelRgb(g_screen, 96, 80), kWindowColour);
    // Row 0 knows level 0; row 1 levels 0 and 1; the icons themselves are missing here.
    EXPECT_EQ(pixelRgb(g_screen, iconX(0) + 5, iconY(0) + 5), kRowColour);
    EXPECT_EQ(pixelRgb(g_screen, iconX(1) + 5, iconY(0) + 5), kDitherColour);
    EXPECT_EQ(pixelRgb(g_screen, iconX(1) + 5, iconY(1) + 5), kRowColour);
    EXPECT_EQ(pixelRgb(g_screen, iconX(2) + 5, iconY(1) + 5), kDitherColour);
    // Levels without an ability show the bare row.
    EXPECT_EQ(pixelRgb(g_screen, iconX(3) + 5, iconY(1) + 5), kRowColour);
}

TEST_F(TomeTest, ScrollStopsAtItsEndsAndSurvivesReopening) {
    Player* hero = newHero();
    hero->unspentSkillPoints = 3;
    // Down by "s" and the down arrow; then at 2, every way down does nothing.
    script::key(SDLK_s);
    script::key(SDLK_DOWN);
    script::waitFrames(1);
    script::key(SDLK_s);
    script::key(SDLK_DOWN);
    script::mouseDown(500, 400, SDL_BUTTON_WHEELDOWN);
    script::waitFrames(1);
    script::click(kDownArrowX + 5, kDownArrowY + 5);
    script::waitFrames(1);
    script::mouseMove(0, 0);
    script::waitFrames(1);
    script::key(SDLK_ESCAPE);
    runSkillTome();
    EXPECT_EQ(g_skillTomeScroll, 2);
    EXPECT_EQ(pixelRgb(g_screen, kDownArrowX + 5, kDownArrowY + 5), kArrowColours[3]);
    EXPECT_EQ(pixelRgb(g_screen, kUpArrowX + 5, kUpArrowY + 5), kArrowColours[0]);

    // Reopened, the top row is the third chosen skill and the bottom one the seventh.
    clickInTome(iconX(1) + 10, iconY(0) + 10);
    EXPECT_EQ(g_skillTomeScroll, 2);
    EXPECT_EQ(hero->skillLevel[kTrees[2]], 2);
    clickInTome(iconX(1) + 10, iconY(4) + 10);
    EXPECT_EQ(hero->skillLevel[kTrees[6]], 2);
    EXPECT_EQ(hero->skillLevel[kTrees[0]], 1);

    // Up by "w", the up arrow, the wheel and the button, never below 0.
    script::key(SDLK_w);
    script::waitFrames(1);
    script::key(SDLK_UP);
    script::waitFrames(1);
    script::mouseDown(500, 400, SDL_BUTTON_WHEELUP);
    script::waitFrames(1);
    script::click(kUpArrowX + 5, kUpArrowY + 5);
    script::waitFrames(1);
    script::mouseMove(0, 0);
    script::waitFrames(1);
    script::key(SDLK_ESCAPE);
    runSkillTome();
    EXPECT_EQ(g_skillTomeScroll, 0);
    EXPECT_EQ(pixelRgb(g_screen, kUpArrowX + 5, kUpArrowY + 5), kArrowColours[3]);
}

TEST_F(TomeTest, ClosesByItsCrossKOrEscapeOnly) {
    newHero();
    struct Case {
        const char* name;
        bool closes;
        void (*input)();
    };
    const Case cases[] = {
        {"the cross", true, [] { script::click(96 + 780, 80 + 20); }},
        {"k", true, [] { script::key(SDLK_k, 'k'); }},
        {"Escape", true, [] { script::key(SDLK_ESCAPE); }},
        {"beside the cross", false, [] { script::click(96 + 800, 80 + 20); }},
        {"Return", false, [] { script::key(SDLK_RETURN, 13); }},
        {"a press of k", false, [] { script::keyDown(SDLK_k, 'k'); }},
    };
    for (const Case& c : cases) {
        script::begin();
        c.input();
        script::waitFrames(2);
        script::key(SDLK_ESCAPE);  // closes it when the input did not
        runSkillTome();
        EXPECT_EQ(script::remaining() > 0, c.closes) << c.name;
    }
}

// Mended: a bottom-bar button pressed in the tome closed it and stayed held, so the next window
// opened (the tome by "k") closed at once.
TEST_F(TomeTest, BottomBarButtonPressedInsideClosesItAndIsNotLeftHeld) {
    newHero();
    g_bottomBarImage = testsupport::makeSurface(1024, 120);
    const int barTop = hudBarTop();
    script::click(g_hudX + 70, barTop + 30);
    runSkillTome();
    EXPECT_EQ(g_mouseButtonHeld, 0);

    script::waitFrames(3);
    script::key(SDLK_ESCAPE);
    runSkillTome();
    EXPECT_EQ(script::remaining(), 0u);
    SDL_FreeSurface(g_bottomBarImage);
    g_bottomBarImage = nullptr;
}

namespace {

int g_popupFramesSeen = 0;

void countPopupFrames() { g_popupFramesSeen += g_abilityPopupOpen; }

}  // namespace

TEST_F(TomeTest, TheAddSkillButtonOpensThePopupWhoseNextReleaseOnlyClosesIt) {
    Player* hero = newHero();
    hero->unspentSkillPoints = 1;
    // A learned ability that casts, for the pop-up to offer.
    SpellDef spell;
    g_abilityDefs[1]->spell = &spell;
    g_bottomBarImage = testsupport::makeSurface(1024, 120);
    // On the add-skill button of the third quick slot.
    const int buttonX = g_hudX + 626 + 36 * 2 + 21 + 5, buttonY = hudBarTop() + 68 + 5;
    g_popupFramesSeen = 0;
    setFrameHook(countPopupFrames);
    // The first frame on the slot notes it, the second shows the button under the mouse.
    script::mouseMove(buttonX, buttonY);
    script::waitFrames(2);
    script::click(buttonX, buttonY);
    script::waitFrames(2);
    // On an ability that could be learned: the pop-up closes and nothing is learned.
    script::click(iconX(1) + 10, iconY(0) + 10);
    script::waitFrames(2);
    script::key(SDLK_ESCAPE);
    runSkillTome();
    setFrameHook(nullptr);
    EXPECT_GT(g_popupFramesSeen, 0);
    EXPECT_EQ(g_abilityPopupOpen, 0);
    EXPECT_EQ(hero->skillLevel[kTrees[0]], 1);
    EXPECT_EQ(hero->unspentSkillPoints, 1);
    SDL_FreeSurface(g_bottomBarImage);
    g_bottomBarImage = nullptr;
}
