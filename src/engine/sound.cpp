/*
 * Plays streamed music and short effects through SDL_mixer. Music occupies two slots, current and
 * queued, which the game thread changes while holding a mutex; the audio thread only raises an
 * atomic flag, and a per-frame hook reacts to it by moving the queued track into the current slot.
 * Effects are decoded into a map by name and played on a rotating channel number. The mixer must
 * be opened before effects are loaded, because a name loaded earlier is stored with no sample.
 */
#include "engine/sound.h"

#include "platform/input.h"
#include "platform/platform.h"
#include "platform/xml_database.h"

#include <atomic>
#include <cstdio>

bool g_soundEnabled = true;
SDL_mutex* g_musicMutex = nullptr;
Mix_Music* g_currentMusic = nullptr;
Mix_Music* g_queuedMusic = nullptr;
std::map<std::string, Mix_Chunk*> g_soundEffects;
int g_nextSoundChannel = 0;
int g_musicVolume = 100;
int g_effectsVolume = 100;

namespace {

constexpr int kChannels = 8;
constexpr int kFadeOutMs = 500;
constexpr int kFadeInMs = 2000;

bool g_mixerOpen = false;
bool g_mixInitDone = false;
// Set by the audio thread when a track ends; the game thread acts on it.
std::atomic<bool> g_musicEnded{false};

// Elements other than <sound> are passed over; a valid one is loaded as soon as it is parsed.
struct SoundFxHandler : XmlDatabaseHandler {
    explicit SoundFxHandler(DatabaseScope scope) { setScope(scope, "sounds"); }
    void startElement(const char* name, const XmlAttributes& attributes) override {
        if (!namesEqual(name, "sound")) return;
        const std::string soundName = attributes.getString("name"), wave = attributes.getString("wave");
        // An entry that names no sound or no file would be a sound that can never play.
        if (soundName.empty()) return reportFault("<sound> of the file \"" + wave + "\" has no name");
        if (wave.empty()) return reportFault("<sound> \"" + soundName + "\" has no wave file");
        loadSoundEffect(soundName, wave);
    }
};

// Check this before taking a MusicLock: the mutex exists only between initAudio and shutDownAudio.
bool musicReady() { return g_soundEnabled && g_mixerOpen && g_musicMutex; }

class MusicLock {
public:
    MusicLock() { SDL_mutexP(g_musicMutex); }
    ~MusicLock() { SDL_mutexV(g_musicMutex); }
    MusicLock(const MusicLock&) = delete;
    MusicLock& operator=(const MusicLock&) = delete;
};

Mix_Music* loadTrack(const char* name) {
    // A null or empty name gives no track, which playMusic takes to mean that there is no loop
    // track.
    if (!name || !*name) return nullptr;
    return Mix_LoadMUS(dataPath(name).c_str());
}

// Under the lock. The hook goes first, so stopping the old track cannot start a queued one.
void stopSequence() {
    Mix_HookMusicFinished(nullptr);
    // Cleared after the hook is removed, so an end already marked for the old track cannot make
    // serviceMusic skip the next opening.
    g_musicEnded = false;
    if (g_currentMusic) {
        Mix_FadeOutMusic(kFadeOutMs);
        Mix_FreeMusic(g_currentMusic);  // waits for the fade to end
        g_currentMusic = nullptr;
    }
    if (g_queuedMusic) {
        Mix_FreeMusic(g_queuedMusic);
        g_queuedMusic = nullptr;
    }
}

void hookMusicFinished() { onMusicFinished(); }

}  // namespace

void setSoundEnabled(bool on) { g_soundEnabled = on; }

bool audioOpen() { return g_mixerOpen; }

int mixerVolume(int percent) {
    // Clamps first, then divides in whole numbers: 50 gives 64, 33 gives 42 (4224 / 100) and 150
    // gives 128.
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    return percent * MIX_MAX_VOLUME / 100;
}

void initAudio() {
    if (!g_soundEnabled) return;
    g_musicMutex = SDL_CreateMutex();
    const int wanted = MIX_INIT_OGG | MIX_INIT_MOD;
    // Set before the result is known, so that shutDownAudio calls Mix_Quit even if only one of the
    // formats loaded. A missing format is only reported; the device is still opened.
    g_mixInitDone = true;
    if ((Mix_Init(wanted) & wanted) != wanted) {
        std::printf("Mix_Init: Failed to init required ogg and mod support!\n");
        std::printf("Mix_Init: %s\n", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 4096) != 0) {
        std::fprintf(stderr, "Couldn't open audio: %s\n", Mix_GetError());
        return;
    }
    g_mixerOpen = true;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const char* layout = channels <= 1 ? "mono" : channels == 2 ? "stereo" : "surround";
    // The low byte of an SDL audio format is its sample size in bits.
    std::printf("Opened audio at %d Hz %d bit %s, %d bytes audio buffer\n", frequency, format & 0xFF, layout, 4096);
    Mix_ReserveChannels(kChannels);
    Mix_AllocateChannels(kChannels);
    Mix_Volume(-1, mixerVolume(g_effectsVolume));
    Mix_VolumeMusic(mixerVolume(g_musicVolume));
    // Installed only once the device is open; from here serviceMusic is what notices the end of a
    // track.
    setFrameHook(serviceMusic);
}

