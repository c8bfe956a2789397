// Music: short synthesised pieces in the dungeon's moods, made at 22.05 kHz. A loop is rendered with every note and
// echo that runs past its end folded back onto its start, so it repeats without a seam; an
// opening is a few bars in the same key and tempo that lead into its loop.

#include "audio.h"
#include "modules.h"
#include "rng.h"
#include "xml_scan.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace gen {

namespace {

// Composes tunes from rules, plays them on synthesised instruments and registers the resulting Ogg
// files as jobs. A path gives a mood name through moodOf, styleFor turns it into a Style, compose
// writes a Score of timed notes, and render mixes them into a Wave that is levelled and encoded.
// Randomness is seeded from hashes of the mood's name, so the same name and rules give the same
// tune. The jobs set the sample rate with a RateScope before anything else, because the
// conversions from seconds to samples depend on it.
constexpr int kMusicRate = 22050;

// ---- instruments: each renders one note of frequency f lasting `dur` seconds (plus its release)

enum class Inst { Pluck, Harp, Bell, Pad, Strings, Flute, Organ, Choir, Brass, Bass, PluckBass, Marimba };

// The first switch picks the release time so that the buffer can be sized; the second fills the
// buffer. The velocity is a plain factor on the output and must stay so, because render makes a
// note once at full velocity and scales it for later hits. The frequency must be above zero, since
// the string model divides by it.
Wave renderNote(Inst inst, double f, double dur, float vel, uint64_t seed) {
    const double rate = sampleRate();
    Wave w;
    // Brass uses this default as its release. Flute, organ and bass keep it for the buffer but
    // have shorter releases of 0.15, 0.12 and 0.1 seconds in their envelopes, so they finish
    // before the buffer does.
    double release = 0.3;
    switch (inst) {
        case Inst::Pluck: case Inst::Harp: case Inst::PluckBass: release = 1.2; break;
        case Inst::Bell: case Inst::Marimba: release = 1.5; break;
        case Inst::Pad: case Inst::Choir: release = 0.8; break;
        case Inst::Strings: release = 0.5; break;
        default: break;
    }
    int n = samplesFor(dur + release);
    w.resize(n);
    Noise noise(seed);
    switch (inst) {
        case Inst::Pluck:
        case Inst::Harp:
        case Inst::PluckBass: {
            // Karplus-Strong string; the harp is softer and rings longer.
            int period = std::max(2, static_cast<int>(std::lround(rate / f)));
            // The delay line holds one cycle of the string: at 22050 Hz a note of 220 Hz needs 100
            // samples. The lower limit of 2 keeps very high notes from giving an empty line, on
            // which i % period would divide by zero.
            std::vector<float> line(static_cast<size_t>(period));
            Svf shape;
            shape.set(inst == Inst::Harp ? 2500 : 5000, 0.7);
            // The string is plucked by filling the line with noise. The harp's lower cutoff, 2500
            // against 5000, takes the edge off that noise and so softens its attack.
            for (float& v : line) v = shape.low(noise.next());
            // The factor applies once per trip round the line, so small differences matter. After
            // 100 trips 0.9985 leaves about 86 percent of the level, and 0.996 about 67 percent.
            float damp = inst == Inst::Harp ? 0.9985f : inst == Inst::PluckBass ? 0.997f : 0.996f;
            float prev = 0;
            int stop = samplesFor(dur);
            for (int i = 0; i < n; ++i) {
                size_t p = static_cast<size_t>(i % period);
                float cur = line[p];
                // Once the note's time is up, the stronger damping acts like a hand on the string:
                // 100 trips at 0.985 leave about 22 percent, so the sound dies within the release
                // instead of ringing on.
                float d = i < stop ? damp : 0.985f;
                // Averaging two neighbouring samples is a gentle low-pass filter, so high
                // harmonics fade first, as on a real string. It needs the neighbour's value from
                // before this pass, which is why cur is saved into prev and not read back from the
                // line.
                line[p] = (cur + prev) * 0.5f * d;
                prev = cur;
                w.s[static_cast<size_t>(i)] = cur * vel;
            }
            break;
        }
        case Inst::Bell:
        case Inst::Marimba: {
            // Two-operator FM: a bell's bright inharmonic attack or a marimba's woody knock.
            double ratio = inst == Inst::Bell ? 3.5 : 4.0, index = inst == Inst::Bell ? 3.0 : 1.8;
            // The loudness falls by a factor of e in this many seconds. It does not depend on the
            // note's duration, which here only lengthens the buffer: a struck bar or bell rings
            // down in its own time.
            double tau = inst == Inst::Bell ? 1.2 : 0.35;
            // Both decays advance by a constant factor per sample.
            double envDecay = std::exp(-1.0 / (tau * rate)), indexDecay = std::exp(-1.0 / (tau * 0.4 * rate));
            double env = 1.0;
            int attack = samplesFor(0.002);
            for (int i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / rate;
                // sineAt counts its phase in cycles, while the modulation index is in radians,
                // hence the division by two pi. An index of 3 swings the phase by about 0.48 of a
                // cycle.
                double mod = sineAt(f * ratio * t) * index / 6.283185307;
                // The first 2 milliseconds rise in a straight line from zero to avoid a click. The
                // decay is held at 1 until then, so the two parts meet at full level without a
                // jump.
                double a = i < attack ? static_cast<double>(i) / attack : env;
                if (i >= attack) env *= envDecay;
                // The index decays two and a half times as fast as the loudness, with a time
                // constant of 0.48 seconds for the bell, so the bright strike mellows into a
                // nearly pure tone while the note still sounds.
                index *= indexDecay;
                w.s[static_cast<size_t>(i)] = static_cast<float>(sineAt(f * t + mod) * a * vel);
            }
            break;
        }
        case Inst::Pad:
        case Inst::Strings:
        case Inst::Brass: {
            Svf filter;
            double phases[3] = {0, 0.33, 0.67};
            // Three saws slightly out of tune beat against each other and sound like several
            // players. At 220 Hz they run at about 219.3, 220 and 220.9 Hz; their different
            // starting phases keep them from beginning as one big step.
            const double detune[3] = {0.997, 1.0, 1.004};
            double attack = inst == Inst::Pad ? 0.5 : inst == Inst::Strings ? 0.15 : 0.04;
            Adsr envelope(attack, 0.4, 0.75, release, dur);
            for (int i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / rate;
                double vib = 1 + (inst == Inst::Strings ? 0.004 * sineAt(5.5 * t) : 0);
                float x = 0;
                for (int k = 0; k < 3; ++k) {
                    double dt = f * detune[k] * vib / rate;
                    phases[k] += dt;
                    x += sawAt(phases[k], dt);
                }
                float env = envelope.next();
                // Brass opens its filter with the envelope, from twice the note's frequency up to
                // eight times at the peak, so it is brightest when loudest. Pads and strings have
                // a cutoff fixed by the pitch alone.
                double cutoff = inst == Inst::Brass ? f * (2 + 6 * env) : inst == Inst::Pad ? f * 3 + 400 : f * 5 + 600;
                // Setting the filter every 32 samples, about 1.5 milliseconds at this rate, saves
                // work and is still smooth enough for the moving cutoff. Sample 0 is included, so
                // the filter is set before its first use.
                if (i % 32 == 0) filter.set(cutoff, 0.9);
                w.s[static_cast<size_t>(i)] = filter.low(x / 3) * env * vel;
            }
            break;
        }
        case Inst::Flute: {
            Svf breath;
            breath.set(f * 2, 2);
            double phase = 0;
            Adsr envelope(0.06, 0.3, 0.85, 0.15, dur);
            for (int i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / rate;
                // The vibrato grows in over the first third of a second, since t * 3 reaches 1
                // there. Short notes therefore stay almost steady.
                double vib = 1 + 0.005 * sineAt(5 * t) * std::min(1.0, t * 3);
                // The phase is summed step by step because the frequency changes. Multiplying the
                // wobbling frequency by the elapsed time instead would make the vibrato wider the
                // longer a note lasts.
                phase += f * vib / rate;
                float env = envelope.next();
                float x = sineAt(phase) + 0.25f * sineAt(phase * 2) + 0.08f * sineAt(phase * 3) + 0.12f * breath.band(noise.next());
                w.s[static_cast<size_t>(i)] = x * env * vel * 0.8f;
            }
            break;
        }
        case Inst::Organ: {
            double phase = 0;
            Adsr envelope(0.02, 0.2, 0.9, 0.12, dur);
            for (int i = 0; i < n; ++i) {
                phase += f / rate;
                float env = envelope.next();
                // Four harmonics of fixed strength make the organ tone. Their weights add up to
                // 1.95, so the halving below keeps the sum under 1 before the velocity is applied.
                float x = sineAt(phase) + 0.5f * sineAt(phase * 2) + 0.3f * sineAt(phase * 3) + 0.15f * sineAt(phase * 4);
                w.s[static_cast<size_t>(i)] = x * env * vel * 0.5f;
            }
            break;
        }
        case Inst::Choir: {
            // Two band filters at fixed frequencies stand in for the resonances of a mouth. They
            // do not follow the pitch, so different notes seem to be sung on the same vowel.
            Svf a, b;
            a.set(650, 5);
            b.set(1100, 6);
            double phase = 0;
            Adsr envelope(0.3, 0.4, 0.85, release, dur);
            for (int i = 0; i < n; ++i) {
                double t = static_cast<double>(i) / rate;
                // The seed shifts the vibrato by between 0 and about 0.95 of a cycle, so the
                // voices of a chord need not waver in step.
                double vib = 1 + 0.006 * sineAt(5.3 * t + static_cast<double>(seed % 7) / 6.2832);
                double dt = f * vib / rate;
                phase += dt;
                float x = sawAt(phase, dt) + 0.05f * noise.next();
                float env = envelope.next();
                w.s[static_cast<size_t>(i)] = (a.band(x) + 0.7f * b.band(x)) * env * vel * 0.9f;
            }
            break;
        }
        case Inst::Bass: {
            Svf filter;
            filter.set(f * 4, 0.8);
            double phase = 0;
            Adsr envelope(0.01, 0.25, 0.7, 0.1, dur);
            for (int i = 0; i < n; ++i) {
                double dt = f / rate;
                phase += dt;
                float env = envelope.next();
                // The sine carries the low weight, and the filtered saw adds some upper harmonics,
                // which help the bass to be heard on small speakers.
                float x = sineAt(phase) * 0.8f + filter.low(sawAt(phase, dt)) * 0.5f;
                w.s[static_cast<size_t>(i)] = x * env * vel;
            }
            break;
        }
    }
    return w;
}

enum class Drum { Kick, Snare, Hat, Tom, Frame, Shaker, Clank };

// Renders one hit of a fixed length per kind. As with notes, the velocity is a plain factor on the
// output, which lets render keep a single copy and scale it.
Wave renderDrum(Drum d, float vel, uint64_t seed) {
    const double rate = sampleRate();
    Wave w;
    Noise noise(seed);
    Svf f;
    // Sizes the buffer and calls fn once per sample, in order. The order matters: the functions
    // passed in carry a running phase, noise and filter state from one sample to the next, so they
    // cannot be called out of turn or twice.
    auto fill = [&](double dur, const std::function<float(double)>& fn) {
        int n = samplesFor(dur);
        w.resize(n);
        for (int i = 0; i < n; ++i) w.s[static_cast<size_t>(i)] = fn(static_cast<double>(i) / rate) * vel;
    };
    switch (d) {
        case Drum::Kick: {
            double phase = 0;
            fill(0.4, [&](double t) {
                // The pitch drops quickly, from 135 Hz at the start to about 49.5 Hz after a tenth
                // of a second, and settles towards 45. That fall gives the kick its thump.
                phase += (45 + 90 * std::exp(-t * 30)) / rate;
                return sineAt(phase) * pluckEnvelope(t, 0.002, 0.12);
            });
            break;
        }
        case Drum::Snare:
            f.set(2200, 0.8);
            fill(0.25, [&](double t) {
                return (f.band(noise.next()) * 1.2f + 0.4f * sineAt(190 * t)) * pluckEnvelope(t, 0.001, 0.06);
            });
            break;
        case Drum::Hat:
            fill(0.08, [&](double t) { return f.high(noise.next()) * pluckEnvelope(t, 0.0005, 0.02) * 0.6f; });
            f.set(7000, 0.7);
            break;
        case Drum::Tom: {
            double phase = 0;
            fill(0.45, [&](double t) {
                // The same idea as the kick, but higher and slower: from 130 Hz down towards 90,
                // so a pitch can be heard.
                phase += (90 + 40 * std::exp(-t * 12)) / rate;
                return sineAt(phase) * pluckEnvelope(t, 0.002, 0.16);
            });
            break;
        }
        case Drum::Frame: {
            double phase = 0;
            f.set(600, 1.0);
            fill(0.35, [&](double t) {
                phase += (110 + 30 * std::exp(-t * 20)) / rate;
                // A falling tone from 140 Hz towards 110 is the skin, and the noise around 600 Hz
                // is the slap of the hand.
                return (sineAt(phase) * 0.8f + f.band(noise.next()) * 0.5f) * pluckEnvelope(t, 0.001, 0.09);
            });
            break;
        }
        case Drum::Shaker:
            f.set(6000, 1.0);
            fill(0.09, [&](double t) { return f.band(noise.next()) * pluckEnvelope(t, 0.02, 0.025) * 0.6f; });
            break;
        case Drum::Clank:
            fill(0.5, [&](double t) {
                double env = pluckEnvelope(t, 0.0005, 0.12);
                // The three frequencies are not whole multiples of one another, so the ear hears
                // struck metal instead of a note.
                return static_cast<float>((std::sin(6.283 * 1250 * t) + 0.6 * std::sin(6.283 * 3470 * t) + 0.4 * std::sin(6.283 * 5120 * t)) * env * 0.5);
            });
            break;
    }
    return w;
}

// ---- composition

const int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
// Scales are semitones above the root. A scale needs exactly seven entries, because degreeToMidi
// counts seven degrees to the octave whatever the scale.
const int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
const int kDorian[] = {0, 2, 3, 5, 7, 9, 10};
const int kPhrygian[] = {0, 1, 3, 5, 7, 8, 10};
// The raised seventh, 11 instead of 10, makes the chord on degree 4 a major one: 7, 11 and 14
// semitones above the root. That pulls more strongly back to the home chord.
const int kHarmonic[] = {0, 2, 3, 5, 7, 8, 11};
const int kMixolydian[] = {0, 2, 4, 5, 7, 9, 10};
// A whole-tone scale has six notes, so the octave, 12, fills the seventh place. Degrees 6 and 7
// thus give the same pitch.
const int kWholeTone[] = {0, 2, 4, 6, 8, 10, 12};

// One choice sets both the bass pattern and the drums in compose. None has no drums and a held
// bass note; Soft has the same bass with light drums.
enum class Groove { None, Soft, March, Battle, Waltz, Dance, Pulse, Work };

// Describes a mood for compose and render. The defaults make a usable base, and styleFor changes
// just what sets a mood apart, so altering a default changes the tunes that do not set that field.
// The progressions must not be empty, because compose picks one of them without checking.
struct Style {
    double tempo = 90;
    int beats = 4;            // beats per bar
    const int* scale = kMinor;
    int root = 57;            // MIDI note of the key (A3)
    // Degrees count from 0, so {0, 5, 3, 4} means the chords on the first, sixth, fourth and fifth
    // notes of the scale.
    std::vector<std::vector<int>> progressions;  // scale degrees, one per chord
    int barsPerChord = 1;
    Inst melody = Inst::Flute, harmony = Inst::Pad, bass = Inst::Bass;
    Inst counter = Inst::Harp;  // arpeggios under the melody
    bool arpeggio = false;
    double melodyDensity = 0.5;  // 0 sparse .. 1 busy
    // In semitones, with 12 as the neutral value because compose subtracts 12 again. 24 raises the
    // melody by an octave.
    int melodyOctave = 12;
    Groove groove = Groove::None;
    float reverbMix = 0.35f, reverbSize = 0.7f;
    // A wish, not an exact length: barsFor rounds it to a whole, even number of bars.
    double seconds = 10;  // about how long a loop lasts
    float melodyGain = 0.5f, harmonyGain = 0.3f, bassGain = 0.45f, drumGain = 0.5f, counterGain = 0.25f;
};

// The written tune, before any sound exists. The length covers just the bars; notes may ring past
// it, and render decides whether those tails wrap round or extend the piece.
struct Score {
    struct Note {
        double start, dur;  // seconds
        double midi;
        float vel;
        Inst inst;
        // When this is set, render uses kind and ignores inst, midi and dur. Otherwise kind is a
        // filler.
        bool drum;
        Drum kind;
    };
    std::vector<Note> notes;
    double length = 0;
};

int degreeToMidi(const Style& st, int degree, int octaveShift) {
    // Plain integer division rounds towards zero, which would put negative degrees in the wrong
    // octave, so they are rounded down by hand. Degree -1 gives (1 + 6) / 7 = 1, so octave -1 and
    // index 6, the note just below the root. Degree -7 gives octave -1 and index 0.
    int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int idx = degree - oct * 7;
    return st.root + st.scale[idx] + 12 * (oct + octaveShift);
}

// Writes harmony, bass, arpeggio and drums bar by bar, then the melody over them. One random
// generator serves the whole piece, so the order of draws is part of the tune: adding, removing or
// moving a draw changes the notes that follow for the same seed.
Score compose(const Style& st, uint64_t seed, int bars, bool opening) {
    Rng rng(seed);
    Score sc;
    double beat = 60.0 / st.tempo, bar = beat * st.beats;
    sc.length = bars * bar;
    const std::vector<int>& prog = st.progressions[static_cast<size_t>(rng.below(static_cast<int>(st.progressions.size())))];
    auto chordAt = [&](int b) {
        if (opening) return b == bars - 1 ? 4 : prog[0];  // an opening rests on the tonic and turns to the fifth
        // The progression repeats for as long as there are bars. With four chords and six bars the
        // order is 0, 1, 2, 3, 0, 1, and the loop then starts again from the first chord.
        return prog[static_cast<size_t>((b / st.barsPerChord) % static_cast<int>(prog.size()))];
    };
    auto add = [&](double start, double dur, double midi, float vel, Inst inst) {
        sc.notes.push_back(Score::Note{start, dur, midi, vel, inst, false, Drum::Kick});
    };
    auto drum = [&](double start, Drum d, float vel) {
        sc.notes.push_back(Score::Note{start, 0.1, 0, vel, Inst::Bass, true, d});
    };

    for (int b = 0; b < bars; ++b) {
        int chord = chordAt(b);
        double t0 = b * bar;
        // Harmony: the triad held for the bar (pads) or struck (plucked instruments).
        for (int k = 0; k < 3; ++k) {
            // Stacking every second scale degree gives a triad that fits the scale. Chord 5 in A
            // minor uses degrees 5, 7 and 9, which are the MIDI notes 65, 69 and 72: F, A and C.
            int m = degreeToMidi(st, chord + 2 * k, 0);
            add(t0, bar * 0.98, m, st.harmonyGain, st.harmony);
        }
        // Bass.
        int bassNote = degreeToMidi(st, chord, -1);
        switch (st.groove) {
            case Groove::Battle:
            case Groove::Pulse:
                // Half-beat notes with every fourth one an octave up give a driving line. Each
                // lasts a little less than its slot, so repeated notes stay distinct.
                for (int i = 0; i < st.beats * 2; ++i) add(t0 + i * beat / 2, beat * 0.45, bassNote + (i % 4 == 3 ? 12 : 0), st.bassGain, st.bass);
                break;
            case Groove::Waltz:
                add(t0, beat * 0.9, bassNote, st.bassGain, st.bass);
                break;
            case Groove::March:
            case Groove::Dance:
            case Groove::Work:
                // Odd beats add 7 semitones, a perfect fifth, directly to the pitch and not
                // through the scale, so the interval is the same on any chord.
                for (int i = 0; i < st.beats; ++i) add(t0 + i * beat, beat * 0.8, bassNote + (i % 2 ? 7 : 0), st.bassGain, st.bass);
                break;
            default:
                add(t0, bar * 0.95, bassNote, st.bassGain, st.bass);
                break;
        }
        // Arpeggio under the melody.
        if (st.arpeggio) {
            int steps = st.beats * 2;
            for (int i = 0; i < steps; ++i) {
                // The steps run 0, 2, 4, 2 above the chord's root, up the triad and back to its
                // middle note. In a bar of three beats the six steps are 0, 2, 4, 2, 0, 2, and the
                // pattern starts afresh with the next bar.
                int deg = chord + 2 * ((i % 4 == 3) ? 1 : (i % 4));
                add(t0 + i * beat / 2, beat * 0.5, degreeToMidi(st, deg, 0) + 12, st.counterGain * (i % 2 ? 0.7f : 1.0f), st.counter);
            }
        }
        // Drums.
        for (int i = 0; i < st.beats * 4; ++i) {
            // Drums sit on a grid of quarter beats: in a bar of four beats i runs from 0 to 15,
            // and the beats themselves fall on 0, 4, 8 and 12.
            double t = t0 + i * beat / 4;
            bool onBeat = i % 4 == 0;
            int beatNo = i / 4;
            switch (st.groove) {
                case Groove::Soft:
                    if (i == 0) drum(t, Drum::Frame, 0.6f);
                    if (onBeat && beatNo == st.beats / 2) drum(t, Drum::Frame, 0.35f);
                    if (i % 4 == 2) drum(t, Drum::Shaker, 0.3f);
                    break;
                case Groove::March:
                    if (onBeat) drum(t, beatNo % 2 ? Drum::Snare : Drum::Kick, beatNo % 2 ? 0.5f : 0.8f);
                    if (i % 2 == 0) drum(t, Drum::Hat, 0.3f);
                    // An extra stroke half a beat before the bar ends, i = 14 with four beats,
                    // leads into the next bar.
                    if (i == st.beats * 4 - 2) drum(t, Drum::Snare, 0.3f);
                    break;
                case Groove::Battle:
                    // With four beats the kick falls on 0, 3, 4, 8, 11 and 12, so a stroke just
                    // before the second and fourth beats pushes into the snare at 4 and 12.
                    if (i % 4 == 0 || i % 8 == 3) drum(t, Drum::Kick, 0.8f);
                    if (i % 8 == 4) drum(t, Drum::Snare, 0.7f);
                    drum(t, Drum::Hat, i % 2 ? 0.2f : 0.35f);
                    // Toms on the last three quarter-beat steps make a short fill at the end of
                    // each bar.
                    if (i >= st.beats * 4 - 3) drum(t, Drum::Tom, 0.5f);
                    break;
                case Groove::Waltz:
                    if (i == 0) drum(t, Drum::Frame, 0.6f);
                    else if (onBeat) drum(t, Drum::Shaker, 0.45f);
                    break;
                case Groove::Dance:
                    if (onBeat) drum(t, beatNo == 0 ? Drum::Frame : Drum::Shaker, beatNo == 0 ? 0.7f : 0.4f);
                    // In a bar of three beats these strokes fall on 3, 6, 7 and 11, between the
                    // beats, which gives the dance its skip.
                    if (i % 4 == 3 || i % 8 == 6) drum(t, Drum::Frame, 0.4f);
                    break;
                case Groove::Pulse:
                    if (onBeat) drum(t, Drum::Kick, 0.6f);
                    if (i % 4 == 2) drum(t, Drum::Hat, 0.25f);
                    break;
                case Groove::Work:
                    if (onBeat && beatNo % 2 == 0) drum(t, Drum::Clank, 0.5f);
                    if (onBeat) drum(t, Drum::Kick, 0.45f);
                    break;
                default: break;
            }
        }
    }

    // Melody: a one-bar rhythm and contour (the motif), repeated with variations over phrases of
    // four bars (A A' B A''); strong beats take chord tones, the rest move by step.
    std::vector<double> rhythm;
    double filled = 0;
    const double choices[] = {0.5, 1.0, 1.0, 1.5, 2.0, 0.5};
    while (filled < st.beats - 1e-9) {
        // Busy styles draw from the first four lengths, up to 1.5 beats. Others may also draw 2
        // beats or another half. The two lines below push very busy styles towards half beats and
        // very sparse ones towards long notes.
        double d = choices[rng.below(st.melodyDensity > 0.6 ? 4 : 6)];
        if (st.melodyDensity > 0.7 && rng.chance(0.4)) d = 0.5;
        if (st.melodyDensity < 0.35 && rng.chance(0.5)) d = std::max(d, 2.0);
        // The last note is cut to what is left of the bar, so the lengths add up to the bar
        // exactly. After 1.5 and 2 beats of four, a drawn 1.0 becomes 0.5.
        d = std::min(d, st.beats - filled);
        rhythm.push_back(d);
        filled += d;
    }
    std::vector<int> contour;
    for (size_t i = 0; i < rhythm.size(); ++i) contour.push_back(rng.between(-2, 2));
    // This is kept from bar to bar, so a phrase carries on from where the last one stopped instead
    // of jumping back to its starting note.
    int current = 7;  // scale degree above the root, in the melody's octave
    for (int b = 0; b < bars; ++b) {
        // The skip uses no random draws. In an opening of one or two bars nothing is skipped, and
        // the call fills it.
        if (opening && b < bars - 2) continue;  // an opening's melody is a short call at its end
        int phrasePos = b % 4;
        if (phrasePos == 2 && rng.chance(0.3)) continue;  // breathing space
        int chord = chordAt(b);
        double t = b * bar;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            double d = rhythm[i] * beat;
            bool strong = i == 0 || std::fmod(t - b * bar, beat * 2) < 1e-6;
            int step = contour[i];
            // Turning the final step round makes the second bar end in the other direction, like
            // an answer to the first.
            if (phrasePos == 1 && i + 1 == rhythm.size()) step = -step;  // answer the first phrase
            if (phrasePos == 2) step = rng.between(-2, 2);             // the B phrase wanders
            int target = current + step;
            if (strong) {
                // Pull to the nearest chord tone.
                int best = target, bestDist = 99;
                for (int k = -3; k <= 3; ++k) {
                    int tone = chord + 2 * k;
                    int dist = std::abs(tone - target);
                    for (int oct = -14; oct <= 14; oct += 7) {
                        if (std::abs(tone + oct - target) < bestDist) {
                            bestDist = std::abs(tone + oct - target);
                            best = tone + oct;
                        }
                    }
                    (void)dist;
                }
                target = best;
            }
            // Keeps the melody between the third scale note and just under two octaves above the
            // root; in A minor that is MIDI 60 to 79 before the octave setting. The clamped value
            // becomes the new position, so the line cannot drift out of range over many bars.
            target = std::clamp(target, 2, 13);
            current = target;
            // A rest comes after the position has been updated, so the line moves on silently. The
            // time has to advance here too, or the later notes of the bar would start early.
            if (rng.chance(st.melodyDensity < 0.4 ? 0.25 : 0.1)) {
                t += d;
                continue;  // a rest
            }
            // The note stops at 92 percent of its slot, a small gap that separates it from the
            // next. Notes off the strong beats play at 80 percent of the gain.
            add(t, d * 0.92, degreeToMidi(st, target, 0) + st.melodyOctave - 12, st.melodyGain * static_cast<float>(strong ? 1.0 : 0.8),
                st.melody);
            t += d;
        }
    }
    return sc;
}

