#pragma once
// A request from outside to end the program (SIGTERM: a logout, a shutdown, `kill`). It is not
// the window's close button, which asks the player: the next read of input ends the process
// with code 0, and the exit handlers the shell registered save the game and shut down.

// Replaces SDL's handler, which would turn the signal into a close-button event.
void installTerminationSignal();
// True once the signal has come.
bool terminationRequested();
// Ends the process (exit code 0) when the signal has come; every read of input calls it.
void endProcessIfTerminationRequested();
