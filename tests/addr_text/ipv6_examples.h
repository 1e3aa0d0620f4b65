// The worked examples of the IPv6 texts, as their tables write them, shared
// by the pool and caller-buffer forms of the same writer.
#ifndef PLOVIKUTILS_TESTS_ADDR_TEXT_IPV6_EXAMPLES_H
#define PLOVIKUTILS_TESTS_ADDR_TEXT_IPV6_EXAMPLES_H

#include <gtest/gtest.h>

#include <cstdint>

#include "plovikutils.h"

namespace addr_text_test {

// "2001 0db8 ..." as written in the tables: eight blocks of four hex digits.
inline ipv6_addr from_blocks(const char *blocks) {
    ipv6_addr a{};
    int n = 0;
    for (const char *p = blocks; *p != '\0' && n < 32; ++p) {
        if (*p == ' ')
            continue;
        const int v = *p <= '9' ? *p - '0' : *p - 'a' + 10;
        a.bytes[n / 2] = static_cast<uint8_t>(a.bytes[n / 2] | v << (n % 2 ? 0 : 4));
        ++n;
    }
    EXPECT_EQ(n, 32) << blocks;
    return a;
}

struct Example {
    const char *bytes;
    const char *compressed;
    const char *plain;
};

inline const Example examples[] = {
    {"0000 0000 0000 0000 0000 0000 0000 0000", "0::", "0::"},
    {"0000 0000 0000 0000 0000 0000 0000 0001", "::1", "::1"},
    {"0000 0000 0000 0000 0000 0000 0000 0002", "::2", "0:0:0:0:0:0:0:2"},
    {"0000 0000 0000 0000 0000 0000 0000 0100", "::100", "0:0:0:0:0:0:0:100"},
    {"2001 0db8 0000 0000 0000 0000 0000 0001", "2001:db8::1", "2001:db8:0:0:0:0:0:1"},
    {"fe80 0000 0000 0000 0202 b3ff fe1e 8329", "fe80::202:b3ff:fe1e:8329",
     "fe80:0:0:0:202:b3ff:fe1e:8329"},
    {"0000 0000 0000 0000 0000 ffff 0102 0304", "::ffff:102:304", "0:0:0:0:0:ffff:102:304"},
    {"2001 0db8 0000 0000 0000 0000 0000 0000", "2001:db8::", "2001:db8:0:0:0:0:0:0"},
    {"0001 0000 0000 0001 0000 0000 0000 0001", "1:0:0:1::1", "1:0:0:1:0:0:0:1"},
    {"0001 0000 0000 0001 0000 0000 0001 0001", "1::1:0:0:1:1", "1:0:0:1:0:0:1:1"},
    {"0001 0000 0001 0001 0001 0001 0001 0001", "1::1:1:1:1:1:1", "1:0:1:1:1:1:1:1"},
    {"0001 0002 0003 0004 0005 0006 0007 0000", "1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0"},
    {"0000 0000 0000 0001 0000 0000 0000 0000", "0:0:0:1::", "0:0:0:1:0:0:0:0"},
    {"0000 0000 0000 0000 0001 0000 0000 0000", "::1:0:0:0", "0:0:0:0:1:0:0:0"},
    {"0001 0000 0000 0100 0100 0000 0000 0100", "1:0:0:100:100::100", "1:0:0:100:100:0:0:100"},
    {"1200 0000 0000 0012 1200 0000 0000 0012", "1200:0:0:12:1200::12", "1200:0:0:12:1200:0:0:12"},
    {"0000 0000 1200 0000 0000 1200 0000 0000", "0:0:1200:0:0:1200::", "0:0:1200:0:0:1200:0:0"},
    {"ffff ffff ffff ffff ffff ffff ffff ffff", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
     "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"},
};

}  // namespace addr_text_test

#endif  // PLOVIKUTILS_TESTS_ADDR_TEXT_IPV6_EXAMPLES_H
