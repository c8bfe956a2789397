/*
 * Exercises the engine's sound layer through its free functions and the globals they share: the
 * effect table, the next channel number, and the pair of current and queued music. The OpenMixer
 * tests load generated WAV files into a real mixer, start effects or music, and read those globals
 * back. The end of a track is only marked by onMusicFinished; the next flipScreen moves the queued
 * loop into play. The plain Sound tests cover sound switched off, a device that cannot be opened,
 * volume conversion and sound databases that must be refused.
 */
#include "engine/sound.h"
#include "platform/input.h"
#include "support/malformed_input.h"
#include "support/silent_sounds.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>

namespace {

// A 16-bit mono PCM WAV of `samples` samples of a square wave.
std::string makeWav(int rate, int samples) {
    std::string out;
    // WAV numbers are little-endian, so both helpers append the low byte first whatever the byte
    // order of the host.
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF); };
    auto put16 = [&](uint16_t v) { out += static_cast<char>(v & 0xFF); out += static_cast<char>(v >> 8); };
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's heading make 36, then two bytes for each sample.
    put32(36 + samples * 2);
    out += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    out += "data";
    put32(samples * 2);
    // The sign changes every 50 samples, starting at -3000, so one wave takes 100 samples, about
    // 220 Hz at a rate of 22050.
    for (int i = 0; i < samples; ++i) put16(static_cast<uint16_t>((i / 50) % 2 ? 3000 : -3000));
    return out;
}

// An open mixer on the dummy audio driver, in a folder holding a few sound files.
class OpenMixer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // The long files last two seconds, so they are still sounding while a test looks at them.
        // The 1100 samples of short.wav last about 50 ms, short enough for a test to wait for the
        // real end.
        testsupport::writeFile(dir_.file("long.wav"), makeWav(22050, 22050 * 2));
        testsupport::writeFile(dir_.file("other.wav"), makeWav(22050, 22050 * 2));
        testsupport::writeFile(dir_.file("short.wav"), makeWav(22050, 1100));
        testsupport::writeFile(dir_.file("garbage.wav"), "RIFF this is not a sound");
        // The tests name their files without a folder, so the working folder has to change before
        // anything is loaded.
        cwd_ = std::make_unique<testsupport::ScopedCwd>(dir_.path());
        setSoundEnabled(true);
        initAudio();
        // A fatal failure here makes googletest skip the test body, so the bodies may rely on an
        // open mixer. TearDown still runs.
        ASSERT_TRUE(audioOpen());
    }
    void TearDown() override {
        // The mixer is closed while SDL is still running, and the old working folder is restored
        // before dir_ is destroyed.
        shutDownAudio();
        cwd_.reset();
        SDL_Quit();
    }
    // The document comes from memory; the path does not have to exist in the test folder.
    bool parse(const std::string& xml) { return parseSoundFx("game//soundfx.xml", xml.data(), xml.size()); }

    testsupport::TempDir dir_;
    std::unique_ptr<testsupport::ScopedCwd> cwd_;
};

}  // namespace

