/*
 * Seeds the random generators, calls the name and quote makers, and compares the results with the
 * forms they may take. One fixture loads a single word per list, so the whole set of possible
 * outputs can be written out; the other loads the game's own text file and checks rules that hold
 * for whatever words it has. Most tests run over many seeds, because one seed shows just one of
 * the forms. The makers read the global word lists, so a database has to be parsed first and freed
 * afterwards.
 */
#include "platform/random.h"
#include "support/test_support.h"
#include "world/text_db.h"
#include "world/text_generators.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

namespace {

// One word in each list: every output is fixed by the draws of chance 1/2 (and, for hordes, the
// two numbers).
struct OneWordEach : ::testing::Test {
    // Freeing comes first because parsing appends: a word left from another test would give a list
    // two entries and make the outputs vary.
    void SetUp() override {
        freeTextDB();
        std::string xml = R"(<text><adjective text="Damp"/><architecture text="Hall" plural="Halls"/>
            <noun text="owl" plural="Owls"/><title text="Bold"/><verb text="sing" past="sang"/>
            <startPhoneme text="Gr"/><phoneme text="ob"/></text>)";
        ASSERT_TRUE(parseTextDB("one", xml.data(), xml.size()));
    }
    void TearDown() override { freeTextDB(); }
};

struct DefaultText : ::testing::Test {
    void SetUp() override {
        freeTextDB();
        // Reads the file from the source tree, so these tests do not depend on the working folder.
        std::string xml = testsupport::readFile(testsupport::sourceFolder() + "/data/game/text.xml");
        ASSERT_TRUE(parseTextDB("text.xml", xml.data(), xml.size()));
    }
    void TearDown() override { freeTextDB(); }
};

// The makers draw from two separate generators. Seeding only one would let a result depend on how
// far earlier tests had advanced the other.
void seedBoth(uint32_t seed) {
    gameSrand(seed);
    seedRandomMT(seed);
}

}  // namespace

// The last digit decides, except that 11, 12 and 13 take "th": 21 gives "st" but 11 does not. The
// list goes up to 100, the highest horde number.
TEST(Ordinals, SuffixesOfTheHordeNumbers) {
    const std::pair<int, const char*> cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {10, "th"},
                                                 {11, "th"}, {12, "th"}, {13, "th"}, {20, "th"}, {21, "st"},
                                                 {22, "nd"}, {23, "rd"}, {31, "st"}, {100, "th"}};
    for (const auto& [n, suffix] : cases) EXPECT_STREQ(ordinalSuffix(n), suffix) << n;
}

// Adjective or none, singular or plural, and " of " or none would make eight forms. The two with
// neither adjective nor " of " cannot occur, which leaves the six expected.
TEST_F(OneWordEach, EveryRoomNameFormAndItsDecorationNoun) {
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed < 200; ++seed) {
        seedBoth(seed);
        // Starts with a leftover value to show that makeRoomName overwrites the noun, clearing it
        // when the name has no " of " part.
        std::string noun = "stale";
        std::string name = makeRoomName(noun);
        seen.insert(name);
        EXPECT_EQ(noun.empty(), name.find(" of ") == std::string::npos) << name;
        if (!noun.empty()) EXPECT_EQ(noun, "Owls");
    }
    // Without an adjective the " of " part is always there.
    EXPECT_EQ(seen, (std::set<std::string>{"The Hall of Owls", "The Halls of Owls", "The Damp Hall", "The Damp Halls",
                                           "The Damp Hall of Owls", "The Damp Halls of Owls"}));
}

TEST_F(OneWordEach, QuotesHordesAndRandomNamesAreFixedByTheirDraws) {
    std::set<std::string> quotes, tails;
    for (uint32_t seed = 1; seed < 100; ++seed) {
        seedBoth(seed);
        quotes.insert(makeQuote());
        // The match results point into this string, so it has to stay in a variable while they are
        // read.
        std::string horde = makeHordeName();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(horde, m, std::regex(
            "Lord Vashkel's ([0-9]+)(st|nd|rd|th) (platoon|company|regimen|cohort|flank|brigade), the (.*)")))
            << horde;
        int n = std::stoi(m[1]);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 100);
        EXPECT_EQ(m[2], ordinalSuffix(n));
        tails.insert(m[4]);
        // Start phoneme "Gr", then "ob" twice, then the title and the plural noun. With one word
        // per list no draw can change it.
        EXPECT_EQ(makeRandomName(), "Grobob the Bold Owls");
    }
    // "an" before a vowel.
    EXPECT_EQ(quotes, (std::set<std::string>{"\"The Bold owl\"", "\"He sang like an owl\""}));
    // A title goes with the singular noun and an adjective with the plural. The "owl" of the list
    // appears as "Owl" here, while the quotes above keep it in lower case.
    EXPECT_EQ(tails, (std::set<std::string>{"Bold Owl", "Damp Owls"}));
}

