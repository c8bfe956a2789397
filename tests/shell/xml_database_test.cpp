/*
 * Runs the XML database parser on text held in memory and on a file mounted through PhysicsFS. A
 * recording handler flattens the callbacks into a list of strings, so one comparison covers
 * element order, nesting and attribute lookup together. Failing input is judged by the return
 * value and by what reaches standard error.
 */
#include "shell/xml_database.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <physfs.h>
#include <sys/stat.h>

#include <cstring>

namespace {

struct Recorder : XmlDatabaseHandler {
    void startElement(const char* name, const XmlAttributes& a) override {
        // The fallbacks show up in the log: an element with neither attribute, such as <db>, is
        // recorded as "<db - 0".
        events.push_back(std::string("<") + name + " " + a.getString("Name", "-") + " " + std::to_string(a.getInt("count")));
    }
    void endElement(const char* name) override { events.push_back(std::string("/") + name); }
    std::vector<std::string> events;
};

}  // namespace

TEST(XmlDatabase, HandsElementsAndCaseInsensitiveAttributesToTheHandler) {
    // COUNT="3x" must come out as 3, so text after the leading digits does not spoil the number.
    const std::string xml = R"(<db><Entry NAME="bat" COUNT="3x"/><entry name="rat"/></db>)";
    Recorder r;
    ASSERT_TRUE(parseXmlDatabase("test", xml.data(), xml.size(), r, ParseAnnounce::Quiet));
    std::vector<std::string> expected = {"<db - 0", "<Entry bat 3", "/Entry", "<entry rat 0", "/entry", "/db"};
    EXPECT_EQ(r.events, expected);
}

TEST(XmlDatabase, BadInputFailsWithAMessageNamingTheFile) {
    // In turn: empty text, an unclosed element, a mismatched end tag, a repeated attribute,
    // undecodable bytes, and a second root element.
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
    PHYSFS_mount(dir.path().c_str(), "/", 0);
    Recorder r;
    EXPECT_TRUE(loadXmlDatabase("game//x.xml", r, ParseAnnounce::Quiet));
    // A start and an end for each of db and e.
    EXPECT_EQ(r.events.size(), 4u);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(loadXmlDatabase("game//missing.xml", r, ParseAnnounce::Quiet));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("game//missing.xml"), std::string::npos);
    PHYSFS_deinit();
}
