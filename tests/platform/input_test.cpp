#include "platform/input.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A small modal loop of the kind every screen runs: draw, flip, read events until Escape,
// counting clicks and remembering when they came.
struct LoopResult {
    int clicks = 0;
    std::vector<Uint32> clickTimes;
    int frames = 0;
};

LoopResult runSmallLoop() {
    LoopResult result;
    for (bool done = false; !done;) {
        flipScreen(nullptr);
        ++result.frames;
        SDL_Event event;
        while (pollEventLogged(&event)) {
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                ++result.clicks;
                result.clickTimes.push_back(getTicksLogged());
            }
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) done = true;
        }
    }
    return result;
}

class ScriptedInput : public ::testing::Test {
protected:
    void SetUp() override { script::begin(1000); }
    void TearDown() override { script::end(); }
};

}  // namespace

TEST_F(ScriptedInput, DrivesALoopToItsEndOnTheVirtualClock) {
    script::click(10, 20);
    script::waitMs(500);
    script::click(30, 40);
    script::waitFrames(3);
    script::key(SDLK_ESCAPE, 27);

    LoopResult result = runSmallLoop();
    EXPECT_EQ(result.clicks, 2);
    ASSERT_EQ(result.clickTimes.size(), 2u);
    EXPECT_EQ(result.clickTimes[0], 1016u);
    EXPECT_GE(result.clickTimes[1] - result.clickTimes[0], 500u);
    EXPECT_EQ(script::remaining(), 0u);
    int x = -1, y = -1;
    EXPECT_EQ(getMouseStateLogged(&x, &y), 0);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
}

TEST_F(ScriptedInput, WrappersAnswerFromTheScript) {
    // Null out-parameters are allowed and the mask still comes back.
    script::mouseDown(5, 6, SDL_BUTTON_RIGHT);
    script::setModifiers(KMOD_LSHIFT);
    flipScreen(nullptr);
    EXPECT_EQ(getMouseStateLogged(nullptr, nullptr), SDL_BUTTON(SDL_BUTTON_RIGHT));
    EXPECT_EQ(getModStateLogged(), KMOD_LSHIFT);

    SDL_Event event;
    event.type = 77;
    ASSERT_EQ(pollEventLogged(&event), 1);
    EXPECT_EQ(event.type, SDL_MOUSEBUTTONDOWN);
    // An empty queue answers 0 and leaves the event alone.
    event.type = 77;
    EXPECT_EQ(pollEventLogged(&event), 0);
    EXPECT_EQ(event.type, 77);

    Uint32 before = getTicksLogged();
    delayLogged(250);
    EXPECT_EQ(getTicksLogged(), before + 250);
}

TEST_F(ScriptedInput, DiscardDropsReleasedEventsButNotLaterSteps) {
    script::key(SDLK_a, 'a');
    script::waitFrames(1);
    script::key(SDLK_b, 'b');
    flipScreen(nullptr);  // releases "a"
    discardPendingEvents();
    SDL_Event event;
    EXPECT_EQ(pollEventLogged(&event), 0);
    flipScreen(nullptr);  // the wait runs out and "b" comes
    ASSERT_EQ(pollEventLogged(&event), 1);
    EXPECT_EQ(event.key.keysym.sym, SDLK_b);
}

TEST_F(ScriptedInput, AScriptThatRunsDryCallsTheHandler) {
    int calls = 0;
    script::setExhaustedHandler([&] { ++calls; }, 5);
    for (int i = 0; i < 12; ++i) flipScreen(nullptr);
    EXPECT_EQ(calls, 2);
}

TEST(ScriptedInputDefault, ARunawayLoopAbortsWithAMessage) {
    EXPECT_DEATH(
        {
            script::begin();
            script::setExhaustedHandler(nullptr, 3);
            for (;;) flipScreen(nullptr);
        },
        "scripted input ran out");
}

// Mended: nothing kept game code from reading SDL's input or clock directly, past the scripts and
// the virtual clock. Only the input layer does; the message box runs its own loop, as a system
// box would, so scripted input is never taken by it.
TEST(InputLayer, FaultGameCodeReadInputAndTimeAroundTheInputLayer) {
    const std::regex directCall(
        R"(\bSDL_(PollEvent|WaitEvent|PeepEvents|PumpEvents|GetMouseState|GetRelativeMouseState|GetModState|GetKeyState|GetTicks|Delay)\s*\()");
    const std::vector<std::string> allowed = {"/src/platform/input.cpp", "/src/platform/message_box.cpp"};
    std::vector<std::string> sources = testsupport::gameSourceFiles();
    ASSERT_FALSE(sources.empty());
    std::ostringstream offenders;
    for (const std::string& path : sources) {
        bool isAllowed = false;
        for (const std::string& name : allowed) isAllowed |= path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
        if (isAllowed) continue;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string code = line.substr(0, line.find("//"));
            if (std::regex_search(code, directCall)) offenders << path << ":" << number << ": " << line << "\n";
        }
    }
    EXPECT_EQ(offenders.str(), "");
}
