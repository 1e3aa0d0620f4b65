/*
 * Checks a capture buffer: one block whose 8-byte header holds the total and the fill size,
 * followed by records of type, length, data and zero bytes up to a multiple of four. Most tests
 * make a buffer, append to it and compare a copy of the whole block with bytes set by hand, with
 * an earlier copy, or with a model given the same appends. Comparing whole blocks shows a stray
 * write in pads or free space as well as a wrong record. Each append starts where the fill size
 * ends, so the order of calls within a test matters.
 */
#include "capture_support.h"
#include "plovikutils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using capture_test::Buffer;
using capture_test::store16;
using capture_test::store32;

// The space asked for covers record headers and pads but not the block header: 24 gives a block of
// 32 bytes.
Buffer make(uint32_t record_space) {
    return Buffer(capture_init(record_space));
}

// Returns a copy, so later appends do not change it. It reads as many bytes as total_size says, so
// the pointer must not be null and the header must be intact.
std::vector<unsigned char> block_of(const capture_buf *b) {
    const auto *p = reinterpret_cast<const unsigned char *>(b);
    return std::vector<unsigned char>(p, p + b->total_size);
}

TEST(CaptureInit, RoundsUpToMultipleOfFourPlusHeader) {
    struct Case {
        uint32_t wanted;
        uint32_t total;
    };
    // For example, 5 is rounded up to 8, and 8 more for the header makes 16.
    for (Case c : {Case{1, 12}, Case{2, 12}, Case{3, 12}, Case{4, 12}, Case{5, 16}, Case{100, 108},
                   Case{65540, 65548}}) {
        SCOPED_TRACE(c.wanted);
        Buffer b = make(c.wanted);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->total_size, c.total);
        EXPECT_EQ(b->fill_size, 8u);
        EXPECT_EQ(capture_fill_size(b.get()), 8u);
        std::vector<unsigned char> bytes = block_of(b.get());
        EXPECT_TRUE(
            std::all_of(bytes.begin() + 8, bytes.end(), [](unsigned char x) { return x == 0; }));
    }
}

TEST(CaptureFillSize, NullIsZero) {
    EXPECT_EQ(capture_fill_size(nullptr), 0u);
}

// The worked example: each step compared with the block written out by hand.
TEST(Capture, WorkedLayout) {
    // The 24 bytes are used up exactly by three records of 12, 4 and 8 bytes, which take the fill
    // size from 8 to 20, 24 and 32.
    Buffer b = make(24);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->total_size, 32u);

    std::vector<unsigned char> want(32, 0);
    store32(want, 0, 32);
    store32(want, 4, 8);
    EXPECT_EQ(block_of(b.get()), want);

    const unsigned char six[] = {1, 2, 3, 4, 5, 6};
    capture(b.get(), six, 1, 6);
    store16(want, 8, 1);
    // The length field keeps the true 6, not the padded 8, so whoever walks the records must round
    // up to find the next one.
    store16(want, 10, 6);
    std::memcpy(&want[12], six, 6);  // bytes 18 and 19 stay zero
    store32(want, 4, 20);
    EXPECT_EQ(block_of(b.get()), want);
    EXPECT_EQ(capture_fill_size(b.get()), 20u);

    capture(b.get(), six, 2, 0);
    store16(want, 20, 2);
    store16(want, 22, 0);
    store32(want, 4, 24);
    EXPECT_EQ(block_of(b.get()), want);

    const unsigned char four[] = {1, 2, 3, 4};
    capture(b.get(), four, 7, 4);
    store16(want, 24, 7);
    store16(want, 26, 4);
    std::memcpy(&want[28], four, 4);
    store32(want, 4, 32);
    EXPECT_EQ(block_of(b.get()), want);

    // Full: nothing more goes in, not even an empty record.
    capture(b.get(), four, 9, 0);
    capture(b.get(), four, 9, 1);
    EXPECT_EQ(block_of(b.get()), want);
}

TEST(Capture, ExactFitThenNothing) {
    const unsigned char data[16] = {};
    Buffer b = make(16);
    ASSERT_EQ(b->total_size, 24u);
    // 4 bytes of record header and 12 of data take all 16 free bytes, with no pad.
    capture(b.get(), data, 1, 12);
    EXPECT_EQ(b->fill_size, 24u);
    capture(b.get(), data, 1, 0);
    EXPECT_EQ(b->fill_size, 24u);
}

TEST(Capture, TooLongDroppedWholeButShorterStillFits) {
    const unsigned char data[16] = {};
    Buffer b = make(16);
    const std::vector<unsigned char> before = block_of(b.get());
    capture(b.get(), data, 1, 13);  // needs 17 of the 16 free bytes
    EXPECT_EQ(block_of(b.get()), before);
    // The dropped record left the fill size at 8, so all 16 bytes are still free: 4 + 11 = 15,
    // rounded up to 16.
    capture(b.get(), data, 1, 11);  // footprint 16
    EXPECT_EQ(b->fill_size, 24u);
}

