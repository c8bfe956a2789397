// The hero's portrait: the face by health, the wince held under the virtual clock, the dead
// hero's closed eyes, drawn from the shipped faces.
#include "interface/portrait.h"

#include "creatures/player.h"
#include "engine/screen.h"
#include "engine/screen_layout.h"
#include "engine/sprite_cache.h"
#include "engine/sprite_purge.h"
#include "interface/hud.h"
#include "platform/input.h"
#include "platform/platform.h"
#include "support/screen_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

// A pure table over portraitHealthFace, with no fixture. A face holds only while life is strictly
// above its bound: 51 of 100 gives 100 but 50 gives 50, and 26 gives 50 but 25 gives 25. The rows
// 3/6 and 7/12 show that the share of the maximum decides, not the raw points. Negative life falls
// to the worst face.
TEST(PortraitHealth, TheFaceOfALifeOutOfItsMaximum) {
    const struct {
        int hp, maxHp, face;
    } cases[] = {
        {100, 100, 100}, {51, 100, 100}, {50, 100, 50}, {26, 100, 50}, {25, 100, 25}, {1, 100, 25},
        {0, 100, 25},    {3, 6, 50},     {7, 12, 100},  {-4, 10, 25},
        // Mended: a maximum life of 0 divided by zero; it shows the worst face.
        {0, 0, 25},      {5, 0, 25},     {5, -3, 25},
    };
    for (const auto& c : cases) EXPECT_EQ(portraitHealthFace(c.hp, c.maxHp), c.face) << c.hp << "/" << c.maxHp;
}

namespace {

// The expression half of a face's file name. Combined with the healths 100, 50 and 25 in
// drawnFace, these eight words make the 24 names it can report.
const char* const kWords[] = {"stare", "lookleft", "lookright", "blink", "grin", "ooo", "ow", "sad"};

// Two 96 x 96 surfaces of makeSurface's format, row by row.
bool samePicture(SDL_Surface* a, SDL_Surface* b) {
    for (int y = 0; y < 96; ++y) {
        // Rows are reached through each surface's own pitch, which may be wider than the 96 * 4
        // bytes of pixels. Only those bytes are compared, so padding at a row's end cannot make
        // equal pictures differ.
        const char* rowA = static_cast<const char*>(a->pixels) + y * a->pitch;
        const char* rowB = static_cast<const char*>(b->pixels) + y * b->pitch;
        if (std::memcmp(rowA, rowB, 96 * 4) != 0) return false;
    }
    return true;
}

// Compares what drawPortrait puts on the screen with faces composed from the same picture files.
// The virtual clock starts at 5000 and moves only when a test advances it, so expression times can
// be checked to the millisecond.
class Portrait : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.ok());
        // Output is held back from here on; TearDown prints it to stderr only when the test has
        // failed.
        testing::internal::CaptureStdout();
        computeScreenLayout();
        script::begin(5000);
        bar = testsupport::makeSurface(1024, 120);
        // The global is borrowed: its old value is kept here and put back in TearDown before the
        // test's own surface is freed, so it never points at freed memory.
        keptBar = g_bottomBarImage;
        g_bottomBarImage = bar;
        loadPortraitImages();
        g_player = new Player();
        // With a maximum of 100, the hero's life reads directly as a percentage.
        g_player->secondaryTotal[kStatLife] = 100;
        g_player->hp = 100;
        g_portraitExpression = kPortraitStare;
        // Equal to the starting clock, so no time has passed yet for the expression.
        g_portraitExpressionTime = 5000;
    }
    void TearDown() override {
        // The composed faces belong to the fixture. The list is empty in a test that never calls
        // drawnFace.
        for (auto& face : faces) SDL_FreeSurface(face.second);
        delete g_player;
        g_player = nullptr;
        freePortraitImages();
        g_bottomBarImage = keptBar;
        SDL_FreeSurface(bar);
        g_portraitExpression = kPortraitStare;
        g_portraitExpressionTime = -1;
        freeEverySprite();
        script::end();
        const std::string output = testing::internal::GetCapturedStdout();
        if (HasFailure()) std::fputs(output.c_str(), stderr);
    }

    // The shipped face "<health>_<expression>" laid over black, or over `below`.
    static SDL_Surface* composed(const std::string& name, SDL_Surface* below = nullptr) {
        SDL_Surface* surface = testsupport::makeSurface(96, 96);
        // Black matches the cleared screen in drawn(), so see-through parts of a face come out the
        // same in both pictures. The caller frees the returned surface.
        SDL_FillRect(surface, nullptr, 0);
        if (below) SDL_BlitSurface(below, nullptr, surface, nullptr);
        SDL_Surface* face = loadImage(dataPath("ui/portrait/portrait_" + name + ".png").c_str());
        SDL_BlitSurface(face, nullptr, surface, nullptr);
        SDL_FreeSurface(face);
        return surface;
    }

    // Draws the portrait on a black screen and returns what it drew.
    static SDL_Surface* drawn() {
        SDL_FillRect(g_screen, nullptr, 0);
        drawPortrait();
        SDL_Surface* area = testsupport::makeSurface(96, 96);
        // The portrait's place on the screen, measured from the HUD's left edge and the bar's top.
        // Only this square is copied, so nothing drawn elsewhere affects the comparison.
        SDL_Rect place = {static_cast<Sint16>(g_hudX + 464), static_cast<Sint16>(hudBarTop() + 20), 96, 96};
        SDL_BlitSurface(g_screen, &place, area, nullptr);
        return area;
    }

    // Draws the portrait and names the face it shows ("50_ow"); "" for none.
    std::string drawnFace() {
        // The faces are composed on the first call and reused for the rest of the test.
        if (faces.empty()) {
            for (const char* health : {"100", "50", "25"}) {
                for (const char* word : kWords) faces.emplace_back(std::string(health) + "_" + word, nullptr);
            }
            for (auto& face : faces) face.second = composed(face.first);
        }
        // Drawing is also a frame for the portrait: it can turn an expression that has run out
        // back to the stare. Each call therefore counts as one frame, and tests check
        // g_portraitExpression after it.
        SDL_Surface* area = drawn();
        std::string name;
        for (const auto& face : faces) {
            if (samePicture(area, face.second)) {
                name = face.first;
                break;
            }
        }
        SDL_FreeSurface(area);
        return name;
    }

    std::vector<std::pair<std::string, SDL_Surface*>> faces;
    testsupport::GameWorkingFolder folder;
    testsupport::HeadlessScreen screen{1024, 768};
    SDL_Surface* bar = nullptr;
    SDL_Surface* keptBar = nullptr;
};

}  // namespace

