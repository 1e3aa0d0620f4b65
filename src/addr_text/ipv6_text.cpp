// IPv6 address, prefix and adjacency texts, in the caller's buffer or in the
// rotating IPv6 pool.
#include "plovikutils.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "byte_order.h"
#include "text_format.h"

namespace {

using plovikutils::detail::hex_digit_count;
using plovikutils::detail::load_be32;
using plovikutils::detail::put_group_hex;
using plovikutils::detail::put_i32_dec;
using plovikutils::detail::put_u32_hex_end;
using plovikutils::detail::write_cut;

constexpr std::size_t slot_size = PLOVIKUTILS_IPV6_TEXT_SLOT_SIZE;
constexpr uint32_t slot_mask = PLOVIKUTILS_IPV6_TEXT_SLOTS - 1;
static_assert((PLOVIKUTILS_IPV6_TEXT_SLOTS & slot_mask) == 0, "slot count must be a power of two");

constexpr std::size_t address_longest = PLOVIKUTILS_IPV6_ADDR_STR_SIZE - 1;  // 8 x "ffff", 7 x ":"
static_assert(address_longest == 39, "eight groups of four digits and seven colons");
static_assert(slot_size > address_longest, "an address text always fits its slot");
static_assert(PLOVIKUTILS_IPV6_PREFIX_STR_SIZE == address_longest + 1 + 11 + 1, "\"/-2147483648\"");
static_assert(PLOVIKUTILS_IPV6_ADJ_STR_SIZE == address_longest + 1 + 8 + 1, "\":ffffffff\"");

// Bit k is set when group k of the address is zero. A 16-bit load is zero
// whatever the host's byte order.
unsigned zero_groups(const uint8_t *b) {
    unsigned zeros = 0;
    for (unsigned k = 0; k < 8; ++k) {
        uint16_t g;
        std::memcpy(&g, b + 2 * k, 2);
        zeros |= static_cast<unsigned>(g == 0) << k;
    }
    return zeros;
}

// Zero groups first to end - 1 are shown as "::"; first is 8 when none is.
struct zero_run {
    unsigned first;
    unsigned end;
};

// The run that the group table and its run test pick, from the runs of zero
// groups alone. Zero groups are tested in order until one passes; within a
// run only its first group can pass (the later ones count fewer bytes against
// the same later runs). It passes when its run of zero bytes, counted from
// it, is at least as long as every later run of zero bytes. A run of zero
// bytes holding no zero group has at most 2 bytes and can never beat the 2 or
// more counted from a zero group, so only the runs of zero groups count, each
// with the zero low byte before it and the zero high byte after it. One pass
// over them from the last backward keeps the earliest that passes.
zero_run compressed_run(const uint8_t *b, unsigned zeros) {
    zero_run chosen{8, 8};
    unsigned longest_later = 0;
    while (zeros != 0) {
        const unsigned end = 32u - static_cast<unsigned>(std::countl_zero(zeros));
        const uint32_t below = ~zeros & ((1u << end) - 1u);
        const unsigned first = 32u - static_cast<unsigned>(std::countl_zero(below));
        const unsigned counted = 2 * (end - first) + (end < 8 && b[2 * end] == 0 ? 1 : 0);
        if (counted >= longest_later)
            chosen = {first, end};
        const unsigned whole = counted + (first > 0 && b[2 * first - 1] == 0 ? 1 : 0);
        longest_later = std::max(longest_later, whole);
        zeros &= (1u << first) - 1u;
    }
    return chosen;
}

// Group k and the ":" after it.
char *put_group_colon(char *p, const uint8_t *b, unsigned k) {
    p = put_group_hex(p, b[2 * k], b[2 * k + 1]);
    *p = ':';
    return p + 1;
}

// The all-zero address and ::1 have texts of their own. Whole words are
// compared with zero, which is the same on either byte order.
bool has_fixed_text(const uint8_t *b) {
    uint32_t w0, w1, w2;
    std::memcpy(&w0, b, 4);
    std::memcpy(&w1, b + 4, 4);
    std::memcpy(&w2, b + 8, 4);
    return (w0 | w1 | w2) == 0 && load_be32(b + 12) <= 1;
}

// The address text and its NUL, nothing past the NUL; returns the NUL's
// address. A null address gives the empty text.
char *put_ipv6(char *p, const ipv6_addr *addr, bool compress) {
    if (addr == nullptr) {
        *p = '\0';
        return p;
    }
    const uint8_t *b = addr->bytes;
    if (has_fixed_text(b)) {
        std::memcpy(p, b[15] == 0 ? "0::" : "::1", 4);
        return p + 3;
    }
    const unsigned zeros = compress ? zero_groups(b) : 0;
    if (zeros == 0) {
        // A loop of fixed length, which the compiler unrolls.
        for (unsigned k = 0; k < 7; ++k) p = put_group_colon(p, b, k);
    } else {
        const zero_run run = compressed_run(b, zeros);
        for (unsigned k = 0; k < run.first; ++k) p = put_group_colon(p, b, k);
        *p++ = ':';
        if (run.first == 0)
            *p++ = ':';
        if (run.end == 8) {
            *p = '\0';
            return p;
        }
        for (unsigned k = run.end; k < 7; ++k) p = put_group_colon(p, b, k);
    }
    p = put_group_hex(p, b[14], b[15]);
    *p = '\0';
    return p;
}

// Prefix lengths of up to three digits and adjacencies of up to four fit a
// 45-byte slot after any address.
bool is_from_0_to_999(int32_t prefix_len) {
    return static_cast<uint32_t>(prefix_len) < 1000;
}
bool has_at_most_four_digits(uint32_t adjacency) {
    return adjacency < 0x10000u;
}
constexpr std::size_t three_digit_prefix_size = address_longest + 1 + 3 + 1;
constexpr std::size_t four_digit_adj_size = address_longest + 1 + 4 + 1;
static_assert(slot_size >= three_digit_prefix_size && slot_size >= four_digit_adj_size);

char *addr_text(char *buf, std::size_t size, const ipv6_addr *addr, bool compress) {
    return write_cut<PLOVIKUTILS_IPV6_ADDR_STR_SIZE>(
        buf, size, size > address_longest, [=](char *p) { return put_ipv6(p, addr, compress); });
}

std::size_t prefix_suffix_longest(int32_t prefix_len) {
    return 1 + (is_from_0_to_999(prefix_len) ? 3 : 11);
}

std::size_t adj_suffix_longest(uint32_t adjacency) {
    return 1 + hex_digit_count(adjacency);
}

char *put_prefix_suffix(char *p, int32_t prefix_len) {
    *p++ = '/';
    p = put_i32_dec(p, prefix_len);
    *p = '\0';
    return p;
}

char *put_adj_suffix(char *p, uint32_t adjacency) {
    *p++ = ':';
    return put_u32_hex_end(p, adjacency);
}

// Appends the suffix at the end of the slot's text as snprintf into the rest
// of the slot would: cut so that the NUL stays inside the slot.
template <class Write>
char *append_cut(char *slot, std::size_t suffix_longest, Write write) {
    const std::size_t used = std::strlen(slot);
    if (used < slot_size - 1)
        write_cut<16>(slot + used, slot_size - used, slot_size - used > suffix_longest, write);
    return slot;
}

}  // namespace

