// IPv6 address copy, comparisons and masks, checked byte by byte so that the
// results cannot depend on the host's byte order.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <random>
#include <string>

#include "reference/masks.h"
#include "plovikutils.h"

namespace {

using Bytes = std::array<uint8_t, 16>;

ipv6_addr make_addr(const Bytes &b) {
    ipv6_addr a;
    std::memcpy(a.bytes, b.data(), 16);
    return a;
}

Bytes bytes_of(const ipv6_addr &a) {
    Bytes b;
    std::memcpy(b.data(), a.bytes, 16);
    return b;
}

std::string hex(const Bytes &b) {
    std::string s;
    char buf[4];
    for (uint8_t v : b) {
        std::snprintf(buf, sizeof buf, "%02x ", v);
        s += buf;
    }
    return s;
}

// `lead` bytes of 0xFF, then the bytes listed, then zeros.
Bytes mask_bytes(int lead, std::initializer_list<uint8_t> then = {}) {
    Bytes b{};
    int i = 0;
    for (; i < lead; ++i) b[static_cast<size_t>(i)] = 0xFF;
    for (uint8_t v : then) b[static_cast<size_t>(i++)] = v;
    return b;
}

Bytes one_byte(size_t index, uint8_t value) {
    Bytes b{};
    b[index] = value;
    return b;
}

struct MaskCase {
    unsigned bits;
    Bytes mask;
};

TEST(Ipv6BitsToMask, KnownLengths) {
    const MaskCase cases[] = {
        {0, mask_bytes(0)},          {1, mask_bytes(0, {0x80})},    {7, mask_bytes(0, {0xFE})},
        {8, mask_bytes(1)},          {9, mask_bytes(1, {0x80})},    {31, mask_bytes(3, {0xFE})},
        {32, mask_bytes(4)},         {33, mask_bytes(4, {0x80})},   {64, mask_bytes(8)},
        {65, mask_bytes(8, {0x80})}, {127, mask_bytes(15, {0xFE})}, {128, mask_bytes(16)},
    };
    for (const auto &c : cases) {
        ipv6_addr m = make_addr(mask_bytes(16));
        ipv6_bits_to_mask(c.bits, &m);
        EXPECT_EQ(bytes_of(m), c.mask) << "length " << c.bits << ": " << hex(bytes_of(m));
    }
}

TEST(Ipv6BitsToMask, LengthZeroClearsAllOnes) {
    ipv6_addr m = make_addr(mask_bytes(16));
    ipv6_bits_to_mask(0, &m);
    EXPECT_EQ(bytes_of(m), Bytes{});
}

// Every length from 0 to 128 against the bit-by-bit construction, over a mask
// that held a pattern before, so that every byte is shown to be written.
TEST(Ipv6BitsToMask, EveryLengthMatchesPlainLoop) {
    for (uint32_t n = 0; n <= 128; ++n) {
        Bytes want;
        reference::ipv6_bits_to_mask(n, want.data());
        Bytes pattern;
        pattern.fill(0xA5);
        ipv6_addr m = make_addr(pattern);
        ipv6_bits_to_mask(n, &m);
        EXPECT_EQ(bytes_of(m), want) << "length " << n;
    }
}

// A mask inside a larger, 4-aligned buffer: only its 16 bytes change, for
// lengths in and far out of the domain. Outside the domain the documented
// answer is all ones, as for 128.
TEST(Ipv6BitsToMask, WritesOnlyItsSixteenBytes) {
    union Guarded {
        uint8_t raw[48];
        ipv6_addr addrs[3];
    };
    for (uint32_t n : {0u, 1u, 64u, 127u, 128u, 129u, 130u, 160u, 255u, 256u, 1000u, 0x7FFFFFFFu,
                       0x80000000u, 0xFFFFFFFFu}) {
        Guarded g;
        std::memset(g.raw, 0x5A, sizeof g.raw);
        ipv6_bits_to_mask(n, &g.addrs[1]);
        for (size_t i = 0; i < 16; ++i) {
            EXPECT_EQ(g.raw[i], 0x5A) << "length " << n << ", byte before " << i;
            EXPECT_EQ(g.raw[32 + i], 0x5A) << "length " << n << ", byte after " << i;
        }
        Bytes want;
        reference::ipv6_bits_to_mask(n < 128 ? n : 128, want.data());
        EXPECT_EQ(bytes_of(g.addrs[1]), want) << "length " << n;
    }
}

TEST(Ipv6MaskToBits, KnownMasks) {
    const MaskCase cases[] = {
        // contiguous: the prefix length
        {0, mask_bytes(0)},
        {1, mask_bytes(0, {0x80})},
        {64, mask_bytes(8)},
        {65, mask_bytes(8, {0x80})},
        {127, mask_bytes(15, {0xFE})},
        {128, mask_bytes(16)},
        // other masks: only the lowest one bit counts
        {128, one_byte(15, 0x01)},
        {64, one_byte(7, 0x01)},
        {24, mask_bytes(0, {0xFF, 0x00, 0xFF})},
        {1, one_byte(0, 0x80)},
        {8, one_byte(0, 0x01)},
        {96, one_byte(11, 0x01)},
        {97, one_byte(12, 0x80)},
        {125, one_byte(15, 0x08)},
    };
    for (const auto &c : cases) {
        const ipv6_addr m = make_addr(c.mask);
        EXPECT_EQ(ipv6_mask_to_bits(&m), c.bits) << hex(c.mask);
    }
}

TEST(Ipv6MaskToBits, EveryLengthRoundTrips) {
    for (uint32_t n = 0; n <= 128; ++n) {
        ipv6_addr m;
        ipv6_bits_to_mask(n, &m);
        EXPECT_EQ(ipv6_mask_to_bits(&m), n) << "length " << n;
    }
}

// Every single bit alone, and every contiguous mask with one stray bit below
// or above its end, against the bit-by-bit reading.
TEST(Ipv6MaskToBits, StrayBitsMatchPlainLoop) {
    for (uint32_t n = 0; n <= 128; ++n) {
        Bytes base;
        reference::ipv6_bits_to_mask(n, base.data());
        for (unsigned bit = 0; bit < 128; ++bit) {
            Bytes b = base;
            b[bit / 8] = static_cast<uint8_t>(b[bit / 8] ^ (0x80u >> (bit % 8)));
            const ipv6_addr m = make_addr(b);
            ASSERT_EQ(ipv6_mask_to_bits(&m), reference::ipv6_mask_to_bits(b.data())) << hex(b);
        }
    }
}

// Random masks whose lowest one bit falls anywhere: random bytes with a
// random number of low bits cleared.
TEST(Ipv6MaskToBits, RandomMasksMatchPlainLoop) {
    std::mt19937 gen(6128u);
    for (int k = 0; k < 100000; ++k) {
        Bytes b;
        for (auto &v : b) v = static_cast<uint8_t>(gen() >> 24);
        const unsigned cut = static_cast<unsigned>(gen() % 129u);
        for (unsigned i = 0; i < cut; ++i) {
            const unsigned pos = 127 - i;  // bit pos counted from the top of byte 0
            b[pos / 8] = static_cast<uint8_t>(b[pos / 8] & ~(0x80u >> (pos % 8)));
        }
        const ipv6_addr m = make_addr(b);
        ASSERT_EQ(ipv6_mask_to_bits(&m), reference::ipv6_mask_to_bits(b.data())) << hex(b);
    }
}

TEST(Ipv6AddrCopy, SourceFirstDestinationSecond) {
    Bytes src_bytes, dst_bytes;
    for (size_t i = 0; i < 16; ++i) {
        src_bytes[i] = static_cast<uint8_t>(0x10 + i);
        dst_bytes[i] = static_cast<uint8_t>(0xE0 + i);
    }
    const ipv6_addr src = make_addr(src_bytes);
    ipv6_addr dst = make_addr(dst_bytes);
    ipv6_addr_copy(&src, &dst);
    EXPECT_EQ(bytes_of(dst), src_bytes);
    EXPECT_EQ(bytes_of(src), src_bytes);
}

TEST(Ipv6AddrCopy, SamePointerTwiceLeavesAddress) {
    Bytes b;
    for (size_t i = 0; i < 16; ++i) b[i] = static_cast<uint8_t>(0x31 * i + 7);
    ipv6_addr a = make_addr(b);
    ipv6_addr_copy(&a, &a);
    EXPECT_EQ(bytes_of(a), b);
}

TEST(Ipv6IsZeroAddr, Cases) {
    const struct {
        Bytes addr;
        int zero;
    } cases[] = {
        {Bytes{}, 1},           {one_byte(0, 0x01), 0},  {one_byte(0, 0x80), 0},
        {one_byte(7, 0x10), 0}, {one_byte(15, 0x01), 0}, {one_byte(15, 0x80), 0},
        {mask_bytes(16), 0},
    };
    for (const auto &c : cases) {
        const ipv6_addr a = make_addr(c.addr);
        EXPECT_EQ(ipv6_is_zero_addr(&a), c.zero) << hex(c.addr);
    }
}

TEST(Ipv6AddrIsSame, Cases) {
    Bytes base;
    for (size_t i = 0; i < 16; ++i) base[i] = static_cast<uint8_t>(0x20 + 3 * i);
    const ipv6_addr a = make_addr(base);
    EXPECT_EQ(ipv6_addr_is_same(&a, &a), 1);

    const ipv6_addr copy = make_addr(base);
    EXPECT_EQ(ipv6_addr_is_same(&a, &copy), 1);

    for (size_t index : {size_t{0}, size_t{7}, size_t{15}}) {
        Bytes other = base;
        other[index] = static_cast<uint8_t>(other[index] ^ 0x01);
        const ipv6_addr b = make_addr(other);
        EXPECT_EQ(ipv6_addr_is_same(&a, &b), 0) << "differs in byte " << index;
        EXPECT_EQ(ipv6_addr_is_same(&b, &a), 0) << "differs in byte " << index;
    }
}

}  // namespace
