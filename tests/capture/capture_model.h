// Plain references for the capture tests: a byte model of the block and the
// dump text written out from a list of records.
#ifndef TESTS_CAPTURE_MODEL_H
#define TESTS_CAPTURE_MODEL_H

#include "plovikutils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace capture_test {

// Copies in the machine's own byte order and at any alignment. Nothing checks the range: offset +
// 2 must not pass the end of bytes.
inline void store16(std::vector<unsigned char> &bytes, size_t offset, uint16_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

inline void store32(std::vector<unsigned char> &bytes, size_t offset, uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

struct Record {
    uint16_t type;
    std::vector<unsigned char> data;
};

// The block as it should be, kept with wide arithmetic so that no wrap in
// 32 bits can hide a fault.
class BlockModel {
public:
    // total is the whole block, header included, so it must be at least 8. For 64, bytes 0 to 3
    // hold 64 and bytes 4 to 7 hold 8, the fill of a block without records.
    explicit BlockModel(uint32_t total) : bytes_(total, 0), total_(total), fill_(8) {
        store32(bytes_, 0, total_);
        store32(bytes_, 4, fill_);
    }

    // Either stores the record whole or leaves the model untouched. A length of 0 with non-null
    // data is stored: it takes 4 bytes of header and is kept in records_.
    void append(const void *data, uint16_t type, uint64_t length) {
        if (data == nullptr || length > 65535)
            return;
        // The space a record takes is its 4 byte header plus data, rounded up to a multiple of 4:
        // length 6 gives 10, then 12.
        uint64_t fp = 4 + length;
        while (fp % 4 != 0) ++fp;
        // The unpadded size is compared, which is enough when total_ is a multiple of 4, since the
        // padding then fits as well. With total 64 and fill 44, length 16 ends at 64 and is kept,
        // while 17 ends at 65 and is dropped.
        if (uint64_t{fill_} + 4 + length > total_)
            return;
        store16(bytes_, fill_, type);
        store16(bytes_, fill_ + 2, static_cast<uint16_t>(length));
        // The pad bytes need no write, as the constructor zeroed the block and the fill only
        // grows.
        std::memcpy(bytes_.data() + fill_ + 4, data, static_cast<size_t>(length));
        fill_ += static_cast<uint32_t>(fp);
        store32(bytes_, 4, fill_);
        records_.push_back(
            {type, std::vector<unsigned char>(static_cast<const unsigned char *>(data),
                                              static_cast<const unsigned char *>(data) + length)});
    }

    const std::vector<unsigned char> &bytes() const { return bytes_; }
    const std::vector<Record> &records() const { return records_; }
    uint32_t fill() const { return fill_; }

private:
    std::vector<unsigned char> bytes_;
    uint32_t total_;
    uint32_t fill_;
    std::vector<Record> records_;
};

// The dump text of these records, byte by byte.
inline std::string reference_dump(const std::vector<Record> &records) {
    std::string out;
    for (const Record &r : records) {
        // An empty record takes room in the block but leaves no trace in the text, not even a
        // heading.
        if (r.data.empty())
            continue;
        out +=
            "\nTYPE " + std::to_string(r.type) + " LENGTH " + std::to_string(r.data.size()) + "\n";
        std::vector<unsigned char> padded = r.data;
        while (padded.size() % 4 != 0) padded.push_back(0);
        for (size_t k = 0; k < padded.size() / 4; ++k) {
            // Group 0 also starts with a newline, which makes the empty line below the heading.
            // The 5 groups of a 20 byte record get newline, space, space, space, newline.
            out += (k % 4 == 0) ? "\n" : " ";
            char group[9];
            std::snprintf(group, sizeof group, "%02x%02x%02x%02x", padded[4 * k], padded[4 * k + 1],
                          padded[4 * k + 2], padded[4 * k + 3]);
            out += group;
        }
        out += "\n";
    }
    // Written once per dump, so a list without records gives a single newline.
    out += "\n";
    return out;
}

struct FreeBlock {
    void operator()(capture_buf *b) const { std::free(b); }
};
using Buffer = std::unique_ptr<capture_buf, FreeBlock>;

// A buffer for record_space bytes holding these records, appended in order.
inline Buffer filled(uint32_t record_space, const std::vector<Record> &records) {
    Buffer b(capture_init(record_space));
    // An empty vector may return a null data pointer, and capture drops null data. Pointing at
    // this byte with length 0 keeps the empty record.
    const unsigned char none = 0;
    for (const Record &r : records)
        capture(b.get(), r.data.empty() ? &none : r.data.data(), r.type,
                static_cast<uint32_t>(r.data.size()));
    return b;
}

inline std::vector<unsigned char> counting(size_t n, unsigned first) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>(first + i);
    return v;
}

inline std::string stdout_of_dump(const capture_buf *b) {
    // Earlier output still in the stdio buffer must leave before the capture starts, or it would
    // be taken for dump text.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    capture_dump(b);
    std::fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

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

inline std::vector<Record> two_records() {
    return {{1, {0xde, 0xad, 0xbe, 0xef, 0x01, 0x02}}, {258, counting(20, 0x10)}};
}

// space is the argument for capture_init, so it leaves out the 8 byte block header.
struct DumpCase {
    const char *name;
    uint32_t space;
    std::vector<Record> records;
};

// Several sizes are exact fits: 16 data bytes need 4 + 16 = 20, and 17 need 21, rounded up to 24.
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

#endif