extern "C" {

char ipv6_address_string[360];
uint32_t ipv6_address_string_next;
char ipv6_prefix_string[256];
uint32_t ipv6_prefix_string_next;

char *ipv6_addr_str_r(const ipv6_addr *addr, int32_t compress, char *buf, size_t size) {
    return addr_text(buf, size, addr, compress != 0);
}

char *ipv6_prefix_str_r(const ipv6_addr *addr, int32_t prefix_len, int32_t compress, char *buf,
                        size_t size) {
    return write_cut<PLOVIKUTILS_IPV6_PREFIX_STR_SIZE>(
        buf, size, is_from_0_to_999(prefix_len) && size >= three_digit_prefix_size,
        [=](char *p) { return put_prefix_suffix(put_ipv6(p, addr, compress != 0), prefix_len); });
}

char *ipv6_adj_str_r(const ipv6_addr *addr, uint32_t adjacency, char *buf, size_t size) {
    return write_cut<PLOVIKUTILS_IPV6_ADJ_STR_SIZE>(
        buf, size, has_at_most_four_digits(adjacency) && size >= four_digit_adj_size,
        [=](char *p) { return put_adj_suffix(put_ipv6(p, addr, true), adjacency); });
}

// The counter is advanced before the text is written.
char *ipv6_addr_str(const ipv6_addr *addr, int32_t compress) {
    const uint32_t n = ipv6_address_string_next;
    ipv6_address_string_next = n + 1;
    return addr_text(ipv6_address_string + slot_size * (n & slot_mask), slot_size, addr,
                     compress != 0);
}

// Both go through the exported ipv6_addr_str, which a program may replace,
// and append to the text it left in its slot.
char *ipv6_prefix_str(const ipv6_addr *addr, int32_t prefix_len, int32_t compress) {
    return append_cut(ipv6_addr_str(addr, compress), prefix_suffix_longest(prefix_len),
                      [=](char *p) { return put_prefix_suffix(p, prefix_len); });
}

char *ipv6_adj_str(const ipv6_addr *addr, uint32_t adjacency) {
    return append_cut(ipv6_addr_str(addr, 1), adj_suffix_longest(adjacency),
                      [=](char *p) { return put_adj_suffix(p, adjacency); });
}

}  // extern "C"
