/*
 * Checks how tuning XML becomes one table of ints and one of floats per difficulty, how lookups
 * read them, and how bad or missing values stop a load. The tables are globals, so the tests that
 * fill them use a fixture that empties them on both sides. Some tests hand XML text straight to
 * the parser, while others damage the game's own file and run the whole load. Failures are judged
 * by the text captured from stderr, so the wording of those messages is part of what is tested.
 */
#include "world/tweak_db.h"
#include "world/tweak_ranges.h"
#include "support/test_support.h"
#include "support/tweak_difficulty.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>

namespace {

// Entries left by one test would otherwise satisfy or spoil the lookups of the next.
struct FreshTweaks : ::testing::Test {
    void SetUp() override { clearTweakDB(); }
    void TearDown() override { clearTweakDB(); }
    // Nothing is opened here: the path only labels messages, and it is the same one the real load
    // reports.
    bool parse(const std::string& xml) { return parseTweakDB("game//tweakDB.xml", xml.data(), xml.size()); }
};

}  // namespace

// Tag and attribute names are matched without regard to case, so HARD, Easy and TWEAK all count.
// An entry outside a section goes to all three difficulties.
TEST_F(FreshTweaks, SectionsOverrideTheDefaultsForTheirDifficultyAlone) {
    ASSERT_TRUE(parse(R"(<any>
        <tweak name="x" ival="3"/>
        <HARD><tweak name="x" ival="5"/></HARD>
        <tweak name="y" ival="1" fval="0.5"/>
        <Easy><TWEAK NAME="y" IVAL="2"/></Easy>
        <medium><tweak fval="2.5" name="z"/></medium>
        <tweak name="z" ival="7" fval="1.5"/>
        <tweak ival="9"/>
        <tweak name="a" NAME="b" ival="4" IVAL="6" extra="ignored"/>
      </any>)"));
    struct Case {
        const char* name;
        int ints[3];
        float floats[3];
    };
    // The arrays run easy, medium, hard. The Easy entry for y gives no fval, so easy reads 0.0 and
    // not the default 0.5: an override replaces both values. For z the default follows the medium
    // entry and overwrites it, so the later entry wins.
    const Case cases[] = {
        {"x", {3, 3, 5}, {0.0f, 0.0f, 0.0f}},
        {"y", {2, 1, 1}, {0.0f, 0.5f, 0.5f}},
        {"z", {7, 7, 7}, {1.5f, 1.5f, 1.5f}},
        {"", {9, 9, 9}, {0.0f, 0.0f, 0.0f}},
        {"b", {6, 6, 6}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(g_tweakInts[d][c.name], c.ints[d]) << c.name << " difficulty " << d;
            EXPECT_FLOAT_EQ(g_tweakFloats[d][c.name], c.floats[d]) << c.name << " difficulty " << d;
        }
    }
    // With case ignored, name and NAME are one attribute and the later value, b, is kept. Asking
    // with count matters, since indexing would create the entry being looked for.
    EXPECT_EQ(g_tweakInts[0].count("a"), 0u);
    // The value -1 stands for being in no section; anything else would mean a section was left
    // open after the parse.
    EXPECT_EQ(g_tweakSection, -1);
}

TEST_F(FreshTweaks, LookupsReadTheTableOfTheDifficultySet) {
    ASSERT_TRUE(parse(R"(<t><easy><tweak name="x" ival="1" fval="0.5"/></easy><hard><tweak name="x" ival="3" fval="1.5"/></hard></t>)"));
    EXPECT_EQ(getTweakInt("x"), 1);
    {
        // Holds only to the end of the block; the lookup after it must read the easy value 1
        // again.
        testsupport::ScopedTweakDifficulty hard(2);
        EXPECT_EQ(getTweakInt("x"), 3);
        EXPECT_FLOAT_EQ(getTweakFloat("x"), 1.5f);
    }
    EXPECT_EQ(getTweakInt("x"), 1);
}

// No difficulty is set here, so Gold reads 10 and not the 99 of the hard section. Unlike tags, the
// names of values keep their case, so gold is a different name.
TEST_F(FreshTweaks, LookupsWithoutAGameReadTheEasyTableByExactName) {
    ASSERT_TRUE(parse(R"(<t><tweak name="Gold" ival="10" fval="0.25"/><hard><tweak name="Gold" ival="99"/></hard></t>)"));
    EXPECT_EQ(getTweakInt("Gold"), 10);
    EXPECT_FLOAT_EQ(getTweakFloat("Gold"), 0.25f);
    // A missing name reads 0 and leaves the table as the file made it.
    EXPECT_EQ(getTweakInt("gold"), 0);
    EXPECT_EQ(g_tweakInts[0].count("gold"), 0u);
    EXPECT_FLOAT_EQ(getTweakFloat("nothing"), 0.0f);
    EXPECT_EQ(g_tweakFloats[0].count("nothing"), 0u);
    EXPECT_EQ(getTweakInt(nullptr), 0);
}

// A lookup that stored a zero for a missing name would make the entry look present to the check.
// Because 0 lies inside the range of this value, the gap would then pass unnoticed.
TEST_F(FreshTweaks, ALookupOfAMissingValueDoesNotHideItFromTheCheck) {
    // Every value the code reads at the low end of its range, but "max shops", for which 0 would do.
    std::map<std::string, std::pair<double, double>> values;
    // A name can have a row of each kind, so both share one pair: first becomes the ival and
    // second the fval. A kind without a row stays 0.
    for (size_t i = 0; i < kTweakRangeCount; ++i) {
        const TweakRange& range = kTweakRanges[i];
        auto& value = values[range.name];
        (range.kind == TweakKind::Int ? value.first : value.second) = range.minimum;
    }
    std::string xml = "<t>";
    for (const auto& entry : values) {
        if (entry.first == "max shops") continue;
        xml += "<tweak name=\"" + entry.first + "\" ival=\"" + std::to_string(static_cast<int>(entry.second.first)) +
               "\" fval=\"" + std::to_string(entry.second.second) + "\"/>";
    }
    // The parse succeeds even with an entry absent; finding absent values is the work of
    // checkTweakDB.
    ASSERT_TRUE(parse(xml + "</t>"));
    // This lookup must stay ahead of the check, as it is the step that could fill the gap.
    EXPECT_EQ(getTweakInt("max shops"), 0);
    EXPECT_EQ(g_tweakInts[0].count("max shops"), 0u);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(checkTweakDB("tweaks"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("lacks the tuning value \"max shops\""), std::string::npos);
}

// Values outside 0 to 2 fall back to 0 and are not clamped to the nearest: 3 gives 0, not 2.
TEST(TweakTable, DifficultiesOutsideTheThreeReadTheEasyTable) {
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {1 << 30, 0}};
    for (const auto& c : cases) EXPECT_EQ(tweakTableIndex(c[0]), c[1]) << c[0];
}

TEST_F(FreshTweaks, MalformedFilesFailWithAMessageNamingTheFile) {
    // In turn: no document at all, tags left open, a section closed by the wrong tag, and an
    // attribute repeated in the same spelling.
    const char* bad[] = {"", "<t><tweak name='a' ival='1'>", "<t><easy></t>", "<t><tweak name='a' name='b'/></t>"};
    for (const char* xml : bad) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(xml)) << xml;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("game//tweakDB.xml"), std::string::npos) << xml;
        // The third input fails inside easy, so the failure path has to reset the section too.
        EXPECT_EQ(g_tweakSection, -1) << xml;
    }
}

