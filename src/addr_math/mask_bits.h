// Word-level helpers shared by the IPv4 and IPv6 mask routines.
#ifndef PLOVIKUTILS_ADDR_MATH_MASK_BITS_H
#define PLOVIKUTILS_ADDR_MATH_MASK_BITS_H

#include "byte_order.h"

#include <bit>
#include <cstdint>

namespace plovikutils::detail {

// Mask word with the `len` most significant bits set, for any len.
// Written as ~(ones >> len) so that a shift never reaches 32: len 0 gives
// ~0xFFFFFFFF == 0, and every len of 32 or more is answered before shifting.
constexpr std::uint32_t leading_ones(std::uint32_t len) noexcept {
    return len >= 32 ? 0xFFFFFFFFu : ~(0xFFFFFFFFu >> len);
}

// Zeros below the lowest one bit; std::countr_zero(0) is defined as 32, so
// the zero word needs no branch.
constexpr std::uint32_t zeros_below(std::uint32_t w) noexcept {
    return static_cast<std::uint32_t>(std::countr_zero(w));
}

// Prefix length of a word: 32 less the zeros below its lowest one bit, which
// makes the zero word give 0.
constexpr std::uint32_t word_prefix_len(std::uint32_t w) noexcept {
    return 32u - zeros_below(w);
}

}  // namespace plovikutils::detail

#endif
