// A capture block and its dump text, written out from the records appended
// to it: the bytes a buffer must hold after every append, and the text both
// dumps must give for it.
#ifndef PLOVIKUTILS_TESTS_REFERENCE_CAPTURE_H
#define PLOVIKUTILS_TESTS_REFERENCE_CAPTURE_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace reference {

struct capture_record {
    uint16_t type;
    std::vector<unsigned char> data;
};

// 4 + length rounded up to a multiple of 4.
inline uint64_t capture_footprint(uint64_t length) {
    return (4 + length + 3) / 4 * 4;
}

// The block of a buffer of this total size. Lengths are kept in 64 bits, so
// that no wrap in 32 can hide a fault.
class capture_block {
public:
    explicit capture_block(uint32_t total) : total_(total) {}

    // Whether capture keeps this record: data to copy, a length the 16-bit
    // field can hold, and free space for its header and data.
    bool fits(const void *data, uint64_t length) const {
        return data != nullptr && length <= 65535 && uint64_t{fill_} + 4 + length <= total_;
    }

    // What capture does with the record: kept, or dropped whole.
    void append(const void *data, uint16_t type, uint64_t length) {
        if (!fits(data, length))
            return;
        const auto *p = static_cast<const unsigned char *>(data);
        records_.push_back({type, std::vector<unsigned char>(p, p + length)});
        fill_ += static_cast<uint32_t>(capture_footprint(length));
    }

    // Every byte of the block: the two header fields in host order, each
    // record's type, length and data, and zeros in the pads and up to the end.
    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> out(total_, 0);
        std::memcpy(out.data(), &total_, 4);
        std::memcpy(out.data() + 4, &fill_, 4);
        size_t at = 8;
        for (const capture_record &r : records_) {
            const auto length = static_cast<uint16_t>(r.data.size());
            std::memcpy(out.data() + at, &r.type, 2);
            std::memcpy(out.data() + at + 2, &length, 2);
            if (length != 0)
                std::memcpy(out.data() + at + 4, r.data.data(), length);
            at += static_cast<size_t>(capture_footprint(length));
        }
        return out;
    }

    const std::vector<capture_record> &records() const { return records_; }
    uint32_t total() const { return total_; }
    uint32_t fill() const { return fill_; }

private:
    uint32_t total_;
    uint32_t fill_ = 8;
    std::vector<capture_record> records_;
};

// The dump text of these records, byte by byte.
inline std::string capture_dump_text(const std::vector<capture_record> &records) {
    std::string out;
    for (const capture_record &r : records) {
        if (r.data.empty())
            continue;
        out +=
            "\nTYPE " + std::to_string(r.type) + " LENGTH " + std::to_string(r.data.size()) + "\n";
        std::vector<unsigned char> padded = r.data;
        while (padded.size() % 4 != 0) padded.push_back(0);
        for (size_t k = 0; k < padded.size() / 4; ++k) {
            out += (k % 4 == 0) ? "\n" : " ";
            char group[9];
            std::snprintf(group, sizeof group, "%02x%02x%02x%02x", padded[4 * k], padded[4 * k + 1],
                          padded[4 * k + 2], padded[4 * k + 3]);
            out += group;
        }
        out += "\n";
    }
    out += "\n";
    return out;
}

}  // namespace reference

#endif  // PLOVIKUTILS_TESTS_REFERENCE_CAPTURE_H
