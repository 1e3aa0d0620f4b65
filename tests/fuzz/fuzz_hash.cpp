// The nine string hashes against their plain byte-at-a-time forms, on the
// input itself.
//
// Each hash runs on the whole input and on suffixes that start 1, 2 and 3
// bytes in, so a word-at-a-time implementation meets every alignment; the
// input sits in an exact-size heap block, so a read past the end is caught
// by AddressSanitizer.
#include "fuzz_support.h"

#include <plovikutils.h>

#include "reference/hashes.h"

namespace {

using Bytes = const uint8_t *;
using HashFn = uint32_t (*)(const void *, uint32_t);

struct Pair {
    const char *name;
    HashFn lib;
    HashFn plain;
};

const Pair pairs[] = {
    {"rs", rs_hash, reference::rs_hash},       {"js", js_hash, reference::js_hash},
    {"pjw", pjw_hash, reference::pjw_hash},    {"elf", elf_hash, reference::elf_hash},
    {"bkdr", bkdr_hash, reference::bkdr_hash}, {"sdbm", sdbm_hash, reference::sdbm_hash},
    {"djb", djb_hash, reference::djb_hash},    {"dek", dek_hash, reference::dek_hash},
    {"ap", ap_hash, reference::ap_hash},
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
    for (uint32_t skip = 0; skip < 4 && skip <= n; ++skip) check_all(data + skip, n - skip);
    return 0;
}
