// Hexadecimal dump of a capture buffer to standard output.
#include "capture_layout.h"

#include <cstdio>

using plovikutils::detail::for_each_record;
using plovikutils::detail::group_count;
using plovikutils::detail::group_separator;
using plovikutils::detail::group_value;

extern "C" {

// Prints a heading for each record of nonzero length, then its data as 4-byte groups, four to a
// line.
void capture_dump(const capture_buf *buf) {
    if (buf == nullptr)
        return;
    for_each_record(buf, [](uint16_t type, uint16_t length, const unsigned char *data) {
        std::printf("\nTYPE %d LENGTH %d\n", int{type}, int{length});
        // Length 5 gives 2 groups; the second reads three pad bytes, still inside the record's
        // 12-byte footprint.
        const uint32_t groups = group_count(length);
        for (uint32_t k = 0; k < groups; ++k) {
            std::printf("%s", group_separator(k));
            std::printf("%08x", static_cast<unsigned>(group_value(data + 4u * k)));
        }
        std::putchar('\n');
    });
    // Runs even when no record was visited, so an empty buffer prints one newline.
    std::putchar('\n');
}

}  // extern "C"
