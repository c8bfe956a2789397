#pragma once
// Music and sound effects over SDL_mixer. Music is streamed: a track may play once and then
// hand over to a loop track. The mixer's audio thread only marks that a track has ended; the
// game thread makes the switch at the next flipScreen, because SDL_mixer must not be called
// from its own callbacks. Named effects come from "game//soundfx.xml" and play on eight
// reserved channels in turn. With sound off, or without an audio device, everything here is
// silent and harmless.

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "platform/xml_database.h"

inline constexpr char kSoundFxPath[] = "game//soundfx.xml";

extern bool g_soundEnabled;
// Guards the two music slots; created by initAudio when sound is on.
extern SDL_mutex* g_musicMutex;
extern Mix_Music* g_currentMusic;
extern Mix_Music* g_queuedMusic;
// Every effect name the database lists; null where the file could not be decoded.
extern std::map<std::string, Mix_Chunk*> g_soundEffects;
extern int g_nextSoundChannel;
// Percent, 0..100.
extern int g_musicVolume;
extern int g_effectsVolume;

void setSoundEnabled(bool on);
// Opens the mixer when sound is on; a failure leaves the game silent.
void initAudio();
// True once the mixer is open.
bool audioOpen();
// Loads "game//soundfx.xml"; false, with a message naming the file, when it is missing or
// malformed, its root is not <sounds>, or it has an entry without a name or a wave file. Effect
// files that are missing or undecodable play as silence.
bool loadSoundFx();
// The same over bytes; a fragment may have any root.
bool parseSoundFx(const char* label, const char* data, size_t size, DatabaseScope scope = DatabaseScope::Fragment);
void loadSoundEffect(const std::string& name, const std::string& wave);
// A sample file of the data folder decoded for the mixer; null when the mixer is closed or the
// file is missing or undecodable. The caller frees it.
Mix_Chunk* loadWave(const std::string& path);

// Plays a named effect once; unknown names do nothing.
void playSound(const char* name);
// Plays an effect a screen loaded for itself, on the next channel in turn; null does nothing.
void playSoundChunk(Mix_Chunk* chunk);
// `first` once and then `loop` forever, or `first` forever when `loop` is "".
void playMusic(const char* first, const char* loop);
// One track once; silence after it.
void playMusicOnce(const char* name);
void stopMusic();
// The mixer's music-finished hook (audio thread): only marks the end of the track.
void onMusicFinished();
// Game thread, once a frame: starts the queued loop track after its opening has ended.
void serviceMusic();

// A percentage as the mixer's volume 0..128, cut toward zero; percentages are clamped to 0..100.
int mixerVolume(int percent);
// Stops the music, frees every track and effect, forgets the effect names and closes the mixer
// (at shut-down); initAudio may open it again.
void shutDownAudio();
