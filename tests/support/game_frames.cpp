/*
 * Steps the in-game loop by whole frames for tests driven by scripted input.
 */
#include "support/game_frames.h"

#include "platform/input.h"
#include "shell/game_input.h"
#include "shell/game_screen.h"

namespace testsupport {

void playGameFrames(int count) {
    for (int i = 0; i < count; ++i) {
        drawGameScreen();
        endFrame();
        handleGameScreenEvents();
    }
}

void settleGameFrames(int count) {
    // The cap ends the wait even if some input is never taken.
    for (int i = 0; i < 3000 && script::remaining() != 0; ++i) playGameFrames(1);
    playGameFrames(count);
}

}  // namespace testsupport
