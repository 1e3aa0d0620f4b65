// The multiplicative hashes: BKDR, SDBM, DJB (h = h * m + c) and RS, whose
// multiplier changes after every byte.
#include "plovikutils.h"

#include "hash_fold.h"

namespace {

using plovikutils::detail::byte;
using plovikutils::detail::hash_mask;
using plovikutils::detail::inverse_mod32;
using plovikutils::detail::pow_mod32;

constexpr uint32_t rs_a0 = 63689u;
constexpr uint32_t rs_b = 378551u;

// RS multiplies h by a_i = a0 * b^i at byte i, so eight bytes from position
// i give h * s_i + c0 * s_{i+1} + ... + c6 * s_{i+7} + c7, where s_j is the
// product a_j ... a_{i+7}. The products are independent of h and of each
// other; only one multiply stays on the chain that carries h.
constexpr uint32_t rs_a(unsigned i) {
    return rs_a0 * pow_mod32(rs_b, i);
}

// Product of the last m multipliers of the 8-byte block at position pos.
constexpr uint32_t rs_tail_product(unsigned pos, unsigned m) {
    uint32_t r = 1;
    for (unsigned k = pos + 8 - m; k < pos + 8; ++k) {
        r *= rs_a(k);
    }
    return r;
}

// The first blocks sit at positions known when compiling, so their eight
// products are constants: nine multiplies per eight bytes where the plain
// loop needs sixteen.
template <unsigned Pos>
inline uint32_t rs_block_at(uint32_t h, const byte *p) {
    constexpr uint32_t s8 = rs_tail_product(Pos, 8);
    constexpr uint32_t s7 = rs_tail_product(Pos, 7);
    constexpr uint32_t s6 = rs_tail_product(Pos, 6);
    constexpr uint32_t s5 = rs_tail_product(Pos, 5);
    constexpr uint32_t s4 = rs_tail_product(Pos, 4);
    constexpr uint32_t s3 = rs_tail_product(Pos, 3);
    constexpr uint32_t s2 = rs_tail_product(Pos, 2);
    constexpr uint32_t s1 = rs_tail_product(Pos, 1);
    return h * s8 + ((p[0] * s7 + p[1] * s6 + p[2] * s5 + p[3] * s4) +
                     (p[4] * s3 + p[5] * s2 + p[6] * s1 + p[7]));
}

constexpr unsigned rs_head = 16;  // bytes taken with constant products

// The plain steps, for what is left over.
uint32_t rs_steps(uint32_t h, uint32_t a, const byte *p, uint32_t n) {
    for (; n != 0; --n) {
        h = h * a + *p++;
        a *= rs_b;
    }
    return h;
}

// Later blocks carry the eight products as running values: from one block
// to the next, a product of m multipliers grows by b^(8m), one constant
// multiply each, still off the chain that carries h.
uint32_t rs_running(uint32_t h, const byte *p, uint32_t n) {
    constexpr uint32_t g1 = pow_mod32(rs_b, 8);
    constexpr uint32_t g2 = pow_mod32(rs_b, 16);
    constexpr uint32_t g3 = pow_mod32(rs_b, 24);
    constexpr uint32_t g4 = pow_mod32(rs_b, 32);
    constexpr uint32_t g5 = pow_mod32(rs_b, 40);
    constexpr uint32_t g6 = pow_mod32(rs_b, 48);
    constexpr uint32_t g7 = pow_mod32(rs_b, 56);
    constexpr uint32_t g8 = pow_mod32(rs_b, 64);
    constexpr uint32_t start[8] = {rs_tail_product(rs_head, 1), rs_tail_product(rs_head, 2),
                                   rs_tail_product(rs_head, 3), rs_tail_product(rs_head, 4),
                                   rs_tail_product(rs_head, 5), rs_tail_product(rs_head, 6),
                                   rs_tail_product(rs_head, 7), rs_tail_product(rs_head, 8)};
    uint32_t r1 = start[0];
    uint32_t r2 = start[1];
    uint32_t r3 = start[2];
    uint32_t r4 = start[3];
    uint32_t r5 = start[4];
    uint32_t r6 = start[5];
    uint32_t r7 = start[6];
    uint32_t r8 = start[7];
    while (n >= 8) {
        h = h * r8 + ((p[0] * r7 + p[1] * r6 + p[2] * r5 + p[3] * r4) +
                      (p[4] * r3 + p[5] * r2 + p[6] * r1 + p[7]));
        r1 *= g1;
        r2 *= g2;
        r3 *= g3;
        r4 *= g4;
        r5 *= g5;
        r6 *= g6;
        r7 *= g7;
        r8 *= g8;
        p += 8;
        n -= 8;
    }
    // r1 is a_{i+7} for the next block at i; b is odd, so a_i comes back
    // with the inverse of b^7 rather than a ninth running value.
    constexpr uint32_t b7_inverse = inverse_mod32(pow_mod32(rs_b, 7));
    static_assert(b7_inverse * pow_mod32(rs_b, 7) == 1u);
    return rs_steps(h, r1 * b7_inverse, p, n);
}

uint32_t rs_fold(const byte *p, uint32_t n) {
    static_assert(rs_head == 16, "two constant blocks of eight");
    if (n < 8) {
        return rs_steps(0, rs_a(0), p, n);
    }
    uint32_t h = rs_block_at<0>(0, p);
    if (n < 16) {
        return rs_steps(h, rs_a(8), p + 8, n - 8);
    }
    h = rs_block_at<8>(h, p + 8);
    return rs_running(h, p + 16, n - 16);
}

}  // namespace

extern "C" {

uint32_t rs_hash(const void *data, uint32_t length) {
    if (length == 0) {
        return 0;
    }
    return rs_fold(static_cast<const byte *>(data), length) & hash_mask;
}

uint32_t bkdr_hash(const void *data, uint32_t length) {
    if (length == 0) {
        return 0;
    }
    return plovikutils::detail::poly_fold<131u>(0, static_cast<const byte *>(data), length) &
           hash_mask;
}

// h = c + (h << 6) + (h << 16) - h is h * 65599 + c modulo 2^32.
uint32_t sdbm_hash(const void *data, uint32_t length) {
    if (length == 0) {
        return 0;
    }
    return plovikutils::detail::poly_fold<65599u>(0, static_cast<const byte *>(data), length) &
           hash_mask;
}

// h = (h << 5) + h + c is h * 33 + c modulo 2^32.
uint32_t djb_hash(const void *data, uint32_t length) {
    if (length == 0) {
        return 5381u;
    }
    return plovikutils::detail::poly_fold<33u>(5381u, static_cast<const byte *>(data), length) &
           hash_mask;
}

}  // extern "C"
