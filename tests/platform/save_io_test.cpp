/*
 * Fixes the byte layout of saved data and the way damaged data is refused. A SaveWriter collects
 * bytes and a SaveReader walks over them with a position and a lasting failure state, so the tests
 * write and read back, or feed hand-made bytes to the reader. Fields carry no tags: reads must
 * follow the order of the writes.
 */
#include "platform/save_io.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the bytes one by one because a plain string literal would end at its first zero byte.
std::string bytesOf(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

}  // namespace

TEST(SaveIo, WritesLittleEndianWordsFloatsBytesAndStrings) {
    SaveWriter out;
    out.writeInt(0x01020304);
    out.writeInt(-1);
    out.writeFloat(1.0f);
    out.writeByte(0xAB);
    writeString(out, "abc");
    writeString(out, "");
    // The explicit length 5 keeps the NUL inside the string; the writer cuts there and stores
    // length 2 with "ab".
    writeString(out, std::string("ab\0cd", 5));
    EXPECT_EQ(out.bytes(), bytesOf({4, 3, 2, 1, 0xff, 0xff, 0xff, 0xff, 0, 0, 0x80, 0x3f, 0xAB, 3, 0, 0, 0, 'a', 'b', 'c',
                                    0, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}));

    SaveReader in(out.bytes());
    EXPECT_EQ(in.readInt(), 0x01020304);
    EXPECT_EQ(in.readInt(), -1);
    EXPECT_EQ(in.readFloat(), 1.0f);
    EXPECT_EQ(in.readByte(), 0xAB);
    EXPECT_EQ(readString(in), "abc");
    size_t before = in.position();
    EXPECT_EQ(readString(in), "");
    // An empty string still takes up the four bytes of its length.
    EXPECT_EQ(in.position(), before + 4);
    EXPECT_EQ(readString(in), "ab");
    EXPECT_TRUE(in.atEnd());
    EXPECT_FALSE(in.failed());
}

TEST(SaveIo, StoredStringIsCutAtItsFirstNul) {
    std::string file = bytesOf({5, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 7, 0, 0, 0});
    SaveReader in(file);
    EXPECT_EQ(readString(in), "ab");
    // The reader skips all five stored bytes although it returns two; otherwise the next word
    // would start at the NUL and every later field would be misread.
    EXPECT_EQ(in.readInt(), 7);
    EXPECT_FALSE(in.failed());
}

TEST(SaveIo, LongestStringRoundTripsAndLongerOnesAreCutOnWritingSoTheFileStaysReadable) {
    std::string longest(kMaxSavedStringLength, 'x');
    SaveWriter out;
    writeString(out, longest);
    // The writer drops "yz" and stores the shortened length, since the reader refuses a longer
    // string.
    writeString(out, longest + "yz");
    SaveReader in(out.bytes());
    EXPECT_EQ(readString(in), longest);
    EXPECT_EQ(readString(in), longest);
    EXPECT_TRUE(in.atEnd());
    EXPECT_FALSE(in.failed());
}

TEST(SaveIo, BadFilesFailTheLoadWithAMessage) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The bytes 0, 0x10, 0, 0 are the length 4096. That many bytes follow, so the limit itself
    // must cause the refusal, not the end of the file.
    const Case cases[] = {
        {"empty file", "", "ends early"},
        {"short word", bytesOf({1, 2, 3}), "ends early"},
        {"string longer than the file", bytesOf({9, 0, 0, 0, 'a'}), "ends early"},
        {"string over the limit", bytesOf({0, 0x10, 0, 0}) + std::string(4096, 'a'), "string of 4096 bytes"},
        {"negative string length", bytesOf({0xff, 0xff, 0xff, 0xff}), "string of -1 bytes"},
    };
    for (const Case& c : cases) {
        SaveReader in(c.bytes);
        std::string s = readString(in);
        EXPECT_TRUE(in.failed()) << c.name;
        EXPECT_EQ(s, "") << c.name;
        EXPECT_NE(in.error().find(c.message), std::string::npos) << c.name << ": " << in.error();
    }
}

TEST(SaveIo, CountsOutsideTheirRangeFailTheLoad) {
    struct Case {
        int stored;
        int most;
        bool ok;
    };
    // Both ends of the range are allowed: 0 and 10 pass for a limit of 10, while 11 and -1 fail
    // and return 0, so a loop over the count does nothing.
    const Case cases[] = {{0, 10, true}, {10, 10, true}, {11, 10, false}, {-1, 10, false}, {0x7fffffff, 100000, false}};
    for (const Case& c : cases) {
        SaveWriter out;
        out.writeInt(c.stored);
        SaveReader in(out.bytes());
        int count = in.readCount(c.most, "objects on a square");
        EXPECT_EQ(!in.failed(), c.ok) << c.stored;
        EXPECT_EQ(count, c.ok ? c.stored : 0) << c.stored;
        if (!c.ok) {
            EXPECT_NE(in.error().find("objects on a square"), std::string::npos) << in.error();
        }
    }
}

TEST(SaveIo, AfterAFailureReadsGiveZeroesConsumeNothingAndKeepTheFirstMessage) {
    std::string file = bytesOf({1, 0, 0});
    SaveReader in(file);
    EXPECT_EQ(in.readInt(), 0);
    ASSERT_TRUE(in.failed());
    std::string first = in.error();
    // A word cut short consumes nothing. Three bytes remain, so the zero from readByte below comes
    // from the failure state, not from the data, whose first byte is 1.
    EXPECT_EQ(in.position(), 0u);
    EXPECT_EQ(in.readByte(), 0);
    EXPECT_EQ(in.readFloat(), 0.0f);
    EXPECT_EQ(readString(in), "");
    in.fail("something else");
    EXPECT_EQ(in.error(), first);
    EXPECT_EQ(in.position(), 0u);
}
