// Making a capture buffer and appending records to it.
#include "capture_layout.h"

#include <cstdlib>
#include <cstring>

using plovikutils::detail::block_bytes;
using plovikutils::detail::footprint;
using plovikutils::detail::header_size;
using plovikutils::detail::max_length;
using plovikutils::detail::rec_header_size;

extern "C" {

capture_buf *capture_init(uint32_t record_space) {
    const uint32_t rounded = (record_space + 3u) & ~3u;  // wraps to 0 from 4294967293 up
    if (rounded == 0)
        return nullptr;
    if (rounded > UINT32_MAX - header_size)
        return nullptr;
    const uint32_t total = rounded + header_size;
    auto *buf = static_cast<capture_buf *>(std::calloc(1, total));
    if (buf == nullptr)
        return nullptr;
    buf->total_size = total;
    buf->fill_size = header_size;
    return buf;
}

void capture(capture_buf *buf, const void *data, uint16_t type, uint32_t length) {
    if (buf == nullptr || data == nullptr)
        return;
    // Refusing long records first keeps length + 4 from wrapping below.
    if (length > max_length)
        return;
    const uint32_t free_space = buf->total_size - buf->fill_size;
    if (free_space < length + rec_header_size)
        return;
    // Through the exported name, so that a replacement of capture_copy
    // serves capture as well.
    capture_copy(buf, data, type, length);
}

void capture_copy(capture_buf *buf, const void *data, uint16_t type, uint32_t length) {
    // The length field has 16 bits and the dumps step by it: a longer record
    // would be stored cut and break the walk.
    if (length > max_length)
        return;
    unsigned char *rec = block_bytes(buf) + buf->fill_size;
    const capture_rec header{type, static_cast<uint16_t>(length)};
    std::memcpy(rec, &header, sizeof header);
    std::memcpy(rec + rec_header_size, data, length);
    buf->fill_size += footprint(length);
}

uint32_t capture_fill_size(const capture_buf *buf) {
    return buf == nullptr ? 0 : buf->fill_size;
}

}  // extern "C"
