// IPv6 texts: the worked examples, the prefix and adjacency suffixes with
// their cut, the null address, the byte after the address, and every text
// against the plain reference.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "boundary_cases.h"
#include "ipv6_examples.h"
#include "plovikutils.h"
#include "pool_check.h"
#include "reference/ipv6_text.h"

namespace {

using addr_text_test::adjacency_boundaries;
using addr_text_test::Example;
using addr_text_test::examples;
using addr_text_test::from_blocks;
using addr_text_test::ipv6_pool;
using addr_text_test::matches_reference;
using addr_text_test::PoolsTest;
using addr_text_test::prefix_len_boundaries;
using reference::ipv6_text_slot_size;

// PoolsTest zeroes the ip, mac and ipv6_address pools and their counters before each test, so a
// test that wants another slot stores the counter itself first.
class Ipv6Text : public PoolsTest {};

TEST_F(Ipv6Text, WorkedExamplesWithEveryKindOfFlag) {
    for (const Example &e : examples) {
        const ipv6_addr a = from_blocks(e.bytes);
        EXPECT_STREQ(ipv6_addr_str(&a, 0), e.plain) << e.bytes;
        // Only flag 0 gives the plain text. The negative values would expose a test for greater
        // than 0; 2 and INT32_MIN, both with a clear low bit, would expose one that looks at that
        // bit alone.
        for (int32_t flag : {1, -7, 2, INT32_MIN, INT32_MAX})
            EXPECT_STREQ(ipv6_addr_str(&a, flag), e.compressed) << e.bytes << " flag " << flag;
    }
}

TEST_F(Ipv6Text, PrefixAndAdjacencyTexts) {
    const ipv6_addr ex1 = from_blocks(examples[0].bytes);
    const ipv6_addr ex2 = from_blocks(examples[1].bytes);
    const ipv6_addr ex5 = from_blocks(examples[4].bytes);
    const ipv6_addr ex6 = from_blocks(examples[5].bytes);
    const ipv6_addr ex8 = from_blocks(examples[7].bytes);
    const ipv6_addr ex18 = from_blocks(examples[17].bytes);
    // At 39 characters no address text is longer. A slot holds 44 and the NUL, which leaves 5 for
    // a suffix.
    const std::string ones = "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff";

    EXPECT_STREQ(ipv6_prefix_str(&ex5, 64, 1), "2001:db8::1/64");
    EXPECT_STREQ(ipv6_prefix_str(&ex5, 64, 0), "2001:db8:0:0:0:0:0:1/64");
    // The reference picks the fixed texts 0:: and ::1 before it looks at the flag, which is why
    // ex2 below gives ::1 even with flag 0.
    EXPECT_STREQ(ipv6_prefix_str(&ex1, 0, 1), "0::/0");
    EXPECT_STREQ(ipv6_prefix_str(&ex2, 128, 0), "::1/128");
    EXPECT_STREQ(ipv6_prefix_str(&ex6, 10, 1), "fe80::202:b3ff:fe1e:8329/10");
    // The length is printed as a signed decimal with no range check, so -1 goes through as it is.
    EXPECT_STREQ(ipv6_prefix_str(&ex8, -1, 1), "2001:db8::/-1");
    EXPECT_EQ(ipv6_prefix_str(&ex18, 128, 1), ones + "/128");
    EXPECT_STREQ(ipv6_adj_str(&ex5, 0x1F), "2001:db8::1:1f");
    EXPECT_STREQ(ipv6_adj_str(&ex2, 0), "::1:0");
    // The address text already ends in the two colons of its run and the suffix brings its own,
    // hence three in a row.
    EXPECT_STREQ(ipv6_adj_str(&ex8, 0xABC), "2001:db8:::abc");
    EXPECT_EQ(ipv6_adj_str(&ex18, 0xFFFF), ones + ":ffff");
    // The full text would need 39 + 9 = 48 characters, so it is cut at 44 and reads just like
    // adjacency 0xFFFF. In the same way /-2147483648 keeps only /-214 below.
    EXPECT_EQ(ipv6_adj_str(&ex18, 0xFFFFFFFFu), ones + ":ffff");
    EXPECT_EQ(ipv6_prefix_str(&ex18, INT32_MIN, 0), ones + "/-214");
}

// One slot per call: the suffix goes into the slot the address text took.
TEST_F(Ipv6Text, PrefixAndAdjacencyTakeOneSlotEach) {
    const ipv6_addr a = from_blocks(examples[4].bytes);
    // Starting at 6 uses the last two of the 8 slots. The counter then stands at 8, not 0: it is
    // reduced only to pick a slot.
    ipv6_address_string_next = 6;
    // Both sides are char pointers, so this compares addresses, not texts. The texts are read
    // after both calls, which also shows that the second call left the first text alone.
    EXPECT_EQ(ipv6_prefix_str(&a, 48, 1), ipv6_pool().slot(6));
    EXPECT_EQ(ipv6_address_string_next, 7u);
    EXPECT_EQ(ipv6_adj_str(&a, 1), ipv6_pool().slot(7));
    EXPECT_EQ(ipv6_address_string_next, 8u);
    EXPECT_STREQ(ipv6_pool().slot(6), "2001:db8::1/48");
    EXPECT_STREQ(ipv6_pool().slot(7), "2001:db8::1:1");
}

// A null address gives the empty address text; the slot is taken and the
// suffix still appended, and nothing past the text is written.
TEST_F(Ipv6Text, NullAddressGivesTheEmptyAddressText) {
    // matches_reference reads the counter afresh each time, so the three comparisons use slots 3,
    // 4 and 5 and leave it at 6.
    ipv6_address_string_next = 3;
    EXPECT_TRUE(matches_reference(
        ipv6_pool(), 0x5a, [] { return ipv6_addr_str(nullptr, 1); },
        [](char *slot) { reference::ipv6_addr_text(slot, ipv6_text_slot_size, nullptr, 1); }));
    EXPECT_TRUE(matches_reference(
        ipv6_pool(), 0x5a, [] { return ipv6_prefix_str(nullptr, 64, 0); },
        [](char *slot) {
            reference::ipv6_prefix_text(slot, ipv6_text_slot_size, nullptr, 64, 0);
        }));
    EXPECT_TRUE(matches_reference(
        ipv6_pool(), 0x5a, [] { return ipv6_adj_str(nullptr, 0x1f); },
        [](char *slot) { reference::ipv6_adj_text(slot, ipv6_text_slot_size, nullptr, 0x1f); }));
    EXPECT_EQ(ipv6_address_string_next, 6u);
}

TEST_F(Ipv6Text, TheSecondPrefixPoolIsNeverTouched) {
    // The fixture does not reset this pool or its counter, so the test gives both a start value of
    // its own, and they keep it afterwards.
    std::memset(ipv6_prefix_string, 0x3c, sizeof ipv6_prefix_string);
    ipv6_prefix_string_next = 12345;
    const ipv6_addr a = from_blocks(examples[5].bytes);
    // Sixty calls take the pool in use through more than seven full turns, with both flags and
    // both suffixes.
    for (int i = 0; i < 20; ++i) {
        ipv6_addr_str(&a, i % 2);
        ipv6_prefix_str(&a, i, 1);
        ipv6_adj_str(&a, static_cast<uint32_t>(i));
    }
    for (size_t i = 0; i < sizeof ipv6_prefix_string; ++i)
        ASSERT_EQ(ipv6_prefix_string[i], 0x3c) << i;
    EXPECT_EQ(ipv6_prefix_string_next, 12345u);
}

// The last run of zero groups ends with the address; the zero byte stored
// right after it must not count as one more byte of that run. Each address
// has a later run that only such a byte would make longer than the earlier
// run it ties, so the text shows the stray read where a sanitizer is absent.
struct AddressThenZero {
    ipv6_addr addr;
    uint8_t after[4];
};
// Padding between the members would put a byte of unknown value behind the address, and the tests
// below would prove nothing.
static_assert(offsetof(AddressThenZero, after) == sizeof(ipv6_addr));

// In the first row bytes 0 to 3 and 12 to 15 are zero runs of length 4. A tie goes to the earlier
// run, so the text starts with two colons. If the byte behind the address counted, the last run
// would be 5 long, group 0 would fail the run test and the text would become 0:0:100:1:1:1::. The
// second row also ties 4 with 4, the third 2 with 2.
const Example ties_with_the_last_run[] = {
    {"0000 0000 0100 0001 0001 0001 0000 0000", "::100:1:1:1:0:0", "0:0:100:1:1:1:0:0"},
    {"0001 0000 0000 0100 0001 0001 0000 0000", "1::100:1:1:0:0", "1:0:0:100:1:1:0:0"},
    {"0001 0000 0100 0100 0100 0100 0101 0000", "1::100:100:100:100:101:0",
     "1:0:100:100:100:100:101:0"},
};

TEST_F(Ipv6Text, TheByteAfterTheAddressIsNotPartOfItsLastRun) {
    for (const Example &e : ties_with_the_last_run) {
        const AddressThenZero s{from_blocks(e.bytes), {0, 0, 0, 0}};
        const std::string text = e.compressed;
        // The table's text is held against the reference first, so a slip in the table stops here
        // and is not blamed on the library.
        ASSERT_EQ(text, reference::ipv6_text(s.addr.bytes, 1)) << e.bytes;
        // Larger than a 45-byte slot, so the _r calls below, which get the buffer and its size
        // from the caller, have no reason to cut a text.
        char buf[64];
        EXPECT_EQ(ipv6_addr_str(&s.addr, 1), text);
        EXPECT_EQ(ipv6_prefix_str(&s.addr, 64, 1), text + "/64");
        EXPECT_EQ(ipv6_adj_str(&s.addr, 0x1f), text + ":1f");
        EXPECT_EQ(ipv6_addr_str_r(&s.addr, 1, buf, sizeof buf), text);
        EXPECT_EQ(ipv6_prefix_str_r(&s.addr, 64, 1, buf, sizeof buf), text + "/64");
        EXPECT_EQ(ipv6_adj_str_r(&s.addr, 0x1f, buf, sizeof buf), text + ":1f");
        EXPECT_EQ(ipv6_addr_str(&s.addr, 0), std::string(e.plain));
    }
}

// Addresses of mostly zero groups, zero bytes and small values, where the
// compression and the digit counts change, plus fully random ones.
class Ipv6Differential : public PoolsTest {
protected:
    // The seed is fixed and each test has its own fixture object, so every run draws the same
    // values. One draw more or less changes all that follow it.
    std::mt19937 rng{61222};

