// IPv6 address, prefix and adjacency texts, in the caller's buffer or in the
// rotating IPv6 pool.
#include "plovikutils.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text_format.h"

namespace {

using namespace plovikutils::detail;

constexpr std::size_t slot_size = PLOVIKUTILS_IPV6_TEXT_SLOT_SIZE;
constexpr uint32_t slot_mask = PLOVIKUTILS_IPV6_TEXT_SLOTS - 1;
static_assert((PLOVIKUTILS_IPV6_TEXT_SLOTS & slot_mask) == 0, "slot count must be a power of two");

constexpr std::size_t address_longest = PLOVIKUTILS_IPV6_ADDR_STR_SIZE - 1;  // 8 x "ffff", 7 x ":"
static_assert(address_longest == 39, "eight groups of four digits and seven colons");
static_assert(slot_size > address_longest, "an address text always fits its slot");
static_assert(PLOVIKUTILS_IPV6_PREFIX_STR_SIZE == address_longest + 1 + 11 + 1, "\"/-2147483648\"");
static_assert(PLOVIKUTILS_IPV6_ADJ_STR_SIZE == address_longest + 1 + 8 + 1, "\":ffffffff\"");

// Bit i is set when byte i of the address is zero.
uint32_t zero_byte_mask(const uint8_t *b)
{
    uint32_t m = 0;
    for (unsigned i = 0; i < 16; ++i)
        m |= static_cast<uint32_t>(b[i] == 0) << i;
    return m;
}

// Zero groups first to end - 1 are shown as "::"; first is 8 when none is.
struct zero_run {
    unsigned first;
    unsigned end;
};

// The run that the group table and its run test pick. Zero groups are tested
// in order until one passes; within one run of zero bytes only its first zero
// group can pass (the later ones count fewer bytes against the same later
// runs), and it passes when the run, counted from that group, is at least as
// long as every run after it. One pass over the runs from the last backward
// therefore keeps the earliest run that passes.
zero_run compressed_run(const uint8_t *b)
{
    uint32_t zeros = zero_byte_mask(b);
    zero_run chosen{8, 8};
    unsigned longest_later = 0;
    while (zeros != 0) {
        const unsigned end = 32u - static_cast<unsigned>(std::countl_zero(zeros));
        const uint32_t below = ~zeros & ((1u << end) - 1u);
        const unsigned start = 32u - static_cast<unsigned>(std::countl_zero(below));
        const unsigned first = (start + 1) / 2;
        if (2 * first + 2 <= end && end - 2 * first >= longest_later)
            chosen = {first, end / 2};
        longest_later = std::max(longest_later, end - start);
        zeros &= (1u << start) - 1u;
    }
    return chosen;
}

char *put_group_colon(char *p, const uint8_t *b, unsigned k)
{
    p = put_group_hex(p, b[2 * k], b[2 * k + 1]);
    *p++ = ':';
    return p;
}

bool first_fifteen_zero(const uint8_t *b)
{
    uint8_t any = 0;
    for (std::size_t i = 0; i < 15; ++i)
        any = static_cast<uint8_t>(any | b[i]);
    return any == 0;
}

// The address text and its NUL, nothing past the NUL; returns the NUL's
// address. A null address gives the empty text.
char *put_ipv6(char *p, const ipv6_addr *addr, bool compress)
{
    if (addr == nullptr) {
        *p = '\0';
        return p;
    }
    const uint8_t *b = addr->bytes;
    if (first_fifteen_zero(b) && b[15] <= 1) {
        std::memcpy(p, b[15] == 0 ? "0::" : "::1", 4);
        return p + 3;
    }
    unsigned k = 0;
    if (compress) {
        const zero_run run = compressed_run(b);
        if (run.first < 8) {
            for (; k < run.first; ++k)
                p = put_group_colon(p, b, k);
            *p++ = ':';
            if (run.first == 0)
                *p++ = ':';
            k = run.end;
            if (k == 8) {
                *p = '\0';
                return p;
            }
        }
    }
    for (; k < 7; ++k)
        p = put_group_colon(p, b, k);
    p = put_group_hex(p, b[14], b[15]);
    *p = '\0';
    return p;
}

char *addr_text(char *buf, std::size_t size, const ipv6_addr *addr, bool compress)
{
    return write_cut<PLOVIKUTILS_IPV6_ADDR_STR_SIZE>(
        buf, size, address_longest, [=](char *p) { return put_ipv6(p, addr, compress); });
}

std::size_t prefix_suffix_longest(int32_t prefix_len)
{
    return 1 + (static_cast<uint32_t>(prefix_len) < 1000 ? 3 : 11);
}

std::size_t adj_suffix_longest(uint32_t adjacency)
{
    return 1 + hex_digit_count(adjacency);
}

char *put_prefix_suffix(char *p, int32_t prefix_len)
{
    *p++ = '/';
    p = put_i32_dec(p, prefix_len);
    *p = '\0';
    return p;
}

char *put_adj_suffix(char *p, uint32_t adjacency)
{
    *p++ = ':';
    p = put_u32_hex(p, adjacency);
    *p = '\0';
    return p;
}

// Appends the suffix at the end of the slot's text as snprintf into the rest
// of the slot would: cut so that the NUL stays inside the slot.
template <class Write>
char *append_cut(char *slot, std::size_t suffix_longest, Write write)
{
    const std::size_t used = std::strlen(slot);
    if (used < slot_size - 1)
        write_cut<16>(slot + used, slot_size - used, suffix_longest, write);
    return slot;
}

}  // namespace

