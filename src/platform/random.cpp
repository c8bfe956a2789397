/*
 * Draws from two separate generators. gameRand advances g_randState and feeds randomBelow, with
 * scripted values served ahead of it; randomU32 advances g_mt and feeds the remaining draws. An
 * added or dropped draw therefore shifts later results of its own generator only.
 */
#include "platform/random.h"

#include "platform/input.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

namespace {

uint32_t g_randState = 1;
std::mt19937 g_mt;  // default-seeded with 5489, as an unseeded twister must be
float g_gaussianSpare = 0.0f;
bool g_gaussianHasSpare = false;
std::deque<int> g_scriptedRand;

// Takes a long long so that int and unsigned arguments both arrive unchanged.
bool inDrawRange(long long n) { return n >= 1 && n <= 32766; }

// Splits the 32-bit range into n equal buckets and redraws what lies beyond them. For n = 3 a
// bucket is 1431655765 wide, and only 4294967295 gives 3 and is redrawn. n must not be 0.
unsigned rejectionDraw(unsigned n) {
    const uint32_t bucket = 4294967295u / n;
    for (;;) {
        uint32_t r = randomU32() / bucket;
        if (r < n) return r;
    }
}

}  // namespace

int gameRand() {
    if (!g_scriptedRand.empty()) {
        const int value = g_scriptedRand.front();
        g_scriptedRand.pop_front();
        return value;
    }
    // Unsigned arithmetic wraps modulo 2^32. State 1 becomes 2745024, whose bits 16 to 30 give 41.
    g_randState = g_randState * 214013u + 2531011u;
    return static_cast<int>((g_randState >> 16) & 0x7FFF);
}

void gameSrand(uint32_t seed) { g_randState = seed; }

void scriptGameRand(const std::vector<int>& values) {
    g_scriptedRand.clear();
    for (int value : values) g_scriptedRand.push_back(std::clamp(value, 0, kGameRandMax));
}

size_t scriptedGameRandLeft() { return g_scriptedRand.size(); }

void seedRandomGenerators() {
    uint32_t t = getTicksLogged();
    gameSrand(t);
    seedRandomMT(t);
}

void seedRandomMT(uint32_t seed) {
    g_mt.seed(seed);
    // A spare Gaussian value of the old sequence would make the new one depend on what ran before.
    g_gaussianHasSpare = false;
}

uint32_t randomU32() { return static_cast<uint32_t>(g_mt()); }

double randomUnit() { return randomU32() * (1.0 / 4294967295.0); }

int randomBelow(int n) {
    if (!inDrawRange(n)) return 0;
    // For n = 10 the divisor is 3277, so 32767 gives 9 and the result stays below n.
    return gameRand() / (32767 / n + 1);
}

unsigned randomBelowMT(unsigned n) {
    if (!inDrawRange(n)) return 0;
    return rejectionDraw(n);
}

bool oneChanceIn(unsigned n) {
    if (!inDrawRange(n)) return true;
    return rejectionDraw(n) == 0;
}

float randomGaussian(float mean, float stddev) {
    if (g_gaussianHasSpare) {
        g_gaussianHasSpare = false;
        return g_gaussianSpare * stddev + mean;
    }
    float x1, x2, w;
    do {
        x1 = static_cast<float>(2.0 * randomUnit() - 1.0);
        x2 = static_cast<float>(2.0 * randomUnit() - 1.0);
    } while (!polarGaussianScale(x1, x2, w));
    g_gaussianSpare = x2 * w;
    g_gaussianHasSpare = true;
    return (x1 * w) * stddev + mean;
}

bool polarGaussianScale(float x1, float x2, float& scale) {
    // Below 1 the logarithm is negative, which makes the value under the root positive.
    const float w = x1 * x1 + x2 * x2;
    if (w >= 1.0f || w == 0.0f) return false;
    scale = std::sqrt((-2.0f * std::log(w)) / w);
    return true;
}
