/*
 * Checks the template database: how XML becomes templates in g_manTemplates, how a spell picks one
 * by id, and which level squares the chosen one strikes. Most tests feed literal XML through the
 * fixture's parse, then read the global list or pass a template to the placement functions. The
 * later tests cover refused input and the cross-check of spells against templates. Templates and
 * spells are both global state, so what one test loads has to be freed before the next.
 */
#include "creatures/man_template_db.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/random.h"
#include "support/malformed_input.h"
#include "support/picture_fixtures.h"
#include "support/test_support.h"
#include "world/spell_db.h"

namespace {

// The parsed templates live in a global list, so TearDown empties it even when an ASSERT ends a
// test early; the exact list sizes expected below depend on that. The source name "test" is also
// the one the refusal test hands to its helper.
struct ManTemplateTest : testing::Test {
    void TearDown() override { freeManTemplateDB(); }
    static bool parse(const std::string& xml) { return parseManTemplateDB("test", xml.data(), xml.size()); }
};

// Copies the cells to ints so they compare with a plain list. They run row by row from the top: 0
// is clear, 1 comes from '@' and 2 from '#', the anchor.
std::vector<int> cellsOf(const ManTemplate& t) { return std::vector<int>(t.cells.begin(), t.cells.end()); }

using Squares = std::vector<std::pair<int, int>>;

}  // namespace

// With width 3, "#.@" gives 2, 0, 1, then "@x" gives 1, 0, 0 because x is unknown and the third
// column is not given. "@@@@@" is cut to three cells, its upper-case tag still counting as a row,
// and the fourth row stays 0, 0, 0.
TEST_F(ManTemplateTest, RowsSetCellsByCharacterAndLeaveTheRestClear) {
    ASSERT_TRUE(parse(R"(<templates><template name="4" width="3" height="4" affectsPlayer="7" art="a.png" icon="i.png">
        <row text="#.@"/>
        <row text="@x"/>
        <ROW text="@@@@@"/>
      </template></templates>)"));
    ASSERT_EQ(g_manTemplates.size(), 1u);
    const ManTemplate& t = *g_manTemplates[0];
    EXPECT_EQ(t.id, 4);
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 4);
    // The attribute says 7 but 1 is stored: the value is kept as a flag, not as a number.
    EXPECT_EQ(t.affectsPlayer, 1);
    EXPECT_EQ(t.art, "a.png");
    EXPECT_EQ(t.icon, "i.png");
    // Other characters, short rows and rows never given leave cells clear.
    EXPECT_EQ(cellsOf(t), (std::vector<int>{2, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0}));
    // Starting from -1 shows that findAnchor wrote both outputs, since the right answer here is
    // column 0, row 0.
    int c = -1, r = -1;
    ASSERT_TRUE(t.findAnchor(&c, &r));
    EXPECT_EQ(std::make_pair(c, r), std::make_pair(0, 0));
}

TEST_F(ManTemplateTest, FaultRowsPastTheHeightOrOutsideATemplateAreIgnored) {
    ASSERT_TRUE(parse(R"(<templates><row text="###"/>
        <template name="1" width="2" height="1"><row text="@#"/><row text="##"/><row text="##"/></template>
        <row text="..."/></templates>)"));
    ASSERT_EQ(g_manTemplates.size(), 1u);
    EXPECT_EQ(cellsOf(*g_manTemplates[0]), (std::vector<int>{1, 2}));
}

// A zero or absent size drops that one template and the parse still succeeds, unlike the negative
// size in the malformed cases below, which refuses the file.
TEST_F(ManTemplateTest, FaultATemplateWithoutWidthOrHeightIsSkipped) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(parse(R"(<templates><template name="1" width="0" height="2"><row text="#"/></template>
        <template name="2" width="2"/><template name="3" width="1" height="1"><row text="#"/></template></templates>)"));
    std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("<template> 1 is 0 by 2"), std::string::npos) << warnings;
    ASSERT_EQ(g_manTemplates.size(), 1u);
    EXPECT_EQ(g_manTemplates[0]->id, 3);
}

