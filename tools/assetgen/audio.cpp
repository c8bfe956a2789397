/*
 * Synthesises mono sound and encodes it as 16-bit WAV or Ogg Vorbis. The oscillators are pure
 * functions of a phase the caller advances, while the noise, the filter and the stepping envelope
 * keep state between calls and must be called once per sample, in order. Effects change a wave in
 * place. Envelopes, filter and fades take their rate from the thread's sampleRate(), whereas the
 * reverb and the encoders use the rate stored in the wave, so the two should agree. Mixing may go
 * past -1 to 1; the encoders clamp.
 */
#include "audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gen {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// Smooths a jump at the wrap of the phase, and is 0 except within one sample (dt) on either side
// of it. Before the wrap it rises from 0 to 1, after it from -1 to 0: t 0.05 with dt 0.1 gives
// -0.25. With dt 0 neither branch runs, so nothing is divided by 0.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

// A negative start drops the whole sound. A late end grows the wave: 100 samples added at 50 to a
// wave of 120 make it 150. Samples are paired by index with no rate conversion, so both waves need
// the same rate.
void Wave::add(const Wave& other, int at, float gain) {
    if (at < 0) return;
    if (at + other.size() > size()) resize(at + other.size());
    for (int i = 0; i < other.size(); ++i) s[static_cast<size_t>(at + i)] += other.s[static_cast<size_t>(i)] * gain;
}

namespace {
// One cycle of a sine, sampled finely enough that linear interpolation is inaudible.
struct SineTable {
    static constexpr int kSize = 8192;
    // The extra entry closes the cycle, so that v[i + 1] exists for i = 8191.
    float v[kSize + 1];
    SineTable() {
        for (int i = 0; i <= kSize; ++i) v[i] = static_cast<float>(std::sin(kTwoPi * i / kSize));
    }
};
const SineTable& sineTable() {
    // Built on first use; the language guarantees a single initialisation even if several threads
    // arrive together.
    static const SineTable table;
    return table;
}
}  // namespace

float sineAt(double phase) {
    const SineTable& t = sineTable();
    // Subtracting the floor wraps negative phases too: -0.25 becomes 0.75, entry 6144, where the
    // sine is -1.
    double p = (phase - std::floor(phase)) * SineTable::kSize;
    int i = static_cast<int>(p);
    float f = static_cast<float>(p - i);
    return t.v[i] + (t.v[i + 1] - t.v[i]) * f;
}

// Begins at its lowest point, unlike the sine: -1 at 0, 0 at a quarter, 1 at a half.
float triangleAt(double phase) {
    double p = phase - std::floor(phase);
    return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
}

float sawAt(double phase, double dt) {
    double p = phase - std::floor(phase);
    // The saw falls at the wrap, so the correction is subtracted: phase 0.05 with dt 0.1 gives
    // -0.9 + 0.25 = -0.65.
    return static_cast<float>(2 * p - 1 - polyBlep(p, dt));
}

float squareAt(double phase, double dt, double width) {
    double p = phase - std::floor(phase);
    double v = p < width ? 1.0 : -1.0;
    v += polyBlep(p, dt);
    // q is the phase since the falling edge at width, wrapped: p 0.2 with width 0.5 gives 0.7. The
    // rising edge at 0 adds its correction and this one subtracts it.
    double q = p - width;
    q -= std::floor(q);
    v -= polyBlep(q, dt);
    return static_cast<float>(v);
}

// A xorshift step, in which a state of 0 would stay 0; the + 1 in the constructor starts seed 0 at
// 1.
float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The shift leaves 53 bits, and 9007199254740992 is 2^53, so the product spans 0 to 2 before
    // the 1 is taken off.
    return static_cast<float>((state_ >> 11) * (2.0 / 9007199254740992.0) - 1.0);
}

void Svf::set(double cutoff, double q) {
    // One pass of the Chamberlin filter stays stable while f < about 1 (cutoffs below a sixth
    // of the sample rate); higher cutoffs are held there.
    cutoff = std::clamp(cutoff, 10.0, sampleRate() / 6.0);
    f_ = 2 * std::sin(3.141592653589793 * cutoff / sampleRate());
    // This is damping, the inverse of resonance, and is at most 2. The running low_ and band_ are
    // left alone, so the cutoff can be swept while sound passes.
    q_ = 1.0 / std::max(0.5, q);
}

