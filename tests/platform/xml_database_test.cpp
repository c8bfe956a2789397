/*
 * Tests the XML database reader from raw text up to checked fields. The parser calls a handler's
 * startElement and endElement in document order, and the handlers here record what they receive.
 * Problems found by the parser or by a handler's checked reads make the parse return false and put
 * a message on stderr, which the tests capture around each call. The last test covers
 * DatabaseNameCheck, which gathers problems between entries apart from any parse.
 */
#include "platform/xml_database.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <physfs.h>
#include <sys/stat.h>

#include <cstring>

namespace {

// Records the events as text in the order they arrive. Element names keep the document's spelling,
// and the fallbacks "-" and 0 show which attributes were absent.
struct Recorder : XmlDatabaseHandler {
    void startElement(const char* name, const XmlAttributes& a) override {
        events.push_back(std::string("<") + name + " " + a.getString("Name", "-") + " " + std::to_string(a.getInt("count")));
    }
    void endElement(const char* name) override { events.push_back(std::string("/") + name); }
    std::vector<std::string> events;
};

}  // namespace

TEST(XmlDatabase, HandsElementsAndCaseInsensitiveAttributesToTheHandler) {
    const std::string xml = R"(<db><Entry NAME="bat" COUNT="3x"/><entry name="rat"/></db>)";
    Recorder r;
    ASSERT_TRUE(parseXmlDatabase("test", xml.data(), xml.size(), r, ParseAnnounce::Quiet));
    // The plain getInt is lenient: "3x" is read as 3. The checked readInt used further down
    // refuses such text.
    std::vector<std::string> expected = {"<db - 0", "<Entry bat 3", "/Entry", "<entry rat 0", "/entry", "/db"};
    EXPECT_EQ(r.events, expected);
}

TEST(XmlDatabase, BadInputFailsWithAMessageNamingTheFile) {
    // In order: no content, an unclosed element, a mismatched end tag, a repeated attribute, bytes
    // that are no valid document, and a second root.
    const char* bad[] = {"", "<db>", "<db></dc>", "<db a='1' a='2'/>", "\xff\xfe<", "<db/><db/>"};
    for (const char* xml : bad) {
        Recorder r;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(parseXmlDatabase("game//broken.xml", xml, std::strlen(xml), r, ParseAnnounce::Quiet)) << xml;
        std::string message = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("game//broken.xml"), std::string::npos) << message;
    }
}

TEST(XmlDatabase, LoadsThroughTheVirtualFileSystem) {
    testsupport::TempDir dir;
    mkdir(dir.file("game").c_str(), 0755);
    testsupport::writeFile(dir.file("game/x.xml"), "<db><e name='a'/></db>");
    PHYSFS_init(nullptr);
    // Mounting the folder at the root makes game/x.xml reachable, and the doubled slash in the
    // requested name must not prevent that.
    PHYSFS_mount(dir.path().c_str(), "/", 0);
    Recorder r;
    EXPECT_TRUE(loadXmlDatabase("game//x.xml", r, ParseAnnounce::Quiet));
    // A start and an end event for each of the two elements.
    EXPECT_EQ(r.events.size(), 4u);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(loadXmlDatabase("game//missing.xml", r, ParseAnnounce::Quiet));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("game//missing.xml"), std::string::npos);
    PHYSFS_deinit();
}

namespace {

// Reads <e n="..."/> through the checked reads, one number per element.
struct NumberReader : XmlDatabaseHandler {
    void startElement(const char* name, const XmlAttributes& a) override {
        // The root <db> also arrives here; skipping it keeps the lists to one number per <e>.
        if (!namesEqual(name, "e")) return;
        // The arguments after the name are the lowest and highest allowed value and the fallback
        // for an absent attribute.
        ints.push_back(readInt(a, "n", -5, 300, 7));
        floats.push_back(readFloat(a, "f", 0.5f, 2.0f, 1.0f));
    }
    std::vector<int> ints;
    std::vector<float> floats;
};

struct ParsedNumber {
    bool ok;
    std::string message;
};

// The caller owns the reader, so the numbers gathered before a failure can still be examined
// afterwards.
ParsedNumber parseNumbers(const std::string& xml, NumberReader& reader) {
    ::testing::internal::CaptureStderr();
    bool ok = parseXmlDatabase("game//numbers.xml", xml.data(), xml.size(), reader, ParseAnnounce::Quiet);
    return {ok, ::testing::internal::GetCapturedStderr()};
}

}  // namespace

