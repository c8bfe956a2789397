// Sound effects, synthesised: every name the code plays, and every sound a database names (the
// sound database maps names to files; monsters, spells and items name sounds of their own). A
// name picks a recipe; names without one of their own get a recipe by the words they contain.

#include "audio.h"
#include "modules.h"
#include "rng.h"
#include "xml_scan.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace gen {

namespace {

// ---- building blocks

enum class Osc { Sine, Triangle, Saw, Square };

// A tone gliding from f0 to f1 (exponentially) over `dur` seconds.
Wave tone(double f0, double f1, double dur, Osc osc, double attack, double tau, float gain = 1.0f) {
    // The phase counts cycles and is summed sample by sample, so the wave stays unbroken while its
    // pitch glides.
    Wave w;
    int n = samplesFor(dur);
    w.resize(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / sampleRate();
        // Equal times give equal ratios: a glide from 200 to 1600 Hz passes about 566 Hz halfway.
        // f0 must not be zero, and equal values hold a steady pitch.
        double f = f0 * std::pow(f1 / f0, t / dur);
        double dt = f / sampleRate();
        float v = 0;
        switch (osc) {
            case Osc::Sine: v = sineAt(phase); break;
            case Osc::Triangle: v = triangleAt(phase); break;
            case Osc::Saw: v = sawAt(phase, dt); break;
            case Osc::Square: v = squareAt(phase, dt); break;
        }
        phase += dt;
        w.s[static_cast<size_t>(i)] = v * pluckEnvelope(t, attack, tau) * gain;
    }
    return w;
}

// Selects which of the three outputs of the Svf filter is kept; the filter computes all of them in
// one step.
enum class Filter { Low, Band, High };

// Filtered noise whose cutoff glides from c0 to c1.
Wave noise(double dur, double c0, double c1, Filter kind, double q, double attack, double tau, uint64_t seed,
           float gain = 1.0f) {
    Wave w;
    int n = samplesFor(dur);
    w.resize(n);
    Noise src(seed);
    Svf f;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / sampleRate();
        // Retuned on each sample so that the glide has no steps. It moves by ratios like the one
        // in tone: 900 to 200 Hz passes about 424 Hz halfway.
        f.set(c0 * std::pow(c1 / c0, t / dur), q);
        float x = src.next(), l, b, h;
        f.process(x, &l, &b, &h);
        float v = kind == Filter::Low ? l : kind == Filter::Band ? b : h;
        w.s[static_cast<size_t>(i)] = v * pluckEnvelope(t, attack, tau) * gain;
    }
    return w;
}

// A swell of filtered noise: rises then falls (whooshes, water, wind).
Wave swell(double dur, double c0, double cMid, double c1, double q, uint64_t seed, float gain = 1.0f) {
    Wave w;
    int n = samplesFor(dur);
    w.resize(n);
    Noise src(seed);
    Svf f;
    for (int i = 0; i < n; ++i) {
        // Unlike in tone and noise, t is the fraction of the whole length, so a longer swell
        // stretches the same movement.
        double t = static_cast<double>(i) / n;
        // Two glides joined at the middle: c0 to cMid, then cMid to c1. With 400, 6000 and 2000 Hz
        // the cutoff is about 1549 Hz after a quarter of the time.
        double c = t < 0.5 ? c0 * std::pow(cMid / c0, t * 2) : cMid * std::pow(c1 / cMid, (t - 0.5) * 2);
        f.set(c, q);
        // The sine is squared where it is used, giving half the level at a quarter of the time. It
        // begins and ends at nothing, so a swell can be mixed in anywhere without a click.
        float env = static_cast<float>(std::sin(3.14159265 * t));
        w.s[static_cast<size_t>(i)] = f.band(src.next()) * env * env * gain;
    }
    return w;
}

// A struck metal or glass body: a few inharmonic partials decaying at their own rates.
Wave bell(double f, double dur, double tau, float gain = 1.0f, double brightness = 1.0) {
    // The two tables belong together, one entry per partial. The ratios are not whole numbers,
    // which is what makes the result sound like metal or glass and not like a string.
    static const double ratios[] = {1.0, 2.76, 5.40, 8.93, 13.34};
    static const double weights[] = {1.0, 0.55, 0.35, 0.2, 0.1};
    Wave w;
    int n = samplesFor(dur);
    w.resize(n);
    for (int k = 0; k < 5; ++k) {
        double fk = f * ratios[k];
        // Partials near or above half the sample rate would fold back as false lower tones. At
        // 44100 samples a second the limit would be 19845 Hz, so a 2800 Hz bell would keep its
        // first three.
        if (fk > sampleRate() * 0.45) continue;
        // The fundamental is unaffected because the power is 0 there. A brightness of 0.8 leaves
        // the fifth partial about 41% of its weight.
        double wk = weights[k] * std::pow(brightness, k);
        for (int i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / sampleRate();
            // Higher partials die sooner: the fifth decays with tau / 3.4, so a bell starts bright
            // and ends nearly pure.
            w.s[static_cast<size_t>(i)] += static_cast<float>(sineAt(fk * t) * wk * pluckEnvelope(t, 0.002, tau / (1 + k * 0.6)));
        }
    }
    // The weights add up to 2.2, so halving the sum brings a bell near full scale at gain 1.
    for (float& v : w.s) v *= gain * 0.5f;
    return w;
}

// A plucked string (Karplus-Strong).
Wave pluck(double f, double dur, double damping, uint64_t seed, float gain = 1.0f) {
    Wave w;
    int n = samplesFor(dur);
    w.resize(n);
    // One trip round the line is one period, so the pitch is rounded to a whole number of samples.
    // The minimum of 2 keeps the line usable at very high f.
    int period = std::max(2, static_cast<int>(sampleRate() / f));
    std::vector<float> line(static_cast<size_t>(period));
    Noise src(seed);
    // The string starts as a burst of noise; repeating it at the period's rate is what gives it a
    // pitch.
    for (float& v : line) v = src.next();
    float prev = 0;
    for (int i = 0; i < n; ++i) {
        size_t p = static_cast<size_t>(i % period);
        float cur = line[p];
        // Averaging neighbours wears away the high partials first, and `damping` shortens the
        // whole ring. It must not exceed 1, or the string would grow louder on each trip.
        float out = static_cast<float>((cur + prev) * 0.5 * damping);
        prev = cur;
        line[p] = out;
        w.s[static_cast<size_t>(i)] = cur * gain;
    }
    return w;
}