void loadSoundEffect(const std::string& name, const std::string& wave) {
    // The first entry of a name wins. A failed load also stays in the map as null, so it is not
    // tried again.
    if (g_soundEffects.count(name)) return;
    g_soundEffects[name] = wave.empty() ? nullptr : loadWave(wave);
}

Mix_Chunk* loadWave(const std::string& path) {
    if (!g_mixerOpen) return nullptr;
    SDL_RWops* stream = SDL_RWFromFile(dataPath(path).c_str(), "rb");
    // The 1 hands the stream to the mixer, which closes it whether or not decoding succeeds.
    return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
}

bool loadSoundFx() {
    SoundFxHandler handler(DatabaseScope::Whole);
    return loadXmlDatabase(kSoundFxPath, handler);
}

bool parseSoundFx(const char* label, const char* data, size_t size, DatabaseScope scope) {
    SoundFxHandler handler(scope);
    return parseXmlDatabase(label, data, size, handler, ParseAnnounce::Quiet);
}

void playSound(const char* name) {
    if (!name) return;
    auto found = g_soundEffects.find(name);
    if (found == g_soundEffects.end()) return;
    int channel = g_nextSoundChannel;
    // Wraps from 7 to 0, so the ninth effect in a row cuts off the first if that is still playing.
    // A known name without a sample uses up a turn too.
    g_nextSoundChannel = (channel + 1) % kChannels;
    if (found->second && g_mixerOpen) Mix_PlayChannelTimed(channel, found->second, 0, -1);
}

void playSoundChunk(Mix_Chunk* chunk) {
    if (!chunk || !g_mixerOpen) return;
    int channel = g_nextSoundChannel;
    g_nextSoundChannel = (channel + 1) % kChannels;
    Mix_PlayChannelTimed(channel, chunk, 0, -1);
}

void playMusic(const char* first, const char* loop) {
    if (!musicReady()) return;
    MusicLock lock;
    stopSequence();
    g_currentMusic = loadTrack(first);
    g_queuedMusic = loadTrack(loop);
    Mix_HookMusicFinished(hookMusicFinished);
    // With a loop track queued, the opening plays once so that its end fires the hook; without
    // one, -1 repeats it forever.
    if (g_currentMusic) Mix_FadeInMusic(g_currentMusic, g_queuedMusic ? 0 : -1, kFadeInMs);
}

void playMusicOnce(const char* name) {
    if (!musicReady()) return;
    MusicLock lock;
    stopSequence();
    g_currentMusic = loadTrack(name);
    // stopSequence has removed the hook and emptied the queue, so nothing follows when this track
    // ends.
    if (g_currentMusic) Mix_FadeInMusic(g_currentMusic, 0, kFadeInMs);
}

void stopMusic() {
    if (!musicReady()) return;
    MusicLock lock;
    if (g_currentMusic) {
        // A queued track stays loaded, but with hook and flag cleared nothing starts it; the next
        // stopSequence or shutDownAudio frees it.
        Mix_HookMusicFinished(nullptr);
        g_musicEnded = false;
        Mix_FadeOutMusic(kFadeOutMs);
        Mix_FreeMusic(g_currentMusic);
        g_currentMusic = nullptr;
    }
}

void onMusicFinished() { g_musicEnded = true; }

void serviceMusic() {
    // The exchange reads and clears the flag in one step, so one ending causes at most one switch.
    if (!g_musicEnded.exchange(false) || !musicReady()) return;
    MusicLock lock;
    if (!g_queuedMusic) return;
    // The new track starts before the old one is freed. Ownership then moves to the current slot,
    // and the queue is emptied so that no track is freed twice.
    Mix_PlayMusic(g_queuedMusic, -1);
    if (g_currentMusic) Mix_FreeMusic(g_currentMusic);
    g_currentMusic = g_queuedMusic;
    g_queuedMusic = nullptr;
}

void shutDownAudio() {
    if (g_mixerOpen) {
        Mix_HookMusicFinished(nullptr);
        // Halting comes first, so that freeing a track need not wait for a fade and no channel
        // still reads a chunk being freed.
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        if (g_currentMusic) Mix_FreeMusic(g_currentMusic);
        if (g_queuedMusic) Mix_FreeMusic(g_queuedMusic);
        g_currentMusic = g_queuedMusic = nullptr;
        for (auto& effect : g_soundEffects) {
            if (effect.second) Mix_FreeChunk(effect.second);
        }
        Mix_CloseAudio();
        g_mixerOpen = false;
    }
    // A later opening loads the effects afresh and takes the channels from the first.
    g_soundEffects.clear();
    g_nextSoundChannel = 0;
    // Outside the check for an open mixer, because initAudio may have failed after Mix_Init; the
    // mutex below is released on the same grounds.
    if (g_mixInitDone) {
        // The mixer's quit frees its sound-font path but keeps pointing at it, so a later opening
        // would read freed memory and a later quit free it again: clearing it first frees it once.
        Mix_SetSoundFonts(nullptr);
        Mix_Quit();
        g_mixInitDone = false;
    }
    setFrameHook(nullptr);
    g_musicEnded = false;
    if (g_musicMutex) {
        SDL_DestroyMutex(g_musicMutex);
        g_musicMutex = nullptr;
    }
}
