// The caller-buffer texts: each against snprintf of its format at every
// buffer size, cut cases included, with guard bytes after the buffer; the
// header's size constants; and no pool or counter touched.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "boundary_cases.h"
#include "caller_buffer_check.h"
#include "ipv6_examples.h"
#include "plovikutils.h"
#include "pool_check.h"
#include "reference/ipv4_mac_text.h"
#include "reference/ipv6_text.h"

namespace {

using addr_text_test::adjacency_boundaries;
using addr_text_test::Example;
using addr_text_test::examples;
using addr_text_test::from_blocks;
using addr_text_test::ip;
using addr_text_test::ip_pool;
using addr_text_test::ipv4_boundaries;
using addr_text_test::ipv6_pool;
using addr_text_test::mac_pool;
using addr_text_test::Pool;
using addr_text_test::PoolsTest;
using addr_text_test::prefix_len_boundaries;
using addr_text_test::same_as_snprintf;
using addr_text_test::same_as_snprintf_at_every_size;
using reference::v6;

TEST(CallerBufferSizes, AreTheLongestTextsWithTheirNul) {
    char buf[64];
    const ipv6_addr ones = v6({0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff});
    const mac_addr mac = {{0xab, 0xcd, 0xef, 0x01, 0x02, 0x03}};
    struct {
        const char *what;
        std::size_t constant;
        std::size_t longest;
    } const cases[] = {
        {"ip_addr", PLOVIKUTILS_IP_ADDR_STR_SIZE,
         std::strlen(ip_addr_str_r(0xffffffffu, buf, sizeof buf)) + 1},
        {"ip_prefix", PLOVIKUTILS_IP_PREFIX_STR_SIZE,
         std::strlen(ip_prefix_str_r(0xffffffffu, INT32_MIN, buf, sizeof buf)) + 1},
        {"ip_adj", PLOVIKUTILS_IP_ADJ_STR_SIZE,
         std::strlen(ip_adj_str_r(0xffffffffu, 0xffffffffu, buf, sizeof buf)) + 1},
        {"mac", PLOVIKUTILS_MAC_ADDR_STR_SIZE,
         std::strlen(mac_addr_str_r(&mac, buf, sizeof buf)) + 1},
        {"ipv6_addr", PLOVIKUTILS_IPV6_ADDR_STR_SIZE,
         std::strlen(ipv6_addr_str_r(&ones, 0, buf, sizeof buf)) + 1},
        {"ipv6_prefix", PLOVIKUTILS_IPV6_PREFIX_STR_SIZE,
         std::strlen(ipv6_prefix_str_r(&ones, INT32_MIN, 0, buf, sizeof buf)) + 1},
        {"ipv6_adj", PLOVIKUTILS_IPV6_ADJ_STR_SIZE,
         std::strlen(ipv6_adj_str_r(&ones, 0xffffffffu, buf, sizeof buf)) + 1},
    };
    for (const auto &c : cases) EXPECT_EQ(c.constant, c.longest) << c.what;
}

// Every address is tried alone, then with every prefix length, then with every adjacency, and the
// helper repeats each combination for sizes 0 to the constant plus one. The cut therefore falls at
// every character of the text, and the last two sizes show that spare room changes nothing. ASSERT
// stops at the first mismatch, and the streamed values name the inputs.
TEST(CallerBufferIpv4, EveryTextAtEverySize) {
    for (ip_addr a : ipv4_boundaries) {
        ASSERT_TRUE(same_as_snprintf_at_every_size(
            PLOVIKUTILS_IP_ADDR_STR_SIZE, [=](char *b, size_t n) { return ip_addr_str_r(a, b, n); },
            [=](char *b, size_t n) { reference::ip_addr_text(b, n, a); }))
            << a;
        // The lengths run far outside 0 to 32, because the writer takes any int32_t and must print
        // it as the reference does, sign included.
        for (int32_t len : prefix_len_boundaries) {
            ASSERT_TRUE(same_as_snprintf_at_every_size(
                PLOVIKUTILS_IP_PREFIX_STR_SIZE,
                [=](char *b, size_t n) { return ip_prefix_str_r(a, len, b, n); },
                [=](char *b, size_t n) { reference::ip_prefix_text(b, n, a, len); }))
                << a << " /" << len;
        }
        // Adjacency 0 must still give one digit, which a digit count taken from the highest set
        // bit would miss.
        for (uint32_t adj : adjacency_boundaries) {
            ASSERT_TRUE(same_as_snprintf_at_every_size(
                PLOVIKUTILS_IP_ADJ_STR_SIZE,
                [=](char *b, size_t n) { return ip_adj_str_r(a, adj, b, n); },
                [=](char *b, size_t n) { reference::ip_adj_text(b, n, a, adj); }))
                << a << " :" << adj;
        }
    }
}

// Octets go in as 4-byte table copies whose spilled bytes the next piece
// overwrites, and the address text's last one must stop at its NUL: every
// octet value in every place, before each kind of suffix.
TEST(CallerBufferIpv4, EveryOctetValueInEveryPlace) {
    // Shift 0 is the last octet of the text and shift 24 the first.
    for (int shift = 0; shift < 32; shift += 8) {
        for (uint32_t v = 0; v < 256; ++v) {
            const ip_addr a = (ip(7, 77, 177, 1) & ~(255u << shift)) | v << shift;
            // One full size is enough here, as the test above covers the cuts. The noise 0x5a is
            // the letter Z, which no such text contains, so a stray store after the NUL differs
            // from the reference even when it lands inside the buffer.
            ASSERT_TRUE(same_as_snprintf(
                PLOVIKUTILS_IP_ADDR_STR_SIZE, 0x5a,
                [=](char *b, size_t n) { return ip_addr_str_r(a, b, n); },
                [=](char *b, size_t n) { reference::ip_addr_text(b, n, a); }))
                << a;
            // The suffix /0 is as short as one can be, so it leaves the fewest characters to cover
            // what the last octet's copy spilled.
            ASSERT_TRUE(same_as_snprintf(
                PLOVIKUTILS_IP_PREFIX_STR_SIZE, 0x5a,
                [=](char *b, size_t n) { return ip_prefix_str_r(a, 0, b, n); },
                [=](char *b, size_t n) { reference::ip_prefix_text(b, n, a, 0); }))
                << a;
            // The same with a colon and one hex digit after the last octet.
            ASSERT_TRUE(same_as_snprintf(
                PLOVIKUTILS_IP_ADJ_STR_SIZE, 0x5a,
                [=](char *b, size_t n) { return ip_adj_str_r(a, 5, b, n); },
                [=](char *b, size_t n) { reference::ip_adj_text(b, n, a, 5); }))
                << a;
        }
    }
}

// The addresses mix digits and letters, and the all-zero and all-ones ones repeat a single
// character, so leading zeros must be kept: a MAC text has a fixed length, unlike the IPv4 ones.
TEST(CallerBufferMac, EveryTextAtEverySizeAndTheNullMac) {
    const mac_addr macs[] = {{{0x00, 0x1b, 0x2c, 0x3d, 0x4e, 0xff}},
                             {{0xab, 0xcd, 0xef, 0x01, 0x02, 0x03}},
                             {{0, 0, 0, 0, 0, 0}},
                             {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff}}};
    for (const mac_addr &m : macs) {
        // The lambdas copy this pointer and not the address. That holds because they run before
        // the loop moves on.
        const mac_addr *p = &m;
        ASSERT_TRUE(same_as_snprintf_at_every_size(
            PLOVIKUTILS_MAC_ADDR_STR_SIZE,
            [=](char *b, size_t n) { return mac_addr_str_r(p, b, n); },
            [=](char *b, size_t n) { reference::mac_text(b, n, p->bytes); }));
    }
    // A null MAC goes through the same sizes, down to 0, where the buffer is nothing but guard
    // bytes.
    EXPECT_TRUE(same_as_snprintf_at_every_size(
        PLOVIKUTILS_MAC_ADDR_STR_SIZE,
        [](char *b, size_t n) { return mac_addr_str_r(nullptr, b, n); },
        [](char *b, size_t n) { reference::mac_text(b, n, nullptr); }));
}

