#pragma once
// The sound-effect table for one test: sound off, the named effects present as silent entries,
// and at the end the table, the channel turn and the sound switch as they were. A silent effect
// still takes the next channel when it plays, so the channels taken count the plays.

#include "engine/sound.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class SilentSoundEffects {
public:
    explicit SilentSoundEffects(const std::vector<const char*>& names = {})
        : savedEffects_(g_soundEffects), savedChannel_(g_nextSoundChannel), savedEnabled_(g_soundEnabled) {
        setSoundEnabled(false);
        g_soundEffects.clear();
        for (const char* name : names) g_soundEffects[name] = nullptr;
    }
    ~SilentSoundEffects() {
        g_soundEffects = savedEffects_;
        g_nextSoundChannel = savedChannel_;
        setSoundEnabled(savedEnabled_);
    }
    SilentSoundEffects(const SilentSoundEffects&) = delete;
    SilentSoundEffects& operator=(const SilentSoundEffects&) = delete;

    // Effects played since the object was made (fewer than the eight channels).
    int plays() const { return (g_nextSoundChannel - savedChannel_ + 8) % 8; }

private:
    std::map<std::string, Mix_Chunk*> savedEffects_;
    int savedChannel_;
    bool savedEnabled_;
};

}  // namespace testsupport
