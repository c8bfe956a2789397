#pragma once
// Sound for the generator: a mono sample buffer, the building blocks of synthesis (oscillators,
// envelopes, filters, a reverb) and the two file encoders (16-bit WAV, Ogg Vorbis).

#include "image_io.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace gen {

namespace detail {
inline int& rateSlot() {
    static thread_local int rate = 44100;
    return rate;
}
}  // namespace detail

// Samples a second of the sound being made: 44.1 kHz unless a RateScope on this thread says
// otherwise (each job runs on one thread).
inline int sampleRate() { return detail::rateSlot(); }
class RateScope {
public:
    explicit RateScope(int rate) : previous_(detail::rateSlot()) { detail::rateSlot() = rate; }
    ~RateScope() { detail::rateSlot() = previous_; }
    RateScope(const RateScope&) = delete;
    RateScope& operator=(const RateScope&) = delete;

private:
    int previous_;
};

struct Wave {
    std::vector<float> s;  // mono samples, nominally -1..1
    int rate = sampleRate();
    int size() const { return static_cast<int>(s.size()); }
    void resize(int n) { s.resize(static_cast<size_t>(n), 0.0f); }
    // Mixes `other` in at sample `at` with a gain.
    void add(const Wave& other, int at, float gain = 1.0f);
};

inline int samplesFor(double seconds) { return static_cast<int>(seconds * sampleRate() + 0.5); }
inline double noteFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Oscillators: phase in cycles (0..1).
float sineAt(double phase);
float triangleAt(double phase);
// Band-limited sawtooth and square (PolyBLEP) at a phase increment dt (cycles per sample).
float sawAt(double phase, double dt);
float squareAt(double phase, double dt, double width = 0.5);

// Deterministic white noise.
class Noise {
public:
    explicit Noise(uint64_t seed) : state_(seed * 2654435761ull + 1) {}
    float next();  // -1..1
private:
    uint64_t state_;
};

// Two-pole state-variable filter; set the cutoff (Hz) and resonance (0.5 plain .. 10 sharp) as
// often as needed.
class Svf {
public:
    void set(double cutoff, double q);
    // Returns low, band and high pass outputs through the pointers (any may be null).
    void process(float in, float* low, float* band, float* high);
    float low(float in) { float l; process(in, &l, nullptr, nullptr); return l; }
    float band(float in) { float b; process(in, nullptr, &b, nullptr); return b; }
    float high(float in) { float h; process(in, nullptr, nullptr, &h); return h; }
private:
    double f_ = 0.1, q_ = 1, low_ = 0, band_ = 0;
};

// Attack, decay to sustain, release after `gateSeconds`; linear attack, exponential decay.
float adsr(double t, double attack, double decay, double sustain, double release, double gateSeconds);
// The same envelope computed sample by sample without exponentials (one multiply a sample).
class Adsr {
public:
    Adsr(double attack, double decay, double sustain, double release, double gateSeconds);
    float next();

private:
    int attackN_, gateN_, i_ = 0;
    double sustain_, level_ = 0, decayK_, releaseK_, above_ = 1;
};
// Exponential decay from 1 with time constant `tau`, after a short linear attack.
float pluckEnvelope(double t, double attack, double tau);

// A plate-like reverb (combs and all-passes); `wrap` feeds the tail past the end back to the
// beginning, so a looping piece has no seam.
void reverb(Wave& w, float mix, float size, float damping, bool wrap);
// Soft saturation.
void saturate(Wave& w, float drive);
// Scales the wave so its peak is `peak`.
void normalise(Wave& w, float peak);
// Fades in over `in` seconds and out over `out` seconds.
void fade(Wave& w, double in, double out);

Bytes encodeWav(const Wave& w);
// Ogg Vorbis, mono, at the given quality (-0.1 .. 1); the stream serial is fixed, so the bytes
// are the same on every run.
Bytes encodeOgg(const Wave& w, float quality);

}  // namespace gen
