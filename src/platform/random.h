#pragma once
// The game's two random generators. `gameRand` is a 15-bit linear congruential generator
// (0..32767) that many formulas divide by fixed numbers, so its range must not depend on the
// platform; nothing in the game calls the C library's rand(). The Mersenne Twister serves the
// uniform, one-in-n and Gaussian draws. Both start from fixed seeds until start-up seeds them
// from the clock, so draws made before that are the same on every run. Game thread only.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

constexpr int kGameRandMax = 32767;

// The next value of the 15-bit generator, 0..32767.
int gameRand();
// Sets the 15-bit generator's state (1 at start).
void gameSrand(uint32_t seed);
// For tests: gameRand() returns these values first, in order (each clamped to 0..32767), and then
// goes on from its state, which the scripted draws leave alone. A new script replaces the rest of
// the old one.
void scriptGameRand(const std::vector<int>& values);
// Scripted values not drawn yet.
size_t scriptedGameRandLeft();

// Seeds both generators from the tick count (through the time wrapper).
void seedRandomGenerators();
// Also forgets the spare value of the Gaussian draws.
void seedRandomMT(uint32_t seed);
// The next Mersenne Twister output; seeds itself with 5489 when never seeded.
uint32_t randomU32();
// randomU32() / 4294967295: 0 and 1 both possible.
double randomUnit();

// gameRand() / (32767 / n + 1) for 1 <= n <= 32766 (slightly uneven, and short of n - 1 for
// n above 16384); 0 without drawing otherwise.
int randomBelow(int n);
// Uniform 0..n-1 from the twister by rejection for 1 <= n <= 32766; 0 without drawing otherwise.
unsigned randomBelowMT(unsigned n);
// True with chance 1 in n (the same draw as randomBelowMT(n) == 0); true without drawing for n
// outside 1..32766, so a chance of 0 always succeeds.
bool oneChanceIn(unsigned n);
// mean + stddev * a standard normal value (polar Box-Muller in single precision, the second
// value of each pair kept unscaled for the next call).
float randomGaussian(float mean, float stddev);
// The polar method's accept step for a pair drawn in [-1, 1]: false outside the unit circle and
// at its centre (where the scale would divide by zero); otherwise true with `scale` set to
// sqrt(-2 ln w / w), w being the pair's squared length.
bool polarGaussianScale(float x1, float x2, float& scale);

// The standard library's classic shuffle, driven by gameRand() instead of the platform's rand().
template <class RandomIt>
void randomShuffle(RandomIt first, RandomIt last) {
    if (first == last) return;
    for (RandomIt i = first + 1; i != last; ++i) {
        auto span = (i - first) + 1;
        std::iter_swap(i, first + gameRand() % span);
    }
}
