// Folding helpers for the string hashes whose step is linear in the state.
//
// A step h = h * m + c repeated over k bytes is h * m^k plus a sum of the
// bytes times fixed powers of m, so k bytes cost one multiply on the chain
// that carries h instead of k; the other products are independent of each
// other and of h and overlap in the pipeline. All arithmetic is uint32_t,
// which wraps modulo 2^32 exactly as the byte-at-a-time steps do, so the
// results do not depend on the host's word size or byte order.
#ifndef PLOVIKUTILS_HASH_FOLD_H
#define PLOVIKUTILS_HASH_FOLD_H

#include "byte_order.h"

#include <cstdint>

namespace plovikutils::detail {

using byte = unsigned char;

// Final mask shared by all nine hashes.
inline constexpr uint32_t hash_mask = 0x7FFFFFFFu;

// m^k modulo 2^32.
constexpr uint32_t pow_mod32(uint32_t m, unsigned k) {
    uint32_t r = 1;
    for (unsigned i = 0; i < k; ++i) {
        r *= m;
    }
    return r;
}

// Inverse of an odd m modulo 2^32 (Newton's iteration doubles the number of
// correct low bits each round: 3, 6, 12, 24, 48).
constexpr uint32_t inverse_mod32(uint32_t m) {
    uint32_t x = m;  // m * m == 1 modulo 8 for every odd m
    for (int i = 0; i < 4; ++i) {
        x *= 2u - m * x;
    }
    return x;
}

// Four bytes in one word: p0 * M^3 + p1 * M^2 + p2 * M + p3, with two
// multiplies instead of three. The word's halves hold p0 * 256 + p1 and
// p2 * 256 + p3; adding the even bytes times (M - 256) turns both halves
// into c * M + d at once, and for M up to 256 each of those fits 16 bits,
// so the halves stay apart. The high half then moves down by adding it
// times (M^2 - 2^16). All of it wraps modulo 2^32 as an exact identity.
template <uint32_t M>
inline uint32_t poly4_paired(const byte *p) {
    static_assert(M <= 256, "a pair c * M + d must fit in 16 bits");
    const uint32_t w = load_be32(p);
    const uint32_t even = (w >> 8) & 0x00FF00FFu;       // p0 high, p2 low
    const uint32_t pairs = w + even * (M - 256u);       // p0*M+p1 high, p2*M+p3 low
    return pairs + (pairs >> 16) * (M * M - 0x10000u);  // (p0*M+p1)*M^2 + p2*M+p3
}

// h = h * M + c for each of the n bytes at p, in order.
template <uint32_t M>
inline uint32_t poly_fold(uint32_t h, const byte *p, uint32_t n) {
    constexpr uint32_t m1 = M;
    constexpr uint32_t m2 = pow_mod32(M, 2);
    constexpr uint32_t m3 = pow_mod32(M, 3);
    constexpr uint32_t m4 = pow_mod32(M, 4);
    constexpr uint32_t m5 = pow_mod32(M, 5);
    constexpr uint32_t m6 = pow_mod32(M, 6);
    constexpr uint32_t m7 = pow_mod32(M, 7);
    constexpr uint32_t m8 = pow_mod32(M, 8);
    // Eight bytes per step: one multiply-add on h per eight bytes, and the
    // two half sums are independent so they add up in parallel.
    while (n >= 8) {
        uint32_t hi;
        uint32_t lo;
        if constexpr (M <= 256) {
            hi = poly4_paired<M>(p) * m4;
            lo = poly4_paired<M>(p + 4);
        } else {
            hi = p[0] * m7 + p[1] * m6 + p[2] * m5 + p[3] * m4;
            lo = p[4] * m3 + p[5] * m2 + p[6] * m1 + p[7];
        }
        h = h * m8 + (hi + lo);
        p += 8;
        n -= 8;
    }
    if (n >= 4) {
        h = h * m4 + (p[0] * m3 + p[1] * m2 + p[2] * m1 + p[3]);
        p += 4;
        n -= 4;
    }
    for (; n != 0; --n) {
        h = h * M + *p++;
    }
    return h;
}

}  // namespace plovikutils::detail

#endif
