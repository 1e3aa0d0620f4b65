// IPv4 and MAC texts: the documented examples, the shared IPv4 pool, the null
// MAC, and every text against snprintf of its format into a slot-sized buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

#include "boundary_cases.h"
#include "plovikutils.h"
#include "pool_check.h"
#include "reference/ipv4_mac_text.h"

namespace {

using addr_text_test::adjacency_boundaries;
using addr_text_test::ip;
using addr_text_test::ip_pool;
using addr_text_test::ipv4_boundaries;
using addr_text_test::mac_pool;
using addr_text_test::matches_reference;
using addr_text_test::PoolsTest;
using addr_text_test::prefix_len_boundaries;
using reference::ip_text_slot_size;
using reference::mac_text_slot_size;

// The call is a plain function pointer, so only lambdas without captures fit.
struct TextCase {
    const char *what;
    char *(*call)();
    const char *text;
};

class Ipv4MacText : public PoolsTest {};

TEST_F(Ipv4MacText, DocumentedExamples) {
    // Static, so that the lambdas below can name them without capturing them.
    static const mac_addr mac1 = {{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0xFF}};
    static const mac_addr mac2 = {{0xAB, 0xCD, 0xEF, 0x01, 0x02, 0x03}};
    const TextCase cases[] = {
        {"0.0.0.0", [] { return ip_addr_str(0); }, "0.0.0.0"},
        {"192.168.0.1", [] { return ip_addr_str(ip(192, 168, 0, 1)); }, "192.168.0.1"},
        {"all ones", [] { return ip_addr_str(0xFFFFFFFFu); }, "255.255.255.255"},
        {"prefix /8", [] { return ip_prefix_str(ip(10, 0, 0, 0), 8); }, "10.0.0.0/8"},
        {"prefix /32", [] { return ip_prefix_str(0xFFFFFFFFu, 32); }, "255.255.255.255/32"},
        {"prefix -1", [] { return ip_prefix_str(0xFFFFFFFFu, -1); }, "255.255.255.255/-1"},
        {"prefix INT_MIN, cut", [] { return ip_prefix_str(0xFFFFFFFFu, INT32_MIN); },
         "255.255.255.255/-214748"},
        {"adj 0x1f", [] { return ip_adj_str(ip(10, 0, 0, 1), 0x1F); }, "10.0.0.1:1f"},
        {"adj 0", [] { return ip_adj_str(ip(1, 2, 3, 4), 0); }, "1.2.3.4:0"},
        {"adj all ones, cut", [] { return ip_adj_str(0xFFFFFFFFu, 0xFFFFFFFFu); },
         "255.255.255.255:fffffff"},
        {"mac 001b...", [] { return mac_addr_str(&mac1); }, "001b.2c3d.4eff"},
        {"mac abcd...", [] { return mac_addr_str(&mac2); }, "abcd.ef01.0203"},
    };
    // Each text is compared right after its call, before later calls can reuse its slot.
    for (const TextCase &c : cases) EXPECT_STREQ(c.call(), c.text) << c.what;
}

// The slot numbers below count on both counters being 0 when the test starts. The MAC call sits
// between two IPv4 calls on purpose: had it used their counter, the adjacency text would land in
// slot 3.
TEST_F(Ipv4MacText, ThreeIpv4FunctionsShareOnePoolAndMacKeepsItsOwn) {
    const char *a = ip_addr_str(ip(192, 0, 2, 1));
    const char *p = ip_prefix_str(ip(192, 0, 2, 0), 24);
    const mac_addr m = {{1, 2, 3, 4, 5, 6}};
    const char *mac = mac_addr_str(&m);
    const char *j = ip_adj_str(ip(192, 0, 2, 9), 0xabc);

    // These compare pointers, not texts.
    EXPECT_EQ(a, ip_pool().slot(0));
    EXPECT_EQ(p, ip_pool().slot(1));
    EXPECT_EQ(j, ip_pool().slot(2));
    EXPECT_EQ(mac, mac_pool().slot(0));
    EXPECT_EQ(ip_prefix_string_next, 3u);
    EXPECT_EQ(mac_addr_string_next, 1u);

    // A fourth IPv4 text leaves all three intact; a fifth takes slot 0 again.
    const char *d = ip_addr_str(ip(198, 51, 100, 7));
    // All texts are read again only now, after four IPv4 calls, so an early overwrite would show.
    EXPECT_STREQ(a, "192.0.2.1");
    EXPECT_STREQ(p, "192.0.2.0/24");
    EXPECT_STREQ(j, "192.0.2.9:abc");
    EXPECT_STREQ(d, "198.51.100.7");
    EXPECT_STREQ(mac, "0102.0304.0506");
    // The fifth call must return the same pointer as the first, and the text behind a then
    // changes. A caller may keep an IPv4 result for three further IPv4 calls at most.
    EXPECT_EQ(ip_prefix_str(ip(203, 0, 113, 0), 25), a);
    EXPECT_STREQ(a, "203.0.113.0/25");
}

TEST_F(Ipv4MacText, NullMacGivesTheEmptyTextInItsOwnSlotOnly) {
    // The pool has four slots, so counter 6 leads to slot 2, which the last check of this test
    // reads.
    mac_addr_string_next = 6;
    EXPECT_TRUE(matches_reference(
        mac_pool(), 0x5a, [] { return mac_addr_str(nullptr); },
        [](char *slot) { reference::mac_text(slot, mac_text_slot_size, nullptr); }));
    EXPECT_STREQ(mac_pool().slot(2), "");
}

// The result must be exactly 1 or 0. A null pointer is not a null MAC and gives 0.
TEST_F(Ipv4MacText, IsNullMac) {
    const mac_addr zero = {{0, 0, 0, 0, 0, 0}};
    const mac_addr last = {{0, 0, 0, 0, 0, 1}};
    const mac_addr first = {{1, 0, 0, 0, 0, 0}};
    EXPECT_EQ(is_null_mac(&zero), 1);
    EXPECT_EQ(is_null_mac(&last), 0);
    EXPECT_EQ(is_null_mac(&first), 0);
    EXPECT_EQ(is_null_mac(nullptr), 0);
    // A single high bit in each byte in turn finds a test that skips a byte or looks only at low
    // bits.
    for (int i = 0; i < 6; ++i) {
        mac_addr one = zero;
        one.bytes[i] = 0x80;
        EXPECT_EQ(is_null_mac(&one), 0) << "byte " << i;
    }
}

// Values where a digit count changes, and random ones spread over every
// digit count: random 32-bit values alone would nearly always have 8 or 10.
class Ipv4MacDifferential : public PoolsTest {
protected:
    // Each test gets a new fixture object, so it starts from the same seed whatever ran before it.
    std::mt19937 rng{20261222};