TEST(Capture, EmptyRecordNeedsData) {
    const unsigned char byte = 0xAB;
    Buffer b = make(8);
    capture(b.get(), &byte, 3, 0);
    EXPECT_EQ(b->fill_size, 12u);
    const std::vector<unsigned char> before = block_of(b.get());
    // Four bytes are still free, enough for an empty record, so only the null pointer can be the
    // reason for refusal here.
    capture(b.get(), nullptr, 3, 0);
    capture(b.get(), nullptr, 3, 1);
    EXPECT_EQ(block_of(b.get()), before);
    capture(nullptr, &byte, 3, 0);  // must simply return
}

TEST(Capture, TypeKeepsAllSixteenBits) {
    const unsigned char byte = 1;
    Buffer b = make(8);
    capture(b.get(), &byte, 65535, 1);
    capture_rec rec;
    // The first record starts right behind the 8-byte header. Copying it out avoids reading the
    // block through a pointer of another type.
    std::memcpy(&rec, reinterpret_cast<const unsigned char *>(b.get()) + 8, sizeof rec);
    EXPECT_EQ(rec.type, 65535);
    EXPECT_EQ(rec.length, 1);
}

TEST(Capture, LongestRecordFitsExactly) {
    std::vector<unsigned char> data(65535);
    // As 7 is odd, the pattern repeats only after 256 bytes, so data shifted by a few bytes would
    // not match.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + 3);
    // 4 + 65535 = 65539, and one pad byte makes 65540.
    Buffer b = make(65540);
    reference::capture_block model(b->total_size);
    capture(b.get(), data.data(), 42, 65535);
    model.append(data.data(), 42, 65535);
    EXPECT_EQ(b->fill_size, b->total_size);
    EXPECT_EQ(block_of(b.get()), model.bytes());
}

// A length above 65535 cannot be stored in the length field; from
// 4294967292 up, length + 4 also wraps and would pass a plain free-space
// test. Both entry points refuse it and leave the block as it was.
class OverLength : public ::testing::TestWithParam<uint32_t> {};

TEST_P(OverLength, RefusedByCaptureAndCaptureCopy) {
    const uint32_t length = GetParam();
    // Room for 65536 bytes, so that only the length itself can refuse it
    // there; the larger lengths would read far past `data` if taken.
    std::vector<unsigned char> data(65536, 0x5A);
    // Even 65537 would fit here: 4 + 65537 rounds up to 65544, exactly the space asked for.
    Buffer b = make(65536 + 8);
    const std::vector<unsigned char> before = block_of(b.get());
    capture(b.get(), data.data(), 1, length);
    EXPECT_EQ(block_of(b.get()), before);
    capture_copy(b.get(), data.data(), 1, length);
    EXPECT_EQ(block_of(b.get()), before);
}

INSTANTIATE_TEST_SUITE_P(Lengths, OverLength,
                         ::testing::Values(65536u, 65537u, 4294967292u, 4294967293u, 4294967294u,
                                           4294967295u));

TEST(CaptureCopy, AppendsWithoutTests) {
    const unsigned char data[3] = {9, 8, 7};
    Buffer b = make(8);
    reference::capture_block model(b->total_size);
    // 4 + 3 + 1 pad byte fill the 8 free bytes exactly.
    capture_copy(b.get(), data, 5, 3);
    model.append(data, 5, 3);
    EXPECT_EQ(block_of(b.get()), model.bytes());
}

// Random appends, fitting or not, against the byte model: every byte of the
// block, pads and free space included, after every call.
TEST(Capture, RandomAppendsMatchModel) {
    std::mt19937 rng(20261222);
    // The furthest byte an accepted record can need is offset 7 plus length 65535, well within
    // 70000.
    std::vector<unsigned char> source(70000);
    for (auto &x : source) x = static_cast<unsigned char>(rng());
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };

    for (int round = 0; round < 40; ++round) {
        // Every eighth round may get a buffer large enough for the lengths near 60000; in the
        // others those records are always dropped.
        const uint32_t wanted = 1 + pick(round % 8 == 7 ? 70000 : 400);
        Buffer b = make(wanted);
        ASSERT_NE(b, nullptr);
        reference::capture_block model(b->total_size);
        for (int step = 0; step < 60; ++step) {
            uint32_t length;
            switch (pick(10)) {
            case 0: length = 0; break;
            case 1: length = 60000 + pick(5536); break;
            // Gives either 65536 to 65635, just past the limit, or one of the top eight 32-bit
            // values, where adding 4 can wrap.
            case 2: length = pick(2) ? 65536 + pick(100) : 0xFFFFFFFFu - pick(8); break;
            default: length = pick(round % 2 ? 48 : 300); break;
            }
            const uint16_t type = static_cast<uint16_t>(rng());
            const uint32_t offset = pick(8);
            const void *data = pick(20) == 0 ? nullptr : source.data() + offset;
            // Replaces a null that may have been drawn, so that the length alone is the reason for
            // refusal.
            if (length > 65535)
                data = source.data();  // must not be read at all
            capture(b.get(), data, type, length);
            // The model gets every call, null data and excess lengths included, and has to drop
            // the same ones.
            model.append(data, type, length);
            ASSERT_EQ(block_of(b.get()), model.bytes()) << "round " << round << " step " << step;
            ASSERT_EQ(capture_fill_size(b.get()), model.fill());
        }
        testing::internal::CaptureStdout();
        capture_dump(b.get());
        // Text still held in stdio's buffer would otherwise be at risk of missing from the
        // captured output.
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  reference::capture_dump_text(model.records()));
    }
}

}  // namespace