// A voice-like growl: a buzzing source through two formant band-passes, pitch gliding.
Wave growl(double f0, double f1, double dur, double formant1, double formant2, double roughness, uint64_t seed,
           float gain = 1.0f) {
    Wave w;
    int n = samplesFor(dur);
    w.resize(n);
    Noise src(seed);
    Svf a, b;
    a.set(formant1, 4);
    b.set(formant2, 5);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        // Noise shakes the pitch on each sample, in proportion to `roughness`. At 0.7 the noise is
        // scaled by 0.056 before it alters the frequency.
        double f = f0 * std::pow(f1 / f0, t) * (1 + roughness * 0.08 * src.next());
        double dt = f / sampleRate();
        phase += dt;
        // Breath noise is added ahead of the filters, so both formants shape it together with the
        // buzz.
        float x = sawAt(phase, dt) + static_cast<float>(roughness) * 0.4f * src.next();
        // Peaks at about 36% of the length and is back to zero at about 71%, so a growl of 0.8
        // seconds is heard for roughly 0.57. Allow for that when timing another sound against its
        // end.
        float env = static_cast<float>(std::sin(3.14159265 * std::min(1.0, t * 1.4)));
        w.s[static_cast<size_t>(i)] = (a.band(x) + 0.6f * b.band(x)) * env * gain;
    }
    return w;
}


// The last step of a recipe. The room comes first so that its tail is kept by the trimming, and
// the level is set last so that nothing afterwards alters the peak. Gains inside a recipe
// therefore set just the balance between its parts, while `peak` decides how loud it is beside
// other sounds.
Wave finishSound(Wave w, float peak = 0.85f, float room = 0.0f) {
    if (room > 0) reverb(w, room, 0.4f, 0.4f, false);
    // Trim the silent tail and end on a short fade so nothing clicks.
    int last = w.size() - 1;
    while (last > 0 && std::fabs(w.s[static_cast<size_t>(last)]) < 1e-4f) --last;
    // Leaves 10 ms after the last audible sample for the fade to run over. For an empty wave,
    // `last` is -1 and a short silence results.
    w.resize(last + 1 + samplesFor(0.01));
    fade(w, 0.002, 0.01);
    normalise(w, peak);
    return w;
}

// ---- recipes

Wave thud(double f, uint64_t seed, double len = 0.18) {
    // A falling sine for the body with a brief burst of dull noise for the contact. At f = 80 the
    // body drops from 128 to 80 Hz. The result is not finished, so callers can mix it and must
    // call finishSound themselves.
    Wave w = tone(f * 1.6, f, len, Osc::Sine, 0.002, len * 0.3);
    w.add(noise(len, 900, 200, Filter::Low, 0.8, 0.001, len * 0.15, seed, 0.8f), 0);
    return w;
}

// A dull heel sound with a brighter scuff 4 ms behind it. Pitch moves the filter cutoffs, since
// there is no tone to tune. The wave returned is already finished at peak 0.6, which matters to
// recipes that mix it.
Wave footstep(uint64_t seed, double pitch) {
    Wave w = noise(0.14, 500 * pitch, 180 * pitch, Filter::Low, 1.0, 0.003, 0.035, seed, 1.0f);
    w.add(noise(0.08, 3200 * pitch, 1800 * pitch, Filter::Band, 2.0, 0.001, 0.015, seed + 1, 0.25f), samplesFor(0.004));
    return finishSound(w, 0.6f);
}

// Swells from `low` up to `high` and settles slightly above where it began: 500 and 2600 give an
// end at 600 Hz. Left unfinished for mixing.
Wave whoosh(uint64_t seed, double dur, double low, double high, float gain = 1.0f) {
    return swell(dur, low, high, low * 1.2, 1.2, seed, gain);
}

// Scatters small bells 30 to 80 ms apart. Each rings for up to 0.35 seconds, so they overlap into
// a jingle.
Wave coins(uint64_t seed, int count) {
    Rng rng(seed);
    Wave w;
    double at = 0;
    for (int i = 0; i < count; ++i) {
        w.add(bell(rng.range(2400, 4200), 0.35, 0.09, static_cast<float>(rng.range(0.5, 1.0)), 0.8), samplesFor(at));
        at += rng.range(0.03, 0.08);
    }
    return finishSound(w, 0.75f);
}

// A ringing body and a very short scrape at the same instant. Not finished, so it can serve as one
// part of the lever recipes.
Wave clank(uint64_t seed, double pitch) {
    Wave w = bell(520 * pitch, 0.6, 0.12, 1.0f, 0.9);
    w.add(noise(0.05, 4000, 1500, Filter::Band, 1.5, 0.0005, 0.01, seed, 0.8f), 0);
    return w;
}

Wave creak(uint64_t seed, double dur, double pitch) {
    Wave w;
    int n = samplesFor(dur);
    w.resize(n);
    Noise src(seed);
    Svf f;
    // The narrow resonance stands for the wood and stays fixed; what changes over time is the rate
    // of the clicks that excite it.
    f.set(900 * pitch, 6);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        // The rate wanders between 10 and 130 clicks a second at pitch 1 and so does not reach
        // zero. As t is a fraction of the length, a short creak runs through the same wandering
        // faster.
        double fr = (70 + 60 * std::sin(t * 5.0 + std::sin(t * 13.0))) * pitch;
        double dt = fr / sampleRate();
        phase += dt;
        // Stick-slip: a train of clicks through a resonance.
        float x = sawAt(phase, dt) * 0.7f + 0.3f * src.next();
        float env = static_cast<float>(std::sin(3.14159265 * t));
        w.s[static_cast<size_t>(i)] = f.band(x) * env;
    }
    return w;
}

