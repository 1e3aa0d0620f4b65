// The multiplicative hashes: BKDR, SDBM, DJB (h = h * m + c) and RS, whose
// multiplier changes after every byte.
//
// Each runs its published steps byte by byte on keys; on long inputs it takes
// eight bytes per step: k steps of h = h * m + c are h * m^k plus the bytes
// times fixed powers of m, all wrapping modulo 2^32 exactly as the steps do,
// so the result depends on neither the host's word size nor its byte order.
// Where the blocks start depends on the core the build is tuned for
// (tuning.h): below it the constants a block needs cost more than the steps
// they save. The blocks are out of line, so the steps pay for none of their
// registers.
#include "plovikutils.h"

#include <array>
#include <cstddef>

#include "byte_order.h"
#include "hash_common.h"
#include "tuning.h"

namespace {

using plovikutils::detail::byte;
using plovikutils::detail::hash_mask;
using plovikutils::detail::load_be32;

// m^0 to m^8 modulo 2^32: the weights of the bytes of a block.
template <uint32_t M>
constexpr std::array<uint32_t, 9> powers = [] {
    std::array<uint32_t, 9> r{};
    r[0] = 1;
    for (std::size_t k = 1; k < r.size(); ++k) {
        r[k] = r[k - 1] * M;
    }
    return r;
}();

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
    const uint32_t even = (w >> 8) & 0x00FF00FFu;              // p0 high, p2 low
    const uint32_t pairs = w + even * (M - 256u);              // p0*M+p1 high, p2*M+p3 low
    return pairs + (pairs >> 16) * (powers<M>[2] - 0x10000u);  // (p0*M+p1)*M^2 + p2*M+p3
}

// h = h * M + c over the n bytes at p, eight at a time while eight are left.
template <uint32_t M>
[[gnu::noinline]] uint32_t mul_add_blocks(uint32_t h, const byte *p, uint32_t n) {
    constexpr const std::array<uint32_t, 9> &m = powers<M>;
    // A multiplier too wide for an immediate stays one multiply: GCC tuned
    // for the 440 or the e500mc spells x * 65599 as four shifts and adds,
    // three instructions more for each byte that takes it.
    uint32_t m1 = M;
    if constexpr (M > 0x7FFFu) {
        asm("" : "+r"(m1));
    }
    for (; n >= 8; p += 8, n -= 8) {
        if constexpr (M <= 256) {
            // One multiply on the chain that carries h per block, the two
            // half sums independent of it and of each other.
            const uint32_t hi = poly4_paired<M>(p) * m[4];
            const uint32_t lo = poly4_paired<M>(p + 4);
            h = h * m[8] + (hi + lo);
        } else {
            // Four bytes at a time, the same eight multiplies with four
            // constants (M to M^4) instead of eight: with eight, the 440's
            // build saved and restored six registers of its own per call.
            h = h * m[4] + (p[0] * m[3] + p[1] * m[2] + p[2] * m1 + p[3]);
            h = h * m[4] + (p[4] * m[3] + p[5] * m[2] + p[6] * m1 + p[7]);
            // Changes nothing, but GCC then keeps two registers fewer live
            // (three saved in the 440's build, not five).
            continue;
        }
    }
    for (; n != 0; --n) {
        h = h * m1 + *p++;
    }
    return h;
}