TEST_F(FreshTweaks, MissingFileFailsWithAMessageNamingIt) {
    std::string errors;
    EXPECT_FALSE(testsupport::loadFromEmptyFolder(loadTweakDB, errors));
    EXPECT_NE(errors.find("game//tweakDB.xml"), std::string::npos);
}

// The names come from literal arguments in the source itself, so a new lookup without a range row
// fails here.
TEST(TweakRanges, EveryNameTheCodeReadsHasARowOfItsKind) {
    const struct {
        const char* reader;
        TweakKind kind;
    } readers[] = {{"getTweakInt", TweakKind::Int}, {"getTweakFloat", TweakKind::Float}};
    size_t scanned = 0;
    for (const auto& r : readers) {
        const std::set<std::string> names = testsupport::literalArgumentsInSource(r.reader);
        scanned += names.size();
        for (const std::string& name : names) {
            EXPECT_NE(findTweakRange(name, r.kind), nullptr)
                << r.reader << "(\"" << name << "\") has no row in kTweakRanges (tweak_ranges.cpp)";
        }
    }
    // With nothing scanned the loop above would pass without checking anything.
    EXPECT_GT(scanned, 0u) << "the scan of the code found no tuning value read";
    std::set<std::pair<std::string, TweakKind>> seen;
    for (size_t i = 0; i < kTweakRangeCount; ++i) {
        const TweakRange& row = kTweakRanges[i];
        EXPECT_LE(row.minimum, row.maximum) << row.name;
        // The key is name plus kind: one Int row and one Float row may share a name, two Int rows
        // may not.
        EXPECT_TRUE(seen.insert({row.name, row.kind}).second) << row.name << " has two rows";
        if (row.kind == TweakKind::Int) {
            // A limit with a fraction changes in the cast, as 1.5 becomes 1, and fails the
            // comparison.
            EXPECT_EQ(row.minimum, static_cast<int>(row.minimum)) << row.name;
            EXPECT_EQ(row.maximum, static_cast<int>(row.maximum)) << row.name;
        }
    }
}

