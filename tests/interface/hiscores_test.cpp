/*
 * Checks the high score list from its text form up to its file. An entry is three lines: name,
 * score and text. The first tests parse, insert and format lists in memory. The fixture tests then
 * go through addHiscore, which reads the file, inserts the entry and writes the result back, so
 * the file and not g_hiscores decides what is kept.
 */
#include "interface/hiscores.h"

#include "platform/platform.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

HiscoreEntry entry(const std::string& name, int score, const std::string& text = "") { return {name, score, text}; }

std::vector<int> scoresOf(const std::vector<HiscoreEntry>& entries) {
    std::vector<int> scores;
    for (const HiscoreEntry& e : entries) scores.push_back(e.score);
    return scores;
}

std::vector<std::string> namesOf(const std::vector<HiscoreEntry>& entries) {
    std::vector<std::string> names;
    for (const HiscoreEntry& e : entries) names.push_back(e.name);
    return names;
}

// A save folder of its own, and g_hiscores left empty.
class HiscoresFile : public testing::Test {
protected:
    // g_hiscores is global, so it is emptied on both sides of a test to keep entries from leaking
    // into the next one.
    void SetUp() override { clearHiscores(); }
    void TearDown() override { clearHiscores(); }
    std::string path() { return getSaveFolder() + "hiscores.txt"; }

    testsupport::TempDir home_;
    testsupport::ScopedEnv homeEnv_{"HOME", home_.path()};
};

}  // namespace