// The blocks of a hash whose multiplier is too wide for a pair to fit 16 bits
// (SDBM), a word per four bytes, where the core loads a byte no faster than a
// word (tuning.h). With w = p0 * 2^24 + p1 * 2^16 + p2 * 2^8 + p3,
// p0 * M^3 + p1 * M^2 + p2 * M + p3 is w + p0 * (M^3 - 2^24) + p1 * (M^2 -
// 2^16) + p2 * (M - 2^8) modulo 2^32: three extracts where four loads were,
// the last byte taken in w itself.
template <uint32_t M>
[[gnu::noinline]] uint32_t mul_add_word_blocks(uint32_t h, const byte *p, uint32_t n) {
    constexpr const std::array<uint32_t, 9> &m = powers<M>;
    constexpr uint32_t k0 = m[3] - (1u << 24);
    constexpr uint32_t k1 = m[2] - (1u << 16);
    constexpr uint32_t k2 = M - (1u << 8);
    // The tail's multiplier stays one register: GCC would spell x * 65599
    // as four shifts and adds for each byte.
    uint32_t m1 = M;
    asm("" : "+r"(m1));
    const auto poly4 = [](const byte *q) {
        const uint32_t w = load_be32(q);
        return w + (w >> 24) * k0 + ((w >> 16) & 0xFFu) * k1 + ((w >> 8) & 0xFFu) * k2;
    };
    for (; n >= 8; p += 8, n -= 8) {
        h = h * m[4] + poly4(p);
        h = h * m[4] + poly4(p + 4);
    }
    for (; n != 0; --n) {
        h = h * m1 + *p++;
    }
    return h;
}

// h = h * M + c over the pairs of bytes after p, two a turn: h * M^2 + (c0 *
// M + c1) puts one multiply on the chain that carries h per two bytes instead
// of two, and both loads of a turn come before their use, so an in-order core
// does not wait on each byte. Each pair runs from the byte before it, so that
// its second load also moves the pointer on: seven instructions a pair where
// the plain loop, unrolled, takes eight.
template <uint32_t M>
inline uint32_t mul_add_pairs(uint32_t h, const byte *p, uint32_t pairs, uint32_t m1) {
#pragma GCC unroll 1
    for (; pairs != 0; --pairs) {
        const uint32_t first = p[1];
        p += 2;
        h = h * powers<M>[2] + (first * m1 + *p);
    }
    return h;
}

// h = h * M + c over the n > 0 bytes at p. The first byte, or the first two,
// go in before the pairs, where h is still the constant it starts from. Each
// parity has its own copy of the pairs' loop: with one loop behind both, GCC
// builds M once for an even length's first pair and again for the loop, and
// counts the pairs in a block of its own where the odd length's n / 2 could
// have set the condition itself (SDBM, whose M takes two instructions, paid
// two more than its plain loop at 4 bytes). The even lengths come first: the
// other way round, the e300's build copies the pointer once more for them.
template <uint32_t M, bool MultiplyInRegister>
inline uint32_t mul_add_steps(uint32_t h, const byte *p, uint32_t n) {
    // Where the core's build would spell x * M out of shifts and adds (SDBM
    // for the 440: four instructions on each pair's path), M in a register
    // keeps each product one multiply (tuning.h).
    uint32_t m1 = M;
    if constexpr (MultiplyInRegister) {
        asm("" : "+r"(m1));
    }
    if (n % 2 == 0) {
        return mul_add_pairs<M>(h * powers<M>[2] + (p[0] * m1 + p[1]), p + 1, (n - 1) / 2, m1);
    }
    return mul_add_pairs<M>(h * M + p[0], p, n / 2, m1);
}

// The frame of BKDR, SDBM and DJB: h from its initial value, h = h * M + c
// for each byte; from BlocksFrom bytes on, the blocks. Multiplies: M in a
// register in the steps and the blocks by words (tuning.h, for SDBM).
template <uint32_t M, uint32_t BlocksFrom, bool Multiplies = false>
inline uint32_t mul_add_hash(uint32_t h, const void *data, uint32_t length) {
    const byte *p = static_cast<const byte *>(data);
    if (length == 0) {
        return h;
    }
    if (length < BlocksFrom) {
        return mul_add_steps<M, Multiplies>(h, p, length) & hash_mask;
    }
    if constexpr (Multiplies) {
        return mul_add_word_blocks<M>(h, p, length) & hash_mask;
    } else {
        return mul_add_blocks<M>(h, p, length) & hash_mask;
    }
}

using plovikutils::detail::tuning::bkdr_blocks_from;
using plovikutils::detail::tuning::djb_blocks_from;
using plovikutils::detail::tuning::rs_blocks_from;
using plovikutils::detail::tuning::sdbm_blocks_from;
using plovikutils::detail::tuning::sdbm_spelled;
using plovikutils::detail::tuning::sdbm_spelling;

