// The shift-and-XOR hashes: JS, PJW, ELF, DEK and AP.
//
// Each runs its published steps on short inputs; where a hash takes a
// shortcut on longer ones, the length where it starts is the tuning header's
// for the core the build is tuned for. Step loops keep the turn they are
// written with where the compiler would unroll them further or peel them for
// every count below the threshold: on a key that costs more than it saves.
#include "plovikutils.h"

#include <array>
#include <bit>
#include <cstddef>

#include "byte_order.h"
#include "hash_common.h"
#include "tuning.h"

namespace {

using plovikutils::detail::byte;
using plovikutils::detail::hash_mask;
using plovikutils::detail::load_be32;

using plovikutils::detail::tuning::dek_blocks_from;

// The bytes c0..c3 of w, most significant first, as four DEK steps from
// h = 0 leave them: c0 << 15 ^ c1 << 10 ^ c2 << 5 ^ c3. c0 << 15 and c2 << 5
// take disjoint bits, as do c1 << 10 and c3, so each of those pairs is one
// rotate-and-mask and one rotate-and-insert.
inline uint32_t dek_word(uint32_t w) {
    uint32_t even = (w >> 9) & 0x7F8000u;
    uint32_t odd = w & 0xFFu;
#if defined(__powerpc__)
    // Out of the compiler's sight, the bits AND NOT clears below are not
    // known to be clear already, so it keeps them, and each OR is an insert.
    __asm__("" : "+r"(even), "+r"(odd));
#endif
    even = (even & ~0x1FE0u) | ((w >> 3) & 0x1FE0u);
    odd = (odd & ~0x3FC00u) | ((w >> 6) & 0x3FC00u);
    return even ^ odd;
}

// DEK over n bytes: the first n % 4 in one turn (from h, rotated by 5 for
// each), then four a turn, h = rotl(h, 20) ^ dek_word(the next four): one
// load and one rotate on the chain that carries h per four bytes. The head's
// tests go zero first, then two, then three: a multiple of four pays one
// compare, and a single byte, the cheapest head, pays three. The head is
// read back from where the words start, so one pointer serves every head.
[[gnu::always_inline]] inline uint32_t dek_steps(uint32_t h, const byte *p, uint32_t n) {
    const byte *words = p + n % 4;
    if (n % 4 != 0) {
        if (n % 4 == 2) {
            h = std::rotl(h, 10) ^ ((uint32_t{words[-2]} << 5) ^ words[-1]);
        } else if (n % 4 == 3) {
            h = std::rotl(h, 15) ^
                ((uint32_t{words[-3]} << 10) ^ (uint32_t{words[-2]} << 5) ^ words[-1]);
        } else {
            h = std::rotl(h, 5) ^ words[-1];
        }
    }
#pragma GCC unroll 1
    for (uint32_t k = n / 4; k != 0; --k, words += 4) {
        h = std::rotl(h, 20) ^ dek_word(load_be32(words));
    }
    return h;
}

// Keys of 1 to 3 bytes: from h = n below 4, nothing turns past bit 31, so
// the rotations are shifts.
uint32_t dek_short(const byte *p, uint32_t n) {
    if ((n & 2u) == 0) {
        return (1u << 5) ^ p[0];
    }
    const uint32_t pair = (uint32_t{p[0]} << 5) ^ p[1];
    if ((n & 1u) == 0) {
        return (2u << 10) ^ pair;
    }
    return (3u << 15) ^ (pair << 5) ^ p[2];
}

// The DEK step h = rotl(h, 5) ^ c is linear over XOR and rotations add up,
// so eight bytes become rotl(h, 40) ^ rotl(their first word's four steps,
// 20) ^ their second's: one rotate on the chain that carries h per eight
// bytes, and two loads that do not wait for it.
uint32_t dek_eights(uint32_t h, const byte *p, uint32_t n) {
#pragma GCC unroll 1
    for (; n >= 8; p += 8, n -= 8) {
        const uint32_t hi = std::rotl(dek_word(load_be32(p)), 20);
        h = std::rotl(h, 40 % 32) ^ (hi ^ dek_word(load_be32(p + 4)));
    }
    return dek_steps(h, p, n);
}

// Thirty-two rotations by 5 make a full turn, so after each 32-byte block h
// is back in place and bytes 32 apart are rotated alike: from two blocks on,
// the blocks are XORed together word by word and their sum goes through the
// steps once, as the words of four-byte steps.
[[gnu::noinline]] uint32_t dek_blocks(const byte *p, uint32_t n) {
    uint32_t h = n;
    if (n >= 64) {
        std::array<uint32_t, 8> sum{};
        for (; n >= 32; p += 32, n -= 32) {
            std::array<uint32_t, 8> block;
            for (std::size_t k = 0; k < block.size(); ++k) {
                block[k] = load_be32(p + 4 * k);
            }
#if defined(__powerpc__)
            // All eight loads before the first XOR, each in a register of
            // its own, or the compiler puts each beside its XOR through one
            // register and an in-order core waits on every load.
            __asm__(""
                    : "+r"(block[0]), "+r"(block[1]), "+r"(block[2]), "+r"(block[3]),
                      "+r"(block[4]), "+r"(block[5]), "+r"(block[6]), "+r"(block[7]));
#endif
            for (std::size_t k = 0; k < sum.size(); ++k) {
                sum[k] ^= block[k];
            }
        }
        uint32_t s = 0;
        for (const uint32_t w : sum) {
            s = std::rotl(s, 20) ^ dek_word(w);
        }
        h ^= s;
    }
    return dek_eights(h, p, n) & hash_mask;
}

// From h = 0, five steps give at most 255 * (16^5 - 1) / 15 < 2^28: the top
// bits of PJW's and ELF's state are still clear, so those steps are a plain
// (h << 4) + c.
constexpr uint32_t pjw_clear_steps = 5;

// PJW and ELF are one function, so both take these steps. In ELF's step x
// is the top four bits of t = (h << 4) + c, so AND NOT x clears them just as
// PJW's AND 0x0FFFFFFF does, and the XOR with x >> 24 (or g >> 24) changes
// nothing when they are zero: h = (t AND 0x0FFFFFFF) XOR ((t >> 24) AND 0xF0)
// without a branch, fewer instructions than the test wherever the top bits
// are often set.
uint32_t pjw_elf_steps(const byte *p, uint32_t n) {
    if (n == 0) {
        return 0;
    }
    uint32_t h = 0;
    if (n <= pjw_clear_steps) {
#pragma GCC unroll 1
        for (; n != 0; --n) {
            h = (h << 4) + *p++;
        }
        return h;
    }
    // The clear steps added side by side instead of one after another.
    h = ((uint32_t{p[0]} << 16) + (uint32_t{p[1]} << 12)) +
        ((uint32_t{p[2]} << 8) + (uint32_t{p[3]} << 4)) + p[4];
    p += pjw_clear_steps;
    n -= pjw_clear_steps;
    do {
        const uint32_t t = (h << 4) + *p++;
        h = (t & 0x0FFFFFFFu) ^ ((t >> 24) & 0xF0u);
    } while (--n != 0);
    return h;
}

}  // namespace