// A thud and a burst of noise, then nine fragments within the first 0.35 seconds: dull ticks for
// stone, small bells otherwise. Pitch acts on the bells alone.
Wave smash(uint64_t seed, double pitch, bool stone) {
    Rng rng(seed);
    Wave w = thud(stone ? 70 : 110, seed, 0.3);
    w.add(noise(0.5, 6000, 800, Filter::Band, 0.9, 0.001, 0.08, seed + 1, 1.0f), 0);
    for (int i = 0; i < 9; ++i) {
        double at = rng.range(0.02, 0.35);
        Wave bit = stone ? noise(0.06, 2500, 900, Filter::Band, 3, 0.0005, 0.012, seed + 10 + i, 0.6f)
                         : bell(rng.range(900, 2400) * pitch, 0.2, 0.04, 0.5f);
        w.add(bit, samplesFor(at));
    }
    return finishSound(w, 0.9f);
}

// Low rumbling noise with about 14 blips a second, so 0.5 seconds holds 7. Each blip sweeps up to
// 2.2 times its starting pitch, as a bubble does. The length must be more than 0.06 seconds,
// because the blips are placed so that they end within it.
Wave bubbling(uint64_t seed, double dur, double pitch) {
    Rng rng(seed);
    Wave w = noise(dur, 400 * pitch, 300 * pitch, Filter::Low, 1.0, 0.05, dur, seed, 0.3f);
    int blips = static_cast<int>(dur * 14);
    for (int i = 0; i < blips; ++i) {
        double f = rng.range(300, 900) * pitch;
        w.add(tone(f, f * 2.2, 0.06, Osc::Sine, 0.003, 0.025, 0.5f), samplesFor(rng.range(0, dur - 0.06)));
    }
    return finishSound(w, 0.7f);
}

// Random semitones from the two octaves above `base`; with 1200 Hz the highest is about 4530.
// `dur` spreads out the starts and is not the total length: 8 notes over 0.5 seconds begin every
// 62.5 ms, and the last one then rings for up to 0.6 more.
Wave sparkle(uint64_t seed, double dur, double base, int notes) {
    Rng rng(seed);
    Wave w;
    for (int i = 0; i < notes; ++i) {
        double f = base * std::pow(2.0, rng.below(12) / 12.0 + rng.below(2));
        w.add(bell(f, 0.6, 0.15, 0.4f, 0.6), samplesFor(dur * i / notes));
    }
    return w;
}

// Plays the note numbers as bells `step` seconds apart. Each lasts five times tau, so with a small
// step they pile up into a chord. Not finished.
Wave arpeggio(const std::vector<int>& midi, double step, double tau, float gain = 1.0f, double brightness = 0.7) {
    Wave w;
    for (size_t i = 0; i < midi.size(); ++i) w.add(bell(noteFrequency(midi[i]), tau * 5, tau, gain, brightness), samplesFor(step * i));
    return w;
}

// Each beat is a pair, the second 0.17 seconds later, lower and softer. A pair takes 0.31 seconds,
// so `gap` has to be longer than that to keep the beats apart; 0.6 means 100 beats a minute and
// 0.36 about 167.
Wave heartbeat(int beats, double gap, double pitch) {
    Wave w;
    for (int i = 0; i < beats; ++i) {
        w.add(tone(70 * pitch, 45 * pitch, 0.16, Osc::Sine, 0.004, 0.05), samplesFor(i * gap));
        w.add(tone(60 * pitch, 40 * pitch, 0.14, Osc::Sine, 0.004, 0.04, 0.7f), samplesFor(i * gap + 0.17));
    }
    return finishSound(w, 0.8f);
}

// A soft roar with some 30 crackles a second strewn over it, 24 of them in 0.8 seconds. Each
// crackle has its own seed, since identical ones would sound mechanical. The length must exceed
// the 0.02 seconds of one crackle.
Wave fire(uint64_t seed, double dur) {
    Rng rng(seed);
    Wave w = swell(dur, 300, 1200, 400, 0.7, seed, 1.0f);
    for (int i = 0; i < static_cast<int>(dur * 30); ++i)
        w.add(noise(0.02, 5000, 2000, Filter::High, 1, 0.0005, 0.004, seed + 5 + i, static_cast<float>(rng.range(0.2, 0.7))),
              samplesFor(rng.range(0, dur - 0.02)));
    return finishSound(w, 0.8f);
}

Wave zap(uint64_t seed, double dur) {
    Rng rng(seed);
    Wave w;
    w.resize(samplesFor(dur));
    double phase = 0, f = 600;
    Noise src(seed);
    for (int i = 0; i < w.size(); ++i) {
        // Jumps to a new pitch every 400 samples, the first time at sample 0, so the starting
        // value of f is never heard. The phase carries on across the jumps, and the restlessness
        // comes from the pitch alone.
        if (i % 400 == 0) f = rng.range(200, 2400);
        double dt = f / sampleRate();
        phase += dt;
        double t = static_cast<double>(i) / w.size();
        w.s[static_cast<size_t>(i)] = (squareAt(phase, dt) * 0.6f + src.next() * 0.4f) * static_cast<float>(1 - t);
    }
    return finishSound(w, 0.7f);
}

// A major chord broken upwards: base 72 gives the notes 72, 76 and 79. Any fraction in the base is
// dropped. The wave is finished, with some room on it.
Wave chimeUp(double baseMidi) { return finishSound(arpeggio({static_cast<int>(baseMidi), static_cast<int>(baseMidi) + 4, static_cast<int>(baseMidi) + 7}, 0.07, 0.18, 0.8f), 0.7f, 0.25f); }
// The same three notes from the top down, so that the two chimes are heard as opposites.
Wave chimeDown(double baseMidi) { return finishSound(arpeggio({static_cast<int>(baseMidi) + 7, static_cast<int>(baseMidi) + 4, static_cast<int>(baseMidi)}, 0.07, 0.18, 0.8f), 0.7f, 0.25f); }

