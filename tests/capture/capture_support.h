// What the capture tests share beyond the plain reference: buffers made from
// a list of records, the dump to standard output as a string, the worked
// example and the table of dump cases.
#ifndef PLOVIKUTILS_TESTS_CAPTURE_SUPPORT_H
#define PLOVIKUTILS_TESTS_CAPTURE_SUPPORT_H

#include "plovikutils.h"
#include "reference/capture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace capture_test {

inline void store16(std::vector<unsigned char> &bytes, size_t offset, uint16_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

inline void store32(std::vector<unsigned char> &bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

using Record = reference::capture_record;

// The block is released with free, not delete; unique_ptr skips the call when the pointer is null.
struct FreeBlock {
    void operator()(capture_buf *b) const { std::free(b); }
};
using Buffer = std::unique_ptr<capture_buf, FreeBlock>;

// A buffer for record_space bytes holding these records, appended in order.
inline Buffer filled(uint32_t record_space, const std::vector<Record> &records) {
    // Neither a refused block nor a dropped record is reported here, so record_space must cover 4
    // bytes plus the padded data for each record.
    Buffer b(capture_init(record_space));
    const unsigned char none = 0;
    for (const Record &r : records)
        capture(b.get(), r.data.empty() ? &none : r.data.data(), r.type,
                static_cast<uint32_t>(r.data.size()));
    return b;
}

// Values wrap after 255: counting(20, 0x10) runs from 0x10 to 0x23, while counting(65535, 0)
// repeats 0 to 255.
inline std::vector<unsigned char> counting(size_t n, unsigned first) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(first + i);
    return v;
}

// Google Test allows one capture of standard output at a time, so this must not be called while
// another is active.
inline std::string stdout_of_dump(const capture_buf *b) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    capture_dump(b);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// LENGTH gives the 6 bytes stored, while the data line shows 8 with the two zero pad bytes.
inline const char two_records_text[] =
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

// Type 258 does not fit in one byte, so a dump that read only half of the type field would show a
// wrong number.
inline std::vector<Record> two_records() {
    return {{1, {0xde, 0xad, 0xbe, 0xef, 0x01, 0x02}}, {258, counting(20, 0x10)}};
}

struct DumpCase {
    const char *name;
    uint32_t space;
    std::vector<Record> records;
};

// The longest record takes 4 + 65535 + 1 = 65540 bytes. The one after it needs the other 8, and it
// is found only if the padding is stepped over correctly.
inline std::vector<DumpCase> dump_cases() {
    return {
        {"empty", 16, {}},
        {"only empty records", 16, {{1, {}}, {2, {}}}},
        {"two records", 64, two_records()},
        {"one byte", 8, {{5, {0xff}}}},
        {"one line", 20, {{5, counting(16, 0xa0)}}},
        {"second line", 24, {{5, counting(17, 0xa0)}}},
        {"highest type", 8, {{65535, {1, 2}}}},
        {"empty record in between", 64, {{1, {1, 2, 3}}, {2, {}}, {3, counting(9, 0x30)}}},
        {"longest record, then one more", 65540 + 8, {{7, counting(65535, 0)}, {8, {0xff}}}},
    };
}

}  // namespace capture_test

#endif  // PLOVIKUTILS_TESTS_CAPTURE_SUPPORT_H
