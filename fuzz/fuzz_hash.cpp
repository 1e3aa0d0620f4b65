// The nine string hashes against their textbook loops, on the input itself.
//
// Each hash runs on the whole input and on suffixes that start 1, 2 and 3
// bytes in, so a word-at-a-time implementation meets every alignment; the
// input sits in an exact-size heap block, so a read past the end is caught
// by AddressSanitizer.
#include "fuzz_support.h"

#include <plovikutils.h>

namespace {

using Bytes = const uint8_t *;

// The multiplier itself changes after each byte, so a byte's weight depends on its position.
// Products wrap modulo 2^32, and bit 31 is cleared only on return, never in the running state.
uint32_t plain_rs(Bytes p, uint32_t n) {
    uint32_t h = 0, a = 63689;
    for (uint32_t i = 0; i < n; ++i) {
        h = h * a + p[i];
        a = a * 378551u;
    }
    return h & 0x7FFFFFFFu;
}

uint32_t plain_js(Bytes p, uint32_t n) {
    uint32_t h = 1315423911u;
    for (uint32_t i = 0; i < n; ++i) h ^= (h << 5) + p[i] + (h >> 2);
    return h & 0x7FFFFFFFu;
}

uint32_t plain_pjw(Bytes p, uint32_t n) {
    uint32_t h = 0;
    for (uint32_t i = 0; i < n; ++i) {
        // The top four bits are folded into bits 4 to 7 and then cleared: 0x12345678 gives g =
        // 0x10000000, and h becomes 0x02345668.
        h = (h << 4) + p[i];
        uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h = (h ^ (g >> 24)) & 0x0FFFFFFFu;
    }
    return h & 0x7FFFFFFFu;
}

uint32_t plain_elf(Bytes p, uint32_t n) {
    uint32_t h = 0;
    for (uint32_t i = 0; i < n; ++i) {
        h = (h << 4) + p[i];
        uint32_t x = h & 0xF0000000u;
        if (x != 0)
            h ^= x >> 24;
        // With x zero this mask is all ones and leaves h alone; otherwise it clears the bits just
        // folded in.
        h &= ~x;
    }
    return h & 0x7FFFFFFFu;
}

uint32_t plain_bkdr(Bytes p, uint32_t n) {
    uint32_t h = 0;
    for (uint32_t i = 0; i < n; ++i) h = h * 131u + p[i];
    return h & 0x7FFFFFFFu;
}

uint32_t plain_sdbm(Bytes p, uint32_t n) {
    uint32_t h = 0;
    // Equals h * 65599 + p[i] modulo 2^32, since 64 + 65536 - 1 = 65599.
    for (uint32_t i = 0; i < n; ++i) h = p[i] + (h << 6) + (h << 16) - h;
    return h & 0x7FFFFFFFu;
}

uint32_t plain_djb(Bytes p, uint32_t n) {
    uint32_t h = 5381;
    for (uint32_t i = 0; i < n; ++i) h = (h << 5) + h + p[i];
    return h & 0x7FFFFFFFu;
}

uint32_t plain_dek(Bytes p, uint32_t n) {
    // The length is the seed, so empty input gives 0 and a suffix starts from a different state
    // than the whole input.
    uint32_t h = n;
    // The two shifts fill disjoint bits, which makes this a left rotation by 5.
    for (uint32_t i = 0; i < n; ++i) h = ((h << 5) ^ (h >> 27)) ^ p[i];
    return h & 0x7FFFFFFFu;
}

uint32_t plain_ap(Bytes p, uint32_t n) {
    uint32_t h = 0;
    for (uint32_t i = 0; i < n; ++i) {
        if (i % 2 == 0)
            h ^= (h << 7) ^ p[i] ^ (h >> 3);
        else
            h ^= ~((h << 11) ^ p[i] ^ (h >> 5));
    }
    return h & 0x7FFFFFFFu;
}

struct Pair {
    const char *name;
    uint32_t (*lib)(const void *, uint32_t);
    uint32_t (*plain)(Bytes, uint32_t);
};

const Pair pairs[] = {
    {"rs", rs_hash, plain_rs},    {"js", js_hash, plain_js},       {"pjw", pjw_hash, plain_pjw},
    {"elf", elf_hash, plain_elf}, {"bkdr", bkdr_hash, plain_bkdr}, {"sdbm", sdbm_hash, plain_sdbm},
    {"djb", djb_hash, plain_djb}, {"dek", dek_hash, plain_dek},    {"ap", ap_hash, plain_ap},
};

void check_all(Bytes p, uint32_t n) {
    for (const Pair &f : pairs) {
        uint32_t got = f.lib(p, n);
        uint32_t want = f.plain(p, n);
        if (got != want) {
            std::fprintf(stderr, "%s_hash over %u bytes: %u, expected %u\n", f.name, n, got, want);
            std::abort();
        }
        FUZZ_CHECK(got <= 0x7FFFFFFFu);
    }
    // Both hashes clear the top four bits after every byte and fold them into the same place, so
    // they agree on any input and stay below 2^28.
    uint32_t pjw = pjw_hash(p, n);
    FUZZ_CHECK(pjw == elf_hash(p, n));
    FUZZ_CHECK(pjw < (1u << 28));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Length 0 must not read the pointer at all, null included.
    FUZZ_CHECK(js_hash(nullptr, 0) == 1315423911u);
    FUZZ_CHECK(djb_hash(nullptr, 0) == 5381u);
    FUZZ_CHECK(rs_hash(nullptr, 0) == 0 && ap_hash(nullptr, 0) == 0 && dek_hash(nullptr, 0) == 0);

    uint32_t n = static_cast<uint32_t>(size);
    // The test skip <= n keeps n - skip from wrapping on short inputs: size 2 checks lengths 2, 1
    // and 0, then stops.
    for (uint32_t skip = 0; skip < 4 && skip <= n; ++skip) check_all(data + skip, n - skip);
    return 0;
}