// A rustle of 0.32 seconds with a small flick just before its end, where the page lands. Returned
// finished at a low peak.
Wave pageTurn(uint64_t seed) {
    Wave w = swell(0.32, 1500, 5000, 2500, 0.6, seed, 0.8f);
    w.add(noise(0.05, 3000, 2000, Filter::High, 1, 0.001, 0.01, seed + 1, 0.5f), samplesFor(0.26));
    return finishSound(w, 0.55f);
}

// One buzzing voice per note, each passed through resonances near 700 and 1150 Hz that give it the
// colour of a sung vowel. The voices are summed in one wave and finished with a strong room.
Wave choir(const std::vector<int>& midi, double dur, uint64_t seed) {
    Wave w;
    int n = samplesFor(dur);
    w.resize(n);
    Noise src(seed);
    for (size_t v = 0; v < midi.size(); ++v) {
        // Filters carry state from sample to sample, so each voice needs a pair of its own.
        Svf a, b;
        a.set(700, 5);
        b.set(1150, 6);
        double f = noteFrequency(midi[v]);
        double phase = 0;
        for (int i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / sampleRate();
            // Vibrato of 0.6% at 5.2 Hz. Adding v shifts each voice by one radian, so they do not
            // waver in step.
            double vib = 1 + 0.006 * std::sin(6.283 * 5.2 * t + v);
            double dt = f * vib / sampleRate();
            phase += dt;
            float x = sawAt(phase, dt) + 0.05f * src.next();
            float env = adsr(t, 0.25, 0.4, 0.8, 0.4, dur - 0.45);
            w.s[static_cast<size_t>(i)] += (a.band(x) + 0.7f * b.band(x)) * env * 0.5f;
        }
    }
    return finishSound(w, 0.7f, 0.4f);
}

// A row of clicks `gap` seconds apart, each a tick of noise with a tiny metallic ring. The seed
// changes from click to click so they are not copies. Not finished.
Wave mechanism(uint64_t seed, int clicks, double gap, double pitch) {
    Wave w;
    for (int i = 0; i < clicks; ++i) {
        w.add(noise(0.03, 3500 * pitch, 1500 * pitch, Filter::Band, 4, 0.0005, 0.006, seed + i, 0.8f), samplesFor(i * gap));
        w.add(bell(1800 * pitch, 0.1, 0.015, 0.3f), samplesFor(i * gap));
    }
    return w;
}

using Recipe = std::function<Wave(uint64_t)>;

