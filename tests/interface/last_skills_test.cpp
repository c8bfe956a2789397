#include "interface/last_skills.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// A save folder of its own for each test.
class LastSkillsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // A file another test's load refused forbids writing it: a read of this test's empty
        // save folder gives the permission back.
        loadLastSkills();
        clearLastSkills();
    }
    std::string path() { return getSaveFolder() + "last.txt"; }

    testsupport::TempDir home_;
    testsupport::ScopedEnv homeEnv_{"HOME", home_.path()};
};

std::vector<int> lastSkills() { return std::vector<int>(g_lastSkills, g_lastSkills + kLastSkillCount); }

}  // namespace

TEST(LastSkillsParse, AcceptsOnlySevenDifferentSkills) {
    const std::vector<int> good = {0, 5, 9, 13, 22, 30, 33};
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"0\n5\n9\n13\n22\n30\n33\n", true},
        {"0\n5\n9\n13\n22\n30\n33", true},                  // no final line break
        {"0\r\n5\r\n 9\n13 \n\t22\n30\n33\n", true},        // blanks and carriage returns
        {"0\n5\n9\n13\n22\n30\n33\nnonsense\n-4\n", true},  // only the first seven lines count
        {"", false},
        {"0\n5\n9\n13\n22\n30\n", false},        // short file
        {"0\n5\n9\n13\n22\n30\n\n33\n", false},  // an empty line
        {"0\n5\n9\n13\n22\n30\n34\n", false},    // out of range
        {"0\n5\n9\n13\n22\n30\n-1\n", false},
        {"0\n5\n9\n13\n22\n30\n99999999999999999999\n", false},  // overflow
        {"0\n5\n9\n13\n22\n30\n3x\n", false},                    // not a number
        {"0\n5\n9\n13\n22\n30\n1 2\n", false},
        {"0\n5\n9\n13\n22\n30\n5\n", false},  // a repeat
        {"7\n7\n7\n7\n7\n7\n7\n", false},
    };
    for (const auto& c : cases) {
        int skills[kLastSkillCount] = {-2, -2, -2, -2, -2, -2, -2};
        EXPECT_EQ(parseLastSkills(c.text, skills), c.accepted) << c.text;
        std::vector<int> got(skills, skills + kLastSkillCount);
        if (c.accepted) {
            EXPECT_EQ(got, good) << c.text;
        } else {
            EXPECT_EQ(got, std::vector<int>(kLastSkillCount, -2)) << "rejected text changed the choice: " << c.text;
        }
    }
}

TEST_F(LastSkillsFile, SaveThenLoadRoundTrips) {
    const int chosen[kLastSkillCount] = {1, 4, 8, 16, 25, 27, 31};
    for (int i = 0; i < kLastSkillCount; ++i) g_lastSkills[i] = chosen[i];
    saveLastSkills();
    EXPECT_EQ(testsupport::readFile(path()), "1\n4\n8\n16\n25\n27\n31\n");

    clearLastSkills();
    loadLastSkills();
    EXPECT_EQ(lastSkills(), std::vector<int>(chosen, chosen + kLastSkillCount));
}

TEST_F(LastSkillsFile, MissingFileKeepsTheChoiceAndBadFileClearsIt) {
    g_lastSkills[0] = 3;
    loadLastSkills();  // no file yet
    EXPECT_EQ(g_lastSkills[0], 3);

    testsupport::writeFile(path(), "40\n1\n2\n3\n4\n5\n6\n");
    loadLastSkills();
    EXPECT_FALSE(hasLastSkills());
    EXPECT_EQ(lastSkills(), std::vector<int>(kLastSkillCount, -1));
}

TEST_F(LastSkillsFile, NoChoiceWritesNoFile) {
    saveLastSkills();
    EXPECT_FALSE(testsupport::exists(path()));
}
