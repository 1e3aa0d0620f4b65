// The nine string hashes byte at a time, written straight from the published
// steps with no folding: the yardstick for the library's versions in the
// tests, the fuzz harness and the benchmarks.
#ifndef PLOVIKUTILS_TESTS_REFERENCE_HASHES_H
#define PLOVIKUTILS_TESTS_REFERENCE_HASHES_H

#include <cstdint>

namespace reference {

// The running state wraps modulo 2^32 and the final mask drops bit 31. A length of 0 reads no
// byte, so data may then be null; this holds for all nine hashes.
inline uint32_t rs_hash(const void *data, uint32_t length) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    uint32_t h = 0;
    uint32_t a = 63689u;
    for (uint32_t i = 0; i < length; ++i) {
        h = h * a + p[i];
        // The multiplier changes after each byte, so a byte's weight depends on its position. The
        // starting 63689 itself only ever multiplies the zero h.
        a = a * 378551u;
    }
    return h & 0x7FFFFFFFu;
}

inline uint32_t js_hash(const void *data, uint32_t length) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    uint32_t h = 1315423911u;
    for (uint32_t i = 0; i < length; ++i) {
        // All three terms read h as it was before this byte.
        h = h ^ ((h << 5) + p[i] + (h >> 2));
    }
    return h & 0x7FFFFFFFu;
}

inline uint32_t pjw_hash(const void *data, uint32_t length) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) {
        h = (h << 4) + p[i];
        uint32_t g = h & 0xF0000000u;
        if (g != 0) {
            // Folds the top four bits into bits 4 to 7, then clears them: 0x10000000 becomes 0x10.
            // h thus stays below 2^28.
            h = (h ^ (g >> 24)) & 0x0FFFFFFFu;
        }
    }
    return h & 0x7FFFFFFFu;
}

inline uint32_t elf_hash(const void *data, uint32_t length) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) {
        h = (h << 4) + p[i];
        uint32_t x = h & 0xF0000000u;
        if (x != 0) {
            h = h ^ (x >> 24);
        }
        // Must follow the fold. With x zero the mask keeps every bit, so the result equals
        // pjw_hash for the same bytes.
        h = h & ~x;
    }
    return h & 0x7FFFFFFFu;
}

inline uint32_t bkdr_hash(const void *data, uint32_t length) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) {
        // For "ab": 97 * 131 + 98 = 12805.
        h = h * 131u + p[i];
    }
    return h & 0x7FFFFFFFu;
}

inline uint32_t sdbm_hash(const void *data, uint32_t length) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) {
        // The shifts and the subtraction multiply h by 64 + 65536 - 1 = 65599.
        h = p[i] + (h << 6) + (h << 16) - h;
    }
    return h & 0x7FFFFFFFu;
}

inline uint32_t djb_hash(const void *data, uint32_t length) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    uint32_t h = 5381u;
    for (uint32_t i = 0; i < length; ++i) {
        // Multiplies h by 33: "a" gives 5381 * 33 + 97 = 177670.
        h = (h << 5) + h + p[i];
    }
    return h & 0x7FFFFFFFu;
}

inline uint32_t dek_hash(const void *data, uint32_t length) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    // Seeded with the length, so zero bytes still count.
    uint32_t h = length;
    for (uint32_t i = 0; i < length; ++i) {
        // Rotates h left by 5 before mixing: "a" gives 32 ^ 97 = 65.
        h = ((h << 5) ^ (h >> 27)) ^ p[i];
    }
    return h & 0x7FFFFFFFu;
}

inline uint32_t ap_hash(const void *data, uint32_t length) {
    const unsigned char *p = static_cast<const unsigned char *>(data);
    uint32_t h = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if ((i & 1u) == 0) {
            h = h ^ ((h << 7) ^ p[i] ^ (h >> 3));
        } else {
            // The complement makes a zero byte at an odd index change a zero h: two zero bytes
            // give 0x7FFFFFFF after the mask.
            h = h ^ ~((h << 11) ^ p[i] ^ (h >> 5));
        }
    }
    return h & 0x7FFFFFFFu;
}

}  // namespace reference

#endif  // PLOVIKUTILS_TESTS_REFERENCE_HASHES_H
