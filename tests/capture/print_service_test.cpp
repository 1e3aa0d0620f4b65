// The stand-in print service on its own.
#include <cmd_prt.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Gives each test a fresh context that delivers into its own temporary file. The context is closed
// before the file it writes to.
class PrintService : public ::testing::Test {
protected:
    void SetUp() override {
        out_ = std::tmpfile();
        ASSERT_NE(out_, nullptr);
        cmd_prt_ctx_open(&ctx_, out_);
    }
    void TearDown() override {
        cmd_prt_ctx_close(&ctx_);
        std::fclose(out_);
    }
    // Returns everything delivered so far, not just the newest part. Reading runs to the end of
    // the file, so the next send appends there and the stream may go from reading back to writing.
    std::string delivered() {
        std::fflush(out_);
        std::rewind(out_);
        std::string text;
        for (int c; (c = std::fgetc(out_)) != EOF;) text += static_cast<char>(c);
        return text;
    }

    std::FILE *out_ = nullptr;
    cmd_prt_ctx ctx_{};
};

TEST_F(PrintService, NothingArrivesBeforeSend) {
    EXPECT_EQ(cmd_prt(&ctx_, "abc"), 3);
    EXPECT_EQ(delivered(), "");
    EXPECT_EQ(cmd_prt_send(&ctx_), 0);
    EXPECT_EQ(delivered(), "abc");
    // A second send delivers only what came after the first.
    cmd_prt(&ctx_, "de");
    cmd_prt_send(&ctx_);
    EXPECT_EQ(delivered(), "abcde");
}

// One argument record is refilled between prints and sent only at the end, so each cmd_prt must
// render its value at the call. Length 8 cuts the ten digits to 01020304, and length 0 takes text
// up to its zero byte. %% gives one percent sign, while %d passes through unchanged and takes no
// argument.
TEST_F(PrintService, RendersDecimalAndText) {
    cmd_prt_arg arg;
    const uint32_t numbers[] = {0, 65535, 4294967295u};
    for (uint32_t n : numbers) {
        ASSERT_EQ(cmd_prt_arg_make(&arg, CMD_PRT_TAG_U32_DEC, &n, 0), 0);
        cmd_prt(&ctx_, "[%s]", &arg);
    }
    const char text[] = "0102030405";
    cmd_prt_arg_make(&arg, CMD_PRT_TAG_TEXT, text, 8);
    cmd_prt(&ctx_, "<%s>", &arg);
    cmd_prt_arg_make(&arg, CMD_PRT_TAG_TEXT, "ab\0cd", 5);  // stops at the zero byte
    cmd_prt(&ctx_, "<%s>", &arg);
    cmd_prt_arg_make(&arg, CMD_PRT_TAG_TEXT, "whole", 0);
    cmd_prt(&ctx_, "<%s>", &arg);
    cmd_prt(&ctx_, "100%% %d");
    cmd_prt_send(&ctx_);
    EXPECT_EQ(delivered(), "[0][65535][4294967295]<01020304><ab><whole>100% %d");
}

TEST_F(PrintService, TwoArgumentsInOneFormat) {
    const uint32_t a = 7, b = 8;
    cmd_prt_arg first, second;
    cmd_prt_arg_make(&first, CMD_PRT_TAG_U32_DEC, &a, 0);
    cmd_prt_arg_make(&second, CMD_PRT_TAG_U32_DEC, &b, 0);
    // The result counts rendered characters: "7-8" is 3.
    EXPECT_EQ(cmd_prt(&ctx_, "%s-%s", &first, &second), 3);
    cmd_prt_send(&ctx_);
    EXPECT_EQ(delivered(), "7-8");
}

// The unknown tag makes cmd_prt return -1, yet the plain characters around it stay queued, which
// leaves "xy" to deliver.
TEST_F(PrintService, RefusalsLeaveTheRestIntact) {
    cmd_prt_arg bad;
    const uint32_t n = 1;
    cmd_prt_arg_make(&bad, 99, &n, 0);
    EXPECT_EQ(cmd_prt(&ctx_, "x%sy", &bad), -1);
    // The cast gives the variadic call a pointer of the record's type.
    EXPECT_EQ(cmd_prt(&ctx_, "%s", static_cast<cmd_prt_arg *>(nullptr)), -1);
    EXPECT_EQ(cmd_prt(nullptr, "z"), -1);
    EXPECT_EQ(cmd_prt_send(nullptr), -1);
    EXPECT_EQ(cmd_prt_arg_make(nullptr, CMD_PRT_TAG_TEXT, "", 0), -1);
    cmd_prt_send(&ctx_);
    EXPECT_EQ(delivered(), "xy");
}

// 5000 pieces of 16 characters make 80000, all held by the context until the one send.
TEST_F(PrintService, GrowsPastItsFirstCapacity) {
    std::string want;
    for (int i = 0; i < 5000; ++i) {
        cmd_prt(&ctx_, "0123456789abcdef");
        want += "0123456789abcdef";
    }
    EXPECT_EQ(cmd_prt_send(&ctx_), 0);
    EXPECT_EQ(delivered(), want);
}

}  // namespace
