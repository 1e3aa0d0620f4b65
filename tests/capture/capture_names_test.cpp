// capture reaches capture_copy, and capture_dump_be reaches print_tag,
// through their exported names: this executable replaces both and exports
// the replacements, which then receive the library's own calls.
#include "plovikutils.h"

#include <cmd_prt.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct CopyCall {
    capture_buf *buf;
    const void *data;
    uint16_t type;
    uint32_t length;
};
std::vector<CopyCall> copies;

struct TagCall {
    std::string format;
    uint32_t tag;
    std::string value;
    uint32_t value_length;
};
std::vector<TagCall> tags;

}  // namespace

extern "C" void capture_copy(capture_buf *buf, const void *data, uint16_t type, uint32_t length) {
    copies.push_back({buf, data, type, length});
}

extern "C" void print_tag(void *, const char *format, uint32_t tag, const void *value,
                          uint32_t value_length) {
    std::string shown;
    if (value_length == 8) {
        shown.assign(static_cast<const char *>(value), 8);
    } else {
        uint32_t n;
        std::memcpy(&n, value, sizeof n);
        shown = std::to_string(n);
    }
    tags.push_back({format, tag, shown, value_length});
}

namespace {

TEST(ExportedNames, CaptureAppendsThroughCaptureCopy) {
    capture_buf *b = capture_init(16);
    ASSERT_NE(b, nullptr);
    const unsigned char data[20] = {};
    copies.clear();
    capture(b, data, 9, 12);     // fits: handed on
    capture(b, data, 9, 13);     // does not fit
    capture(b, nullptr, 9, 1);   // no data
    capture(b, data, 9, 65536);  // too long
    // length + 4 wraps to 0..3 here: only the length limit stops these
    // before capture_copy.
    for (uint32_t wrapping : {4294967292u, 4294967293u, 4294967294u, 4294967295u})
        capture(b, data, 9, wrapping);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].buf, b);
    EXPECT_EQ(copies[0].data, data);
    EXPECT_EQ(copies[0].type, 9);
    EXPECT_EQ(copies[0].length, 12u);
    EXPECT_EQ(b->fill_size, 8u);  // the replacement stored nothing
    std::free(b);
}

TEST(ExportedNames, DumpPrintsValuesThroughPrintTag) {
    // Write a record by hand, as capture_copy is replaced here.
    struct {
        capture_buf header;
        capture_rec rec;
        unsigned char data[8];
    } block{};
    static_assert(sizeof block == 20);
    block.header = {20, 20};
    block.rec = {3, 5};
    const unsigned char bytes[5] = {0xca, 0xfe, 0xf0, 0x0d, 0x42};
    std::memcpy(block.data, bytes, sizeof bytes);

    std::FILE *out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    cmd_prt_ctx ctx;
    cmd_prt_ctx_open(&ctx, out);
    tags.clear();
    capture_dump_be(&ctx, &block.header, 11, 12, 13);
    cmd_prt_ctx_close(&ctx);
    std::fclose(out);

    ASSERT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags[0].format, "\nTYPE %s");
    EXPECT_EQ(tags[0].tag, 11u);
    EXPECT_EQ(tags[0].value, "3");
    EXPECT_EQ(tags[1].format, " LENGTH %s\n");
    EXPECT_EQ(tags[1].tag, 12u);
    EXPECT_EQ(tags[1].value, "5");
    EXPECT_EQ(tags[2].format, "%s");
    EXPECT_EQ(tags[2].tag, 13u);
    EXPECT_EQ(tags[2].value, "cafef00d");
    EXPECT_EQ(tags[3].value, "42000000");
}

}  // namespace
