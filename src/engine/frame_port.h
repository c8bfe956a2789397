#pragma once
// The one way the floors below the shell show a frame: blocking animations, modal windows and a
// walk's interrupt check draw the game screen under their own pictures, present the frame and
// read input through it. The shell installs it once at start-up (installGameHooks); until then
// each slot does nothing, so a program that links only the lower floors runs as if no game
// screen were shown.

struct FramePort {
    // Composes the game screen without showing it: modal windows and blocking animations draw
    // it under their own pictures, so the world keeps animating behind them.
    void (*drawGameScreen)();
    // Shows the frame and advances everything that runs on wall-clock time.
    void (*endFrame)();
    // Forgets all pending input: held keys, steps under way and queued events.
    void (*flushInput)();
};

extern FramePort g_framePort;