// Mixes the score into one wave by adding scaled copies of rendered notes. In a loop the wave
// keeps the length of the score; otherwise it grows to hold the longest tail.
Wave render(const Score& sc, uint64_t seed, bool loop, const Style& st) {
    int length = samplesFor(sc.length);
    Wave out;
    out.resize(length);
    uint64_t k = 0;
    // Each drum, and each note of a given instrument, pitch and length, is rendered once at full
    // velocity and scaled by every hit's velocity (every instrument is linear in it).
    std::map<int, Wave> drums;
    // The key holds the pitch in hundredths of a semitone and the length in samples, so two notes
    // share a copy when they would sound the same apart from their velocity.
    std::map<std::tuple<int, long, int>, Wave> notes;
    for (const Score::Note& n : sc.notes) {
        const Wave* w = nullptr;
        float gain = n.vel;
        if (n.drum) {
            auto it = drums.find(static_cast<int>(n.kind));
            // The kind is added to the seed so that the drums do not share one stretch of noise.
            // The drum gain is applied separately below, because a drum's velocity, unlike a
            // note's, does not include the style's gain.
            if (it == drums.end()) it = drums.emplace(static_cast<int>(n.kind), renderDrum(n.kind, 1.0f, seed + static_cast<int>(n.kind))).first;
            w = &it->second;
            gain *= st.drumGain;
        } else {
            std::tuple<int, long, int> key{static_cast<int>(n.inst), std::lround(n.midi * 100), samplesFor(n.dur)};
            auto it = notes.find(key);
            if (it == notes.end()) it = notes.emplace(key, renderNote(n.inst, noteFrequency(n.midi), n.dur, 1.0f, seed + ++k)).first;
            w = &it->second;
        }
        int at = samplesFor(n.start);
        // Unless the piece plays once, what rings past the end of a loop sounds at its start.
        for (int i = 0; i < w->size();) {
            // Copies in runs up to the end of the wave. In a loop of 1000 samples, a note of 300
            // starting at 900 puts 100 samples at the end and then, with i = 100, the other 200
            // from position 0. A tail longer than the loop would go round more than once.
            int pos = loop ? (at + i) % length : at + i;
            // This can happen only outside a loop, as the remainder above is below length. The
            // wave is grown to hold the rest of the note at once, and length must follow, or the
            // run below would be computed from the old size.
            if (pos >= length) {
                out.resize(pos + w->size() - i);
                length = out.size();
            }
            int run = std::min(w->size() - i, length - pos);
            // The pointer is taken after the resize, which may move the samples elsewhere.
            float* dst = &out.s[static_cast<size_t>(pos)];
            const float* src = &w->s[static_cast<size_t>(i)];
            for (int j = 0; j < run; ++j) dst[j] += src[j] * gain;
            i += run;
        }
    }
    reverb(out, st.reverbMix, st.reverbSize, 0.45f, loop);
    // A loop must be exactly as long as its bars, or its beat would stumble at the join, so the
    // length is set again after the reverb.
    if (loop) out.resize(length);
    return out;
}

