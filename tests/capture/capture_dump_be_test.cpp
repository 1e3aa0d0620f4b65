// capture_dump_be through the stand-in print service, with decimal numbers
// and plain text: the delivered text is that of capture_dump.
#include "capture_support.h"
#include "plovikutils.h"

#include <cmd_prt.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace capture_test;

// The service delivers into a temporary file, which is read back from its start once the context
// is closed. Closing the context leaves the file open, so it is closed here.
std::string service_text_of_dump(const capture_buf *b) {
    std::FILE *out = std::tmpfile();
    EXPECT_NE(out, nullptr);
    if (out == nullptr)
        return {};
    cmd_prt_ctx ctx;
    cmd_prt_ctx_open(&ctx, out);
    capture_dump_be(&ctx, b, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_U32_DEC, CMD_PRT_TAG_TEXT);
    cmd_prt_ctx_close(&ctx);
    std::string text;
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

TEST(CaptureDumpBe, TwoRecordExample) {
    Buffer b = filled(64, two_records());
    EXPECT_EQ(service_text_of_dump(b.get()), two_records_text);
}

// Both dumps of one block must match each other and the text formatted from the record list, so a
// fault common to both dumps still shows.
TEST(CaptureDumpBe, SameTextAsCaptureDump) {
    for (const DumpCase &c : dump_cases()) {
        SCOPED_TRACE(c.name);
        Buffer b = filled(c.space, c.records);
        const std::string text = service_text_of_dump(b.get());
        EXPECT_EQ(text, stdout_of_dump(b.get()));
        EXPECT_EQ(text, reference::capture_dump_text(c.records));
    }
}

// Null gives no text at all, whereas an empty buffer still gives its closing newline.
TEST(CaptureDumpBe, NullBufferDeliversNothing) {
    EXPECT_EQ(service_text_of_dump(nullptr), "");
}

}  // namespace