// Mended: a horde's name kept the noun's lower case ("the Magnificent goblet") beside its
// capitalised title or adjective.
TEST(HordeNames, FaultAHordeNameLeftItsNounInLowerCase) {
    freeTextDB();
    // Both noun forms are in lower case here, unlike the fixture's "Owls", so the capital is
    // checked for the plural as well.
    std::string xml = R"(<text><adjective text="Damp"/><noun text="owl" plural="owls"/><title text="Bold"/></text>)";
    ASSERT_TRUE(parseTextDB("lower", xml.data(), xml.size()));
    std::set<std::string> tails;
    for (uint32_t seed = 1; seed < 50; ++seed) {
        seedBoth(seed);
        const std::string horde = makeHordeName();
        // Skips the six characters of ", the " to keep only the tail, such as "Bold Owl".
        tails.insert(horde.substr(horde.find(", the ") + 6));
    }
    freeTextDB();
    EXPECT_EQ(tails, (std::set<std::string>{"Bold Owl", "Damp Owls"}));
}

TEST_F(OneWordEach, TheHordeNumberAndUnitComeFromTwoDrawsOfTheSmallGenerator) {
    seedBoth(5);
    // Takes the two values makeHordeName should meet after the same seed. They are initialised
    // from left to right, so the number's draw comes before the unit's.
    int first = gameRand(), second = gameRand();
    seedBoth(5);
    const char* units[] = {"platoon", "company", "regimen", "cohort", "flank", "brigade"};
    // Integer division turns a draw into a number from 1 up: 327 gives 1, 328 gives 2 and 32767
    // gives 100. In the same way 32767 / 5462 is 5, the last unit.
    int n = first / 328 + 1;
    std::string expected = "Lord Vashkel's " + std::to_string(n) + ordinalSuffix(n) + " " + units[second / 5462] + ", the ";
    // Compares just the beginning, as the tail depends on further draws.
    EXPECT_EQ(makeHordeName().compare(0, expected.size(), expected), 0) << expected;
}

TEST_F(DefaultText, RandomNamesDrawTheTwoMiddlePhonemesIndependently) {
    bool repeated = false, differed = false;
    for (uint32_t seed = 1; seed < 400 && !(repeated && differed); ++seed) {
        seedBoth(seed);
        std::string name = makeRandomName();
        std::string start;
        // Keeps the longest start phoneme that fits, so that if one begins with another the
        // shorter does not leave letters behind in the middle part.
        for (const std::string& s : g_startPhonemes)
            if (name.compare(0, s.size(), s) == 0 && s.size() > start.size()) start = s;
        ASSERT_FALSE(start.empty()) << name;
        std::string middle = name.substr(start.size(), name.find(" the ") - start.size());
        for (const std::string& p : g_phonemes) {
            // The middle is one phoneme written twice, as in "obob".
            if (middle.size() == 2 * p.size() && middle == p + p) repeated = true;
        }
        // An odd length or two unlike halves cannot come from the same phoneme drawn twice.
        if (middle.size() % 2 != 0 || middle.substr(0, middle.size() / 2) != middle.substr(middle.size() / 2)) differed = true;
    }
    EXPECT_TRUE(repeated);
    EXPECT_TRUE(differed);
}

TEST_F(DefaultText, RoomNamesNeverEndInASpaceAndCarryOfExactlyWithTheirNoun) {
    for (uint32_t seed = 1; seed < 300; ++seed) {
        seedBoth(seed);
        std::string noun;
        std::string name = makeRoomName(noun);
        EXPECT_EQ(name.compare(0, 4, "The "), 0) << name;
        EXPECT_NE(name.back(), ' ') << name;
        size_t of = name.find(" of ");
        EXPECT_EQ(noun.empty(), of == std::string::npos) << name;
        // The noun handed back must be all the text after " of ": in "The Damp Hall of Owls" the
        // match is at 13, and the text from 17 on is "Owls".
        if (!noun.empty()) EXPECT_EQ(name.substr(of + 4), noun) << name;
    }
}