    uint32_t any32() { return static_cast<uint32_t>(rng()); }
    uint32_t with_digits(uint32_t base, unsigned digits) {
        // The loop makes low the smallest and high the largest number of that many digits: base 10
        // with 3 digits gives 100 and 999. high must fit 32 bits, so base 16 may go to 8 digits
        // but base 10 only to 9.
        uint32_t low = 1, high = base - 1;
        for (unsigned i = 1; i < digits; ++i) {
            low *= base;
            high = high * base + (base - 1);
        }
        // Zero is also a one-digit text, so the range for one digit starts at 0 and not at 1.
        if (digits == 1)
            low = 0;
        return low + static_cast<uint32_t>(rng() % (uint64_t{high} - low + 1));
    }
    uint32_t address() {
        static const unsigned octets[] = {0, 1, 9, 10, 99, 100, 199, 255};
        uint32_t a = 0;
        for (int i = 0; i < 4; ++i) {
            // A third of the octets come from the list of digit-count edges. Uniform ones alone
            // would have one digit only 10 times in 256.
            const unsigned o = rng() % 3 == 0 ? octets[rng() % 8] : rng() % 256;
            a = a << 8 | o;
        }
        return a;
    }
    int32_t prefix_len() {
        const unsigned digits = 1 + rng() % 10;
        // Ten digits cannot go through with_digits, as 9999999999 does not fit 32 bits. The
        // remainder is at most 2147483647, and a value below 1000000000 is lifted into range: 5
        // becomes 1000000005.
        uint32_t v = digits == 10 ? any32() % 2147483648u : with_digits(10, digits);
        if (digits == 10 && v < 1000000000u)
            v += 1000000000u;
        // v never exceeds INT32_MAX, so the negation cannot overflow. INT32_MIN cannot come out of
        // this and is left to the boundary list.
        return rng() % 2 ? static_cast<int32_t>(v) : -static_cast<int32_t>(v);
    }
    unsigned char noise() { return static_cast<unsigned char>(rng()); }
};

// The noise byte changes with every call and wraps after 255, so bytes left from one fill cannot
// pass for those of the next.
TEST_F(Ipv4MacDifferential, BoundaryValues) {
    unsigned char noise = 0;
    for (ip_addr a : ipv4_boundaries) {
        ASSERT_TRUE(matches_reference(
            ip_pool(), ++noise, [a] { return ip_addr_str(a); },
            [a](char *slot) { reference::ip_addr_text(slot, ip_text_slot_size, a); }));
        for (int32_t len : prefix_len_boundaries) {
            ASSERT_TRUE(matches_reference(
                ip_pool(), ++noise, [a, len] { return ip_prefix_str(a, len); },
                [a, len](char *slot) {
                    reference::ip_prefix_text(slot, ip_text_slot_size, a, len);
                }))
                << a << " /" << len;
        }
        for (uint32_t adj : adjacency_boundaries) {
            ASSERT_TRUE(matches_reference(
                ip_pool(), ++noise, [a, adj] { return ip_adj_str(a, adj); },
                [a, adj](char *slot) { reference::ip_adj_text(slot, ip_text_slot_size, a, adj); }))
                << a << " :" << adj;
        }
    }
}

TEST_F(Ipv4MacDifferential, RandomValues) {
    for (int i = 0; i < 50000; ++i) {
        // Random counters start the round at any slot and also try large counter values; the two
        // pools get separate ones.
        ip_prefix_string_next = any32();
        mac_addr_string_next = any32();
        const uint32_t a = address();
        const int32_t len = prefix_len();
        const uint32_t adj = with_digits(16, 1 + rng() % 8);
        mac_addr m;
        // A third of the bytes are 0x00 or 0xff, the rest uniform.
        for (auto &b : m.bytes)
            b = static_cast<uint8_t>(rng() % 3 == 0 ? (rng() % 2) * 0xff : rng() % 256);

        ASSERT_TRUE(matches_reference(
            ip_pool(), noise(), [a] { return ip_addr_str(a); },
            [a](char *slot) { reference::ip_addr_text(slot, ip_text_slot_size, a); }));
        ASSERT_TRUE(matches_reference(
            ip_pool(), noise(), [a, len] { return ip_prefix_str(a, len); },
            [a, len](char *slot) { reference::ip_prefix_text(slot, ip_text_slot_size, a, len); }))
            << a << " /" << len;
        ASSERT_TRUE(matches_reference(
            ip_pool(), noise(), [a, adj] { return ip_adj_str(a, adj); },
            [a, adj](char *slot) { reference::ip_adj_text(slot, ip_text_slot_size, a, adj); }))
            << a << " :" << adj;
        // Capturing m by reference is enough, as both lambdas finish within this statement.
        ASSERT_TRUE(matches_reference(
            mac_pool(), noise(), [&m] { return mac_addr_str(&m); },
            [&m](char *slot) { reference::mac_text(slot, mac_text_slot_size, m.bytes); }));
    }
}

}  // namespace
