/*
 * Pins down the number sequences and edge cases of two separately seeded generators: a 15-bit one
 * behind gameRand, randomBelow and randomShuffle, and a Mersenne Twister behind randomU32,
 * randomBelowMT, oneChanceIn, randomUnit and randomGaussian. Both keep process-wide state, so the
 * tests seed first and then compare draws with a second run from the same seed. Comparing the next
 * raw draw after a call shows how many draws that call consumed. The last test scans the game's
 * source text instead of drawing numbers.
 */
#include "platform/random.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>
#include <regex>
#include <sstream>
#include <vector>

namespace {

void seedBoth(uint32_t seed) {
    gameSrand(seed);
    seedRandomMT(seed);
}

}  // namespace

// The state before any seeding shows only in a process that has drawn nothing yet.
TEST(Random, BothGeneratorsFollowTheirReferenceSequences) {
    if (testsupport::ranInFreshProcess()) return;
    // Before any seeding: the 15-bit generator starts from state 1, the twister from 5489.
    const int expectedRand[] = {41, 18467, 6334, 26500, 19169};
    for (int v : expectedRand) EXPECT_EQ(gameRand(), v);
    EXPECT_EQ(randomU32(), 3499211612u);
    EXPECT_EQ(randomU32(), 581869302u);

    // Seeding with the starting states must lead back to the same first values, so an unseeded
    // process and one seeded with 5489 and 1 behave alike.
    seedRandomMT(5489);
    EXPECT_EQ(randomU32(), 3499211612u);
    gameSrand(1);
    EXPECT_EQ(gameRand(), 41);
}

// Scripted values are clamped to the generator's range: -3 comes out as 0 and 40000 as 32767.
// Without the upper clamp, randomBelow(100) would give 40000 / 328 = 121, outside its own range.
TEST(Random, ScriptedDrawsComeFirstAndLeaveTheGeneratorWhereItWas) {
    gameSrand(1);
    scriptGameRand({5, -3, 40000});
    EXPECT_EQ(scriptedGameRandLeft(), 3u);
    EXPECT_EQ(gameRand(), 5);
    EXPECT_EQ(gameRand(), 0);
    EXPECT_EQ(randomBelow(100), 99);  // 32767 / 328
    EXPECT_EQ(gameRand(), 41);        // the generator's first value from seed 1
    scriptGameRand({7, 8});
    // A new script replaces what is left of the old one, so 7 and 8 are never drawn. The generator
    // then continues with its second value from seed 1.
    scriptGameRand({9});
    EXPECT_EQ(gameRand(), 9);
    EXPECT_EQ(gameRand(), 18467);
}

// Each call must give its fixed answer, 0 or true, and leave both generators untouched; an extra
// draw would shift every later result of a seeded run.
TEST(Random, OutOfRangeArgumentsAnswerWithoutDrawing) {
    struct Case {
        const char* what;
        bool (*call)();
    };
    const Case cases[] = {
        {"randomBelow(0)", [] { return randomBelow(0) == 0; }},
        {"randomBelow(-5)", [] { return randomBelow(-5) == 0; }},
        {"randomBelow(32767)", [] { return randomBelow(32767) == 0; }},
        {"randomBelowMT(0)", [] { return randomBelowMT(0) == 0; }},
        {"randomBelowMT(32767)", [] { return randomBelowMT(32767) == 0; }},
        {"oneChanceIn(0)", [] { return oneChanceIn(0); }},
        {"oneChanceIn(-1)", [] { return oneChanceIn(static_cast<unsigned>(-1)); }},
        {"oneChanceIn(40000)", [] { return oneChanceIn(40000); }},
    };
    for (const Case& c : cases) {
        seedBoth(77);
        // Note what each generator yields first from this seed, then reseed, so that a draw made
        // inside the call shows up as a different next value.
        int nextRand = gameRand();
        uint32_t nextMt = randomU32();
        seedBoth(77);
        EXPECT_TRUE(c.call()) << c.what;
        EXPECT_EQ(gameRand(), nextRand) << c.what << " consumed a 15-bit draw";
        EXPECT_EQ(randomU32(), nextMt) << c.what << " consumed a twister draw";
    }
}

