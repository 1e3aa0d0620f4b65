#include "capture_model.h"
#include "plovikutils.h"

#include <cmd_prt.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using capture_test::Record;
using capture_test::reference_dump;

struct FreeBlock {
    void operator()(capture_buf *b) const { std::free(b); }
};
using Buffer = std::unique_ptr<capture_buf, FreeBlock>;

Buffer filled(uint32_t record_space, const std::vector<Record> &records) {
    Buffer b(capture_init(record_space));
    for (const Record &r : records) {
        static const unsigned char none = 0;
        capture(b.get(), r.data.empty() ? &none : r.data.data(), r.type,
                static_cast<uint32_t>(r.data.size()));
    }
    return b;
}

std::vector<unsigned char> counting(size_t n, unsigned first) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<unsigned char>(first + i);
    return v;
}

std::string stdout_of_dump(const capture_buf *b) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    capture_dump(b);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// What capture_dump_be delivers through the stand-in service with decimal
// numbers and plain text.
std::string service_text_of_dump(const capture_buf *b) {
    std::FILE *out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    cmd_prt_ctx ctx;
    cmd_prt_ctx_open(&ctx, out);
    capture_dump_be(&ctx, b, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_TEXT);
    cmd_prt_ctx_close(&ctx);
    std::string text;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

const char two_records_text[] =
    "\n"
    "TYPE 1 LENGTH 6\n"
    "\n"
    "deadbeef 01020000\n"
    "\n"
    "TYPE 258 LENGTH 20\n"
    "\n"
    "10111213 14151617 18191a1b 1c1d1e1f\n"
    "20212223\n"
    "\n";

TEST(CaptureDump, TwoRecordExample) {
    Buffer b = filled(64, {{1, {0xde, 0xad, 0xbe, 0xef, 0x01, 0x02}}, {258, counting(20, 0x10)}});
    const std::string text = stdout_of_dump(b.get());
    EXPECT_EQ(text.size(), 103u);
    EXPECT_EQ(text, two_records_text);
    EXPECT_EQ(service_text_of_dump(b.get()), two_records_text);
}

TEST(CaptureDump, EmptyAndZeroLengthOnlyPrintOneNewline) {
    Buffer empty = filled(16, {});
    EXPECT_EQ(stdout_of_dump(empty.get()), "\n");
    EXPECT_EQ(service_text_of_dump(empty.get()), "\n");
    Buffer zeros = filled(16, {{1, {}}, {2, {}}});
    ASSERT_EQ(capture_fill_size(zeros.get()), 16u);
    EXPECT_EQ(stdout_of_dump(zeros.get()), "\n");
    EXPECT_EQ(service_text_of_dump(zeros.get()), "\n");
}

TEST(CaptureDump, NullBufferPrintsNothing) {
    EXPECT_EQ(stdout_of_dump(nullptr), "");
    EXPECT_EQ(service_text_of_dump(nullptr), "");
}

// Each case: the text against the record list formatted byte by byte, on
// standard output and through the print service alike.
TEST(CaptureDump, MatchesReferenceText) {
    struct Case {
        const char *name;
        uint32_t space;
        std::vector<Record> records;
    };
    const std::vector<Case> cases = {
        {"one byte", 8, {{5, {0xff}}}},
        {"one line", 20, {{5, counting(16, 0xa0)}}},
        {"second line", 24, {{5, counting(17, 0xa0)}}},
        {"highest type", 8, {{65535, {1, 2}}}},
        {"empty record in between", 64, {{1, {1, 2, 3}}, {2, {}}, {3, counting(9, 0x30)}}},
        {"longest record, then one more", 65540 + 8, {{7, counting(65535, 0)}, {8, {0xff}}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Buffer b = filled(c.space, c.records);
        const std::string want = reference_dump(c.records);
        EXPECT_EQ(stdout_of_dump(b.get()), want);
        EXPECT_EQ(service_text_of_dump(b.get()), want);
    }
}

TEST(CaptureDump, SpotChecks) {
    Buffer one = filled(8, {{1, {0xff}}});
    EXPECT_EQ(stdout_of_dump(one.get()), "\nTYPE 1 LENGTH 1\n\nff000000\n\n");
    Buffer top = filled(8, {{65535, {0}}});
    EXPECT_EQ(stdout_of_dump(top.get()), "\nTYPE 65535 LENGTH 1\n\n00000000\n\n");

    // 65535 bytes: 16384 groups on 4096 lines, the last ending in one pad byte.
    std::vector<unsigned char> big(65535, 0x11);
    Buffer longest = filled(65540, {{3, big}});
    const std::string text = stdout_of_dump(longest.get());
    EXPECT_EQ(text.rfind("\n11111111 11111111 11111111 11111100\n\n"), text.size() - 38);
    size_t lines = 0;
    for (char ch : text)
        lines += ch == '\n';
    EXPECT_EQ(lines, 4096u + 4u);  // data lines, heading, two empty lines, closing line
}

TEST(CaptureDump, BufferIsUnchangedAndCanBeDumpedAgain) {
    Buffer b = filled(64, {{1, {0xde, 0xad, 0xbe, 0xef, 0x01, 0x02}}, {258, counting(20, 0x10)}});
    const auto *p = reinterpret_cast<const unsigned char *>(b.get());
    const std::vector<unsigned char> before(p, p + b->total_size);
    EXPECT_EQ(stdout_of_dump(b.get()), two_records_text);
    EXPECT_EQ(service_text_of_dump(b.get()), two_records_text);
    EXPECT_EQ(std::vector<unsigned char>(p, p + b->total_size), before);
    EXPECT_EQ(stdout_of_dump(b.get()), two_records_text);
}

}  // namespace