constexpr uint32_t rs_a0 = 63689u;
constexpr uint32_t rs_b = 378551u;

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

// RS multiplies h by a_i = a0 * b^i at byte i, so the eight bytes from i give
// h * s8 + c0 * s7 + ... + c6 * s1 + c7, where s_k is the product of the
// block's last k multipliers. From one block to the next s_k grows by
// b^(8k): one constant multiply each, off the chain that carries h. These
// are s_k for the block at 0, and the growth of each.
constexpr std::array<uint32_t, 9> rs_first_products = [] {
    std::array<uint32_t, 9> s{};
    s[0] = 1;
    for (unsigned k = 1; k < s.size(); ++k) {
        s[k] = s[k - 1] * (rs_a0 * pow_mod32(rs_b, 8 - k));  // times a_{8-k}
    }
    return s;
}();
constexpr std::array<uint32_t, 9> rs_growth = [] {
    std::array<uint32_t, 9> g{};
    for (unsigned k = 0; k < g.size(); ++k) {
        g[k] = pow_mod32(rs_b, 8 * k);
    }
    return g;
}();
constexpr uint32_t rs_b7_inverse = inverse_mod32(pow_mod32(rs_b, 7));
static_assert(rs_b7_inverse * pow_mod32(rs_b, 7) == 1u);

// RS over n bytes from position 0: blocks of eight, then the steps.
[[gnu::noinline]] uint32_t rs_blocks(const byte *p, uint32_t n) {
    std::array<uint32_t, 9> s = rs_first_products;
    uint32_t h = 0;
    for (; n >= 8; p += 8, n -= 8) {
        h = h * s[8] + ((p[0] * s[7] + p[1] * s[6] + p[2] * s[5] + p[3] * s[4]) +
                        (p[4] * s[3] + p[5] * s[2] + p[6] * s[1] + p[7]));
        for (std::size_t k = 1; k < s.size(); ++k) {
            s[k] *= rs_growth[k];
        }
    }
    // s1 is now a_{i+7} for the block at i that did not come; b is odd, so
    // a_i comes back with the inverse of b^7.
    uint32_t a = s[1] * rs_b7_inverse;
    for (; n != 0; --n) {
        h = h * a + *p++;
        a *= rs_b;
    }
    return h;
}

// RS one byte a turn over n > 0 bytes: the multipliers a pair of bytes would
// need are four constants to set up, against the two here, which a key does
// not win back in instructions. The first byte is h itself (h starts at 0),
// so a one-byte key runs no loop.
uint32_t rs_steps(const byte *p, uint32_t n) {
    uint32_t h = *p++;
    uint32_t a = rs_a0 * rs_b;
#pragma GCC unroll 1
    for (--n; n != 0; --n) {
        h = h * a + *p++;
        a *= rs_b;
    }
    return h;
}

}  // namespace

extern "C" {

// h = h * a + c, then a = a * 378551, from h = 0 and a = 63689.
uint32_t rs_hash(const void *data, uint32_t length) {
    const byte *p = static_cast<const byte *>(data);
    if (length == 0) {
        return 0;
    }
    if (length < rs_blocks_from) {
        return rs_steps(p, length) & hash_mask;
    }
    return rs_blocks(p, length) & hash_mask;
}

// h = h * 131 + c, from h = 0.
uint32_t bkdr_hash(const void *data, uint32_t length) {
    return mul_add_hash<131u, bkdr_blocks_from>(0, data, length);
}

// h = c + (h << 6) + (h << 16) - h, which is h * 65599 + c, from h = 0.
uint32_t sdbm_hash(const void *data, uint32_t length) {
    return mul_add_hash<65599u, sdbm_blocks_from,
                        sdbm_spelled == sdbm_spelling::multiplies_and_words>(0, data, length);
}

// h = (h << 5) + h + c, which is h * 33 + c, from h = 5381.
uint32_t djb_hash(const void *data, uint32_t length) {
    return mul_add_hash<33u, djb_blocks_from>(5381u, data, length);
}

}  // extern "C"
