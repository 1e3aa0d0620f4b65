/*
 * Dumps capture blocks to standard output and compares the text with a worked example, with
 * reference text built from the same record list and with short literal strings. Each test builds
 * its own block through filled and reads the output through stdout_of_dump, so no block passes
 * from one test to another. The last test also compares the block's bytes before and after a dump.
 */
#include "capture_support.h"
#include "plovikutils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace capture_test;

TEST(CaptureDump, TwoRecordExample) {
    Buffer b = filled(64, two_records());
    const std::string text = stdout_of_dump(b.get());
    EXPECT_EQ(text.size(), 103u);
    EXPECT_EQ(text, two_records_text);
}

TEST(CaptureDump, EmptyBufferPrintsOneNewline) {
    Buffer b = filled(16, {});
    EXPECT_EQ(stdout_of_dump(b.get()), "\n");
}

TEST(CaptureDump, NullBufferPrintsNothing) {
    EXPECT_EQ(stdout_of_dump(nullptr), "");
}

// Each case against its record list formatted byte by byte.
TEST(CaptureDump, MatchesReferenceText) {
    for (const DumpCase &c : dump_cases()) {
        SCOPED_TRACE(c.name);
        Buffer b = filled(c.space, c.records);
        EXPECT_EQ(stdout_of_dump(b.get()), reference::capture_dump_text(c.records));
    }
}

TEST(CaptureDump, SpotChecks) {
    Buffer one = filled(8, {{1, {0xff}}});
    EXPECT_EQ(stdout_of_dump(one.get()), "\nTYPE 1 LENGTH 1\n\nff000000\n\n");
    Buffer top = filled(8, {{65535, {0}}});
    EXPECT_EQ(stdout_of_dump(top.get()), "\nTYPE 65535 LENGTH 1\n\n00000000\n\n");

    // 65535 bytes: 16384 groups on 4096 lines, the last ending in one pad byte.
    std::vector<unsigned char> big(65535, 0x11);
    // The 4 byte record header, 65535 data bytes and 1 pad byte fill these 65540 bytes exactly.
    Buffer longest = filled(65540, {{3, big}});
    const std::string text = stdout_of_dump(longest.get());
    // The tail is 38 characters: a newline, 35 of data and two newlines. Finding it at size - 38
    // means nothing follows it.
    EXPECT_EQ(text.rfind("\n11111111 11111111 11111111 11111100\n\n"), text.size() - 38);
    size_t lines = 0;
    for (char ch : text) lines += ch == '\n';
    EXPECT_EQ(lines, 4096u + 4u);  // data lines, heading, two empty lines, closing line
}

TEST(CaptureDump, BufferIsUnchangedAndCanBeDumpedAgain) {
    Buffer b = filled(64, two_records());
    const auto *p = reinterpret_cast<const unsigned char *>(b.get());
    // total_size counts the 8 byte header too, so a change to either size field would show.
    const std::vector<unsigned char> before(p, p + b->total_size);
    EXPECT_EQ(stdout_of_dump(b.get()), two_records_text);
    EXPECT_EQ(std::vector<unsigned char>(p, p + b->total_size), before);
    EXPECT_EQ(stdout_of_dump(b.get()), two_records_text);
}

}  // namespace