// The order is part of the filter: low_ takes the old band_, the high output uses the new low_
// with the old band_, and band_ then takes that high output.
void Svf::process(float in, float* low, float* band, float* high) {
    low_ += f_ * band_;
    double h = in - low_ - q_ * band_;
    band_ += f_ * h;
    if (low) *low = static_cast<float>(low_);
    if (band) *band = static_cast<float>(band_);
    if (high) *high = static_cast<float>(h);
}

float adsr(double t, double attack, double decay, double sustain, double release, double gate) {
    auto level = [&](double x) {
        if (x < 0) return 0.0;
        if (x < attack) return x / attack;
        return sustain + (1 - sustain) * std::exp(-(x - attack) / std::max(1e-4, decay));
    };
    if (t < gate) return static_cast<float>(level(t));
    // Release starts from the level actually reached: with attack 0.1 and gate 0.05 it falls from
    // 0.5, not from the sustain level.
    double atGate = level(gate);
    return static_cast<float>(atGate * std::exp(-(t - gate) / std::max(1e-4, release)));
}

// The two factors are the decay over one sample, fixed by the rate in force at construction, so
// build the object inside the RateScope it is used in.
Adsr::Adsr(double attack, double decay, double sustain, double release, double gate)
    : attackN_(std::max(1, samplesFor(attack))), gateN_(samplesFor(gate)), sustain_(sustain),
      decayK_(std::exp(-1.0 / (std::max(1e-4, decay) * sampleRate()))), releaseK_(std::exp(-1.0 / (std::max(1e-4, release) * sampleRate()))) {}

float Adsr::next() {
    int i = i_++;
    if (i < gateN_) {
        if (i < attackN_) {
            level_ = static_cast<double>(i) / attackN_;
        } else {
            above_ *= decayK_;  // the part above the sustain level decays
            level_ = sustain_ + (1 - sustain_) * above_;
        }
    } else {
        // Multiplies whatever level came last, so a gate that ends during the attack releases from
        // there.
        level_ *= releaseK_;
    }
    return static_cast<float>(level_);
}

float pluckEnvelope(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / tau));
}

// Eight combs side by side feed four all-passes in a row. Each buffer is a ring read just before
// the same slot is written, so its length is its delay.
void reverb(Wave& w, float mix, float size, float damping, bool wrap) {
    // Delay lengths in samples at 44.1 kHz, scaled to the wave's rate.
    static const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allpassLengths[] = {556, 441, 341, 225};
    int n = w.size();
    if (n == 0) return;
    // At 22050 Hz a length of 1116 becomes 558; the floor of 1 keeps a slot in every ring.
    auto scaled = [&](int length) { return static_cast<size_t>(std::max(1, length * w.rate / 44100)); };
    auto samples = [&](double seconds) { return static_cast<int>(seconds * w.rate + 0.5); };
    int tail = wrap ? 0 : samples(2.5 * size);
    std::vector<float> in(w.s.begin(), w.s.end());
    in.resize(static_cast<size_t>(n + tail), 0.0f);
    // When wrapping, the reverb first hears the last seconds of the loop, so that at the seam it
    // rings as it would after a full pass.
    int total = n + tail;
    int warm = wrap ? std::min(n, samples(3.0)) : 0;
    std::vector<float> out(static_cast<size_t>(total), 0.0f);
    // Runs from 0.7 to 0.98, always below 1, so the echoes die away.
    float feedback = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
    std::vector<std::vector<float>> combs;
    std::vector<float> combFilter(8, 0.0f);
    std::vector<int> combPos(8, 0);
    for (int l : combLengths) combs.emplace_back(scaled(l), 0.0f);
    std::vector<std::vector<float>> allpasses;
    std::vector<int> apPos(4, 0);
    for (int l : allpassLengths) allpasses.emplace_back(scaled(l), 0.0f);
    for (int j = -warm; j < total; ++j) {
        // With n = 1000 and warm = 200, j = -200 reads sample 800 and j = -1 reads 999. These
        // passes only fill the delay lines; output is stored from j = 0.
        int i = j < 0 ? n + j : j;
        float x = in[static_cast<size_t>(i)] * 0.015f;
        float acc = 0;
        for (int c = 0; c < 8; ++c) {
            std::vector<float>& buf = combs[static_cast<size_t>(c)];
            float y = buf[static_cast<size_t>(combPos[c])];
            // A low pass inside the loop, so each repeat loses more treble; damping 0 leaves the
            // echo as it is.
            combFilter[static_cast<size_t>(c)] = y * (1 - damping) + combFilter[static_cast<size_t>(c)] * damping;
            buf[static_cast<size_t>(combPos[c])] = x + combFilter[static_cast<size_t>(c)] * feedback;
            if (++combPos[c] == static_cast<int>(buf.size())) combPos[c] = 0;
            acc += y;
        }
        for (int a = 0; a < 4; ++a) {
            std::vector<float>& buf = allpasses[static_cast<size_t>(a)];
            float b = buf[static_cast<size_t>(apPos[a])];
            float y = -acc + b;
            buf[static_cast<size_t>(apPos[a])] = acc + b * 0.5f;
            if (++apPos[a] == static_cast<int>(buf.size())) apPos[a] = 0;
            acc = y;
        }
        if (j >= 0) out[static_cast<size_t>(j)] = acc;
    }
    w.resize(total);
    for (int i = 0; i < total; ++i) w.s[static_cast<size_t>(i)] = w.s[static_cast<size_t>(i)] * (1 - mix * 0.5f) + out[static_cast<size_t>(i)] * mix;
}