// Surrounding spaces, a plus sign and an exponent are accepted, and both ends of the range count
// as inside. The third element has neither attribute and yields the fallbacks 7 and 1.0.
TEST(XmlCheckedNumbers, AcceptWholeNumbersInRangeAndFallBackWhenAbsent) {
    NumberReader reader;
    ParsedNumber result = parseNumbers(R"(<db><e n="-5"/><e n=" 300 " f="2"/><e/><e n="+12" f=" 0.5e0"/></db>)", reader);
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(reader.ints, (std::vector<int>{-5, 300, 7, 12}));
    EXPECT_EQ(reader.floats, (std::vector<float>{1.0f, 2.0f, 1.0f, 0.5f}));
    EXPECT_TRUE(result.message.empty()) << result.message;
}

TEST(XmlCheckedNumbers, GarbledOrOutOfRangeNumbersStopTheLoadNamingFileLineFieldAndRange) {
    struct Case {
        const char* attributes;
        const char* expected;
    };
    // An empty value is refused, not treated as absent. 4294967297 is 2^32 + 1: cut to 32 bits it
    // would become 1 and pass the range check, so the range must be tested on the wider number.
    const Case cases[] = {
        {R"(n="301")", R"(<e> n is "301"; it must be a whole number from -5 to 300)"},
        {R"(n="-6")", R"(<e> n is "-6"; it must be a whole number from -5 to 300)"},
        {R"(n="")", R"(<e> n is ""; it must be a whole number)"},
        {R"(n="12abc")", R"(<e> n is "12abc")"},
        {R"(n="3.0")", R"(<e> n is "3.0")"},
        {R"(n="0x10")", R"(<e> n is "0x10")"},
        {R"(n="- 4")", R"(<e> n is "- 4")"},
        {R"(n="99999999999999999999")", R"(<e> n is "99999999999999999999")"},
        {R"(n="4294967297")", R"(<e> n is "4294967297")"},
        {R"(f="nan")", R"(<e> f is "nan"; it must be a number from 0.5 to 2)"},
        {R"(f="inf")", R"(<e> f is "inf")"},
        {R"(f="1e400")", R"(<e> f is "1e400")"},
        {R"(f="2.01")", R"(<e> f is "2.01")"},
        {R"(f="one")", R"(<e> f is "one")"},
    };
    for (const Case& c : cases) {
        NumberReader reader;
        // The fault is on line 2; the element after it is never read.
        ParsedNumber result = parseNumbers(std::string("<db>\n<e ") + c.attributes + "/><e n='1'/></db>", reader);
        EXPECT_FALSE(result.ok) << c.attributes;
        EXPECT_NE(result.message.find(std::string("The database game//numbers.xml, line 2: ") + c.expected),
                  std::string::npos)
            << c.attributes << "\n" << result.message;
        // The faulty element still adds one entry, because its handler runs to the end after the
        // failed read. A second entry would mean that parsing had gone on to the next element.
        EXPECT_EQ(reader.ints.size(), 1u) << c.attributes;
    }
}

TEST(XmlCheckedNumbers, TheTextReaderTakesOnlyNumbers) {
    long long whole = 0;
    double decimal = 0.0;
    EXPECT_TRUE(parseWholeNumber("\t-42 ", whole));
    EXPECT_EQ(whole, -42);
    EXPECT_TRUE(parseDecimalNumber("1.5", decimal));
    EXPECT_EQ(decimal, 1.5);
    // Neither reader takes a lone sign, a doubled sign or anything left over after the number, as
    // in "1 2".
    for (const char* bad : {"", " ", "+", "--1", "1 2", "x1"}) {
        EXPECT_FALSE(parseWholeNumber(bad, whole)) << bad;
        EXPECT_FALSE(parseDecimalNumber(bad, decimal)) << bad;
    }
    EXPECT_FALSE(parseWholeNumber(nullptr, whole));
    EXPECT_FALSE(parseDecimalNumber(nullptr, decimal));
}

