// capture_dump_be against a recording print service. This executable
// defines the three service entry points itself and exports them, so the
// library binds to these in place of the platform library's.
#include "plovikutils.h"

#include <cmd_prt.h>
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Call {
    std::string what;  // "make", "prt" or "send"
    void *context = nullptr;
    std::string format;
    const cmd_prt_arg *arg = nullptr;  // the record handed to cmd_prt
    cmd_prt_arg *storage = nullptr;    // the record cmd_prt_arg_make filled
    uint32_t tag = 0;
    std::string value;  // decimal number or text, as read at the call
    uint32_t value_length = 0;
};

std::vector<Call> calls;

constexpr uint32_t type_tag = 0x71, length_tag = 0x72, text_tag = 0x73;

}  // namespace

extern "C" int cmd_prt_arg_make(cmd_prt_arg *arg, uint32_t tag, const void *value,
                                uint32_t value_length) {
    Call c;
    c.what = "make";
    c.storage = arg;
    c.tag = tag;
    c.value_length = value_length;
    if (tag == text_tag) {
        // The text must be 8 digits and its zero byte.
        c.value.assign(static_cast<const char *>(value), 9);
    } else {
        uint32_t n;
        std::memcpy(&n, value, sizeof n);
        c.value = std::to_string(n);
    }
    calls.push_back(c);
    arg->tag = tag;
    arg->value = value;
    arg->value_length = value_length;
    return 0;
}

extern "C" int cmd_prt(void *print_context, const char *format, ...) {
    Call c;
    c.what = "prt";
    c.context = print_context;
    c.format = format;
    if (std::strstr(format, "%s") != nullptr) {
        va_list ap;
        va_start(ap, format);
        c.arg = va_arg(ap, const cmd_prt_arg *);
        va_end(ap);
    }
    calls.push_back(c);
    return 0;
}

extern "C" int cmd_prt_send(void *print_context) {
    Call c;
    c.what = "send";
    c.context = print_context;
    calls.push_back(c);
    return 0;
}

namespace {

struct FreeBlock {
    void operator()(capture_buf *b) const { std::free(b); }
};
using Buffer = std::unique_ptr<capture_buf, FreeBlock>;

// One step of the calls a dump makes: a tagged value (cmd_prt_arg_make, then
// the cmd_prt that passes the record it filled), a plain cmd_prt, or the
// closing send.
struct Step {
    enum class Kind { tagged, print, send } kind;
    const char *format = "";
    uint32_t tag = 0;
    std::string value;
    uint32_t value_length = 0;
};

Step tagged(uint32_t tag, std::string value, uint32_t value_length, const char *format) {
    return {Step::Kind::tagged, format, tag, std::move(value), value_length};
}
Step print(const char *format) {
    return {Step::Kind::print, format, 0, "", 0};
}
Step send() {
    return {Step::Kind::send, "", 0, "", 0};
}

// A record's text, as cmd_prt_arg_make reads it: 8 digits and the zero byte.
std::string text(const char (&digits)[9]) {
    return {digits, 9};
}

class DumpCalls : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }

    void dump(const capture_buf *b) { capture_dump_be(context, b, type_tag, length_tag, text_tag); }

    // Checks call i is cmd_prt_arg_make with these values, followed by the
    // cmd_prt of `format` that passes the same argument record.
    void expect_tagged(size_t i, uint32_t tag, const std::string &value, uint32_t value_length,
                       const char *format) {
        SCOPED_TRACE(i);
        ASSERT_LT(i + 1, calls.size());
        EXPECT_EQ(calls[i].what, "make");
        EXPECT_EQ(calls[i].tag, tag);
        EXPECT_EQ(calls[i].value, value);
        EXPECT_EQ(calls[i].value_length, value_length);
        expect_print(i + 1, format);
        EXPECT_EQ(calls[i + 1].arg, calls[i].storage);
    }
    void expect_print(size_t i, const char *format) {
        SCOPED_TRACE(i);
        ASSERT_LT(i, calls.size());
        EXPECT_EQ(calls[i].what, "prt");
        EXPECT_EQ(calls[i].context, context);
        EXPECT_EQ(calls[i].format, format);
    }
    // Checks that the calls are these steps, in this order, and no others.
    void expect_steps(const std::vector<Step> &steps) {
        size_t count = 0;
        for (const Step &step : steps) {
            count += step.kind == Step::Kind::tagged ? 2 : 1;
        }
        ASSERT_EQ(calls.size(), count);
        size_t i = 0;
        for (const Step &step : steps) {
            switch (step.kind) {
            case Step::Kind::tagged:
                expect_tagged(i, step.tag, step.value, step.value_length, step.format);
                i += 2;
                break;
            case Step::Kind::print: expect_print(i++, step.format); break;
            case Step::Kind::send: expect_send(i++); break;
            }
        }
    }
    void expect_send(size_t i) {
        SCOPED_TRACE(i);
        ASSERT_LT(i, calls.size());
        EXPECT_EQ(calls[i].what, "send");
        EXPECT_EQ(calls[i].context, context);
    }

    int context_object = 0;
    void *context = &context_object;
};