void saturate(Wave& w, float drive) {
    // The divisor keeps an input of 1 at 1. The drive must not be 0, which would divide by 0.
    for (float& v : w.s) v = std::tanh(v * drive) / std::tanh(drive);
}

void normalise(Wave& w, float peak) {
    float m = 0;
    for (float v : w.s) m = std::max(m, std::fabs(v));
    // A silent or empty wave has no peak to scale and stays as it is.
    if (m <= 0) return;
    float k = peak / m;
    for (float& v : w.s) v *= k;
}

void fade(Wave& w, double in, double out) {
    int a = samplesFor(in), b = samplesFor(out), n = w.size();
    // The first and last samples become 0. Where the two fades overlap, both gains apply.
    for (int i = 0; i < std::min(a, n); ++i) w.s[static_cast<size_t>(i)] *= static_cast<float>(i) / a;
    for (int i = 0; i < std::min(b, n); ++i) w.s[static_cast<size_t>(n - 1 - i)] *= static_cast<float>(i) / b;
}

Bytes encodeWav(const Wave& w) {
    Bytes out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(w.s.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The 36 counts what follows this field before the samples: 4 for WAVE, 24 for the fmt chunk
    // and 8 for the data chunk's header.
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(w.rate));
    u32(static_cast<uint32_t>(w.rate) * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    for (float v : w.s) {
        // Both ends use 32767, so -1 becomes -32767 and the scale is symmetric.
        int s = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return out;
}

Bytes encodeOgg(const Wave& w, float quality) {
    Bytes out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    // A rate or quality the encoder refuses gives empty bytes, which the caller can test for.
    if (vorbis_encode_init_vbr(&vi, 1, w.rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4d75726b);  // a fixed serial keeps the output identical
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    // The headers must go in this order, and the flush below ends their page so that audio starts
    // on a new one, as Ogg Vorbis requires.
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    auto emit = [&]() {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    while (ogg_stream_flush(&os, &page)) emit();
    // Takes out every block that is ready, and writes pages only as they fill; the last, partly
    // filled page waits for the flush at the end.
    auto drain = [&]() {
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) emit();
            }
        }
    };
    const int chunk = 4096;
    for (int pos = 0; pos < w.size(); pos += chunk) {
        int n = std::min(chunk, w.size() - pos);
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i) buffer[0][i] = std::clamp(w.s[static_cast<size_t>(pos + i)], -1.0f, 1.0f);
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    // Zero samples mark the end of input, which lets the encoder release its last blocks; the
    // drain has to follow.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page)) emit();
    // The block and the encoder state refer to vi, so it is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace gen