TEST_F(ManTemplateTest, SpellsGetTheLastTemplateOfAnIdOrARandomOneOrNone) {
    ASSERT_TRUE(parse(R"(<templates>
        <template name="5" width="1" height="1" art="first"><row text="#"/></template>
        <template name="6" width="1" height="1"><row text="#"/></template>
        <template name="5" width="1" height="1" art="second"><row text="#"/></template>
      </templates>)"));
    ASSERT_NE(chooseManTemplate(5), nullptr);
    // Ids may repeat: the later template 5 wins a lookup by id, though the earlier one stays in
    // the list.
    EXPECT_EQ(chooseManTemplate(5)->art, "second");
    EXPECT_EQ(chooseManTemplate(7), nullptr);
    gameSrand(1);
    std::set<const ManTemplate*> picked;
    // The id -1 asks for a random entry of the list, not a random id, so both templates numbered 5
    // can come up and three distinct pointers are expected. With the seed fixed, the 60 draws
    // repeat from run to run.
    for (int i = 0; i < 60; ++i) picked.insert(chooseManTemplate(-1));
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_EQ(picked.count(nullptr), 0u);
    // With no templates at all, a random choice strikes nothing rather than indexing an empty list.
    freeManTemplateDB();
    EXPECT_EQ(chooseManTemplate(-1), nullptr);
}

// The offset (1, 2) has two different non-zero parts, so the four facings give four different
// results and mixing up two of them would fail.
TEST_F(ManTemplateTest, TheFacingTurnsOnlyAnAnchoredTemplate) {
    const struct {
        bool anchored;
        int facing;
        std::pair<int, int> offset;
    } cases[] = {
        {true, 2, {1, 2}},   // up: as drawn
        {true, 3, {-2, 1}},  // right: (-dy, dx)
        {true, 0, {1, -2}},  // down: mirrored top to bottom
        {true, 1, {2, 1}},   // left: mirrored across the diagonal
        {false, 0, {1, 2}},  // an area laid at its target never turns
        {false, 1, {1, 2}}, {false, 3, {1, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(templateCellOffset(1, 2, c.anchored, c.facing), c.offset) << c.anchored << " facing " << c.facing;
    }
}

TEST_F(ManTemplateTest, StruckSquaresFollowTheAnchorInTheSpellsOrder) {
    ASSERT_TRUE(parse(R"(<templates>
        <template name="0" width="3" height="2"><row text="@.@"/><row text=".#@"/></template>
        <template name="1" width="3" height="2" affectsPlayer="1"><row text="@.@"/><row text=".#@"/></template>
        <template name="2" width="2" height="1"><row text="@@"/></template>
      </templates>)"));
    // Columns from the left, rows from the bottom up; the anchor at (1, 1) lies on (10, 10).
    EXPECT_EQ(templateStruckSquares(*chooseManTemplate(0), 10, 10, false, 0), (Squares{{9, 9}, {11, 10}, {11, 9}}));
    // The same drawing with affectsPlayer set also strikes the anchor's own square, (10, 10). It
    // comes second because the anchor stands in the middle column, after the left column's (9, 9).
    EXPECT_EQ(templateStruckSquares(*chooseManTemplate(1), 10, 10, false, 0),
              (Squares{{9, 9}, {10, 10}, {11, 10}, {11, 9}}));
    // Facing down negates dy: the cell up and left of the anchor, offset (-1, -1), moves from (9,
    // 9) to (9, 11). The order still follows the cells as drawn, not the squares they land on.
    EXPECT_EQ(templateStruckSquares(*chooseManTemplate(0), 10, 10, true, 0), (Squares{{9, 11}, {11, 10}, {11, 11}}));
    // A template without an anchor is never placed.
    EXPECT_TRUE(templateStruckSquares(*chooseManTemplate(2), 10, 10, false, 2).empty());
}

// A bad number refuses the whole file, and the message quotes the field with its text. Width 101
// is over the limit, and 99999999999 does not fit a 32-bit int.
TEST_F(ManTemplateTest, MalformedFilesAreRefusedWithAMessageNamingTheFileAndTheField) {
    testsupport::expectEachRefused(
        {
            {"<templates><template name=\"1\" width=\"1\" height=\"1\">", "malformed"},
            {"<templates><template name=\"1\" width=\"101\" height=\"1\"/></templates>", "<template> width is \"101\""},
            {"<templates><template name=\"1\" width=\"1\" height=\"-4\"/></templates>", "height is \"-4\""},
            {"<templates><template name=\"1\" width=\"three\" height=\"1\"/></templates>", "width is \"three\""},
            {"<templates><template name=\"-7\" width=\"1\" height=\"1\"/></templates>", "name is \"-7\""},
            {"<templates><template name=\"99999999999\" width=\"1\" height=\"1\"/></templates>",
             "name is \"99999999999\""},
        },
        "test", [](const std::string& xml) { return parse(xml); }, freeManTemplateDB);
}

TEST_F(ManTemplateTest, AMissingFileIsRefusedWithAMessageNamingIt) {
    std::string errors;
    EXPECT_FALSE(testsupport::loadFromEmptyFolder(loadManTemplateDB, errors));
    EXPECT_NE(errors.find("game//manTemplateDB.xml"), std::string::npos) << errors;
}

// A document of another root was read as a database without templates.
TEST_F(ManTemplateTest, WrongShapeFaultAWholeDatabaseNeedsItsRoot) {
    // This template is valid by itself and is used under both a wrong and the right root, so the
    // root alone decides the outcome.
    const std::string cross = R"(<template name="1" width="1" height="1"><row text="#"/></template>)";
    testsupport::expectEachRefused(
        {
            {"<r/>", "the root element is <r>; it must be <templates>"},
            {"<spells>" + cross + "</spells>", "the root element is <spells>"},
        },
        "game//manTemplateDB.xml",
        [](const std::string& xml) {
            // Called directly because the fixture's parse passes no scope; Whole is the scope
            // under which the root element is checked here.
            return parseManTemplateDB("game//manTemplateDB.xml", xml.data(), xml.size(), DatabaseScope::Whole);
        },
        freeManTemplateDB);
    const std::string fine = "<templates>" + cross + "</templates>";
    EXPECT_TRUE(parseManTemplateDB("game//manTemplateDB.xml", fine.data(), fine.size(), DatabaseScope::Whole));
}

// A template spell whose template is not there strikes nothing, as it always did, but no longer
// without a word in the log.
TEST_F(ManTemplateTest, ATemplateSpellWithoutItsTemplateIsLogged) {
    // One spell for each case: Cross names a template that will be absent, Any gives no templateID
    // and so takes a random one, and Bolt has an id that its missile type leaves unused.
    const std::string spells = R"(<spells><spell name="Cross" type="template" templateID="4"/>
        <spell name="Any" type="template"/><spell name="Bolt" type="missile" templateID="9"/></spells>)";
    ASSERT_TRUE(parseSpellDB("spells", spells.data(), spells.size(), SpellPictures::Skip));
    ASSERT_TRUE(parse(R"(<templates><template name="2" width="1" height="1"><row text="#"/></template></templates>)"));
    DatabaseNameCheck check;
    ::testing::internal::CaptureStderr();
    checkSpellTemplates(check);
    std::string log = ::testing::internal::GetCapturedStderr();
    // The missing template is logged but does not fail the check, so the game can still start.
    EXPECT_TRUE(check.passed());
    EXPECT_NE(log.find("The database game//spellDB.xml: the spell \"Cross\" strikes the template 4, which "
                       "game//manTemplateDB.xml does not have (the game goes on without it)"),
              std::string::npos)
        << log;
    // Any template will do for the one that takes a random one; a missile takes none.
    EXPECT_EQ(log.find("\"Any\""), std::string::npos) << log;
    EXPECT_EQ(log.find("\"Bolt\""), std::string::npos) << log;
    // Emptying the list and checking the same spells again brings out the other message: a random
    // choice lacks a template only when there are none at all.
    freeManTemplateDB();
    ::testing::internal::CaptureStderr();
    checkSpellTemplates(check);
    log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("the spell \"Any\" strikes any template"), std::string::npos) << log;
    // TearDown frees the templates but not the spells, so this test frees them itself.
    freeSpellDB();
}