TEST(Random, RandomBelowDividesOneDrawAndFallsShortAboveHalfTheRange) {
    for (int n : {1, 2, 3, 100, 328, 16384, 20000, 32766}) {
        gameSrand(5);
        std::vector<int> raw;
        for (int i = 0; i < 200; ++i) raw.push_back(gameRand());
        gameSrand(5);
        // The divisor is 32767 / n + 1, in whole numbers. For n = 100 it is 328, so the highest
        // draw gives 32767 / 328 = 99 and the result stays below n.
        for (int i = 0; i < 200; ++i) ASSERT_EQ(randomBelow(n), raw[i] / (32767 / n + 1)) << n;
    }
    // For 20000 the divisor is 32767 / 20000 + 1 = 2, so the largest result is 32767 / 2 = 16383
    // and the values from 16384 to 19999 never occur. Changing the formula to reach them would
    // alter seeded sequences.
    int largest = 0;
    gameSrand(9);
    for (int i = 0; i < 200000; ++i) largest = std::max(largest, randomBelow(20000));
    EXPECT_EQ(largest, 16383);
}

TEST(Random, TwisterDrawsAreUniformAndOneChanceInOneDrawsOnce) {
    seedRandomMT(1234);
    std::vector<int> counts(6, 0);
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        unsigned r = randomBelowMT(6);
        ASSERT_LT(r, 6u);
        ++counts[r];
    }
    // Each of the six values is expected 10000 times, give or take 1000.
    for (int c : counts) EXPECT_NEAR(c, draws / 6, draws / 60);

    seedRandomMT(42);
    randomU32();
    uint32_t second = randomU32();
    seedRandomMT(42);
    // Even a certain outcome uses up one draw, so the next raw value must be the second of the
    // sequence.
    EXPECT_TRUE(oneChanceIn(1));
    EXPECT_EQ(randomU32(), second);

    seedRandomMT(3);
    int hits = 0;
    for (int i = 0; i < 50000; ++i) hits += oneChanceIn(10) ? 1 : 0;
    EXPECT_NEAR(hits, 5000, 400);

    seedRandomMT(8);
    for (int i = 0; i < 1000; ++i) {
        double u = randomUnit();
        ASSERT_GE(u, 0.0);
        // The upper bound is included: callers must allow for exactly 1.0.
        ASSERT_LE(u, 1.0);
    }
}

TEST(Random, GaussianKeepsTheUnscaledSpareForTheNextCall) {
    seedRandomMT(11);
    // Gaussian values are made in pairs: the first call draws from the twister and returns one,
    // the second returns the stored spare.
    float a = randomGaussian(0.0f, 1.0f);
    float b = randomGaussian(0.0f, 1.0f);
    uint32_t afterPair = randomU32();

    seedRandomMT(11);
    EXPECT_FLOAT_EQ(randomGaussian(10.0f, 2.0f), a * 2.0f + 10.0f);
    // The spare is stored before mean and spread are applied, so it takes those of the call that
    // uses it, here -5 and 3.
    EXPECT_EQ(randomGaussian(-5.0f, 3.0f), b * 3.0f + -5.0f);
    // The second call drew nothing: the twister is where the pair left it.
    EXPECT_EQ(randomU32(), afterPair);
}

// An odd number of draws left a spare behind, and the next seeded run began with it.
TEST(Random, FaultReseedingKeptTheGaussianSpareOfTheOldSequence) {
    seedRandomMT(11);
    // This call leaves a spare behind. Unless seeding discards it, the next call would return that
    // spare instead of the first value.
    const float first = randomGaussian(0.0f, 1.0f);
    seedRandomMT(11);
    EXPECT_EQ(randomGaussian(0.0f, 1.0f), first);
    seedRandomMT(11);
    EXPECT_EQ(randomGaussian(0.0f, 1.0f), first);
}