// Maps an exact, case-sensitive name to its recipe. The table is built at the first call and
// shared afterwards. Recipes have to return finished waves, because addSound encodes what it gets.
// byKind also fetches "drink", "eat", "door_open" and "trap click" through at(), which throws if
// one of them is removed.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> table = {
        {"foot1", [](uint64_t s) { return footstep(s, 1.0); }},
        {"foot2", [](uint64_t s) { return footstep(s, 0.88); }},
        {"swing", [](uint64_t s) { return finishSound(whoosh(s, 0.26, 500, 2600), 0.7f); }},
        {"evade", [](uint64_t s) { return finishSound(whoosh(s, 0.18, 900, 4200), 0.6f); }},
        {"bow", [](uint64_t s) {
             // The string sounds at once and the arrow's rush follows 20 ms later.
             Wave w = pluck(98, 0.5, 0.996, s, 0.9f);
             w.add(whoosh(s + 1, 0.2, 1500, 5000, 0.6f), samplesFor(0.02));
             return finishSound(w, 0.75f);
         }},
        {"impact", [](uint64_t s) { return finishSound(thud(80, s, 0.25), 0.85f); }},
        {"unarmed", [](uint64_t s) {
             Wave w = thud(95, s, 0.14);
             w.add(noise(0.04, 2500, 1200, Filter::High, 1, 0.0005, 0.008, s + 1, 0.6f), 0);
             return finishSound(w, 0.8f);
         }},
        {"crushing", [](uint64_t s) {
             Wave w = thud(60, s, 0.3);
             w.add(noise(0.2, 1800, 500, Filter::Band, 1.2, 0.001, 0.05, s + 1, 0.7f), 0);
             return finishSound(w, 0.9f);
         }},
        {"slashing", [](uint64_t s) {
             // The whoosh is loudest at 0.08 seconds; blade and body come at 0.10 and 0.11, so the
             // blow is heard to land after the swing.
             Wave w = whoosh(s, 0.16, 1500, 6000, 0.8f);
             w.add(bell(2200, 0.3, 0.06, 0.4f, 0.7), samplesFor(0.1));
             w.add(thud(120, s + 2, 0.1), samplesFor(0.11));
             return finishSound(w, 0.85f);
         }},
        {"piercing", [](uint64_t s) {
             Wave w = noise(0.05, 5000, 2500, Filter::High, 1, 0.0005, 0.01, s, 0.8f);
             w.add(thud(140, s + 1, 0.12), samplesFor(0.01));
             return finishSound(w, 0.8f);
         }},
        {"conflagratory", [](uint64_t s) { return fire(s, 0.6); }},
        {"toxic", [](uint64_t s) { return bubbling(s, 0.5, 1.0); }},
        {"righteous", [](uint64_t s) { return finishSound(arpeggio({76, 79, 84, 88}, 0.03, 0.3, 0.8f, 0.8), 0.75f, 0.35f); }},
        {"necromantic", [](uint64_t s) {
             // The growl falls from 90 to 55 Hz while a quiet saw drops a full octave above it,
             // which makes the sound sink as a whole.
             Wave w = growl(90, 55, 0.8, 400, 900, 0.6, s, 1.0f);
             w.add(tone(220, 110, 0.8, Osc::Saw, 0.05, 0.4, 0.2f), 0);
             return finishSound(w, 0.8f, 0.3f);
         }},
        {"putrifying", [](uint64_t s) {
             Wave w = noise(0.4, 1200, 150, Filter::Low, 6, 0.005, 0.12, s, 1.0f);
             w.add(bubbling(s + 1, 0.3, 0.6), samplesFor(0.05));
             return finishSound(w, 0.8f);
         }},
        {"aetherial", [](uint64_t s) { return finishSound(sparkle(s, 0.5, 1200, 8), 0.7f, 0.5f); }},
        {"crit", [](uint64_t s) {
             Wave w = thud(70, s, 0.3);
             w.add(bell(1400, 0.6, 0.12, 0.6f, 0.8), 0);
             w.add(noise(0.2, 5000, 1000, Filter::Band, 1, 0.001, 0.04, s + 1, 0.8f), 0);
             return finishSound(w, 0.95f);
         }},
        {"combo", [](uint64_t s) {
             Wave w;
             // Three blows of rising pitch (90, 115, 140) on the same 0.09 second step as the
             // notes added below, so each blow coincides with a note.
             for (int i = 0; i < 3; ++i) w.add(thud(90 + 25 * i, s + i, 0.12), samplesFor(i * 0.09));
             w.add(arpeggio({72, 76, 79}, 0.09, 0.1, 0.5f), 0);
             return finishSound(w, 0.85f);
         }},
        {"monster_attack", [](uint64_t s) {
             Wave w = growl(120, 80, 0.35, 500, 1200, 0.7, s, 1.0f);
             // Falls just before the growl dies out at 0.25 seconds, so cry and blow run together.
             w.add(thud(90, s + 1, 0.15), samplesFor(0.2));
             return finishSound(w, 0.85f);
         }},
        {"door_open", [](uint64_t s) {
             Wave w = creak(s, 0.7, 1.0);
             w.add(noise(0.04, 2500, 1000, Filter::Band, 3, 0.0005, 0.01, s + 1, 0.6f), 0);
             return finishSound(w, 0.7f, 0.15f);
         }},
        {"door_close", [](uint64_t s) {
             // The slam comes at 0.28 seconds, as the creak fades out, and the latch 20 ms after
             // it. A longer creak would need both moved.
             Wave w = creak(s, 0.3, 1.2);
             w.add(thud(75, s + 1, 0.3), samplesFor(0.28));
             w.add(noise(0.04, 2500, 1000, Filter::Band, 3, 0.0005, 0.01, s + 2, 0.6f), samplesFor(0.3));
             return finishSound(w, 0.8f, 0.15f);
         }},
        {"locked", [](uint64_t s) { return finishSound(mechanism(s, 4, 0.06, 1.0), 0.7f); }},
        {"key", [](uint64_t s) {
             Wave w = mechanism(s, 2, 0.09, 1.3);
             w.add(bell(2800, 0.3, 0.06, 0.5f), samplesFor(0.05));
             w.add(bell(3300, 0.3, 0.06, 0.4f), samplesFor(0.12));
             return finishSound(w, 0.7f);
         }},
        {"lever", [](uint64_t s) {
             // The three clicks start at 0, 0.05 and 0.10, and the clank at 0.16 marks the end of
             // the travel.
             Wave w = mechanism(s, 3, 0.05, 0.8);
             w.add(clank(s + 5, 0.5), samplesFor(0.16));
             return finishSound(w, 0.75f);
         }},
        {"lever3", [](uint64_t s) {
             // A heavier lever: six slower clicks up to 0.35 seconds over a low rumble, then a
             // deeper clank at 0.45.
             Wave w = mechanism(s, 6, 0.07, 0.6);
             w.add(noise(0.6, 400, 200, Filter::Low, 2, 0.05, 0.3, s + 9, 0.8f), 0);
             w.add(clank(s + 5, 0.4), samplesFor(0.45));
             return finishSound(w, 0.85f, 0.2f);
         }},
        {"breakable", [](uint64_t s) { return smash(s, 1.0, false); }},
        {"vandalism", [](uint64_t s) {
             // smash returns a wave already brought to peak 0.9, so the rumble's gain of 0.8 is
             // set against that. Finishing again levels the mixture.
             Wave w = smash(s, 0.7, true);
             w.add(noise(1.0, 300, 120, Filter::Low, 1, 0.05, 0.4, s + 3, 0.8f), samplesFor(0.1));
             return finishSound(w, 0.9f, 0.2f);
         }},
        {"large_wooden_drop", [](uint64_t s) {
             Wave w = thud(85, s, 0.35);
             w.add(bell(180, 0.4, 0.06, 0.5f, 0.4), 0);
             return finishSound(w, 0.85f, 0.1f);
         }},
        {"click", [](uint64_t s) {
             Wave w = noise(0.03, 4000, 2500, Filter::Band, 3, 0.0003, 0.004, s, 1.0f);
             w.add(tone(1800, 1200, 0.03, Osc::Sine, 0.0005, 0.006, 0.5f), 0);
             return finishSound(w, 0.6f);
         }},
        {"turnpage", [](uint64_t s) { return pageTurn(s); }},
        {"money_get", [](uint64_t s) { return coins(s, 6); }},
        {"metal_get", [](uint64_t s) { return finishSound(clank(s, 1.3), 0.7f); }},
        {"leather_get", [](uint64_t s) { return finishSound(noise(0.12, 1200, 600, Filter::Band, 1.5, 0.01, 0.04, s, 1.0f), 0.55f); }},
        {"leather_drop", [](uint64_t s) { return finishSound(thud(120, s, 0.12), 0.55f); }},
        {"potion_get", [](uint64_t s) {
             Wave w = bell(1900, 0.3, 0.05, 0.7f);
             w.add(bell(2450, 0.3, 0.05, 0.5f), samplesFor(0.04));
             return finishSound(w, 0.55f);
         }},
        {"potion_drop", [](uint64_t s) {
             Wave w = bell(1600, 0.3, 0.05, 0.6f);
             w.add(thud(200, s, 0.08), 0);
             return finishSound(w, 0.55f);
         }},
        {"food_get", [](uint64_t s) { return finishSound(noise(0.15, 2000, 700, Filter::Band, 1.2, 0.01, 0.05, s, 1.0f), 0.5f); }},
        {"food_drop", [](uint64_t s) { return finishSound(thud(150, s, 0.1), 0.5f); }},
        {"fullinventory", [](uint64_t s) { return finishSound(tone(220, 160, 0.25, Osc::Square, 0.005, 0.1, 0.5f), 0.5f); }},
        {"fullinventory2", [](uint64_t s) {
             Wave w = tone(200, 150, 0.15, Osc::Square, 0.005, 0.06, 0.5f);
             w.add(tone(180, 130, 0.2, Osc::Square, 0.005, 0.08, 0.5f), samplesFor(0.16));
             return finishSound(w, 0.5f);
         }},
        {"drink", [](uint64_t s) {
             Wave w;
             // Three swallows 0.22 seconds apart, each a wet burst of noise followed by a short
             // rising tone.
             for (int i = 0; i < 3; ++i) {
                 w.add(noise(0.12, 600, 300, Filter::Low, 4, 0.01, 0.04, s + i, 1.0f), samplesFor(i * 0.22));
                 w.add(tone(300, 500, 0.08, Osc::Sine, 0.005, 0.03, 0.4f), samplesFor(i * 0.22 + 0.03));
             }
             return finishSound(w, 0.7f);
         }},
        {"eat", [](uint64_t s) {
             Wave w;
             for (int i = 0; i < 3; ++i) w.add(noise(0.09, 3000, 1200, Filter::Band, 1.5, 0.002, 0.03, s + i, 1.0f), samplesFor(i * 0.18));
             return finishSound(w, 0.7f);
         }},
        {"fountain", [](uint64_t s) {
             Wave w = swell(1.2, 1500, 3000, 1800, 0.5, s, 0.5f);
             w.add(bubbling(s + 1, 1.0, 1.5), 0);
             return finishSound(w, 0.7f, 0.3f);
         }},
        {"fridge_open", [](uint64_t s) {
             Wave w = thud(110, s, 0.15);
             // Equal start and end pitches make this a steady hum.
             Wave hum = tone(120, 120, 0.8, Osc::Saw, 0.05, 0.5, 0.15f);
             w.add(hum, samplesFor(0.1));
             w.add(swell(0.3, 800, 2500, 1200, 0.7, s + 1, 0.4f), 0);
             return finishSound(w, 0.7f);
         }},
        {"bbq", [](uint64_t s) {
             Wave w = noise(1.0, 6000, 4000, Filter::High, 0.7, 0.05, 0.6, s, 0.6f);
             w.add(fire(s + 1, 0.8), 0);
             return finishSound(w, 0.7f);
         }},
        {"haywire", [](uint64_t s) { return zap(s, 0.45); }},
        {"magicbzzt", [](uint64_t s) {
             Wave w = tone(180, 90, 0.5, Osc::Square, 0.01, 0.25, 0.6f);
             w.add(zap(s, 0.3), 0);
             return finishSound(w, 0.7f);
         }},
        {"levelup", [](uint64_t s) {
             Wave w = arpeggio({60, 64, 67, 72, 76, 79, 84}, 0.07, 0.25, 0.8f, 0.8);
             // Starts as the last of the seven notes, at 0.42 seconds, is about to sound, so the
             // glitter grows out of the top of the run.
             w.add(sparkle(s, 0.8, 1500, 10), samplesFor(0.4));
             return finishSound(w, 0.85f, 0.35f);
         }},
        {"healthlow1", [](uint64_t) { return heartbeat(2, 0.6, 1.0); }},
        {"healthlow2", [](uint64_t) { return heartbeat(2, 0.55, 0.95); }},
        {"healthcritical1", [](uint64_t) { return heartbeat(3, 0.42, 1.05); }},
        {"healthcritical2", [](uint64_t) { return heartbeat(3, 0.4, 1.0); }},
        {"healthcritical3", [](uint64_t) { return heartbeat(4, 0.36, 1.1); }},
        {"manalow1", [](uint64_t) { return chimeDown(76); }},
        {"manalow2", [](uint64_t) { return chimeDown(74); }},
        {"manalow3", [](uint64_t) { return chimeDown(72); }},
        {"manalow4", [](uint64_t) { return chimeDown(71); }},
        {"manalow5", [](uint64_t) { return chimeDown(69); }},
        {"pleasedontgo", [](uint64_t s) {
             Wave w;
             const int notes[] = {76, 74, 71, 69};
             // Each note sags by half a percent and lasts 0.5 seconds against a step of 0.28, so
             // neighbours blend into a sigh.
             for (int i = 0; i < 4; ++i) w.add(tone(noteFrequency(notes[i]), noteFrequency(notes[i]) * 0.995, 0.5, Osc::Triangle, 0.04, 0.3, 0.6f), samplesFor(i * 0.28));
             return finishSound(w, 0.6f, 0.4f);
         }},
        {"naughty", [](uint64_t) {
             Wave w = tone(330, 320, 0.18, Osc::Square, 0.005, 0.1, 0.5f);
             w.add(tone(247, 240, 0.3, Osc::Square, 0.005, 0.15, 0.5f), samplesFor(0.2));
             return finishSound(w, 0.6f);
         }},
        {"prayer", [](uint64_t s) { return choir({57, 60, 64, 69}, 1.6, s); }},
        {"questopen", [](uint64_t s) {
             Wave w = pageTurn(s);
             // The chime begins while the page is still moving. Both parts arrive finished, at
             // peaks 0.55 and 0.7, so the chime leads.
             w.add(chimeUp(72), samplesFor(0.15));
             return finishSound(w, 0.7f);
         }},
        {"questclose", [](uint64_t s) {
             Wave w = pageTurn(s);
             w.add(chimeDown(67), samplesFor(0.1));
             return finishSound(w, 0.7f);
         }},
        {"stairs", [](uint64_t s) {
             Wave w;
             // Four steps, each duller than the last: the pitch goes 1.0, 0.93, 0.86, 0.79, which
             // suggests going down.
             for (int i = 0; i < 4; ++i) w.add(footstep(s + i, 1.0 - 0.07 * i), samplesFor(i * 0.2));
             return finishSound(w, 0.7f, 0.3f);
         }},
        {"teleport", [](uint64_t s) {
             // Tone and noise both sweep upwards, the tone by three octaves, and the sparkle joins
             // after 0.2 seconds.
             Wave w = tone(200, 1600, 0.7, Osc::Sine, 0.05, 0.4, 0.5f);
             w.add(swell(0.8, 400, 6000, 2000, 1.5, s, 0.6f), 0);
             w.add(sparkle(s + 1, 0.6, 1800, 8), samplesFor(0.2));
             return finishSound(w, 0.8f, 0.4f);
         }},
        {"tutorialrespond", [](uint64_t) { return finishSound(arpeggio({79, 84}, 0.09, 0.2, 0.7f), 0.6f, 0.25f); }},
        {"vending", [](uint64_t s) {
             Wave w = tone(90, 140, 0.6, Osc::Saw, 0.05, 0.4, 0.3f);
             w.add(mechanism(s, 5, 0.07, 1.0), samplesFor(0.1));
             // The goods drop once the five clicks, the last at 0.38 seconds, are over.
             w.add(thud(130, s + 7, 0.2), samplesFor(0.6));
             return finishSound(w, 0.75f);
         }},
        {"anvil", [](uint64_t s) {
             Wave w = bell(880, 1.6, 0.5, 1.0f, 0.95);
             w.add(noise(0.05, 6000, 2000, Filter::Band, 1, 0.0005, 0.01, s, 0.8f), 0);
             return finishSound(w, 0.85f, 0.3f);
         }},
        {"tartbury", [](uint64_t s) {
             Wave w = arpeggio({72, 79, 84}, 0.05, 0.15, 0.6f);
             w.add(tone(400, 900, 0.12, Osc::Sine, 0.005, 0.05, 0.6f), 0);
             return finishSound(w, 0.7f, 0.2f);
         }},
        {"herring", [](uint64_t s) {
             Wave w = noise(0.25, 1500, 250, Filter::Low, 5, 0.003, 0.06, s, 1.0f);
             w.add(noise(0.08, 3000, 1500, Filter::Band, 1, 0.001, 0.02, s + 1, 0.5f), samplesFor(0.12));
             w.add(noise(0.2, 1300, 250, Filter::Low, 5, 0.003, 0.05, s + 2, 0.7f), samplesFor(0.18));
             return finishSound(w, 0.75f);
         }},
        {"trap click", [](uint64_t s) {
             Wave w = noise(0.04, 5000, 3000, Filter::Band, 5, 0.0003, 0.005, s, 1.0f);
             w.add(bell(2600, 0.12, 0.02, 0.4f), 0);
             return finishSound(w, 0.65f);
         }},
    };
    return table;
}