TEST_F(OpenMixer, EffectsKeepTheFirstDefinitionAndPlayOnEightChannelsInTurn) {
    // Five entries leave three names. Tags and attributes match in any letter case, the second
    // "boom" loses to the first, the unknown <noise> element is skipped, and the missing and the
    // unreadable file each keep their name with a null chunk.
    ASSERT_TRUE(parse(R"(<fx>
        <sound name="boom" wave="long.wav"/>
        <SOUND NAME="boom" WAVE="other.wav"/>
        <sound name="hiss" wave="missing.wav"/>
        <sound name="buzz" wave="garbage.wav"/>
        <noise name="ignored" wave="long.wav"/>
      </fx>)"));
    // The size is checked before the lookups because operator[] inserts a null entry for an absent
    // name. Without it, the null checks on "hiss" and "buzz" would also pass if those names had
    // been dropped.
    ASSERT_EQ(g_soundEffects.size(), 3u);
    EXPECT_NE(g_soundEffects["boom"], nullptr);
    EXPECT_EQ(g_soundEffects["hiss"], nullptr);
    EXPECT_EQ(g_soundEffects["buzz"], nullptr);
    Mix_Chunk* first = g_soundEffects["boom"];
    // A direct load under a taken name follows the same rule as the database: the chunk already
    // there stays.
    loadSoundEffect("boom", "other.wav");
    EXPECT_EQ(g_soundEffects["boom"], first);

    playSound("nothing by this name");
    playSound(nullptr);
    // A name that is not in the table, or a null name, does not use up a channel.
    EXPECT_EQ(g_nextSoundChannel, 0);

    for (int i = 0; i < 8; ++i) {
        playSound("boom");
        // The counter holds the channel for the next effect and wraps at eight: after i = 7 it is
        // (7 + 1) % 8 = 0.
        EXPECT_EQ(g_nextSoundChannel, (i + 1) % 8);
        EXPECT_TRUE(Mix_Playing(i)) << i;
    }
    playSound("boom");  // the ninth cuts the first off and starts again on channel 0
    EXPECT_EQ(g_nextSoundChannel, 1);
    EXPECT_EQ(Mix_GetChunk(0), first);
    playSound("hiss");  // a silent effect still takes its turn
    EXPECT_EQ(g_nextSoundChannel, 2);
}

TEST_F(OpenMixer, AnOpeningHandsOverToItsLoopOnTheGameThread) {
    playMusic("long.wav", "other.wav");
    // The second argument waits in g_queuedMusic while the first plays. Its pointer is kept to
    // show later that the same object is promoted, not loaded anew.
    Mix_Music* loop = g_queuedMusic;
    ASSERT_NE(g_currentMusic, nullptr);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(Mix_PlayingMusic());

    // The mixer thread only marks the end; nothing changes until the next frame.
    onMusicFinished();
    EXPECT_EQ(g_queuedMusic, loop);
    // This stands for the next frame: it sees the end mark, makes the queued loop current and
    // empties the queue.
    flipScreen(nullptr);
    EXPECT_EQ(g_currentMusic, loop);
    EXPECT_EQ(g_queuedMusic, nullptr);
    EXPECT_TRUE(Mix_PlayingMusic());
    // A further end mark with nothing queued changes nothing.
    onMusicFinished();
    flipScreen(nullptr);
    EXPECT_EQ(g_currentMusic, loop);
}

TEST_F(OpenMixer, ARealEndOfTheOpeningStartsTheLoop) {
    playMusic("short.wav", "long.wav");
    Mix_Music* loop = g_queuedMusic;
    ASSERT_NE(loop, nullptr);
    // Nothing here calls onMusicFinished, so the mixer itself has to report the end. The wait
    // allows at least 500 * 10 ms = 5 seconds for a 50 ms opening and stops as soon as the queue
    // empties; if time runs out, the check on g_currentMusic fails.
    for (int i = 0; i < 500 && g_queuedMusic; ++i) {
        SDL_Delay(10);
        flipScreen(nullptr);
    }
    EXPECT_EQ(g_currentMusic, loop);
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(OpenMixer, NewMusicReplacesThePairAndASingleTrackDropsTheQueuedLoop) {
    playMusic("long.wav", "other.wav");
    Mix_Music* firstPair = g_currentMusic;
    // A pending end of the old opening must not start the new pair's loop early.
    onMusicFinished();
    playMusic("other.wav", "long.wav");
    ASSERT_NE(g_currentMusic, nullptr);
    ASSERT_NE(g_queuedMusic, nullptr);
    EXPECT_NE(g_currentMusic, firstPair);
    Mix_Music* queued = g_queuedMusic;
    // If playMusic had kept the end mark set above, this frame would promote the new loop while
    // its opening still plays.
    flipScreen(nullptr);
    EXPECT_EQ(g_queuedMusic, queued);

    playMusicOnce("long.wav");
    EXPECT_NE(g_currentMusic, nullptr);
    EXPECT_EQ(g_queuedMusic, nullptr);
    // With the queue dropped, the end of a single track has nothing to promote.
    onMusicFinished();
    flipScreen(nullptr);
    EXPECT_EQ(g_queuedMusic, nullptr);

    // A missing opening: nothing plays and the loop waits for ever.
    playMusic("tunes/missing.ogg", "long.wav");
    EXPECT_EQ(g_currentMusic, nullptr);
    EXPECT_NE(g_queuedMusic, nullptr);
    EXPECT_FALSE(Mix_PlayingMusic());

    playMusic("long.wav", "");
    EXPECT_NE(g_currentMusic, nullptr);
    EXPECT_EQ(g_queuedMusic, nullptr);
    stopMusic();
    EXPECT_EQ(g_currentMusic, nullptr);
    EXPECT_FALSE(Mix_PlayingMusic());
}

// Shutting the mixer down used to leave it pointing at its freed sound-font path, so opening it
// again in the same run read freed memory and the next shut-down freed the path twice; the
// effects it had loaded stayed behind as silent names that kept the new mixer from loading them.
TEST_F(OpenMixer, FaultAMixerOpenedAgainReadItsFreedSoundFontPathAndKeptItsEffectsSilent) {
    const std::string xml = R"(<fx><sound name="boom" wave="long.wav"/></fx>)";
    ASSERT_TRUE(parse(xml));
    playSound("boom");
    shutDownAudio();
    EXPECT_TRUE(g_soundEffects.empty());
    EXPECT_EQ(g_nextSoundChannel, 0);
    {
        // Mix_GetSoundFonts falls back on this variable when no path is set, so it is unset here;
        // otherwise a value from the environment would hide the result.
        testsupport::ScopedEnv noFontsChosen("SDL_SOUNDFONTS", nullptr);
        EXPECT_EQ(Mix_GetSoundFonts(), nullptr) << "the mixer still points at the path it freed";
    }
    initAudio();
    ASSERT_TRUE(audioOpen());
    ASSERT_TRUE(parse(xml));
    // The first definition of a name wins, so a null "boom" left from before the shut-down would
    // have blocked this load.
    EXPECT_NE(g_soundEffects["boom"], nullptr);
}

TEST(Sound, SoundOffOpensNothingAndStaysSilent) {
    testsupport::TempDir dir;
    testsupport::ScopedCwd cwd(dir.path());
    testsupport::writeFile(dir.file("long.wav"), makeWav(22050, 22050));
    testsupport::SilentSoundEffects soundOff;
    initAudio();
    // The file exists, so the silence below comes from the switch and not from a failed load. No
    // music mutex is made either, and the music calls further down have to work without one.
    EXPECT_EQ(g_musicMutex, nullptr);
    EXPECT_FALSE(audioOpen());
    const std::string xml = R"(<fx><sound name="boom" wave="long.wav"/></fx>)";
    ASSERT_TRUE(parseSoundFx("game//soundfx.xml", xml.data(), xml.size()));
    // Names are still recorded with sound off, with a null chunk, and playing such a name still
    // advances the channel counter.
    ASSERT_EQ(g_soundEffects.count("boom"), 1u);
    EXPECT_EQ(g_soundEffects["boom"], nullptr);
    playSound("boom");
    EXPECT_EQ(g_nextSoundChannel, 1);
    playMusic("long.wav", "long.wav");
    playMusicOnce("long.wav");
    onMusicFinished();
    flipScreen(nullptr);
    stopMusic();
    EXPECT_EQ(g_currentMusic, nullptr);
    EXPECT_EQ(g_queuedMusic, nullptr);
    shutDownAudio();
}

TEST(Sound, AMixerThatCannotOpenLeavesTheGameSilent) {
    testsupport::TempDir dir;
    testsupport::ScopedCwd cwd(dir.path());
    testsupport::writeFile(dir.file("long.wav"), makeWav(22050, 22050));
    // Sound asked for, but no audio device can be had: opening the mixer fails.
    testsupport::ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-driver");
    setSoundEnabled(true);
    testing::internal::CaptureStderr();
    initAudio();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Couldn't open audio"), std::string::npos);
    EXPECT_FALSE(audioOpen());
    // The file is a good WAV, but without an open mixer the name gets a null chunk, and playing it
    // or asking for music must do nothing harmful.
    loadSoundEffect("boom", "long.wav");
    EXPECT_EQ(g_soundEffects["boom"], nullptr);
    playSound("boom");
    playMusic("long.wav", "long.wav");
    EXPECT_EQ(g_currentMusic, nullptr);
    stopMusic();
    shutDownAudio();
    // The failed opening left the audio subsystem started without a device: later openings
    // would fail too.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(Sound, VolumesBecomeMixerLevelsCutTowardZero) {
    // Percentages are limited to 0 to 100 and scaled to the mixer's 128: 33 * 128 / 100 = 42.24
    // gives 42, 1 gives 1.28 and so 1, while -5 ends at 0 and 150 at 128.
    const int cases[][2] = {{100, 128}, {33, 42}, {50, 64}, {1, 1}, {0, 0}, {-5, 0}, {150, 128}};
    for (const auto& c : cases) EXPECT_EQ(mixerVolume(c[0]), c[1]) << c[0];
}

TEST(Sound, MalformedSoundDatabaseFailsWithAMessageNamingTheFile) {
    const char* bad[] = {"", "<fx><sound name='a'>", "<fx><sound name='a' name='b'/></fx>"};
    for (const char* xml : bad) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parseSoundFx("game//soundfx.xml", xml, std::strlen(xml))) << xml;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("game//soundfx.xml"), std::string::npos) << xml;
    }
}