TEST_F(Portrait, ExactlyAHalfShowsTheHurtFaceAndAQuarterTheWorst) {
    const struct {
        int hp, maxHp;
        const char* face;
    } cases[] = {{100, 100, "100_stare"}, {51, 100, "100_stare"}, {50, 100, "50_stare"},
                 {25, 100, "25_stare"},   {0, 0, "25_stare"}};
    for (const auto& c : cases) {
        g_player->hp = c.hp;
        g_player->secondaryTotal[kStatLife] = c.maxHp;
        EXPECT_EQ(drawnFace(), c.face) << c.hp << "/" << c.maxHp;
    }
}

TEST_F(Portrait, TheWinceHoldsASecondThenTheFaceStaresAgain) {
    setPortraitExpression(kPortraitOw);
    EXPECT_EQ(g_portraitExpressionTime, 5000);
    EXPECT_EQ(drawnFace(), "100_ow");
    // A check exactly 1000 ms on changes nothing.
    script::advanceClock(1000);
    EXPECT_EQ(drawnFace(), "100_ow");
    EXPECT_EQ(g_portraitExpression, kPortraitOw);
    // The first frame past it still shows the wince and moves on.
    script::advanceClock(1);
    EXPECT_EQ(drawnFace(), "100_ow");
    EXPECT_EQ(g_portraitExpression, kPortraitStare);
    // The change made at the end of the previous frame becomes visible only in this one.
    EXPECT_EQ(drawnFace(), "100_stare");
}

TEST_F(Portrait, AGrinAnOooAndASadFaceStayASecondLonger) {
    for (int expression : {kPortraitGrin, kPortraitOoo, kPortraitSad}) {
        g_portraitExpressionTime = 5000;
        // Restarts the clock for each expression; otherwise the second round would begin at 7001,
        // where the first one ended.
        script::begin(5000);
        setPortraitExpression(expression);
        script::advanceClock(2000);
        // Called for its frame only; the name is not needed. At 7000 exactly 2000 ms have passed
        // and the expression stays, while at 7001 the next frame ends it.
        drawnFace();
        EXPECT_EQ(g_portraitExpression, expression);
        script::advanceClock(1);
        drawnFace();
        EXPECT_EQ(g_portraitExpression, kPortraitStare) << expression;
    }
}

TEST_F(Portrait, ADeadHeroShowsClosedEyesOverAnyFace) {
    const struct {
        int hp;
        int expression;
        const char* face;
    } cases[] = {{0, kPortraitLookLeft, "25_lookleft"}, {80, kPortraitGrin, "100_grin"}};
    g_player->dead = 1;
    for (const auto& c : cases) {
        g_player->hp = c.hp;
        // Set directly, leaving the time at 5000, equal to the clock, so the expression does not
        // run out during the drawing.
        g_portraitExpression = c.expression;
        SDL_Surface* face = composed(c.face);
        // The closed eyes are laid over the living face, and always come from the worst health: at
        // 80 life the face is 100_grin, yet 25_blink goes on top. The result is a blend, which
        // drawnFace could not name, so the pictures are compared directly.
        SDL_Surface* expected = composed("25_blink", face);
        SDL_Surface* area = drawn();
        EXPECT_TRUE(samePicture(area, expected)) << c.face;
        for (SDL_Surface* surface : {face, expected, area}) SDL_FreeSurface(surface);
    }
}