extern "C" {

// h = h XOR ((h << 5) + c + (h >> 2)), from h = 1315423911.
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

// h = rotl(h, 5) XOR c, from h = the length.
uint32_t dek_hash(const void *data, uint32_t length) {
    const byte *p = static_cast<const byte *>(data);
    if (length == 0) {
        return 0;
    }
    if (length < 4) {
        return dek_short(p, length);
    }
    if (length < dek_blocks_from) {
        return dek_steps(length, p, length) & hash_mask;
    }
    return dek_blocks(p, length);
}

// Even positions: h = h XOR ((h << 7) XOR c XOR (h >> 3)); odd positions:
// h = h XOR NOT ((h << 11) XOR c XOR (h >> 5)); from h = 0. Bytes go in
// even/odd pairs, so the parity of the position needs no test.
uint32_t ap_hash(const void *data, uint32_t length) {
    const byte *p = static_cast<const byte *>(data);
    if (length == 0) {
        return 0;
    }
    uint32_t h = 0;
    for (uint32_t pairs = length / 2; pairs != 0; --pairs, p += 2) {
        h ^= (h << 7) ^ p[0] ^ (h >> 3);
        h ^= ~((h << 11) ^ p[1] ^ (h >> 5));
    }
    if (length % 2 != 0) {
        h ^= (h << 7) ^ *p ^ (h >> 3);
    }
    return h & hash_mask;
}

}  // extern "C"