// An entry without a name or a file used to be kept silently as a sound that never plays.
TEST(Sound, EntryWithoutNameOrFileFaultIsReportedAndFailsTheLoad) {
    struct Case {
        const char* entry;
        const char* expected;
    };
    const Case cases[] = {
        {R"(<sound wave="a.wav"/>)", R"(line 2: <sound> of the file "a.wav" has no name)"},
        {R"(<sound name="" wave="a.wav"/>)", R"(line 2: <sound> of the file "a.wav" has no name)"},
        {R"(<sound name="mute"/>)", R"(line 2: <sound> "mute" has no wave file)"},
        {R"(<Sound Name="mute" Wave=""/>)", R"(line 2: <sound> "mute" has no wave file)"},
    };
    testsupport::SilentSoundEffects soundOff;
    for (const Case& c : cases) {
        const std::string xml = std::string("<fx><sound name='ok' wave='ok.wav'/>\n") + c.entry + "</fx>";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(parseSoundFx("game//soundfx.xml", xml.data(), xml.size())) << c.entry;
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(std::string("The database game//soundfx.xml, ") + c.expected), std::string::npos)
            << c.entry << "\n" << message;
    }
    // Clears the table, in which the accepted "ok" entry may remain, so that it does not reach a
    // later test.
    shutDownAudio();
}

