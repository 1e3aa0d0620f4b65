// IPv4 netmask conversions and the contiguity test.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "reference/masks.h"
#include "plovikutils.h"

namespace {

constexpr uint32_t dotted(unsigned a, unsigned b, unsigned c, unsigned d) {
    return (uint32_t{a} << 24) | (uint32_t{b} << 16) | (uint32_t{c} << 8) | uint32_t{d};
}

struct MaskBits {
    uint32_t mask;
    unsigned bits;
};

TEST(Ipv4MaskToBits, KnownMasks) {
    const MaskBits cases[] = {
        // contiguous: the prefix length
        {dotted(0, 0, 0, 0), 0},
        {dotted(128, 0, 0, 0), 1},
        {dotted(255, 0, 0, 0), 8},
        {dotted(255, 255, 255, 0), 24},
        {dotted(255, 255, 255, 254), 31},
        {dotted(255, 255, 255, 255), 32},
        // other masks: only the lowest one bit counts
        {dotted(255, 0, 255, 0), 24},
        {dotted(0, 0, 1, 0), 24},
        {dotted(0, 0, 0, 2), 31},
        {dotted(0, 0, 0, 1), 32},
        {dotted(127, 255, 255, 255), 32},
        {dotted(255, 255, 0, 1), 32},
        {dotted(128, 0, 0, 0) | dotted(0, 0, 0, 128), 25},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ip_masktobits(c.mask), c.bits) << std::hex << "mask 0x" << c.mask;
}

TEST(Ipv4BitsToMask, KnownLengths) {
    const MaskBits cases[] = {
        {dotted(0, 0, 0, 0), 0},          {dotted(128, 0, 0, 0), 1},
        {dotted(255, 0, 0, 0), 8},        {dotted(255, 255, 255, 0), 24},
        {dotted(255, 255, 255, 254), 31}, {dotted(255, 255, 255, 255), 32},
    };
    for (const auto &c : cases) EXPECT_EQ(ip_bitstomask(c.bits), c.mask) << "length " << c.bits;
}

// Lengths past 32 are outside the domain; the documented answer is the /32
// mask, and no length may shift by 32 or more (UBSan watches this run).
TEST(Ipv4BitsToMask, LengthAbove32GivesAllOnes) {
    for (uint32_t n : {33u, 34u, 63u, 64u, 65u, 128u, 255u, 256u, 0x7FFFFFFFu, 0x80000000u,
                       0xFFFFFFFEu, 0xFFFFFFFFu})
        EXPECT_EQ(ip_bitstomask(n), 0xFFFFFFFFu) << "length " << n;
}

TEST(Ipv4MaskContiguous, KnownMasks) {
    const struct {
        uint32_t mask;
        int contiguous;
    } cases[] = {
        {dotted(0, 0, 0, 0), 1},         {dotted(128, 0, 0, 0), 1},
        {dotted(255, 255, 255, 0), 1},   {dotted(255, 255, 255, 254), 1},
        {dotted(255, 255, 255, 255), 1}, {dotted(0, 0, 0, 1), 0},
        {dotted(127, 255, 255, 255), 0}, {dotted(0, 255, 255, 255), 0},
        {dotted(128, 0, 0, 1), 0},       {dotted(255, 0, 255, 0), 0},
        {dotted(255, 255, 0, 1), 0},     {dotted(255, 255, 255, 253), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ip_is_mask_contiguous(c.mask), c.contiguous) << std::hex << "mask 0x" << c.mask;
}

TEST(Ipv4Mask, EveryLengthRoundTrips) {
    for (uint32_t n = 0; n <= 32; ++n) {
        const uint32_t mask = ip_bitstomask(n);
        EXPECT_EQ(mask, reference::ip_bitstomask(n)) << "length " << n;
        EXPECT_EQ(ip_masktobits(mask), n) << "length " << n;
        EXPECT_EQ(ip_is_mask_contiguous(mask), 1) << "length " << n;
    }
}

// The near misses of the contiguity trick: every contiguous mask with one bit
// flipped, and with one more bit flipped, against the bit-by-bit reading.
// (All 2^32 masks are compared in the exhaustive test.)
TEST(Ipv4Mask, NearContiguousMasksMatchPlainLoops) {
    for (uint32_t n = 0; n <= 32; ++n) {
        const uint32_t base = reference::ip_bitstomask(n);
        for (unsigned i = 0; i < 32; ++i)
            for (unsigned j = i; j < 32; ++j) {
                const uint32_t m = base ^ (1u << i) ^ (i == j ? 0u : 1u << j);
                ASSERT_EQ(ip_is_mask_contiguous(m), reference::ip_is_mask_contiguous(m))
                    << std::hex << "mask 0x" << m;
                ASSERT_EQ(ip_masktobits(m), reference::ip_masktobits(m))
                    << std::hex << "mask 0x" << m;
            }
    }
}

TEST(Ipv4Mask, RandomMasksMatchPlainLoops) {
    std::mt19937 gen(20261222u);
    for (int k = 0; k < 100000; ++k) {
        // Clear a random number of low bits so that every lowest-bit position
        // turns up, not just the first few.
        const uint32_t r = static_cast<uint32_t>(gen());
        const unsigned cut = static_cast<unsigned>(gen() % 33u);
        const uint32_t m = cut == 32 ? 0u : r & (0xFFFFFFFFu << cut);
        ASSERT_EQ(ip_masktobits(m), reference::ip_masktobits(m)) << std::hex << "mask 0x" << m;
        ASSERT_EQ(ip_is_mask_contiguous(m), reference::ip_is_mask_contiguous(m))
            << std::hex << "mask 0x" << m;
    }
}

}  // namespace