TEST_F(DumpCalls, OneRecordMakesThirteenCalls) {
    Buffer b(capture_init(16));
    const unsigned char six[] = {1, 2, 3, 4, 5, 6};
    capture(b.get(), six, 1, 6);
    dump(b.get());

    ASSERT_EQ(calls.size(), 13u);
    expect_steps({
        tagged(type_tag, "1", 0, "\nTYPE %s"),
        tagged(length_tag, "6", 0, " LENGTH %s\n"),
        print("\n"),
        tagged(text_tag, text("01020304"), 8, "%s"),
        print(" "),
        tagged(text_tag, text("05060000"), 8, "%s"),
        print("\n"),
        print("\n"),
        send(),
    });
}

TEST_F(DumpCalls, EmptyBufferPrintsNewlineAndSends) {
    Buffer b(capture_init(16));
    dump(b.get());
    expect_steps({print("\n"), send()});
}

TEST_F(DumpCalls, ZeroLengthRecordsMakeNoCall) {
    Buffer b(capture_init(32));
    const unsigned char byte = 0xff;
    capture(b.get(), &byte, 4, 0);
    capture(b.get(), &byte, 5, 1);
    capture(b.get(), &byte, 6, 0);
    dump(b.get());
    expect_steps({
        tagged(type_tag, "5", 0, "\nTYPE %s"),
        tagged(length_tag, "1", 0, " LENGTH %s\n"),
        print("\n"),
        tagged(text_tag, text("ff000000"), 8, "%s"),
        print("\n"),
        print("\n"),
        send(),
    });
}

TEST_F(DumpCalls, SeparatorsOfAFiveGroupRecord) {
    Buffer b(capture_init(32));
    const unsigned char data[20] = {};
    capture(b.get(), data, 65535, 20);
    dump(b.get());
    // heading (4), 5 groups of 3, record end, dump end, send
    ASSERT_EQ(calls.size(), 4u + 15u + 3u);
    expect_tagged(0, type_tag, "65535", 0, "\nTYPE %s");
    expect_tagged(2, length_tag, "20", 0, " LENGTH %s\n");
    const char *separators[] = {"\n", " ", " ", " ", "\n"};
    for (size_t k = 0; k < 5; ++k) {
        expect_print(4 + 3 * k, separators[k]);
        expect_tagged(5 + 3 * k, text_tag, text("00000000"), 8, "%s");
    }
    expect_print(19, "\n");
    expect_print(20, "\n");
    expect_send(21);
}

TEST_F(DumpCalls, NullBufferMakesNoCall) {
    dump(nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DumpCalls, PrintTagMakesTheRecordThenPrintsIt) {
    const uint32_t value = 12;
    print_tag(context, "<%s>", type_tag, &value, 4);
    ASSERT_EQ(calls.size(), 2u);
    expect_tagged(0, type_tag, "12", 4, "<%s>");
}

}  // namespace
