/*
 * Picks the dungeon's background tune at random and hands it to the music player. The time and
 * index of the last choice live in globals, so the next call can tell whether a change is due.
 */
#include "engine/dungeon_music.h"

#include "engine/sound.h"
#include "platform/input.h"
#include "platform/random.h"

bool g_musicOverride = false;
Uint32 g_lastMusicChange = 0;
int g_currentTune = 0;

const DungeonTune kDungeonTunes[kDungeonTuneCount] = {
    {"tunes/chilled-repeat.ogg", nullptr},
    {"tunes/dervish-repeat.ogg", "tunes/dervish-open.ogg"},
    {"tunes/elegy-repeat.ogg", nullptr},
    {"tunes/ghosts-repeat.ogg", "tunes/ghosts-open.ogg"},
    {"tunes/heck-repeat.ogg", nullptr},
    {"tunes/house-repeat.ogg", "tunes/house-open.ogg"},
    {"tunes/icebattle-repeat.ogg", nullptr},
    {"tunes/icecave-repeat.ogg", nullptr},
    {"tunes/mining-repeat.ogg", "tunes/mining-open.ogg"},
    {"tunes/pits-repeat.ogg", "tunes/pits-open.ogg"},
    {"tunes/spelunk-repeat.ogg", nullptr},
    {"tunes/subter-repeat.ogg", "tunes/subter-open.ogg"},
    {"tunes/stygian-repeat.ogg", "tunes/stygian-open.ogg"},
    {"tunes/swamp-repeat.ogg", nullptr},
    {"tunes/temple-repeat.ogg", nullptr},
    {"tunes/veil-repeat.ogg", nullptr},
};

void updateBackgroundMusic(bool force) {
    Uint32 now = getTicksLogged();
    // Forcing skips both tests but leaves g_musicOverride as it is. The unsigned subtraction stays
    // right when the tick counter wraps round.
    if (!force && (g_musicOverride || now - g_lastMusicChange <= kMusicRotationMs)) return;
    int index = randomBelow(kDungeonTuneCount);
    if (force || index != g_currentTune) {
        const DungeonTune& tune = kDungeonTunes[index];
        if (tune.opening) {
            playMusic(tune.opening, tune.loop);
        } else {
            playMusic(tune.loop, "");
        }
        g_currentTune = index;
    }
    // Drawing the current tune again also restarts the wait, so one tune can run for twelve
    // minutes or longer.
    g_lastMusicChange = now;
}
