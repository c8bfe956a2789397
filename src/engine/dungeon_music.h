#pragma once
// The rotation of the dungeon music: one of sixteen tunes, some with an opening played once
// before their loop, changed at most every six minutes while no event tune plays.

#include <SDL.h>

struct DungeonTune {
    const char* loop;
    const char* opening;  // played once before the loop; null for none
};
constexpr int kDungeonTuneCount = 16;
extern const DungeonTune kDungeonTunes[kDungeonTuneCount];
constexpr const char* kTitleTune = "tunes/finaltitle.ogg";
// The dungeon tune changes at most this often.
constexpr Uint32 kMusicRotationMs = 360000;

// An event tune (shop, monster zoo, tutorial...) is playing: the dungeon rotation waits.
extern bool g_musicOverride;
// When the dungeon tune was last chosen, and which one (an index into kDungeonTunes).
extern Uint32 g_lastMusicChange;
extern int g_currentTune;

// Unforced, nothing while an event tune plays or within six minutes of the last choice; then a
// random tune, played when it differs from the current one (always when forced). Either way the
// six minutes start again.
void updateBackgroundMusic(bool force);