// Finds the word anywhere, even inside another word, and minds the case, so callers pass a lowered
// name.
bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// A recipe for a name that has none of its own, chosen by the words in the name and varied by
// its hash, so every monster and spell gets a sound of its kind that is still its own.
Wave byKind(const std::string& rawName, uint64_t seed) {
    // The tests below run in order and the first match decides, so their order is part of the
    // result. "death" has to be tested before "eat", which it contains, and "lightning" before
    // "light".
    std::string name;
    // The cast matters: tolower is undefined for the negative values a plain char can hold.
    for (char c : rawName) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    Rng rng(seed);
    // Varies sounds of one kind by about half an octave either way. Recipes that take no pitch
    // differ through the seed alone.
    double pitch = rng.range(0.7, 1.4);
    if (has(name, "step") || has(name, "foot") || has(name, "walk")) return footstep(seed, pitch);
    if (has(name, "die") || has(name, "death") || has(name, "dead"))
        return finishSound(growl(160 * pitch, 60 * pitch, 0.8, 500, 1100, 0.6, seed), 0.8f, 0.2f);
    if (has(name, "hit") || has(name, "hurt") || has(name, "pain") || has(name, "ouch")) {
        Wave w = growl(260 * pitch, 180 * pitch, 0.25, 700, 1500, 0.4, seed);
        w.add(thud(100, seed + 1, 0.12), 0);
        return finishSound(w, 0.8f);
    }
    // Comes ahead of the elements, so a name such as "icebat" squeaks instead of sparkling.
    if (has(name, "squeak") || has(name, "rat") || has(name, "bat") || has(name, "screech"))
        return finishSound(tone(1800 * pitch, 2600 * pitch, 0.15, Osc::Saw, 0.005, 0.06, 0.6f), 0.6f);
    if (has(name, "fire") || has(name, "flame") || has(name, "burn") || has(name, "pyro")) return fire(seed, 0.7);
    if (has(name, "ice") || has(name, "frost") || has(name, "cold") || has(name, "freez"))
        return finishSound(sparkle(seed, 0.4, 2400, 9), 0.7f, 0.3f);
    if (has(name, "lightning") || has(name, "shock") || has(name, "zap") || has(name, "storm") || has(name, "volt")) return zap(seed, 0.5);
    if (has(name, "poison") || has(name, "acid") || has(name, "toxic") || has(name, "brew") || has(name, "alchem") || has(name, "bubbl"))
        return bubbling(seed, 0.6, pitch);
    if (has(name, "heal") || has(name, "holy") || has(name, "bless") || has(name, "light"))
        return finishSound(arpeggio({72, 76, 79, 84}, 0.05, 0.3, 0.8f), 0.7f, 0.4f);
    if (has(name, "dark") || has(name, "necro") || has(name, "shadow") || has(name, "curse") || has(name, "blood"))
        return finishSound(growl(80 * pitch, 50 * pitch, 0.9, 350, 800, 0.5, seed), 0.75f, 0.35f);
    // Placed before the general words "drop" and "get", so "gold_get" jingles like coins.
    if (has(name, "coin") || has(name, "gold") || has(name, "money")) return coins(seed, 5);
    // Borrows the finished recipe but runs it with this name's seed, so the noise in it differs
    // from that of the plain "drink" sound.
    if (has(name, "drink") || has(name, "potion") || has(name, "gulp")) return recipes().at("drink")(seed);
    if (has(name, "eat") || has(name, "food") || has(name, "munch")) return recipes().at("eat")(seed);
    if (has(name, "door")) return recipes().at("door_open")(seed);
    if (has(name, "forge") || has(name, "smith") || has(name, "hammer") || has(name, "anvil") || has(name, "ingot"))
        return finishSound(clank(seed, pitch), 0.8f, 0.2f);
    if (has(name, "grind") || has(name, "press") || has(name, "tinker") || has(name, "gear") || has(name, "craft"))
        return finishSound(mechanism(seed, 6, 0.06, pitch), 0.7f);
    if (has(name, "still") || has(name, "distil")) return bubbling(seed, 0.8, 0.8);
    if (has(name, "magic") || has(name, "spell") || has(name, "cast") || has(name, "summon") || has(name, "teleport"))
        return finishSound(sparkle(seed, 0.5, 900 * pitch, 7), 0.7f, 0.4f);
    if (has(name, "attack") || has(name, "bite") || has(name, "claw") || has(name, "roar") || has(name, "growl") || has(name, "snarl"))
        return finishSound(growl(130 * pitch, 90 * pitch, 0.4, 450, 1100, 0.7, seed), 0.85f);
    if (has(name, "click") || has(name, "tick") || has(name, "trap")) return recipes().at("trap click")(seed);
    if (has(name, "drop")) return finishSound(thud(140 * pitch, seed, 0.12), 0.55f);
    // Words this short turn up in many names, so they are tried last, after the more telling ones.
    if (has(name, "get") || has(name, "pick")) return finishSound(noise(0.12, 1400, 700, Filter::Band, 1.5, 0.01, 0.04, seed, 1.0f), 0.55f);
    // Anything else: a short struck sound with a pitched body.
    Wave w = thud(110 * pitch, seed, 0.2);
    // The pitch drawn above tunes both the thud and the ring, so unmatched names still differ from
    // one another.
    w.add(bell(700 * pitch, 0.3, 0.06, 0.4f, 0.6), 0);
    return finishSound(w, 0.75f);
}

