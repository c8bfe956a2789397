/*
 * Feeds small XML texts to the parser and compares the global word lists, the decoration list and
 * the help blocks of each panel with what was written, or looks for the expected message on
 * stderr. Parsing adds to whatever the globals already hold, so the fixture empties them around
 * each test. Most tests use the parser's default scope, which takes partial databases, while
 * parseWholeText asks for the whole scope and its stricter checks. The remaining tests cover
 * pickWord against a seeded generator and the database the game itself loads.
 */
#include "world/damage_types.h"
#include "platform/random.h"
#include "support/malformed_input.h"
#include "support/test_support.h"
#include "world/text_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextDbTest : ::testing::Test {
    void SetUp() override { freeTextDB(); }
    void TearDown() override { freeTextDB(); }
    // No file is opened here: the path is only the label that error messages carry, so tests can
    // look for it, double slash included.
    bool parse(const std::string& xml) { return parseTextDB("game//text.xml", xml.data(), xml.size()); }
};

using Words = std::vector<std::string>;

}  // namespace

// Element and attribute names match in either case, while the words keep theirs. The <unknown>
// element is skipped without failing the parse.
TEST_F(TextDbTest, EachElementFillsItsListsInFileOrderWhateverTheCase) {
    ASSERT_TRUE(parse(R"(<text>
        <adjective text="Gloomy"/><ADJECTIVE TEXT="Damp"/><adjective text="Gloomy"/>
        <Architecture text="Hall" Plural="Halls"/><architecture text="Crypt"/>
        <verb text="sing" past="sang" continuous="singing"/><verb past="fell"/>
        <NOUN text="owl" PLURAL="Owls"/><noun text="eel"/>
        <title text="Bold"/><quality text="dusty"/><material text="opals"/><decor text="runes"/>
        <startphoneme text="Gr"/><phoneme text="ob"/><ichor text="goo"/><random text="Drip."/>
        <unknown text="nothing"/>
      </text>)"));
    // The second "Gloomy" stays, so duplicates are not merged. The parentheses around Words{...}
    // keep the macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ(g_adjectiveWords, (Words{"Gloomy", "Damp", "Gloomy"}));
    // Every element appends to each of its lists, so parallel lists stay aligned.
    EXPECT_EQ(g_architectureWords, (Words{"Hall", "Crypt"}));
    // Crypt has no plural, so an empty string takes index 1 and both lists keep two entries.
    EXPECT_EQ(g_architecturePluralWords, (Words{"Halls", ""}));
    // The verb with only a past form still adds a blank here, which keeps "fell" at the same index
    // as its own element.
    EXPECT_EQ(g_verbWords, (Words{"sing", ""}));
    EXPECT_EQ(g_verbPastWords, (Words{"sang", "fell"}));
    EXPECT_EQ(g_verbContinuousWords, (Words{"singing", ""}));
    EXPECT_EQ(g_nounWords, (Words{"owl", "eel"}));
    EXPECT_EQ(g_nounPluralWords, (Words{"Owls", ""}));
    EXPECT_EQ(g_titleWords, Words{"Bold"});
    EXPECT_EQ(g_qualityWords, Words{"dusty"});
    EXPECT_EQ(g_materialWords, Words{"opals"});
    EXPECT_EQ(g_decorWords, Words{"runes"});
    EXPECT_EQ(g_startPhonemes, Words{"Gr"});
    EXPECT_EQ(g_phonemes, Words{"ob"});
    EXPECT_EQ(g_ichorWords, Words{"goo"});
    EXPECT_EQ(g_randomTexts, Words{"Drip."});
    // Neither noun above names a picture, so no decoration is recorded.
    EXPECT_TRUE(g_decorationTexts.empty());
}

TEST_F(TextDbTest, ANounsPicturesBecomeDecorationsKeyedByItsPlural) {
    ASSERT_TRUE(parse(R"(<text>
        <noun text="toad" plural="Toads" painting="p.spr" floor="f.spr"/>
        <noun text="owl" plural="Owls" floor="g.spr" statue="s.spr" painting=""/>
      </text>)"));
    // Two pictures for the toad and two for the owl make four, as the empty painting adds nothing.
    // This must stop the test on a mismatch, because the loop indexes arrays of four by the list's
    // size.
    ASSERT_EQ(g_decorationTexts.size(), 4u);
    // Within a noun the kinds come in a fixed order, not in attribute order: the owl lists its
    // floor before its statue, yet the statue comes out first.
    const int expectedKinds[] = {kDecorationPainting, kDecorationFloor, kDecorationStatue, kDecorationFloor};
    const char* expectedNouns[] = {"Toads", "Toads", "Owls", "Owls"};
    const char* expectedPictures[] = {"p.spr", "f.spr", "s.spr", "g.spr"};
    for (size_t i = 0; i < g_decorationTexts.size(); ++i) {
        EXPECT_EQ(g_decorationTexts[i].kind, expectedKinds[i]) << i;
        EXPECT_EQ(g_decorationTexts[i].noun, expectedNouns[i]) << i;
        EXPECT_EQ(g_decorationTexts[i].text, expectedPictures[i]) << i;
    }
}

TEST_F(TextDbTest, HotspotsKeepTheirPanelAndOrderAndAnUnknownPanelIsEmpty) {
    ASSERT_TRUE(parse(R"(<text>
        <questionblock panel="equip" name="A" text="first" x="1" y="2" w="3" h="4"/>
        <tooltip panel="equip" name="T" text="hover"/>
        <questionblock panel="equip" name="B" text="second" x="5"/>
      </text>)"));
    // The blocks come back as a pointer that is dereferenced without a null check, here and for
    // unknown panels below, so a panel with no blocks must yield an empty list rather than null.
    const std::vector<HelpBlock>* equip = getQuestionBlocks("equip");
    ASSERT_EQ(equip->size(), 2u);
    EXPECT_EQ((*equip)[0].name, "A");
    EXPECT_EQ((*equip)[0].text, "first");
    EXPECT_EQ((*equip)[0].x, 1);
    EXPECT_EQ((*equip)[0].y, 2);
    EXPECT_EQ((*equip)[0].w, 3);
    EXPECT_EQ((*equip)[0].h, 4);
    EXPECT_EQ((*equip)[1].name, "B");
    // Block B gives only x, and a coordinate left out reads as 0.
    EXPECT_EQ((*equip)[1].h, 0);
    // The tooltip stood between the two question blocks in the text, but it goes to a list of its
    // own although the panel name is the same.
    ASSERT_EQ(getTooltipBlocks("equip")->size(), 1u);
    EXPECT_EQ(getTooltipBlocks("equip")->front().text, "hover");
    // Panel names compare exactly.
    EXPECT_TRUE(getQuestionBlocks("Equip")->empty());
    EXPECT_TRUE(getTooltipBlocks("resistances")->empty());
}

TEST_F(TextDbTest, MalformedFilesAndOutOfRangeHotspotsFailNamingFileAndField) {
    struct Case {
        const char* xml;
        const char* field;
    };
    // The first three are broken XML: no content, unclosed elements and a repeated attribute. The
    // others are well formed but hold a number that is negative, too large, beyond a 32-bit int or
    // not whole, and the message must quote it as written.
    const Case cases[] = {
        {"", "malformed"},
        {"<text><noun text='a'>", "malformed"},
        {"<text><noun text='a' text='b'/></text>", "malformed"},
        {"<text><questionblock panel='p' name='Help' x='-1'/></text>", "<questionblock> x is \"-1\""},
        {"<text><tooltip panel='p' name='Help' y='5000'/></text>", "<tooltip> y is \"5000\""},
        {"<text><questionblock panel='p' w='99999999999'/></text>", "w is \"99999999999\""},
        {"<text><tooltip panel='p' h='3.5'/></text>", "h is \"3.5\""},
    };
    // Each capture has to be ended by GetCapturedStderr before the next pass starts another, as
    // GoogleTest allows one stderr capture at a time. Emptying the database at the end keeps the
    // cases independent.
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parse(c.xml)) << c.xml;
        std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("game//text.xml"), std::string::npos) << c.xml;
        EXPECT_NE(message.find(c.field), std::string::npos) << c.xml << ": " << message;
        freeTextDB();
    }
}