// The text goes out as words of characters of neighbouring bytes, the
// fourth and fifth bytes' characters split over two words and the last two
// words overlapping: every byte value in every place, in a buffer that ends
// at the NUL, so that a character out of place or a byte stored past the
// NUL shows.
TEST(CallerBufferMac, EveryByteValueInEveryPlace) {
    // The text always has 14 characters, so the NUL takes the last of the 15 bytes and the guard
    // bytes start right behind it.
    for (unsigned place = 0; place < 6; ++place) {
        for (unsigned v = 0; v < 256; ++v) {
            mac_addr m = {{0x00, 0x1b, 0x2c, 0x3d, 0x4e, 0xff}};
            // Only one byte differs from the base address: place 3 with v = 7 turns 001b.2c3d.4eff
            // into 001b.2c07.4eff.
            m.bytes[place] = static_cast<uint8_t>(v);
            const mac_addr *p = &m;
            ASSERT_TRUE(same_as_snprintf(
                PLOVIKUTILS_MAC_ADDR_STR_SIZE, 0x5a,
                [=](char *b, size_t n) { return mac_addr_str_r(p, b, n); },
                [=](char *b, size_t n) { reference::mac_text(b, n, p->bytes); }))
                << "byte " << place << " = " << v;
        }
    }
}

