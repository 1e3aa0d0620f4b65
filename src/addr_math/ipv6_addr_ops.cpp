// IPv6 address copy, comparisons and masks, all defined on the 16 bytes.
#include "plovikutils.h"

#include <cstring>

#include "mask_bits.h"

using plovikutils::detail::leading_ones;
using plovikutils::detail::load_be32;
using plovikutils::detail::store_be32;
using plovikutils::detail::zeros_below;

namespace {

constexpr unsigned char zero_addr[16] = {};

}  // namespace

extern "C" {

// memmove, not memcpy: callers may pass the same address twice.
void ipv6_addr_copy(const ipv6_addr *src, ipv6_addr *dst) {
    std::memmove(dst->bytes, src->bytes, sizeof dst->bytes);
}

// Each 32-bit group of the mask takes min(32, remaining) leading ones; the
// remaining count is clamped to 128 first, so any oversized length fills the
// mask with ones and nothing past its 16 bytes is touched.
void ipv6_bits_to_mask(uint32_t prefix_len, ipv6_addr *mask) {
    uint32_t left = prefix_len < 128u ? prefix_len : 128u;
    for (int i = 0; i < 4; ++i) {
        store_be32(mask->bytes + 4 * i, leading_ones(left));
        left = left > 32u ? left - 32u : 0u;
    }
}

// Zeros below the lowest one bit of the 128-bit value, counted word by word
// from the last: a zero word passes its 32 zeros on to the word above it
// (countr_zero(0) is 32), and an all-zero mask adds up to 128, giving 0.
uint8_t ipv6_mask_to_bits(const ipv6_addr *mask) {
    const uint32_t w0 = load_be32(mask->bytes);
    const uint32_t w1 = load_be32(mask->bytes + 4);
    const uint32_t w2 = load_be32(mask->bytes + 8);
    const uint32_t w3 = load_be32(mask->bytes + 12);
    const uint32_t z0 = zeros_below(w0);
    const uint32_t z1 = zeros_below(w1) + (w1 == 0u ? z0 : 0u);
    const uint32_t z2 = zeros_below(w2) + (w2 == 0u ? z1 : 0u);
    const uint32_t z3 = zeros_below(w3) + (w3 == 0u ? z2 : 0u);
    return static_cast<uint8_t>(128u - z3);
}

int ipv6_is_zero_addr(const ipv6_addr *addr) {
    return std::memcmp(addr->bytes, zero_addr, sizeof zero_addr) == 0 ? 1 : 0;
}

int ipv6_addr_is_same(const ipv6_addr *a, const ipv6_addr *b) {
    return std::memcmp(a->bytes, b->bytes, sizeof a->bytes) == 0 ? 1 : 0;
}

}  // extern "C"