TEST_F(TextDbTest, AnEmptyListThatTheGamePicksFromIsNamed) {
    ASSERT_TRUE(parse(R"(<text><adjective text="Damp"/><architecture text="Hall" plural="Halls"/>
        <noun text="owl" plural="Owls"/><title text="Bold"/><verb past="fell"/><quality text="q"/>
        <material text="m"/><decor text="d"/><startPhoneme text="Gr"/><phoneme text="ob"/><ichor text="goo"/>
      </text>)"));
    ::testing::internal::CaptureStderr();
    // Only <random> is absent. The verb has a past form but no text, and the check still passes
    // once <random> is added, so a verb's own text is not demanded.
    EXPECT_FALSE(checkTextWordLists("game//text.xml"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("game//text.xml has no <random> with a text"),
              std::string::npos);
    // This second parse adds to the first one's lists instead of replacing them; otherwise the
    // check below would miss the other words.
    ASSERT_TRUE(parse("<text><random text='Drip.'/></text>"));
    EXPECT_TRUE(checkTextWordLists("game//text.xml"));
}

TEST_F(TextDbTest, MissingFileFailsWithAMessageNamingIt) {
    std::string errors;
    EXPECT_FALSE(testsupport::loadFromEmptyFolder(loadTextDB, errors));
    EXPECT_NE(errors.find("game//text.xml"), std::string::npos);
}

TEST(PickWord, OneWordAlwaysAndAnEmptyListGivesNothingWithoutDrawing) {
    gameSrand(7);
    const Words one{"only"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(pickWord(one), "only");
    // Notes the first value after seed 7, seeds again and picks from an empty list. If that pick
    // had used a draw, the next gameRand would give the second value instead of the first.
    gameSrand(7);
    int expected = gameRand();
    gameSrand(7);
    EXPECT_EQ(pickWord(Words{}), "");
    EXPECT_EQ(gameRand(), expected);
    // A draw over three words lands where randomBelow puts it.
    gameSrand(11);
    // Takes the index from the same seed that pickWord gets next, so the pick must use one
    // randomBelow(3) draw and index the list with it directly.
    int index = randomBelow(3);
    gameSrand(11);
    EXPECT_EQ(pickWord(Words{"a", "b", "c"}), (Words{"a", "b", "c"})[static_cast<size_t>(index)]);
}

TEST_F(TextDbTest, TheDefaultDatabaseFillsEveryListAndPanelTheGameReads) {
    // loadTextDB takes no path, so the folder has to be in place before the load.
    testsupport::GameWorkingFolder folder;
    ASSERT_TRUE(loadTextDB());
    for (const TextWordList& list : g_textWordLists) {
        // Lists not marked as picked may hold the blanks that stand in for absent attributes, so
        // only the picked ones must be free of empty words.
        if (!list.picked) continue;
        for (const std::string& word : *list.words) EXPECT_FALSE(word.empty()) << list.element << " " << list.attribute;
    }
    // These are lower bounds, so words can be added to the database without touching the test.
    EXPECT_GE(g_adjectiveWords.size(), 40u);
    EXPECT_GE(g_nounWords.size(), 40u);
    EXPECT_GE(g_phonemes.size(), 30u);
    EXPECT_GE(g_decorationTexts.size(), 10u);
    // Every decoration belongs to a noun the room names can use.
    for (const DecorationText& d : g_decorationTexts) {
        // A decoration is tied to its noun by the plural text alone, so the two spellings must
        // match exactly.
        EXPECT_NE(std::find(g_nounPluralWords.begin(), g_nounPluralWords.end(), d.noun), g_nounPluralWords.end()) << d.noun;
    }
    EXPECT_FALSE(getQuestionBlocks("equip")->empty());
    EXPECT_FALSE(getQuestionBlocks("bottomthing")->empty());
    for (const char* panel : {"damages", "resistances"}) {
        const std::vector<HelpBlock>* blocks = getTooltipBlocks(panel);
        // The blocks are looked up by damage type below, so each panel needs one tooltip per type,
        // in the order of g_damageTypeNames. A new type needs a tooltip in both panels.
        ASSERT_EQ(blocks->size(), static_cast<size_t>(kDamageTypeCount)) << panel;
        for (int type = 0; type < kDamageTypeCount; ++type) {
            EXPECT_EQ((*blocks)[static_cast<size_t>(type)].name, g_damageTypeNames[type]) << panel;
            EXPECT_FALSE((*blocks)[static_cast<size_t>(type)].text.empty()) << panel;
        }
    }
}

namespace {

// A whole text database: a word of every list the game picks from, and `more` inside the root.
std::string wholeText(const std::string& more) {
    // The base is complete by itself, so a refusal comes from what the caller adds or takes out.
    // `more` goes in just before the closing tag.
    return R"(<text><adjective text="Damp"/><architecture text="Hall" plural="Halls"/><noun text="owl" plural="Owls"/>
        <title text="Bold"/><verb text="fall" past="fell"/><quality text="q"/><material text="m"/><decor text="d"/>
        <startPhoneme text="Gr"/><phoneme text="ob"/><ichor text="goo"/><random text="Drip."/>)" +
           more + "</text>";
}

bool parseWholeText(const std::string& xml) {
    return parseTextDB("game//text.xml", xml.data(), xml.size(), DatabaseScope::Whole);
}

}  // namespace

// Another root gave a database of no words, a word without its text an empty word, and a list of
// empty words passed as a list with words.
TEST_F(TextDbTest, WrongShapeFaultAWholeDatabaseNeedsItsRootItsWordsAndAWordInEveryPickedList) {
    // With the added eel and the owl's plural cut out, the plural list has two entries, both
    // empty. Counting entries would pass it; looking for a word does not.
    std::string emptyPlurals = wholeText(R"(<noun text="eel"/>)");
    const std::string owls = R"( plural="Owls")";
    // The search text must match the owl's attribute in wholeText exactly, since replace throws if
    // find returns npos.
    emptyPlurals.replace(emptyPlurals.find(owls), owls.size(), "");
    // An attribute that is present but empty is refused just like an absent one, as the noun and
    // questionblock rows show. For a verb the required form is past, not text.
    testsupport::expectEachRefused(
        {
            {"<r/>", "the root element is <r>; it must be <text>"},
            {"<words>" + wholeText("") + "</words>", "the root element is <words>"},
            {wholeText(R"(<adjective/>)"), "<adjective> has no \"text\"; every <adjective> needs one"},
            {wholeText(R"(<noun plural="Eels" text=""/>)"), "<noun> has no \"text\""},
            {wholeText(R"(<verb text="sing"/>)"), "<verb> has no \"past\""},
            {wholeText(R"(<tooltip x="1" y="2" w="3" h="4" name="fire"/>)"), "<tooltip> has no \"panel\""},
            {wholeText(R"(<questionblock panel="" text="help"/>)"), "<questionblock> has no \"panel\""},
            {emptyPlurals, "game//text.xml has no <noun> with a plural"},
        },
        "game//text.xml", parseWholeText, freeTextDB);
    // The other forms of a word may be left out, as long as some word of each list has them.
    EXPECT_TRUE(parseWholeText(wholeText(R"(<noun text="eel"/><verb past="sang"/><architecture text="Nook"/>)")));
}