int barsFor(const Style& st, double seconds) {
    double bar = 60.0 / st.tempo * st.beats;
    // Rounds to the nearest bar, takes at least two and makes the count even. At 60 beats a minute
    // a bar lasts 4 seconds, so 10 seconds gives 2.5, rounded to 3 and raised to 4 bars: the loop
    // lasts 16 seconds.
    int bars = std::max(2, static_cast<int>(std::lround(seconds / bar)));
    return bars + (bars % 2);
}

Wave makeLoop(const Style& st, uint64_t seed) {
    Score sc = compose(st, seed, barsFor(st, st.seconds), false);
    Wave w = render(sc, seed, true, st);
    // Levelling comes last because the folded tails and the reverb change how loud the mix is.
    normalise(w, 0.8f);
    return w;
}

Wave makeOpening(const Style& st, uint64_t seed, int bars) {
    // The changed seed gives the opening a motif and drum noise of its own, while the style, and
    // with it key and tempo, stays that of the loop it leads into.
    Score sc = compose(st, seed ^ 0x5eed, bars, true);
    Wave w = render(sc, seed, false, st);
    // The opening ends where its loop begins; its tail is cut with a short fade.
    w.resize(samplesFor(sc.length));
    // The cut goes through sounding notes, so without this 40-millisecond fade the opening would
    // end in a click.
    fade(w, 0.0, 0.04);
    normalise(w, 0.8f);
    return w;
}