    ipv6_addr address() {
        ipv6_addr a{};
        // The style is drawn once per address, the bytes one by one. Style 1 makes about half of
        // them zero, style 2 three quarters and the last seven eighths. The place of a small value
        // decides the digit count: 05 00 prints as 500, 00 05 as 5.
        const unsigned style = rng() % 4;
        for (auto &b : a.bytes) {
            switch (style) {
            case 0: b = static_cast<uint8_t>(rng()); break;
            case 1: b = static_cast<uint8_t>(rng() % 2 ? 0 : rng()); break;
            case 2: b = static_cast<uint8_t>(rng() % 4 ? 0 : 1 + rng() % 15); break;
            default: b = static_cast<uint8_t>(rng() % 8 ? 0 : 0xff); break;
            }
        }
        return a;
    }
    int32_t prefix_len() {
        // Case 0 gives 0 to 128, case 1 gives 0 down to -99999, and case 2 gives an 8-digit number
        // half the time. The other draws use all 32 bits, so values from 2147483648 up come out
        // negative.
        switch (rng() % 4) {
        case 0: return static_cast<int32_t>(rng() % 129);
        case 1: return -static_cast<int32_t>(rng() % 100000);
        case 2: return static_cast<int32_t>(rng() % 2 ? 10000000 + rng() % 90000000 : rng());
        default: return static_cast<int32_t>(rng());
        }
    }
    uint32_t adjacency() {
        const unsigned digits = 1 + rng() % 8;
        // Keeps the top 4 * digits bits: 1 digit gives 0 to f, 8 digits the whole value. With
        // digits at 0 the shift would be 32, which is undefined for this type.
        return static_cast<uint32_t>(rng()) >> (32 - 4 * digits);
    }
    unsigned char noise() { return static_cast<unsigned char>(rng()); }
};

TEST_F(Ipv6Differential, BoundaryValues) {
    // Each comparison fills the pool with another byte, so that a byte left unwritten cannot match
    // by chance every time. The value wraps from 255 to 0.
    unsigned char noise = 0;
    for (const Example &e : examples) {
        const ipv6_addr a = from_blocks(e.bytes);
        for (int32_t flag : {0, 1}) {
            for (int32_t len : prefix_len_boundaries) {
                ASSERT_TRUE(matches_reference(
                    ipv6_pool(), ++noise, [&] { return ipv6_prefix_str(&a, len, flag); },
                    [&](char *slot) {
                        reference::ipv6_prefix_text(slot, ipv6_text_slot_size, a.bytes, len, flag);
                    }))
                    << e.bytes << " /" << len << " flag " << flag;
            }
        }
        // ipv6_adj_str takes no flag and compresses, so one pass per address is enough.
        for (uint32_t adj : adjacency_boundaries) {
            ASSERT_TRUE(matches_reference(
                ipv6_pool(), ++noise, [&] { return ipv6_adj_str(&a, adj); },
                [&](char *slot) {
                    reference::ipv6_adj_text(slot, ipv6_text_slot_size, a.bytes, adj);
                }))
                << e.bytes << " :" << adj;
        }
    }
}

TEST_F(Ipv6Differential, RandomValues) {
    for (int i = 0; i < 30000; ++i) {
        // Each round starts at any counter value. The three comparisons take that slot and the
        // next two, modulo 8.
        ipv6_address_string_next = static_cast<uint32_t>(rng());
        const ipv6_addr a = address();
        // A third of the rounds get flag 0; the others take any 32-bit value, which is nearly
        // always nonzero and so asks for compression.
        const int32_t flag = static_cast<int32_t>(rng() % 3 == 0 ? 0 : rng());
        const int32_t len = prefix_len();
        const uint32_t adj = adjacency();
        ASSERT_TRUE(matches_reference(
            ipv6_pool(), noise(), [&] { return ipv6_addr_str(&a, flag); },
            [&](char *slot) {
                reference::ipv6_addr_text(slot, ipv6_text_slot_size, a.bytes, flag);
            }));
        ASSERT_TRUE(matches_reference(
            ipv6_pool(), noise(), [&] { return ipv6_prefix_str(&a, len, flag); },
            [&](char *slot) {
                reference::ipv6_prefix_text(slot, ipv6_text_slot_size, a.bytes, len, flag);
            }))
            << " /" << len;
        ASSERT_TRUE(matches_reference(
            ipv6_pool(), noise(), [&] { return ipv6_adj_str(&a, adj); },
            [&](char *slot) { reference::ipv6_adj_text(slot, ipv6_text_slot_size, a.bytes, adj); }))
            << " :" << adj;
    }
}

}  // namespace
