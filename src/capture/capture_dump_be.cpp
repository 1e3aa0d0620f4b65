// Capture dump through the device's command-line print service.
#include "capture_layout.h"

#include <cmd_prt.h>

#include <cstdio>

using plovikutils::detail::for_each_record;
using plovikutils::detail::group_count;
using plovikutils::detail::group_separator;
using plovikutils::detail::group_value;

extern "C" {

void print_tag(void *print_context, const char *format, uint32_t tag, const void *value,
               uint32_t value_length) {
    cmd_prt_arg arg;
    cmd_prt_arg_make(&arg, tag, value, value_length);
    cmd_prt(print_context, format, &arg);
}

void capture_dump_be(void *print_context, const capture_buf *buf, uint32_t type_tag,
                     uint32_t length_tag, uint32_t text_tag) {
    if (buf == nullptr)
        return;
    // An empty buffer needs no case of its own: the walk makes no call and
    // the closing newline and send follow as for any other buffer.
    for_each_record(buf, [&](uint16_t type, uint16_t length, const unsigned char *data) {
        // The service reads the numbers through pointers, as 32-bit values.
        const uint32_t type_value = type;
        const uint32_t length_value = length;
        // Each value goes through the exported print_tag, which a platform
        // may replace.
        print_tag(print_context, "\nTYPE %s", type_tag, &type_value, 0);
        print_tag(print_context, " LENGTH %s\n", length_tag, &length_value, 0);
        const uint32_t groups = group_count(length);
        for (uint32_t k = 0; k < groups; ++k) {
            char text[9];
            cmd_prt(print_context, group_separator(k));
            std::snprintf(text, sizeof text, "%08x",
                          static_cast<unsigned>(group_value(data + 4u * k)));
            print_tag(print_context, "%s", text_tag, text, 8);
        }
        cmd_prt(print_context, "\n");
    });
    cmd_prt(print_context, "\n");
    cmd_prt_send(print_context);
}

}  // extern "C"