// ---- the moods

Style styleFor(const std::string& name) {
    Style s;
    auto minorProgs = std::vector<std::vector<int>>{{0, 5, 3, 4}, {0, 3, 4, 0}, {0, 5, 6, 4}, {0, 6, 5, 4}};
    auto majorProgs = std::vector<std::vector<int>>{{0, 3, 4, 0}, {0, 5, 3, 4}, {0, 4, 5, 3}};
    // Set before the branches so that moods without chords of their own still have some; compose
    // relies on there being at least one progression.
    s.progressions = minorProgs;
    if (name == "chilled") {
        s.tempo = 72; s.scale = kDorian; s.root = 50; s.melody = Inst::Bell; s.harmony = Inst::Pad; s.arpeggio = true;
        s.counter = Inst::Harp; s.melodyDensity = 0.3; s.groove = Groove::None; s.reverbMix = 0.5f;
    } else if (name == "dervish") {
        s.tempo = 132; s.beats = 3; s.scale = kPhrygian; s.root = 52; s.melody = Inst::Flute; s.harmony = Inst::Pluck;
        s.melodyDensity = 0.8; s.groove = Groove::Dance; s.progressions = {{0, 1, 0, 6}, {0, 6, 5, 1}};
    } else if (name == "elegy") {
        s.tempo = 60; s.scale = kMinor; s.root = 55; s.melody = Inst::Strings; s.harmony = Inst::Strings; s.melodyDensity = 0.25;
        s.harmonyGain = 0.22f; s.reverbMix = 0.5f;
    } else if (name == "ghosts") {
        s.tempo = 66; s.scale = kWholeTone; s.root = 53; s.melody = Inst::Flute; s.harmony = Inst::Choir; s.melodyDensity = 0.3;
        // The whole-tone scale has no perfect fifth, so this mood gets progressions that stay on
        // the first four degrees instead of the usual ones that lean on degree 4.
        s.progressions = {{0, 1, 0, 2}, {0, 3, 1, 2}}; s.reverbMix = 0.6f; s.reverbSize = 0.9f;
    } else if (name == "heck") {
        s.tempo = 110; s.scale = kHarmonic; s.root = 45; s.melody = Inst::Brass; s.harmony = Inst::Organ; s.bass = Inst::Bass;
        s.groove = Groove::Battle; s.melodyDensity = 0.55; s.progressions = {{0, 1, 0, 4}, {0, 5, 1, 4}};
    } else if (name == "house") {
        s.tempo = 104; s.beats = 3; s.scale = kMinor; s.root = 57; s.melody = Inst::Pluck; s.harmony = Inst::Organ;
        s.groove = Groove::Waltz; s.melodyDensity = 0.65; s.harmonyGain = 0.18f;
    } else if (name == "icebattle") {
        s.tempo = 128; s.scale = kMinor; s.root = 52; s.melody = Inst::Bell; s.harmony = Inst::Strings; s.groove = Groove::Battle;
        s.arpeggio = true; s.counter = Inst::Pluck; s.melodyDensity = 0.6;
    } else if (name == "icecave") {
        s.tempo = 64; s.scale = kDorian; s.root = 57; s.melody = Inst::Bell; s.harmony = Inst::Pad; s.melodyDensity = 0.2;
        // The higher octave setting lifts the bells one octave above the usual melody range.
        s.reverbMix = 0.6f; s.reverbSize = 0.9f; s.melodyOctave = 24;
    } else if (name == "mining") {
        s.tempo = 96; s.scale = kDorian; s.root = 50; s.melody = Inst::Marimba; s.harmony = Inst::Pluck; s.groove = Groove::Work;
        s.melodyDensity = 0.6; s.harmonyGain = 0.2f;
    } else if (name == "pits") {
        s.tempo = 84; s.scale = kPhrygian; s.root = 45; s.melody = Inst::Strings; s.harmony = Inst::Pad; s.groove = Groove::Pulse;
        s.bass = Inst::PluckBass; s.melodyDensity = 0.35;
    } else if (name == "spelunk") {
        s.tempo = 112; s.scale = kDorian; s.root = 55; s.melody = Inst::Pluck; s.harmony = Inst::Pad; s.groove = Groove::Soft;
        s.arpeggio = true; s.counter = Inst::Marimba; s.melodyDensity = 0.55;
    } else if (name == "stygian") {
        s.tempo = 58; s.scale = kPhrygian; s.root = 43; s.melody = Inst::Choir; s.harmony = Inst::Organ; s.melodyDensity = 0.2;
        s.reverbMix = 0.55f; s.harmonyGain = 0.22f;
    } else if (name == "subter") {
        s.tempo = 90; s.scale = kMinor; s.root = 45; s.melody = Inst::Marimba; s.harmony = Inst::Pad; s.groove = Groove::Pulse;
        s.bass = Inst::PluckBass; s.melodyDensity = 0.45;
    } else if (name == "swamp") {
        s.tempo = 76; s.scale = kDorian; s.root = 48; s.melody = Inst::Organ; s.harmony = Inst::Pad; s.groove = Groove::Soft;
        s.bass = Inst::PluckBass; s.melodyDensity = 0.4; s.melodyGain = 0.35f;
    } else if (name == "temple") {
        s.tempo = 70; s.scale = kMixolydian; s.root = 55; s.melody = Inst::Bell; s.harmony = Inst::Choir; s.melodyDensity = 0.3;
        s.progressions = majorProgs; s.reverbMix = 0.55f;
    } else if (name == "veil") {
        s.tempo = 80; s.scale = kHarmonic; s.root = 57; s.melody = Inst::Flute; s.harmony = Inst::Pad; s.arpeggio = true;
        s.counter = Inst::Harp; s.melodyDensity = 0.4;
    } else if (name == "finaltitle") {
        s.tempo = 84; s.scale = kMinor; s.root = 50; s.melody = Inst::Brass; s.harmony = Inst::Strings; s.groove = Groove::March;
        // At 84 beats a minute a bar takes about 2.86 seconds, so the wished 14 seconds become 5
        // and then 6 bars, roughly 17 seconds.
        s.arpeggio = true; s.counter = Inst::Harp; s.melodyDensity = 0.45; s.seconds = 14; s.melodyGain = 0.45f;
    } else if (name == "tutorial") {
        s.tempo = 100; s.scale = kMajor; s.root = 60; s.melody = Inst::Pluck; s.harmony = Inst::Pad; s.groove = Groove::Soft;
        s.progressions = majorProgs; s.melodyDensity = 0.5;
    } else if (name == "victory") {
        s.tempo = 116; s.scale = kMajor; s.root = 55; s.melody = Inst::Brass; s.harmony = Inst::Strings; s.groove = Groove::March;
        s.progressions = majorProgs; s.melodyDensity = 0.6; s.arpeggio = true; s.counter = Inst::Harp;
    } else if (name == "death") {
        s.tempo = 56; s.scale = kMinor; s.root = 45; s.melody = Inst::Choir; s.harmony = Inst::Organ; s.melodyDensity = 0.2;
        s.progressions = {{0, 5, 3, 4}, {0, 3, 5, 4}}; s.reverbMix = 0.6f; s.harmonyGain = 0.2f;
    } else if (name == "shop") {
        s.tempo = 120; s.scale = kMajor; s.root = 60; s.melody = Inst::Marimba; s.harmony = Inst::Pluck; s.groove = Groove::Dance;
        s.progressions = majorProgs; s.melodyDensity = 0.7; s.harmonyGain = 0.2f;
    } else if (name == "thief") {
        s.tempo = 150; s.scale = kHarmonic; s.root = 52; s.melody = Inst::Brass; s.harmony = Inst::Strings; s.groove = Groove::Battle;
        s.melodyDensity = 0.85; s.progressions = {{0, 4, 0, 4}, {0, 5, 4, 4}}; s.seconds = 8;
    } else if (name == "brawl") {
        s.tempo = 140; s.scale = kMinor; s.root = 45; s.melody = Inst::Brass; s.harmony = Inst::Strings; s.groove = Groove::Battle;
        s.melodyDensity = 0.7; s.bass = Inst::Bass;
    } else if (name == "orb") {
        s.tempo = 76; s.scale = kMajor; s.root = 62; s.melody = Inst::Bell; s.harmony = Inst::Choir; s.arpeggio = true;
        s.counter = Inst::Harp; s.progressions = majorProgs; s.melodyDensity = 0.35; s.reverbMix = 0.55f; s.seconds = 9;
    } else {
        // A tune named only by a database: a mood chosen from the name's own hash.
        Rng rng(hashString(name));
        // The bounds passed to below must match the sizes of these four arrays. The scales are
        // those that suit the minor progressions set at the top, which this branch keeps.
        const int* scales[] = {kMinor, kDorian, kPhrygian, kHarmonic, kMixolydian};
        const Inst leads[] = {Inst::Flute, Inst::Bell, Inst::Pluck, Inst::Strings, Inst::Marimba};
        const Inst pads[] = {Inst::Pad, Inst::Choir, Inst::Organ, Inst::Strings};
        const Groove grooves[] = {Groove::None, Groove::Soft, Groove::Pulse, Groove::Waltz};
        s.tempo = rng.between(64, 116);
        s.scale = scales[rng.below(5)];
        s.root = rng.between(45, 57);
        s.melody = leads[rng.below(5)];
        s.harmony = pads[rng.below(4)];
        s.groove = grooves[rng.below(4)];
        // The waltz pattern is meant for three beats, so the bar length has to change with it.
        if (s.groove == Groove::Waltz) s.beats = 3;
        s.arpeggio = rng.chance(0.5);
        s.melodyDensity = rng.range(0.25, 0.6);
    }
    return s;
}

