// IPv4 and IPv6 netmasks and the IPv6 address operations against the plain
// bit-by-bit references. The IPv6 values live between guard bytes so that a
// write past the 16 bytes of an address is seen even where it stays inside
// the harness's own storage.
#include "fuzz_support.h"

#include <plovikutils.h>

#include "reference/masks.h"

namespace {

// ---- IPv4 ----------------------------------------------------------------

void check_ipv4(uint32_t mask, uint32_t len) {
    FUZZ_CHECK(ip_masktobits(mask) == reference::ip_masktobits(mask));
    FUZZ_CHECK(ip_is_mask_contiguous(mask) == reference::ip_is_mask_contiguous(mask));

    // Lengths above 32 are outside the domain; the library gives all ones.
    uint32_t m = ip_bitstomask(len);
    FUZZ_CHECK(m == (len > 32 ? 0xFFFFFFFFu : reference::ip_bitstomask(len)));
    if (len <= 32) {
        FUZZ_CHECK(ip_masktobits(m) == len);
        FUZZ_CHECK(ip_is_mask_contiguous(m) == 1);
    }
}

// ---- IPv6 ----------------------------------------------------------------

// An address with 16 guard bytes on each side, 4-byte aligned like the type.
struct Guarded {
    uint8_t before[16];
    ipv6_addr addr;
    uint8_t after[16];
};
static_assert(sizeof(Guarded) == 48, "no padding between the guards");

constexpr uint8_t guard_byte = 0xA5;

void guard(Guarded &g, const uint8_t *bytes) {
    std::memset(g.before, guard_byte, sizeof g.before);
    std::memset(g.after, guard_byte, sizeof g.after);
    std::memcpy(g.addr.bytes, bytes, 16);
}

bool guards_intact(const Guarded &g) {
    for (uint8_t b : g.before)
        if (b != guard_byte)
            return false;
    for (uint8_t b : g.after)
        if (b != guard_byte)
            return false;
    return true;
}

void check_ipv6(const uint8_t *a, const uint8_t *b, uint32_t len) {
    Guarded ga, gb;
    guard(ga, a);
    guard(gb, b);

    // Mask from a length: any old contents, exactly the 16 bytes written.
    // Lengths above 128 are outside the domain; the library gives all ones.
    Guarded gm;
    guard(gm, b);
    ipv6_bits_to_mask(len, &gm.addr);
    FUZZ_CHECK(guards_intact(gm));
    uint8_t want[16];
    reference::ipv6_bits_to_mask(len > 128 ? 128 : len, want);
    FUZZ_CHECK(std::memcmp(gm.addr.bytes, want, 16) == 0);
    if (len <= 128)
        FUZZ_CHECK(ipv6_mask_to_bits(&gm.addr) == len);

    FUZZ_CHECK(ipv6_mask_to_bits(&ga.addr) == reference::ipv6_mask_to_bits(a));

    bool zero = true;
    for (int i = 0; i < 16; ++i) zero = zero && a[i] == 0;
    FUZZ_CHECK(ipv6_is_zero_addr(&ga.addr) == (zero ? 1 : 0));

    bool same = true;
    for (int i = 0; i < 16; ++i) same = same && a[i] == b[i];
    FUZZ_CHECK(ipv6_addr_is_same(&ga.addr, &gb.addr) == (same ? 1 : 0));
    FUZZ_CHECK(ipv6_addr_is_same(&gb.addr, &ga.addr) == (same ? 1 : 0));
    FUZZ_CHECK(ipv6_addr_is_same(&ga.addr, &ga.addr) == 1);

    // Source first, destination second; copying onto itself changes nothing.
    ipv6_addr_copy(&ga.addr, &gb.addr);
    FUZZ_CHECK(std::memcmp(gb.addr.bytes, a, 16) == 0);
    FUZZ_CHECK(std::memcmp(ga.addr.bytes, a, 16) == 0);
    ipv6_addr_copy(&ga.addr, &ga.addr);
    FUZZ_CHECK(std::memcmp(ga.addr.bytes, a, 16) == 0);
    FUZZ_CHECK(guards_intact(ga) && guards_intact(gb));
    FUZZ_CHECK(ipv6_addr_is_same(&ga.addr, &gb.addr) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Reader in(data, size);
    uint32_t mask = in.u32();
    // Lengths mostly in the domain, but every value now and then.
    uint8_t sel = in.u8();
    uint32_t len4 = in.u32();
    uint32_t len6 = in.u32();
    if ((sel & 0x80) == 0) {
        len4 %= 33;
        len6 %= 129;
    }
    uint8_t a[16] = {}, b[16] = {};
    in.bytes(a, sizeof a);
    in.bytes(b, sizeof b);
    // With 0x40 set, b takes a's first (sel & 15) + 1 bytes, so the equality
    // test often meets addresses that differ only late, or not at all.
    if ((sel & 0x40) != 0)
        std::memcpy(b, a, (sel & 0x0F) + 1u);

    check_ipv4(mask, len4);
    // Masks near the contiguous ones are the interesting ones: try the
    // input as given and as the nearest contiguous mask with a bit flipped.
    uint32_t near = reference::ip_bitstomask(mask % 33) ^ (len4 < 32 ? 1u << len4 : 0u);
    check_ipv4(near, len4);

    check_ipv6(a, b, len6);
    return 0;
}
