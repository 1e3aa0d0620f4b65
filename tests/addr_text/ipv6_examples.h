// The worked examples of the IPv6 texts, as their tables write them, shared
// by the pool and caller-buffer forms of the same writer (and by the C cases
// program, tests/cases).
#ifndef PLOVIKUTILS_TESTS_ADDR_TEXT_IPV6_EXAMPLES_H
#define PLOVIKUTILS_TESTS_ADDR_TEXT_IPV6_EXAMPLES_H

#include <gtest/gtest.h>

#include <cstdint>

#include "cases/ipv6_text_cases.h"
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

// The table the C cases program checks too.
using Example = ipv6_text_case;
static const auto &examples = ipv6_text_cases;

}  // namespace addr_text_test

#endif  // PLOVIKUTILS_TESTS_ADDR_TEXT_IPV6_EXAMPLES_H