TEST_F(FreshTweaks, DefaultDatabaseHoldsEveryValueInRangeForEveryDifficulty) {
    testsupport::GameWorkingFolder folder;
    ASSERT_TRUE(loadTweakDB());
    // The treasure ranges lie inside the roll and do not overlap.
    const char* kinds[] = {"weapon", "armour", "ring", "ammo", "potion", "lockpick", "mushroom", "wand", "food"};
    for (int d = 0; d < 3; ++d) {
        // One slot per result of the roll, -1 while unclaimed. Slots may stay unclaimed.
        std::vector<int> owner(g_tweakInts[d]["treasure roll size"], -1);
        for (int k = 0; k < 9; ++k) {
            int lo = g_tweakInts[d][std::string(kinds[k]) + " roll min"];
            int hi = g_tweakInts[d][std::string(kinds[k]) + " roll max"];
            // These three stop the test at once because lo and hi index owner below.
            ASSERT_LE(0, lo) << kinds[k];
            ASSERT_LE(lo, hi) << kinds[k];
            ASSERT_LT(hi, static_cast<int>(owner.size())) << kinds[k];
            // If weapon held 0 to 3 and armour 3 to 5, slot 3 would already contain 0 and armour
            // would be reported at 3.
            for (int r = lo; r <= hi; ++r) {
                EXPECT_EQ(owner[r], -1) << kinds[k] << " overlaps at " << r;
                owner[r] = k;
            }
        }
    }
}

