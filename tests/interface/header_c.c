/* The public header as a C caller sees it, built once per C standard with
 * -Wpedantic: it must need no extension and no other include first. */
#include "plovikutils.h"
#include "plovikutils.h" /* the include guard holds */

#include <stddef.h>

/* The record's data follows its 4-byte header; C99 has no static assertion,
 * so a negative array size stops the build. */
typedef char capture_rec_data_at_offset_4[offsetof(capture_rec, data) == 4 ? 1 : -1];
typedef char capture_rec_header_is_4_bytes[sizeof(capture_rec) == 4 ? 1 : -1];

int plovikutils_header_c_check(void);

int plovikutils_header_c_check(void) {
    ipv6_addr addr = {{0}};
    mac_addr mac = {{0}};
    sll_list list = {0, 0, 0, 0};
    capture_rec rec = {0, 0};
    img_ver_tuple tuple = {0, 0, 0, 0, 0};
    struct timeval when = {0, 0};
    sll_walk_fn walk = 0;
    char *(*text)(ip_addr) = ip_addr_str;
    void (*when_text)(const struct timeval *, char *, int32_t) = ctime_with_usec;
    return (int)(sizeof addr + sizeof mac + sizeof list + sizeof rec + sizeof tuple + sizeof when +
                 sizeof(capture_buf)) +
           (walk == 0) + (text != 0) + (when_text != 0);
}