// The worked examples, and the longest text with a fold at its end.
const Example also_at_every_size[] = {
    {"ffff ffff ffff ffff ffff ffff ffff 0000",
     "ffff:ffff:ffff:ffff:ffff:ffff:ffff::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:0"},
};

// The shared table and the extra case are joined in one vector so that both get the same flags,
// suffixes and sizes.
TEST(CallerBufferIpv6, EveryTextAtEverySize) {
    std::vector<Example> cases(std::begin(examples), std::end(examples));
    cases.insert(cases.end(), std::begin(also_at_every_size), std::end(also_at_every_size));
    for (const Example &e : cases) {
        const ipv6_addr addr = from_blocks(e.bytes);
        const ipv6_addr *a = &addr;
        // The flag -7 is neither 0 nor 1, so a writer that treats such values differently from the
        // reference fails here.
        for (int32_t flag : {0, 1, -7}) {
            ASSERT_TRUE(same_as_snprintf_at_every_size(
                PLOVIKUTILS_IPV6_ADDR_STR_SIZE,
                [=](char *b, size_t n) { return ipv6_addr_str_r(a, flag, b, n); },
                [=](char *b, size_t n) { reference::ipv6_addr_text(b, n, a->bytes, flag); }))
                << e.bytes << " flag " << flag;
            // Here the cut can fall in the address, at the slash or in the number, for folded and
            // full addresses alike.
            for (int32_t len : prefix_len_boundaries) {
                ASSERT_TRUE(same_as_snprintf_at_every_size(
                    PLOVIKUTILS_IPV6_PREFIX_STR_SIZE,
                    [=](char *b, size_t n) { return ipv6_prefix_str_r(a, len, flag, b, n); },
                    [=](char *b, size_t n) {
                        reference::ipv6_prefix_text(b, n, a->bytes, len, flag);
                    }))
                    << e.bytes << " /" << len << " flag " << flag;
            }
        }
        // The adjacency form takes no flag, so it stands outside the flag loop and runs once per
        // address.
        for (uint32_t adj : adjacency_boundaries) {
            ASSERT_TRUE(same_as_snprintf_at_every_size(
                PLOVIKUTILS_IPV6_ADJ_STR_SIZE,
                [=](char *b, size_t n) { return ipv6_adj_str_r(a, adj, b, n); },
                [=](char *b, size_t n) { reference::ipv6_adj_text(b, n, a->bytes, adj); }))
                << e.bytes << " :" << adj;
        }
    }
}