TEST(Random, GaussianHasTheAskedMeanAndSpread) {
    seedRandomMT(2024);
    const int n = 100000;
    double sum = 0, sumSq = 0;
    for (int i = 0; i < n; ++i) {
        double g = randomGaussian(3.0f, 1.5f);
        sum += g;
        sumSq += g * g;
    }
    double mean = sum / n;
    // The spread is the root of the mean square less the squared mean: ideally 11.25 - 9 = 2.25,
    // whose root is 1.5.
    double spread = std::sqrt(sumSq / n - mean * mean);
    EXPECT_NEAR(mean, 3.0, 0.03);
    EXPECT_NEAR(spread, 1.5, 0.03);
}

TEST(Random, GaussianRejectsAPairAtTheCentreInsteadOfDividingByZero) {
    struct Case {
        float x1, x2;
        bool accepted;
    };
    const Case cases[] = {
        {0.0f, 0.0f, false},   // w == 0: the scale would divide by zero
        {1.0f, 0.0f, false},   // on the circle
        {0.8f, 0.7f, false},   // outside it
        {0.6f, 0.0f, true},
        {-0.3f, 0.4f, true},
        {1.0e-23f, 0.0f, false},  // squares to 0 in single precision
    };
    for (const Case& c : cases) {
        float scale = -1.0f;
        EXPECT_EQ(polarGaussianScale(c.x1, c.x2, scale), c.accepted) << c.x1 << ", " << c.x2;
        if (!c.accepted) continue;
        // Accepted pairs have w strictly between 0 and 1, for example 0.36 for (0.6, 0), which
        // makes the logarithm negative and the root real.
        const float w = c.x1 * c.x1 + c.x2 * c.x2;
        EXPECT_TRUE(std::isfinite(scale));
        EXPECT_FLOAT_EQ(scale, std::sqrt(-2.0f * std::log(w) / w));
    }
}

TEST(Random, ShuffleIsAPermutationDrivenByTheGameGenerator) {
    std::vector<int> v(20);
    std::iota(v.begin(), v.end(), 0);
    gameSrand(99);
    randomShuffle(v.begin(), v.end());
    std::vector<int> w(20);
    std::iota(w.begin(), w.end(), 0);
    gameSrand(99);
    randomShuffle(w.begin(), w.end());
    EXPECT_EQ(v, w);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i);
    // Guards against a shuffle that does nothing, which would pass the checks above.
    EXPECT_NE(v, sorted);
    std::vector<int> empty;
    randomShuffle(empty.begin(), empty.end());
}

// The formulas divide by fixed numbers that assume 0..32767; the platform's rand() goes to 2^31.
TEST(Random, NoGameCodeCallsThePlatformGenerator) {
    // The character before the name may not be a letter, digit, underscore, dot or '>', so
    // gameSrand( and member calls do not match, while rand(, srand( and std::rand( do.
    const std::regex platformCall(R"((^|[^A-Za-z0-9_.>])(std::)?s?rand\s*\(|random_shuffle)");
    std::vector<std::string> sources = testsupport::gameSourceFiles();
    // With no files found, the scan would pass without having checked anything.
    ASSERT_FALSE(sources.empty());
    std::vector<std::string> offenders;
    for (const std::string& path : sources) {
        std::ifstream in(path);
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            std::string code = line.substr(0, line.find("//"));
            if (std::regex_search(code, platformCall)) offenders.push_back(path + ":" + std::to_string(number) + ": " + line);
        }
    }
    std::ostringstream report;
    for (const std::string& o : offenders) report << o << "\n";
    EXPECT_TRUE(offenders.empty()) << report.str();
}
