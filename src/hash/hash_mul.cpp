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

// RS multiplies h by a_i = a0 * b^i at byte i. Over four bytes from i that
// is h * a_i a_{i+1} a_{i+2} a_{i+3} + c0 * a_{i+1} a_{i+2} a_{i+3}
// + c1 * a_{i+2} a_{i+3} + c2 * a_{i+3} + c3. Each of those four products
// of j multipliers grows by b^(4j) from one block to the next, so they are
// carried as four running values, each updated by one constant multiply off
// the chain that carries h.
constexpr uint32_t rs_a(unsigned i) { return rs_a0 * pow_mod32(rs_b, i); }

uint32_t rs_fold(const byte *p, uint32_t n) {
    uint32_t h = 0;
    uint32_t p1 = rs_a(3);               // a_{i+3}
    uint32_t p2 = rs_a(2) * rs_a(3);     // a_{i+2} a_{i+3}
    uint32_t p3 = rs_a(1) * p2;          // a_{i+1} a_{i+2} a_{i+3}
    uint32_t p4 = rs_a(0) * p3;          // a_i ... a_{i+3}
    constexpr uint32_t b4 = pow_mod32(rs_b, 4);
    constexpr uint32_t b8 = pow_mod32(rs_b, 8);
    constexpr uint32_t b12 = pow_mod32(rs_b, 12);
    constexpr uint32_t b16 = pow_mod32(rs_b, 16);
    while (n >= 4) {
        h = h * p4 + ((p[0] * p3 + p[1] * p2) + (p[2] * p1 + p[3]));
        p1 *= b4;
        p2 *= b8;
        p3 *= b12;
        p4 *= b16;
        p += 4;
        n -= 4;
    }
    // b is odd, so a_i comes back from a_{i+3} with the inverse of b^3
    // instead of a fifth running product.
    constexpr uint32_t b3_inverse = inverse_mod32(pow_mod32(rs_b, 3));
    uint32_t a = p1 * b3_inverse;
    for (; n != 0; --n) {
        h = h * a + *p++;
        a *= rs_b;
    }
    return h;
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