// Strips the folders and the last extension: "sfx/monsters/ogre1.wav" becomes "ogre1". Folders go
// first, so a dot in a folder name does no harm. Only '/' counts as a separator.
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// Registers a file together with the function that makes it. The strings are captured by value, so
// the function does not depend on the caller's variables. The seed comes from the sound's name and
// not from its path, so one name written to two paths gives the same sound. A name without an
// exact recipe goes to byKind.
void addSound(Catalogue& cat, const std::string& path, const std::string& name) {
    cat.add(path, [path, name](Output& out) {
        uint64_t seed = hashString(name);
        auto it = recipes().find(name);
        Wave w = it != recipes().end() ? it->second(seed) : byKind(name, seed);
        out.write(path, encodeWav(w));
    });
}

}  // namespace

// Sound names the game's code plays itself; each is written as "sfx/<name>.wav" unless the sound
// database maps it to another file.
const std::vector<std::string>& codeSoundNames() {
    // The order has no meaning. A sound the code plays belongs here unless the database names it,
    // as addSoundAssets works from these two sources for named sounds.
    static const std::vector<std::string> names = {
        "anvil", "bbq", "bow", "breakable", "tartbury", "click", "combo", "crit", "door_close", "door_open", "drink",
        "eat", "evade", "foot1", "foot2", "fountain", "fridge_open", "haywire", "healthlow1", "healthlow2",
        "healthcritical1", "healthcritical2", "healthcritical3", "impact", "key", "large_wooden_drop", "levelup",
        "lever", "lever3", "locked", "herring", "magicbzzt", "manalow1", "manalow2", "manalow3", "manalow4",
        "manalow5", "metal_get", "money_get", "monster_attack", "naughty", "pleasedontgo", "prayer", "questclose",
        "questopen", "stairs", "swing", "teleport", "turnpage", "tutorialrespond", "vandalism", "vending", "unarmed",
        "crushing", "slashing", "piercing", "conflagratory", "toxic", "righteous", "necromantic", "putrifying",
        "aetherial", "leather_drop", "leather_get", "potion_drop", "potion_get", "food_drop", "food_get",
        "fullinventory", "fullinventory2",
    };
    return names;
}