// A null address gives the empty address text and still its suffix.
TEST(CallerBufferIpv6, NullAddress) {
    // The flag is 1 here and 0 in the prefix case below, so a null address is met with folding
    // both on and off.
    EXPECT_TRUE(same_as_snprintf_at_every_size(
        PLOVIKUTILS_IPV6_ADDR_STR_SIZE,
        [](char *b, size_t n) { return ipv6_addr_str_r(nullptr, 1, b, n); },
        [](char *b, size_t n) { reference::ipv6_addr_text(b, n, nullptr, 1); }));
    // With no address the text is just /-2147483648, 12 characters. Sizes 1 to 12 cut inside the
    // suffix and 13 is the first that holds it with its NUL.
    EXPECT_TRUE(same_as_snprintf_at_every_size(
        PLOVIKUTILS_IPV6_PREFIX_STR_SIZE,
        [](char *b, size_t n) { return ipv6_prefix_str_r(nullptr, INT32_MIN, 0, b, n); },
        [](char *b, size_t n) { reference::ipv6_prefix_text(b, n, nullptr, INT32_MIN, 0); }));
    // The adjacency suffix alone, :1f, needs 4 bytes, so nearly all of the larger sizes check that
    // the rest of the buffer stays as the reference leaves it.
    EXPECT_TRUE(same_as_snprintf_at_every_size(
        PLOVIKUTILS_IPV6_ADJ_STR_SIZE,
        [](char *b, size_t n) { return ipv6_adj_str_r(nullptr, 0x1f, b, n); },
        [](char *b, size_t n) { reference::ipv6_adj_text(b, n, nullptr, 0x1f); }));
}

// One group writer serves both forms, and the last group ends at the NUL:
// every group value first, in the middle and last, both ways, against
// snprintf of the groups and against the plain model (group 1 is zero, so
// there is always a run to fold).
TEST(CallerBufferIpv6, EveryGroupValueInEveryKindOfPlace) {
    // Groups 0, 3 and 7 stand for the three kinds of place: nothing before it, a colon on both
    // sides, and nothing after it but the NUL.
    for (unsigned k : {0u, 3u, 7u}) {
        for (uint32_t g = 0; g < 65536; ++g) {
            // The fixed groups have one to four digits, so the writer also meets each length next
            // to the group under test.
            ipv6_addr a = v6({0x2001, 0, 0x1, 0x20, 0x300, 0x4000, 0xa, 0xbc});
            // Groups are stored high byte first. For k = 3 and g = 0x1f, byte 6 becomes 0 and byte
            // 7 becomes 0x1f, and the full text reads 2001:0:1:1f:300:4000:a:bc.
            a.bytes[2 * k] = static_cast<uint8_t>(g >> 8);
            a.bytes[2 * k + 1] = static_cast<uint8_t>(g);
            const ipv6_addr *p = &a;
            ASSERT_TRUE(same_as_snprintf(
                PLOVIKUTILS_IPV6_ADDR_STR_SIZE, 0x3c,
                [=](char *b, size_t n) { return ipv6_addr_str_r(p, 0, b, n); },
                [=](char *b, size_t n) { reference::ipv6_groups_text(b, n, p->bytes); }))
                << "group " << k << " = " << g;
            // Folding depends on g as well: g = 0 at group 0 joins the zero group 1 into a run of
            // two, while at group 7 it makes a second run of one, a tie the writer must settle as
            // the model does.
            ASSERT_TRUE(same_as_snprintf(
                PLOVIKUTILS_IPV6_ADDR_STR_SIZE, 0x3c,
                [=](char *b, size_t n) { return ipv6_addr_str_r(p, 1, b, n); },
                [=](char *b, size_t n) { reference::ipv6_addr_text(b, n, p->bytes, 1); }))
                << "group " << k << " = " << g << ", compressed";
        }
    }
}