// "tunes/house-repeat.ogg" -> "house"; "tunes/orb-unlooped.ogg" -> "orb".
std::string moodOf(const std::string& path) {
    // Without a slash the whole string counts as the file name. The name is then cut at the first
    // hyphen or dot, so files that differ only after the hyphen share a mood, a seed and a style;
    // with neither character, the full name is used.
    size_t slash = path.find_last_of('/');
    std::string file = path.substr(slash == std::string::npos ? 0 : slash + 1);
    size_t cut = file.find_first_of("-.");
    return file.substr(0, cut);
}

void addLoop(Catalogue& cat, const std::string& path) {
    cat.add(path, [path](Output& out) {
        // Must come before the tune is made: notes, envelopes and lengths are computed from the
        // current sample rate. The path is captured by value, so the job does not depend on the
        // caller's string.
        RateScope rate(kMusicRate);
        std::string mood = moodOf(path);
        out.write(path, encodeOgg(makeLoop(styleFor(mood), hashString(mood)), 0.1f));
    }, 30);
}

// An opening lasts about four seconds: one bar of a slow tune, two of a quick one.
void addOpening(Catalogue& cat, const std::string& path) {
    cat.add(path, [path](Output& out) {
        RateScope rate(kMusicRate);
        std::string mood = moodOf(path);
        Style st = styleFor(mood);
        // Four seconds are rounded to whole bars, with at least one. For stygian a bar lasts 4.1
        // seconds, which gives 1; for dervish it lasts 1.36 seconds, which gives 3.
        int bars = std::max(1, static_cast<int>(std::lround(4.0 / (60.0 / st.tempo * st.beats))));
        out.write(path, encodeOgg(makeOpening(st, hashString(mood), bars), 0.1f));
    }, 12);
}

}  // namespace