extern "C" {

char ipv6_address_string[360];
uint32_t ipv6_address_string_next;
char ipv6_prefix_string[256];
uint32_t ipv6_prefix_string_next;

char *ipv6_addr_str_r(const ipv6_addr *addr, int32_t compress, char *buf, size_t size)
{
    return addr_text(buf, size, addr, compress != 0);
}

char *ipv6_prefix_str_r(const ipv6_addr *addr, int32_t prefix_len, int32_t compress, char *buf,
                        size_t size)
{
    return write_cut<PLOVIKUTILS_IPV6_PREFIX_STR_SIZE>(
        buf, size, address_longest + prefix_suffix_longest(prefix_len), [=](char *p) {
            return put_prefix_suffix(put_ipv6(p, addr, compress != 0), prefix_len);
        });
}

char *ipv6_adj_str_r(const ipv6_addr *addr, uint32_t adjacency, char *buf, size_t size)
{
    return write_cut<PLOVIKUTILS_IPV6_ADJ_STR_SIZE>(
        buf, size, address_longest + adj_suffix_longest(adjacency),
        [=](char *p) { return put_adj_suffix(put_ipv6(p, addr, true), adjacency); });
}

// The counter is advanced before the text is written.
char *ipv6_addr_str(const ipv6_addr *addr, int32_t compress)
{
    const uint32_t n = ipv6_address_string_next;
    ipv6_address_string_next = n + 1;
    return addr_text(ipv6_address_string + slot_size * (n & slot_mask), slot_size, addr,
                     compress != 0);
}

// Both go through the exported ipv6_addr_str, which a program may replace,
// and append to the text it left in its slot.
char *ipv6_prefix_str(const ipv6_addr *addr, int32_t prefix_len, int32_t compress)
{
    return append_cut(ipv6_addr_str(addr, compress), prefix_suffix_longest(prefix_len),
                      [=](char *p) { return put_prefix_suffix(p, prefix_len); });
}

char *ipv6_adj_str(const ipv6_addr *addr, uint32_t adjacency)
{
    return append_cut(ipv6_addr_str(addr, 1), adj_suffix_longest(adjacency),
                      [=](char *p) { return put_adj_suffix(p, adjacency); });
}

}  // extern "C"