TEST(HiscoresParse, ReadsGroupsOfThreeLinesAsTheyStand) {
    // The name has to be longer than kMaxHiscoreLineBytes, or the case of the cut line would cut
    // nothing.
    const std::string longName(400, 'n');
    struct Case {
        const char* label;
        std::string text;
        std::vector<std::string> names;
        std::vector<int> scores;
    };
    // Lines count strictly in threes, so a leftover of one or two lines is dropped, while three
    // empty lines make one entry with an empty name and score 0. A score is read up to its first
    // non-digit, so "12abc" gives 12 and "lots" gives 0.
    const Case cases[] = {
        {"empty", "", {}, {}},
        {"two entries", "Al\n500\nby a rat\nBo\n300\nby a bat\n", {"Al", "Bo"}, {500, 300}},
        {"no last line break", "Al\n500\nby a rat", {"Al"}, {500}},
        {"seven lines: the seventh is dropped", "A\n1\na\nB\n2\nb\nC\n", {"A", "B"}, {1, 2}},
        {"an incomplete group is dropped", "A\n1\na\nB\n2\n", {"A"}, {1}},
        {"a score that is no number is 0", "A\nlots\na\nB\n12abc\nb\n", {"A", "B"}, {0, 12}},
        {"blanks and a sign as atoi takes them", "A\n  -40\na\nB\n+7\nb\n", {"A", "B"}, {-40, 7}},
        {"a score past the int range is held to it", "A\n99999999999999999999\na\nB\n-99999999999999999999\nb\n",
         {"A", "B"}, {INT_MAX, INT_MIN}},
        {"carriage returns of an editor", "Al\r\n5\r\nby a rat\r\n", {"Al"}, {5}},
        {"empty lines are fields", "\n\n\n", {""}, {0}},
        {"a long line is cut", longName + "\n1\nx\n", {std::string(kMaxHiscoreLineBytes, 'n')}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<HiscoreEntry> entries;
        parseHiscores(c.text, entries);
        EXPECT_EQ(namesOf(entries), c.names) << c.label;
        EXPECT_EQ(scoresOf(entries), c.scores) << c.label;
        // These hold for any input: no carriage return survives in the text, and no text exceeds
        // the line limit.
        for (const HiscoreEntry& e : entries) {
            EXPECT_EQ(e.text.find('\r'), std::string::npos) << c.label;
            EXPECT_LE(e.text.size(), kMaxHiscoreLineBytes) << c.label;
        }
    }
}

TEST(HiscoresInsert, ANewEntryGoesBelowEveryEqualOrHigherScore) {
    struct Case {
        std::vector<int> before;
        int added;
        size_t expectedAt;
    };
    // In 500, 300, 300 a new 300 goes to index 3, below its equals, while 301 passes both and goes
    // to index 1. A tie therefore leaves the earlier entry on top.
    const Case cases[] = {
        {{}, 10, 0},
        {{500, 300, 300}, 300, 3},
        {{500, 300, 300}, 301, 1},
        {{500, 300, 300}, 900, 0},
        {{500, 300, 300}, -5, 3},
    };
    for (const Case& c : cases) {
        std::vector<HiscoreEntry> entries;
        // The old entries share one name, so in a tie the name, not the score, tells which entry
        // is the new one.
        for (int score : c.before) entries.push_back(entry("old", score));
        insertHiscore(entries, entry("new", c.added));
        ASSERT_EQ(entries.size(), c.before.size() + 1);
        EXPECT_EQ(entries[c.expectedAt].name, "new") << c.added;
        EXPECT_EQ(entries[c.expectedAt].score, c.added);
    }
}

TEST(HiscoresFormat, ALineBreakInANameOrTextBecomesASpaceSoTheGroupsHold) {
    // Each break character becomes one space, so "\r\n" leaves two in "by a  rat". An unreplaced
    // break would add a line and shift every later group. Bo's empty text still gets its own line.
    const std::vector<HiscoreEntry> entries = {entry("Al\nthe Bold", 500, "by a\r\nrat"), entry("Bo", -3, "")};
    const std::string text = formatHiscores(entries);
    EXPECT_EQ(text, "Al the Bold\n500\nby a  rat\nBo\n-3\n\n");
    std::vector<HiscoreEntry> back;
    parseHiscores(text, back);
    EXPECT_EQ(namesOf(back), (std::vector<std::string>{"Al the Bold", "Bo"}));
    EXPECT_EQ(scoresOf(back), (std::vector<int>{500, -3}));
}

TEST_F(HiscoresFile, AnAddedEntryJoinsWhatTheFileHoldsAndEveryOlderScoreStays) {
    // Twelve in the file: every one stays, and a new low score is the thirteenth.
    std::vector<HiscoreEntry> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(entry("Hero " + std::to_string(i), 1200 - 100 * i, "by a rat"));
    testsupport::writeFile(path(), formatHiscores(twelve));
    // The list in memory is not the truth: the file is read again.
    g_hiscores = {entry("stale", 99999)};
    addHiscore(entry("Last", 5, "by a bat"));

    std::vector<HiscoreEntry> stored;
    parseHiscores(testsupport::readFile(path()), stored);
    ASSERT_EQ(stored.size(), 13u);
    EXPECT_EQ(stored[0].name, "Hero 0");
    EXPECT_EQ(stored[11].name, "Hero 11");
    EXPECT_EQ(stored[12].name, "Last");
    EXPECT_EQ(stored[12].text, "by a bat");
    EXPECT_EQ(g_hiscores.size(), 13u);
}

TEST_F(HiscoresFile, AMissingFileReadsAsNoEntriesAndTheFirstEntryMakesIt) {
    // A missing file is no error: the list is simply empty, and adding to it creates the file.
    loadHiscores();
    EXPECT_TRUE(g_hiscores.empty());
    addHiscore(entry("First", 40, "by a rat"));
    EXPECT_EQ(testsupport::readFile(path()), "First\n40\nby a rat\n");
}

// An entry added over a file that could not be read would have been the only one written: every
// older score gone.
TEST_F(HiscoresFile, UnreadableFileLossFaultAnEntryAddedOverAnOversizedFileLeavesItAsItWas) {
    // One byte over the limit is enough for the file to be refused.
    const std::string oversized(kMaxHiscoresFileBytes + 1, '7');
    testsupport::writeFile(path(), oversized);
    testing::internal::CaptureStderr();
    addHiscore(entry("Al", 40, "by a rat"));
    const std::string messages = testing::internal::GetCapturedStderr();
    // Comparing inside EXPECT_TRUE keeps a failure from printing the two very long strings.
    EXPECT_TRUE(testsupport::readFile(path()) == oversized);
    // The refusal must not be silent: the message on stderr has to name the file.
    EXPECT_NE(messages.find("hiscores.txt"), std::string::npos) << messages;
}