void addMusicAssets(Catalogue& cat, const Context& ctx) {
    const char* const rotation[] = {"chilled", "dervish", "elegy", "ghosts", "heck", "house", "icebattle", "icecave",
                                    "mining", "pits", "spelunk", "subter", "stygian", "swamp", "temple", "veil"};
    // The names must match branches of styleFor letter for letter. A misspelt one would not fail
    // but would get a random mood from its hash.
    for (const char* tune : rotation) addLoop(cat, std::string("tunes/") + tune + "-repeat.ogg");
    for (const char* tune : {"dervish", "ghosts", "house", "mining", "pits", "subter", "stygian"})
        addOpening(cat, std::string("tunes/") + tune + "-open.ogg");
    addLoop(cat, "tunes/finaltitle.ogg");
    addLoop(cat, "tunes/tutorial-repeat.ogg");
    // The part after the hyphen does not matter to moodOf, so this opening has the same mood as
    // victory-repeat.
    addOpening(cat, "tunes/victory-intro.ogg");
    addLoop(cat, "tunes/victory-repeat.ogg");
    addOpening(cat, "tunes/death-open.ogg");
    addLoop(cat, "tunes/death-repeat.ogg");
    addOpening(cat, "tunes/shop-open.ogg");
    addLoop(cat, "tunes/shop-repeat.ogg");
    addOpening(cat, "tunes/thief-open.ogg");
    addLoop(cat, "tunes/thief-repeat.ogg");
    addLoop(cat, "tunes/brawl-repeat.ogg");
    // Played once: a short piece whose last notes ring out.
    cat.add("tunes/orb-unlooped.ogg", [](Output& out) {
        RateScope rate(kMusicRate);
        Style st = styleFor("orb");
        // Uses the looped form of the score, with melody from the first bar, but renders it
        // without folding, so the last notes and their echo extend the piece.
        Score sc = compose(st, hashString("orb"), barsFor(st, st.seconds), false);
        Wave w = render(sc, hashString("orb"), false, st);
        // Nothing is cut here, unlike in makeOpening; the one-second fade takes what is left of
        // the echo down to silence.
        fade(w, 0.0, 1.0);
        normalise(w, 0.8f);
        out.write("tunes/orb-unlooped.ogg", encodeOgg(w, 0.1f));
    }, 25);
    // Tunes that the databases name (a branch's music): loops in a mood of their own.
    for (const XmlElement& e : scanDatabases(ctx.sourceDir + "/data/game"))
        for (const auto& [key, value] : e.attrs)
            if (value.size() > 4 && value.compare(value.size() - 4, 4, ".ogg") == 0) addLoop(cat, value);
}

}  // namespace gen