// A tuning file with entries missing, renamed or garbled used to start a game with no stairs and a
// zero or negative experience table; now the load stops and names the file, the entry and the range.
TEST_F(FreshTweaks, MissingRenamedOrGarbledValuesTheCodeReadsFailTheLoad) {
    testsupport::GameWorkingFolder folder;
    const std::string good = testsupport::readFile("game/tweakDB.xml");
    const std::string stairs = R"(<tweak name="numstairs" ival="2"/>)";
    // Were the line not found, the replace below would get npos and throw.
    ASSERT_NE(good.find(stairs), std::string::npos);
    struct Case {
        const char* replacement;  // for the numstairs line
        const char* expected;
    };
    // The number 4294967298 is 2^32 + 2, so cut to 32 bits it would be 2 and pass as 1 to 4. The
    // third message includes the entry's position in the XML, so text added above the entry
    // changes it.
    const Case cases[] = {
        {"", R"(lacks the tuning value "numstairs" (ival) on the easy difficulty; it must be a whole number from 1 to 4)"},
        {R"(<tweak name="num stairs" ival="2"/>)", R"(lacks the tuning value "numstairs")"},
        {R"(<tweak name="numstairs" fval="2"/>)", R"(line 11: <tweak> "numstairs" ival is missing; it must be a whole number from 1 to 4)"},
        {R"(<tweak name="numstairs" ival="two"/>)", R"(<tweak> "numstairs" ival is "two"; it must be a whole number from 1 to 4)"},
        {R"(<tweak name="numstairs" ival="0"/>)", R"(<tweak> "numstairs" ival is "0")"},
        {R"(<tweak name="numstairs" ival="4294967298"/>)", R"(<tweak> "numstairs" ival is "4294967298")"},
        {R"(<hard><tweak name="numstairs" ival="-1"/></hard>)", R"(<tweak> "numstairs" ival is "-1")"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        bad.replace(bad.find(stairs), stairs.size(), c.replacement);
        testsupport::writeFile("game/tweakDB.xml", bad);
        // Values of the previous case could otherwise stand in for the missing one.
        clearTweakDB();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(loadTweakDB()) << c.replacement;
        const std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("game//tweakDB.xml"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.replacement << "\n" << message;
    }
    // Garbled floats too.
    const std::string scale = R"(<tweak name="box muller std dev" fval="1.0"/>)";
    ASSERT_NE(good.find(scale), std::string::npos);
    // nan compares false with both limits, so a plain below-or-above test would let it through.
    // 1e39 is well formed but exceeds the largest float, about 3.4e38. The empty string makes an
    // fval that is present but holds no number.
    for (const char* value : {"nan", "-1", "1e39", ""}) {
        std::string bad = good;
        bad.replace(bad.find(scale), scale.size(), std::string(R"(<tweak name="box muller std dev" fval=")") + value + "\"/>");
        testsupport::writeFile("game/tweakDB.xml", bad);
        clearTweakDB();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(loadTweakDB()) << value;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(R"("box muller std dev" fval is ")" + std::string(value)),
                  std::string::npos)
            << value;
    }
}

// Entries no code reads were stored through atoi and atof: a huge number overflowed them, which
// is undefined. Now every value is checked, and one that is not a number of its type fails the
// load with its message.
TEST_F(FreshTweaks, FaultUnreadEntriesWereStoredUncheckedAndAHugeOneOverflowed) {
    // The first two rows are the ends of a 32-bit int and must load exactly; the 20-digit rows do
    // not fit 64 bits either. 12abc shows that trailing text is refused, and the last row that an
    // entry with neither value loads and reads 0.
    struct Case {
        const char* entry;
        bool loads;
        int ival;
        float fval;
    } cases[] = {
        {R"(<tweak name="unused" ival="-2147483648"/>)", true, -2147483647 - 1, 0.0f},
        {R"(<tweak name="unused" ival="2147483647" fval="-3.5"/>)", true, 2147483647, -3.5f},
        {R"(<tweak name="unused" ival="99999999999999999999"/>)", false, 0, 0.0f},
        {R"(<tweak name="unused" ival="-99999999999999999999"/>)", false, 0, 0.0f},
        {R"(<tweak name="unused" ival="12abc"/>)", false, 0, 0.0f},
        {R"(<tweak name="unused" fval="1e999"/>)", false, 0, 0.0f},
        {R"(<tweak name="unused" fval="lots"/>)", false, 0, 0.0f},
        {R"(<tweak name="unused"/>)", true, 0, 0.0f},
    };
    for (const Case& c : cases) {
        clearTweakDB();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(parse(std::string("<tweaks>") + c.entry + "</tweaks>"), c.loads) << c.entry;
        // Fetched on every pass, since googletest allows one stderr capture at a time.
        const std::string message = ::testing::internal::GetCapturedStderr();
        if (!c.loads) {
            EXPECT_NE(message.find("<tweak> \"unused\""), std::string::npos) << message;
            continue;
        }
        EXPECT_EQ(getTweakInt("unused"), c.ival) << c.entry;
        EXPECT_EQ(getTweakFloat("unused"), c.fval) << c.entry;
    }
}
