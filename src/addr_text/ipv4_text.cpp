// IPv4 address, prefix and adjacency texts, in the caller's buffer or in the
// rotating IPv4 pool.
#include "plovikutils.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text_format.h"

namespace {

using plovikutils::detail::octet_text;
using plovikutils::detail::octet_texts;
using plovikutils::detail::put_i32_dec;
using plovikutils::detail::put_ipv4_head_spill2;
using plovikutils::detail::put_octet_dot;
using plovikutils::detail::put_octet_dot_spill2;
using plovikutils::detail::put_u32_hex_end;
using plovikutils::detail::write_cut;

constexpr std::size_t slot_size = PLOVIKUTILS_IP_TEXT_SLOT_SIZE;
constexpr uint32_t slot_mask = PLOVIKUTILS_IP_TEXT_SLOTS - 1;
static_assert((PLOVIKUTILS_IP_TEXT_SLOTS & slot_mask) == 0, "slot count must be a power of two");

constexpr std::size_t address_longest = PLOVIKUTILS_IP_ADDR_STR_SIZE - 1;  // "255.255.255.255"
static_assert(PLOVIKUTILS_IP_PREFIX_STR_SIZE == address_longest + 1 + 11 + 1, "\"/-2147483648\"");
static_assert(PLOVIKUTILS_IP_ADJ_STR_SIZE == address_longest + 1 + 8 + 1, "\":ffffffff\"");

// Prefix lengths of up to two digits and adjacencies of up to seven fit a
// 24-byte slot after any address; a buffer of the header's size fits every
// text.
constexpr std::size_t two_digit_prefix_size = address_longest + 1 + 2 + 1;
constexpr std::size_t seven_digit_adj_size = address_longest + 1 + 7 + 1;
static_assert(slot_size >= two_digit_prefix_size && slot_size >= seven_digit_adj_size);

bool is_from_0_to_99(int32_t prefix_len) {
    return static_cast<uint32_t>(prefix_len) < 100;
}
bool has_at_most_seven_digits(uint32_t adjacency) {
    return adjacency < 0x10000000u;
}

char *addr_text(char *buf, std::size_t size, ip_addr addr) {
    return write_cut<PLOVIKUTILS_IP_ADDR_STR_SIZE>(buf, size, size > address_longest, [=](char *p) {
        // The last octet exact, its "." made the NUL.
        p = put_octet_dot(put_ipv4_head_spill2(p, addr), addr & 255u);
        p[-1] = '\0';
        return p - 1;
    });
}

// The address text as addr_text writes it, with every octet's table entry
// read before the first character is stored, so that on an in-order core no
// store waits for a load just issued (ip_addr_str_r on the e500mc model:
// 42.3 cycles against 54.3). The caller-buffer form has the registers for
// it; in the pool form, with the counter and the slot live, the same order
// costs 2 instructions and 4 G3-model cycles more.
char *put_addr_read_first(char *p, ip_addr addr) {
    const octet_text &t0 = octet_texts[addr >> 24];
    const octet_text &t1 = octet_texts[(addr >> 16) & 255u];
    const octet_text &t2 = octet_texts[(addr >> 8) & 255u];
    const octet_text &t3 = octet_texts[addr & 255u];
    char head0[4], head1[4], head2[4];
    std::memcpy(head0, t0.c, 4);
    std::memcpy(head1, t1.c, 4);
    std::memcpy(head2, t2.c, 4);
    const unsigned step0 = t0.len + 1u, step1 = t1.len + 1u, step2 = t2.len + 1u;
    const unsigned last_len = t3.len;
    // "%u." three times, each copy's 2 spilled bytes covered by the next.
    std::memcpy(p, head0, 4);
    p += step0;
    std::memcpy(p, head1, 4);
    p += step1;
    std::memcpy(p, head2, 4);
    p += step2;
    // The last octet exact: nothing stored past its NUL.
    if (last_len == 3) {
        std::memcpy(p, t3.c, 4);
    } else {
        std::memcpy(p, t3.c, 2);
        if (last_len == 2)
            p[2] = '.';
    }
    p[last_len] = '\0';
    return p + last_len;
}

char *addr_text_read_first(char *buf, std::size_t size, ip_addr addr) {
    return write_cut<PLOVIKUTILS_IP_ADDR_STR_SIZE>(
        buf, size, size > address_longest, [=](char *p) { return put_addr_read_first(p, addr); });
}

// The last octet's "." becomes the separator, and the 2 bytes it may store
// past it fall where the suffix's first digit and the NUL go. Only the usual
// values take the straight path, where the compiler knows how short they are.
char *prefix_text(char *buf, std::size_t size, ip_addr addr, int32_t prefix_len) {
    auto write = [=](char *p) {
        p = put_octet_dot_spill2(put_ipv4_head_spill2(p, addr), addr & 255u);
        p[-1] = '/';
        p = put_i32_dec(p, prefix_len);
        *p = '\0';
        return p;
    };
    return write_cut<PLOVIKUTILS_IP_PREFIX_STR_SIZE>(
        buf, size, is_from_0_to_99(prefix_len) && size >= two_digit_prefix_size, write);
}

char *adj_text(char *buf, std::size_t size, ip_addr addr, uint32_t adjacency) {
    auto write = [=](char *p) {
        p = put_octet_dot_spill2(put_ipv4_head_spill2(p, addr), addr & 255u);
        p[-1] = ':';
        return put_u32_hex_end(p, adjacency);
    };
    return write_cut<PLOVIKUTILS_IP_ADJ_STR_SIZE>(
        buf, size, has_at_most_seven_digits(adjacency) && size >= seven_digit_adj_size, write);
}

// The slot the counter selects; the shared counter advances once per text.
char *claim_slot() {
    const uint32_t n = ip_prefix_string_next;
    ip_prefix_string_next = n + 1;
    return ip_prefix_string + slot_size * (n & slot_mask);
}

}  // namespace

extern "C" {

char ip_prefix_string[96];
uint32_t ip_prefix_string_next;

char *ip_addr_str_r(ip_addr addr, char *buf, size_t size) {
    return addr_text_read_first(buf, size, addr);
}

char *ip_prefix_str_r(ip_addr addr, int32_t prefix_len, char *buf, size_t size) {
    return prefix_text(buf, size, addr, prefix_len);
}

char *ip_adj_str_r(ip_addr addr, uint32_t adjacency, char *buf, size_t size) {
    return adj_text(buf, size, addr, adjacency);
}

char *ip_addr_str(ip_addr addr) {
    return addr_text(claim_slot(), slot_size, addr);
}

char *ip_prefix_str(ip_addr addr, int32_t prefix_len) {
    return prefix_text(claim_slot(), slot_size, addr, prefix_len);
}

char *ip_adj_str(ip_addr addr, uint32_t adjacency) {
    return adj_text(claim_slot(), slot_size, addr, adjacency);
}

}  // extern "C"