// A document of another root was read as a database without sounds.
TEST(Sound, WrongShapeFaultAWholeSoundDatabaseNeedsItsRoot) {
    testsupport::SilentSoundEffects soundOff;
    testsupport::expectEachRefused(
        {
            {"<r/>", "the root element is <r>; it must be <sounds>"},
            {R"(<fx><sound name="ok" wave="ok.wav"/></fx>)", "the root element is <fx>"},
        },
        "game//soundfx.xml",
        [](const std::string& xml) {
            // Only the Whole scope insists on the root element; the calls without it elsewhere in
            // these tests accept <fx>. The good document below shows that the root's letter case
            // does not matter.
            return parseSoundFx("game//soundfx.xml", xml.data(), xml.size(), DatabaseScope::Whole);
        },
        [] {});
    const std::string fine = R"(<Sounds><sound name="ok" wave="ok.wav"/></Sounds>)";
    EXPECT_TRUE(parseSoundFx("game//soundfx.xml", fine.data(), fine.size(), DatabaseScope::Whole));
    EXPECT_EQ(g_soundEffects.count("ok"), 1u);
    shutDownAudio();
}

TEST(Sound, DefaultDatabaseNamesEverySoundTheGamePlays) {
    testsupport::GameWorkingFolder folder;
    testsupport::SilentSoundEffects soundOff;
    ASSERT_TRUE(loadSoundFx());
    std::set<std::string> names = {
        "anvil", "bbq", "bow", "breakable", "tartbury", "click", "combo", "crit", "door_close", "door_open",
        "drink", "eat", "evade", "foot1", "foot2", "fountain", "fridge_open", "haywire", "healthlow1",
        "healthlow2", "healthcritical1", "healthcritical2", "healthcritical3", "impact", "key",
        "large_wooden_drop", "levelup", "lever", "lever3", "locked", "herring", "magicbzzt", "manalow1",
        "manalow2", "manalow3", "manalow4", "manalow5", "metal_get", "money_get", "monster_attack", "naughty",
        "pleasedontgo", "prayer", "questclose", "questopen", "stairs", "swing", "unarmed", "teleport", "turnpage",
        "tutorialrespond", "vandalism", "vending", "fullinventory", "fullinventory2", "leather_drop",
        "leather_get", "food_drop", "food_get", "potion_drop", "potion_get",
        // The hit sound of each damage type that has one.
        "crushing", "slashing", "piercing", "conflagratory", "toxic", "righteous", "necromantic", "putrifying",
        "aetherial",
    };
    // Adds the names written as literals in playSound calls. A name that reaches playSound through
    // a variable is not found this way and has to stand in the list above. The set merges names
    // found twice.
    for (const std::string& n : testsupport::literalArgumentsInSource("playSound")) names.insert(n);
    for (const std::string& name : names) EXPECT_EQ(g_soundEffects.count(name), 1u) << "\"" << name << "\" is not in game/soundfx.xml";
}
