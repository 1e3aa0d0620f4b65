// Record layout shared by the append and the two dumps.
#ifndef PLOVIKUTILS_CAPTURE_LAYOUT_H
#define PLOVIKUTILS_CAPTURE_LAYOUT_H

#include "byte_order.h"
#include "plovikutils.h"

#include <cstdint>
#include <cstring>

namespace plovikutils::detail {

inline constexpr uint32_t header_size = PLOVIKUTILS_CAPTURE_HEADER_SIZE;
inline constexpr uint32_t rec_header_size = PLOVIKUTILS_CAPTURE_REC_HEADER_SIZE;
inline constexpr uint32_t max_length = PLOVIKUTILS_CAPTURE_MAX_LENGTH;

static_assert(sizeof(capture_buf) == header_size);
static_assert(sizeof(capture_rec) == rec_header_size);

// Bytes of the record area a record of `length` data bytes occupies: its
// header and data rounded up to a multiple of 4. Exact for any length up to
// 0xFFFFFFF8; callers pass at most max_length.
constexpr uint32_t footprint(uint32_t length) {
    return (rec_header_size + length + 3u) & ~3u;
}

inline unsigned char *block_bytes(capture_buf *buf) {
    return reinterpret_cast<unsigned char *>(buf);
}

inline const unsigned char *block_bytes(const capture_buf *buf) {
    return reinterpret_cast<const unsigned char *>(buf);
}

// A group prints as the number whose most significant byte is its first,
// the same on either byte order.
inline uint32_t group_value(const unsigned char *p) {
    return load_be32(p);
}

// Calls visit(type, length, data) for every record of length 1 or more, in
// buffer order. Records of length 0 are stepped over without a call. The data
// pointer reaches footprint(length) - 4 bytes: the data and its zero pad.
template <typename Visit>
void for_each_record(const capture_buf *buf, Visit &&visit) {
    const unsigned char *block = block_bytes(buf);
    const uint32_t end = buf->fill_size;
    uint32_t pos = header_size;
    while (pos < end) {
        capture_rec rec;
        std::memcpy(&rec, block + pos, sizeof rec);
        if (rec.length != 0)
            visit(rec.type, rec.length, block + pos + rec_header_size);
        pos += footprint(rec.length);
    }
}

// Number of 4-byte groups a record of `length` data bytes prints as.
constexpr uint32_t group_count(uint32_t length) {
    return (length + 3u) / 4u;
}

// Separator before group k: a new line every 4 groups, a blank otherwise.
constexpr const char *group_separator(uint32_t k) {
    return (k % 4u) == 0 ? "\n" : " ";
}

}  // namespace plovikutils::detail

#endif
