#pragma once
// The settings window, the game's menu during play: the sound-effect and music volume sliders,
// and the buttons that end or go on with the game. A normal game offers save and quit, save and
// continue, and return; a permadeath game quit, save and quit, and return; a tutorial lesson
// exit and return. Opened by the bottom bar's Menu button, Escape, "m" and the window's close
// button; a modal loop over the live game screen.

#include <SDL.h>

// The sliders' pixel range: a position 0..kSliderTrackLength along the track.
constexpr int kSliderTrackLength = 290;

// A volume percentage as a slider position, and back; both cut toward zero.
int sliderPositionOfVolume(int percent);
int volumeOfSliderPosition(int position);

// Runs the window; needs the hero. 1 when the game is to end (g_saveOnExit tells whether it
// is saved), 0 when play goes on. Save and continue saves at once; a failed save is told in a
// message dialog and play goes on.
int runSettingsWindow();
// Frees the game's thumbnail, which the window makes at its first opening (at shut-down).
void freeSaveThumbnail();
