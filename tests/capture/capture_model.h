// Plain references for the capture tests: a byte model of the block and the
// dump text written out from a list of records.
#ifndef TESTS_CAPTURE_MODEL_H
#define TESTS_CAPTURE_MODEL_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace capture_test {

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
    explicit BlockModel(uint32_t total) : bytes_(total, 0), total_(total), fill_(8) {
        store32(bytes_, 0, total_);
        store32(bytes_, 4, fill_);
    }

    void append(const void *data, uint16_t type, uint64_t length) {
        if (data == nullptr || length > 65535)
            return;
        uint64_t fp = 4 + length;
        while (fp % 4 != 0)
            ++fp;
        if (uint64_t{fill_} + 4 + length > total_)
            return;
        store16(bytes_, fill_, type);
        store16(bytes_, fill_ + 2, static_cast<uint16_t>(length));
        std::memcpy(bytes_.data() + fill_ + 4, data, static_cast<size_t>(length));
        fill_ += static_cast<uint32_t>(fp);
        store32(bytes_, 4, fill_);
        records_.push_back({type, std::vector<unsigned char>(
                                      static_cast<const unsigned char *>(data),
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
        if (r.data.empty())
            continue;
        out += "\nTYPE " + std::to_string(r.type) + " LENGTH " + std::to_string(r.data.size()) + "\n";
        std::vector<unsigned char> padded = r.data;
        while (padded.size() % 4 != 0)
            padded.push_back(0);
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

}  // namespace capture_test

#endif
