// The in-memory formats shared with callers, written out by hand: field
// order and offsets of the public records on this target, whatever its
// pointer width. Checked when this file compiles.
#include <cstddef>
#include "plovikutils.h"

// Six bytes leave no room for padding, so addresses in an array follow each other without gaps.
static_assert(sizeof(mac_addr) == 6, "mac_addr is 6 bytes");
// Alignment 4 lets the address sit at any multiple of 4 in a caller's record; a 64-bit member
// would raise it to 8 on many targets and fail here.
static_assert(sizeof(ipv6_addr) == 16 && alignof(ipv6_addr) == 4,
              "ipv6_addr is 16 bytes aligned to 4");

// Offsets are counted in pointer widths: with 8-byte pointers they are 0, 8, 16 and 20 in 24
// bytes, with 4-byte pointers 0, 4, 8 and 12 in 16.
static_assert(offsetof(sll_list, head) == 0, "sll_list: head first");
static_assert(offsetof(sll_list, tail) == sizeof(void *), "sll_list: tail second");
static_assert(offsetof(sll_list, link_offset) == 2 * sizeof(void *), "sll_list: link_offset third");
static_assert(offsetof(sll_list, signature) == 2 * sizeof(void *) + 4, "sll_list: signature last");
static_assert(sizeof(sll_list) == 2 * sizeof(void *) + 8, "sll_list: no padding");

// The size equals the header constant, so the struct itself holds no room for the records.
static_assert(sizeof(capture_buf) == PLOVIKUTILS_CAPTURE_HEADER_SIZE, "capture_buf header size");
static_assert(offsetof(capture_buf, total_size) == 0 && offsetof(capture_buf, fill_size) == 4,
              "capture_buf: total_size, then fill_size");
static_assert(sizeof(capture_rec) == PLOVIKUTILS_CAPTURE_REC_HEADER_SIZE,
              "capture_rec header size");
static_assert(offsetof(capture_rec, type) == 0 && offsetof(capture_rec, length) == 2,
              "capture_rec: type, then length");

// Five words of 4 bytes fill all 20, so with the offsets below no padding can hide between fields.
static_assert(sizeof(img_ver_tuple) == 20, "img_ver_tuple is five 32-bit words");
static_assert(offsetof(img_ver_tuple, major) == 0 && offsetof(img_ver_tuple, minor) == 4 &&
                  offsetof(img_ver_tuple, maint) == 8 && offsetof(img_ver_tuple, reserved1) == 12 &&
                  offsetof(img_ver_tuple, reserved2) == 16,
              "img_ver_tuple: major, minor, maint, reserved1, reserved2");

// A program may hold its own copy of this array, sized when it was linked, so the bounds are part
// of the interface.
static_assert(sizeof(ip_prefix_string) == PLOVIKUTILS_IP_TEXT_SLOTS * PLOVIKUTILS_IP_TEXT_SLOT_SIZE,
              "IPv4 pool is its slots");
static_assert(sizeof(mac_addr_string) ==
                  PLOVIKUTILS_MAC_TEXT_SLOTS * PLOVIKUTILS_MAC_TEXT_SLOT_SIZE,
              "MAC pool is its slots");
static_assert(sizeof(ipv6_address_string) ==
                  PLOVIKUTILS_IPV6_TEXT_SLOTS * PLOVIKUTILS_IPV6_TEXT_SLOT_SIZE,
              "IPv6 pool is its slots");
