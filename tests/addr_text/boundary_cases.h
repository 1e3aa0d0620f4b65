// Values where a text's digit count changes, or its cut begins, shared by
// the pool and caller-buffer forms of the same writers.
#ifndef PLOVIKUTILS_TESTS_ADDR_TEXT_BOUNDARY_CASES_H
#define PLOVIKUTILS_TESTS_ADDR_TEXT_BOUNDARY_CASES_H

#include <cstdint>

#include "plovikutils.h"

namespace addr_text_test {

constexpr ip_addr ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// Octets of one, two and three digits, in every mix of text lengths.
inline constexpr ip_addr ipv4_boundaries[] = {
    0,
    ip(1, 2, 3, 4),
    ip(9, 9, 9, 9),
    ip(10, 0, 0, 1),
    ip(10, 10, 10, 10),
    ip(9, 99, 100, 0),
    ip(99, 99, 99, 99),
    ip(100, 100, 100, 100),
    ip(100, 10, 1, 255),
    ip(1, 22, 233, 4),
    ip(192, 168, 0, 1),
    ip(255, 0, 255, 0),
    ip(255, 255, 255, 255),
};

// Both sides of each decimal digit count, signed, and the usual lengths.
inline constexpr int32_t prefix_len_boundaries[] = {
    INT32_MIN, INT32_MIN + 1, -1000000000, -999999999, -10000000,  -9999999,  -999999, -99999,
    -100,      -10,           -1,          0,          8,          9,         10,      32,
    99,        100,           128,         999,        1000,       99999,     100000,  9999999,
    10000000,  99999999,      100000000,   999999999,  1000000000, INT32_MAX,
};

// Both sides of each hexadecimal digit count, and two of eight digits.
inline constexpr uint32_t adjacency_boundaries[] = {
    0,         0x1,        0xf,        0x10,        0xff,        0x100,    0xfff,
    0x1000,    0xffff,     0x10000,    0xfffff,     0x100000,    0xffffff, 0x1000000,
    0xfffffff, 0x10000000, 0x80000000, 0xabcdef01u, 0xffffffffu,
};

}  // namespace addr_text_test

#endif  // PLOVIKUTILS_TESTS_ADDR_TEXT_BOUNDARY_CASES_H