namespace {

// Entries <e> that cannot do without a name.
struct NamedEntries : XmlDatabaseHandler {
    void startElement(const char* name, const XmlAttributes& a) override {
        // The name is stored only when requireAttribute succeeds; an empty name counts as missing.
        if (namesEqual(name, "e") && requireAttribute(a, "name")) names.push_back(a.getString("name"));
    }
    std::vector<std::string> names;
};

struct ParsedEntries {
    bool ok;
    std::string message;
    std::vector<std::string> names;
};

ParsedEntries parseEntries(const std::string& xml, DatabaseScope scope) {
    NamedEntries handler;
    // The scope must be set before parsing, since the root element is checked against "db" as the
    // document is read.
    handler.setScope(scope, "db");
    ::testing::internal::CaptureStderr();
    bool ok = parseXmlDatabase("game//entries.xml", xml.data(), xml.size(), handler, ParseAnnounce::Quiet);
    // The names are copied out because the handler ends with this function.
    return ParsedEntries{ok, ::testing::internal::GetCapturedStderr(), handler.names};
}

}  // namespace

// A document of another shape was read as an empty database, and an entry without its name was
// kept with an empty one.
TEST(XmlDatabase, WrongShapeFaultAWholeDatabaseNeedsItsRootAndTheAttributesItsEntriesCannotDoWithout) {
    // In the second case a proper <db> sits one level down, which does not help: the root itself
    // must match.
    const struct {
        const char* xml;
        const char* message;
    } refused[] = {
        {"<r/>", "The database game//entries.xml, line 1: the root element is <r>; it must be <db>"},
        {"<r><db><e name='a'/></db></r>", "the root element is <r>; it must be <db>"},
        {"<db>\n<e/></db>", "line 2: <e> has no \"name\"; every <e> needs one"},
        {"<db><e name='a'/><e name=''/></db>", "<e> has no \"name\""},
    };
    for (const auto& c : refused) {
        ParsedEntries whole = parseEntries(c.xml, DatabaseScope::Whole);
        EXPECT_FALSE(whole.ok) << c.xml;
        EXPECT_NE(whole.message.find(c.message), std::string::npos) << c.xml << "\n" << whole.message;
        // A fragment (tests, fuzzing) is read as it stands.
        EXPECT_TRUE(parseEntries(c.xml, DatabaseScope::Fragment).ok) << c.xml;
    }
    // Root, element and attribute names match without regard to case.
    ParsedEntries fine = parseEntries("<DB><e name='a'/><E NAME='b'/></DB>", DatabaseScope::Whole);
    EXPECT_TRUE(fine.ok) << fine.message;
    EXPECT_EQ(fine.names, (std::vector<std::string>{"a", "b"}));
}

// Notes go to the log and leave passed() true and the summary empty. Faults are logged too, but
// they turn passed() false; the summary quotes the first and counts the rest, so two faults give
// "1 more".
TEST(DatabaseNameCheck, FaultsStopStartUpWithTheFirstAndNotesAreOnlyLogged) {
    DatabaseNameCheck check;
    ::testing::internal::CaptureStderr();
    check.note("game//a.xml", "the thing \"x\" plays \"y\"");
    EXPECT_TRUE(check.passed());
    EXPECT_EQ(check.summary(), "");
    check.fault("game//a.xml", "the thing \"x\" names \"z\"");
    EXPECT_EQ(check.summary(), "The database game//a.xml: the thing \"x\" names \"z\"");
    check.fault("game//b.xml", "the other names \"w\"");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(check.passed());
    EXPECT_EQ(check.summary(), "The database game//a.xml: the thing \"x\" names \"z\"\n(and 1 more in the log)");
    EXPECT_NE(log.find("The database game//a.xml: the thing \"x\" plays \"y\" (the game goes on without it)"), std::string::npos)
        << log;
    EXPECT_NE(log.find("The database game//b.xml: the other names \"w\""), std::string::npos) << log;
}
