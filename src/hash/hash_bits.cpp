// The shift-and-XOR hashes: JS, PJW, ELF, DEK and AP.
#include "plovikutils.h"

#include <bit>
#include <cstring>

#include "hash_fold.h"

namespace {

using plovikutils::detail::byte;
using plovikutils::detail::hash_mask;

// h = rotl(h, 5) ^ c for each byte. The step is linear over XOR and
// rotations add up, so k bytes become rotl(h, 5k) ^ rotl(c0, 5(k-1)) ^ ...
// ^ c_{k-1}: one rotate on the chain that carries h per eight bytes.
uint32_t dek_steps(uint32_t h, const byte *p, uint32_t n) {
    while (n >= 8) {
        const uint32_t hi = std::rotl(uint32_t{p[0]}, 35 % 32) ^ std::rotl(uint32_t{p[1]}, 30) ^
                            std::rotl(uint32_t{p[2]}, 25) ^ std::rotl(uint32_t{p[3]}, 20);
        // A byte turned by 15 or less stays whole, so those turns are shifts.
        const uint32_t lo = (uint32_t{p[4]} << 15) ^ (uint32_t{p[5]} << 10) ^
                            (uint32_t{p[6]} << 5) ^ uint32_t { p[7] };
        h = std::rotl(h, 40 % 32) ^ (hi ^ lo);
        p += 8;
        n -= 8;
    }
    for (; n != 0; --n) {
        h = std::rotl(h, 5) ^ *p++;
    }
    return h;
}

uint32_t dek_fold(uint32_t h, const byte *p, uint32_t n) {
    // Thirty-two rotations by 5 make a full turn, so after each 32-byte block
    // h is back in place and bytes 32 apart are rotated alike: the blocks are
    // XORed together word by word (bytewise, so byte order does not matter)
    // and their sum goes through the steps once. Below two blocks the plain
    // folding is as quick.
    if (n >= 64) {
        uint32_t sum[8] = {};
        while (n >= 32) {
            uint32_t block[8];
            std::memcpy(block, p, sizeof block);
            for (int k = 0; k < 8; ++k) {
                sum[k] ^= block[k];
            }
            p += 32;
            n -= 32;
        }
        byte sum_bytes[32];
        std::memcpy(sum_bytes, sum, sizeof sum_bytes);
        h ^= dek_steps(0, sum_bytes, sizeof sum_bytes);
    }
    return dek_steps(h, p, n);
}

// PJW and ELF are one function, so both take this step. In ELF's step x
// is the top four bits of t = (h << 4) + c, so AND NOT x clears them just as
// PJW's AND 0x0FFFFFFF does, and the XOR with x >> 24 (or g >> 24) changes
// nothing when they are zero: h = (t AND 0x0FFFFFFF) XOR ((t >> 24) AND 0xF0)
// without a branch, the mask and the shifted top bits side by side, one
// operation shorter on the chain that carries h than the written steps.
uint32_t pjw_elf_steps(const byte *p, uint32_t n) {
    uint32_t h = 0;
    uint32_t i = 0;
    // From h = 0, five steps give at most 255 * (16^5 - 1) / 15 < 2^28: the
    // top bits are still clear, so those steps are a plain sum of the bytes
    // shifted into place, added side by side instead of one after another.
    if (n >= 5) {
        h = ((uint32_t{p[0]} << 16) + (uint32_t{p[1]} << 12)) +
            ((uint32_t{p[2]} << 8) + (uint32_t{p[3]} << 4)) + p[4];
        i = 5;
    }
    for (; i < n; ++i) {
        const uint32_t t = (h << 4) + p[i];
        h = (t & 0x0FFFFFFFu) ^ ((t >> 24) & 0xF0u);
    }
    return h;
}

}  // namespace

extern "C" {

uint32_t js_hash(const void *data, uint32_t length) {
    uint32_t h = 1315423911u;
    const byte *p = static_cast<const byte *>(data);
    for (uint32_t i = 0; i < length; ++i) {
        h ^= (h << 5) + p[i] + (h >> 2);
    }
    return h & hash_mask;
}

uint32_t pjw_hash(const void *data, uint32_t length) {
    return pjw_elf_steps(static_cast<const byte *>(data), length) & hash_mask;
}

uint32_t elf_hash(const void *data, uint32_t length) {
    return pjw_elf_steps(static_cast<const byte *>(data), length) & hash_mask;
}

uint32_t dek_hash(const void *data, uint32_t length) {
    if (length == 0) {
        return 0;
    }
    return dek_fold(length, static_cast<const byte *>(data), length) & hash_mask;
}

uint32_t ap_hash(const void *data, uint32_t length) {
    uint32_t h = 0;
    const byte *p = static_cast<const byte *>(data);
    // Bytes go in even/odd pairs, so the parity of the position needs no test.
    uint32_t i = 0;
    for (; i + 1 < length; i += 2) {
        h ^= (h << 7) ^ p[i] ^ (h >> 3);
        h ^= ~((h << 11) ^ p[i + 1] ^ (h >> 5));
    }
    if (i < length) {
        h ^= (h << 7) ^ p[i] ^ (h >> 3);
    }
    return h & hash_mask;
}

}  // extern "C"