void addSoundAssets(Catalogue& cat, const Context& ctx) {
    // The file the skill selection screen opens directly by its name.
    addSound(cat, "sfx/trap click.wav", "trap click");
    // The sound database decides the files; every sound it names is made under the name's recipe.
    std::vector<XmlElement> db = scanDatabases(ctx.sourceDir + "/data/game");
    // Names the database has already placed, so that the loop over codeSoundNames does not give
    // them a second file under the default path.
    std::set<std::string> mapped;
    for (const XmlElement& e : db) {
        if (e.file != "soundfx.xml" || e.name != "sound") continue;
        std::string name = e.attr("name"), wave = e.attr("wave");
        // Entries without a name or a file are skipped, and where a name occurs twice the first
        // entry counts.
        if (name.empty() || wave.empty() || mapped.count(name)) continue;
        mapped.insert(name);
        addSound(cat, wave, name);
    }
    // Fills in the default path for the names the database left out, which is why it must run
    // after the loop above has filled `mapped`.
    for (const std::string& name : codeSoundNames())
        if (!mapped.count(name)) addSound(cat, "sfx/" + name + ".wav", name);
    // Sounds that other databases name by file (a path rather than a sound name).
    for (const XmlElement& e : db)
        for (const auto& [key, value] : e.attrs) {
            // The length test comes first: for a value shorter than four characters, size() - 4
            // would wrap round and compare would throw. It also rejects a bare ".wav". The file's
            // base name then serves as the sound name, so "sfx/anvil.wav" gets the anvil recipe.
            if (value.size() > 4 && value.compare(value.size() - 4, 4, ".wav") == 0) addSound(cat, value, baseName(value));
        }
}

}  // namespace gen
