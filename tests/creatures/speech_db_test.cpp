/*
 * Parses short XML texts from memory and checks the speech profiles left in the global
 * g_speechProfiles, or the message written when a text is refused. Because that list outlives a
 * test, the fixture empties it on both sides, and tests that try several texts also empty it
 * between them. Parsing and checkSpeechProfiles are separate steps, so a text may parse and still
 * fail for want of lines. Two tests go through loadSpeech instead, once in an empty folder and
 * once with the default database.
 */
#include "creatures/speech_db.h"
#include "support/malformed_input.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SpeechDbTest : ::testing::Test {
    void SetUp() override { freeSpeech(); }
    void TearDown() override { freeSpeech(); }
    // The path only labels the text, which comes from memory; the refusal tests look for it in the
    // messages.
    bool parse(const std::string& xml) { return parseSpeech("game//speech.xml", xml.data(), xml.size()); }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(SpeechDbTest, ProfilesCollectTheirLinesByExactTypeInFileOrder) {
    // Tag and attribute names match in any case (PROFILE, TEXT), but the value of type must match
    // exactly, so "Insult" is dropped where "insult" is kept. A line outside a profile belongs to
    // nobody, and unknown attributes such as other are ignored.
    ASSERT_TRUE(parse(R"(<speech>
        <speech type="insult" text="outside any profile"/>
        <PROFILE name="first" other="x">
          <speech type="insult" text="one"/><SPEECH TEXT="two" TYPE="insult"/>
          <speech type="Insult" text="capital type: dropped"/><speech type="shout" text="unknown type: dropped"/>
          <speech type="injured" text=""/><speech type="dead" text="gone"/>
        </PROFILE>
        <profile name="second"><speech type="dead" text="later"/></profile>
      </speech>)"));
    ASSERT_EQ(g_speechProfiles.size(), 2u);
    const SpeechProfile& first = *g_speechProfiles[0];
    EXPECT_EQ(first.name, "first");
    EXPECT_EQ(first.insultLines, (Lines{"one", "two"}));
    // An empty text still counts as a line: the list holds one empty string, not nothing.
    EXPECT_EQ(first.injuredLines, Lines{""});
    EXPECT_EQ(first.deadLines, Lines{"gone"});
    EXPECT_EQ(g_speechProfiles[1]->deadLines, Lines{"later"});
    EXPECT_EQ(firstSpeechProfile(), &first);
}

TEST_F(SpeechDbTest, AProfileLeftOpenIsAbandonedForTheNextOne) {
    // Opening "inner" discards "open" together with its line "a". The second closing tag then has
    // no profile to store, and the parse still succeeds.
    EXPECT_TRUE(parse(R"(<speech><profile name="open"><speech type="dead" text="a"/>
        <profile name="inner"><speech type="dead" text="b"/></profile></profile></speech>)"));
    ASSERT_EQ(g_speechProfiles.size(), 1u);
    EXPECT_EQ(g_speechProfiles[0]->name, "inner");
    EXPECT_EQ(g_speechProfiles[0]->deadLines, Lines{"b"});
}

TEST_F(SpeechDbTest, MissingMalformedOrLinelessFilesFailNamingWhatIsMissing) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "malformed"},
        {"<speech><profile name='a'>", "malformed"},
        {"<speech/>", "no <profile>"},
        {"<speech><profile><speech type='insult' text='a'/><speech type='dead' text='b'/></profile></speech>",
         "no <speech> of type \"injured\""},
    };
    for (const auto& [xml, what] : cases) {
        ::testing::internal::CaptureStderr();
        // The check runs only when the parse succeeds, so either step may refuse a case. The last
        // text has insult and dead lines, which leaves injured as the type the message must name.
        EXPECT_FALSE(parse(xml) && checkSpeechProfiles("game//speech.xml")) << xml;
        std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("game//speech.xml"), std::string::npos) << xml;
        EXPECT_NE(message.find(what), std::string::npos) << xml << ": " << message;
        // Without this, profiles kept from one case could supply what the next one is meant to
        // lack.
        freeSpeech();
    }
    std::string errors;
    EXPECT_FALSE(testsupport::loadFromEmptyFolder(loadSpeech, errors));
    EXPECT_NE(errors.find("game//speech.xml"), std::string::npos);
}

TEST_F(SpeechDbTest, TheDefaultDatabaseGivesTheFirstProfileLinesOfEveryType) {
    testsupport::GameWorkingFolder folder;
    ASSERT_TRUE(loadSpeech());
    const SpeechProfile* profile = firstSpeechProfile();
    ASSERT_NE(profile, nullptr);
    for (const Lines* lines : {&profile->insultLines, &profile->injuredLines, &profile->deadLines}) {
        // The parser accepts empty texts, so the shipped lines are checked here for both number
        // and content.
        EXPECT_GE(lines->size(), 10u);
        for (const std::string& line : *lines) EXPECT_FALSE(line.empty());
    }
}

// A document of another root was read as a database without profiles.
TEST_F(SpeechDbTest, WrongShapeFaultAWholeDatabaseNeedsItsRootAndAProfile) {
    // A complete profile with a line of each type, so the <profiles> case differs from the
    // accepted text at the end only in its root element.
    const std::string lines = R"(<profile><speech type="insult" text="a"/><speech type="injured" text="b"/>
        <speech type="dead" text="c"/></profile>)";
    testsupport::expectEachRefused(
        {
            {"<r/>", "the root element is <r>; it must be <speech>"},
            {"<profiles>" + lines + "</profiles>", "the root element is <profiles>"},
            {"<speech/>", "has no <profile>"},
        },
        "game//speech.xml",
        [](const std::string& xml) { return parseSpeech("game//speech.xml", xml.data(), xml.size(), DatabaseScope::Whole); },
        freeSpeech);
    const std::string fine = "<speech>" + lines + "</speech>";
    EXPECT_TRUE(parseSpeech("game//speech.xml", fine.data(), fine.size(), DatabaseScope::Whole));
}