TEST(CallerBufferIpv6, RandomAddressesAtEverySize) {
    // The fixed seed gives the same addresses on every run, so a failure can be repeated.
    std::mt19937 rng(15);
    for (int i = 0; i < 300; ++i) {
        ipv6_addr addr{};
        // About two bytes in three are zero. Uniform random bytes would rarely give a zero group,
        // and the folding would hardly be tried.
        for (auto &b : addr.bytes) b = static_cast<uint8_t>(rng() % 3 == 0 ? rng() : 0);
        const ipv6_addr *a = &addr;
        const int32_t len = static_cast<int32_t>(rng());
        // The shift of 0 to 31 spreads the values over all hex digit counts: 0xabcdef01 shifted by
        // 28 is a, one digit. Unshifted values would have eight digits about 15 times in 16.
        const uint32_t adj = static_cast<uint32_t>(rng()) >> (rng() % 32);
        ASSERT_TRUE(same_as_snprintf_at_every_size(
            PLOVIKUTILS_IPV6_PREFIX_STR_SIZE,
            [=](char *b, size_t n) { return ipv6_prefix_str_r(a, len, 1, b, n); },
            [=](char *b, size_t n) { reference::ipv6_prefix_text(b, n, a->bytes, len, 1); }));
        ASSERT_TRUE(same_as_snprintf_at_every_size(
            PLOVIKUTILS_IPV6_ADJ_STR_SIZE,
            [=](char *b, size_t n) { return ipv6_adj_str_r(a, adj, b, n); },
            [=](char *b, size_t n) { reference::ipv6_adj_text(b, n, a->bytes, adj); }));
    }
}

// The caller-buffer forms keep no state: pools and counters stay as they were.
TEST_F(PoolsTest, CallerBufferFormsTouchNoPool) {
    // Known bytes and a known counter are set first, so that even one store or one increment would
    // show.
    for (const Pool &p : {ip_pool(), mac_pool(), ipv6_pool()}) {
        p.fill(0x6b);
        *p.counter = 0x12345677u;
    }
    // The snapshots must come after the fill and before the calls. sizeof gives the whole pool
    // here because these are arrays; with pointers it would copy only a few bytes.
    std::vector<char> before_ip(ip_prefix_string, ip_prefix_string + sizeof ip_prefix_string);
    std::vector<char> before_mac(mac_addr_string, mac_addr_string + sizeof mac_addr_string);
    std::vector<char> before_v6(ipv6_address_string,
                                ipv6_address_string + sizeof ipv6_address_string);
    char buf[64];
    const mac_addr mac = {{1, 2, 3, 4, 5, 6}};
    const ipv6_addr a = from_blocks(examples[4].bytes);
    // The returned texts are ignored, since only side effects matter in this test.
    ip_addr_str_r(ip(10, 0, 0, 1), buf, sizeof buf);
    ip_prefix_str_r(ip(10, 0, 0, 0), 8, buf, sizeof buf);
    // Size 5 leaves room for 10.0 and the NUL, so the path for cut texts is checked for pool use
    // too.
    ip_adj_str_r(ip(10, 0, 0, 1), 0x1f, buf, 5);
    mac_addr_str_r(&mac, buf, sizeof buf);
    ipv6_addr_str_r(&a, 1, buf, sizeof buf);
    // Size 7 does the same for an IPv6 prefix.
    ipv6_prefix_str_r(&a, 64, 0, buf, 7);
    ipv6_adj_str_r(&a, 3, buf, sizeof buf);
    // Whole pools are compared, so a write to any slot is found, not just one to the slot the
    // counter points at.
    EXPECT_EQ(std::vector<char>(ip_prefix_string, ip_prefix_string + sizeof ip_prefix_string),
              before_ip);
    EXPECT_EQ(std::vector<char>(mac_addr_string, mac_addr_string + sizeof mac_addr_string),
              before_mac);
    EXPECT_EQ(
        std::vector<char>(ipv6_address_string, ipv6_address_string + sizeof ipv6_address_string),
        before_v6);
    // A form that took a slot number but wrote elsewhere would pass the comparisons above and fail
    // here.
    for (const Pool &p : {ip_pool(), mac_pool(), ipv6_pool()})
        EXPECT_EQ(*p.counter, 0x12345677u) << p.name;
}

}  // namespace
