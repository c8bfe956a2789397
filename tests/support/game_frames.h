#pragma once
// Frames of the in-game loop for play tests: the screen drawn, the frame ended (scripted input
// comes in on the virtual clock) and the input answered.

namespace testsupport {

void playGameFrames(int count);
// Frames until the scripted input is used up (3000 at most), then `count` more to answer it.
void settleGameFrames(int count);

}  // namespace testsupport
