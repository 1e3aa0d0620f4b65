// Inputs and the buffer comparison shared by the caller-buffer text tests.
#ifndef PLOVIKUTILS_TESTS_ADDR_TEXT_CALLER_BUFFER_CHECK_H
#define PLOVIKUTILS_TESTS_ADDR_TEXT_CALLER_BUFFER_CHECK_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plovikutils.h"
#include "pool_check.h"
#include "text_reference.h"

namespace addr_text_test {

constexpr std::size_t guard_bytes = 8;

// Calls `ours(buf, size)` and `ref(buf, size)` on two buffers of size plus
// guard bytes, both filled with `noise`; passes when ours returned buf and
// both buffers are equal byte for byte, guard bytes included.
template <class Ours, class Ref>
::testing::AssertionResult same_as_snprintf(std::size_t size, unsigned char noise, Ours ours,
                                            Ref ref) {
    std::vector<char> got(size + guard_bytes, static_cast<char>(noise));
    std::vector<char> want(got);
    ref(want.data(), size);
    const char *returned = ours(got.data(), size);
    if (returned != got.data())
        return ::testing::AssertionFailure() << "size " << size << ": did not return buf";
    if (got != want) {
        return ::testing::AssertionFailure()
               << "size " << size << "\n  got:      " << printable(got.data(), got.size())
               << "\n  expected: " << printable(want.data(), want.size());
    }
    return ::testing::AssertionSuccess();
}

// The same for every size from 0 to one more than the longest text's buffer.
template <class Ours, class Ref>
::testing::AssertionResult same_as_snprintf_at_every_size(std::size_t longest_size, Ours ours,
                                                          Ref ref) {
    for (std::size_t size = 0; size <= longest_size + 1; ++size) {
        ::testing::AssertionResult r =
            same_as_snprintf(size, static_cast<unsigned char>(0xa5 ^ size), ours, ref);
        if (!r)
            return r;
    }
    return ::testing::AssertionSuccess();
}

inline int octet(uint32_t addr, int shift) {
    return addr_text_ref::octet(addr, shift);
}

// The references: snprintf of each text's format into the caller's size.
inline void ref_ip_addr(char *buf, std::size_t size, ip_addr a) {
    std::snprintf(buf, size, "%d.%d.%d.%d", octet(a, 24), octet(a, 16), octet(a, 8), octet(a, 0));
}

inline void ref_ip_prefix(char *buf, std::size_t size, ip_addr a, int32_t len) {
    std::snprintf(buf, size, "%d.%d.%d.%d/%d", octet(a, 24), octet(a, 16), octet(a, 8), octet(a, 0),
                  static_cast<int>(len));
}

inline void ref_ip_adj(char *buf, std::size_t size, ip_addr a, uint32_t adj) {
    std::snprintf(buf, size, "%d.%d.%d.%d:%x", octet(a, 24), octet(a, 16), octet(a, 8), octet(a, 0),
                  static_cast<unsigned>(adj));
}

inline void ref_mac(char *buf, std::size_t size, const mac_addr *m) {
    if (m == nullptr) {
        std::snprintf(buf, size, "%s", "");
        return;
    }
    const uint8_t *b = m->bytes;
    std::snprintf(buf, size, "%02x%02x.%02x%02x.%02x%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
}

inline std::string ipv6_text(const ipv6_addr *a, int32_t flag) {
    return a == nullptr ? std::string() : addr_text_ref::ipv6_addr(a->bytes, flag);
}

inline void ref_ipv6_addr(char *buf, std::size_t size, const ipv6_addr *a, int32_t flag) {
    std::snprintf(buf, size, "%s", ipv6_text(a, flag).c_str());
}

inline void ref_ipv6_prefix(char *buf, std::size_t size, const ipv6_addr *a, int32_t len,
                            int32_t flag) {
    std::snprintf(buf, size, "%s/%d", ipv6_text(a, flag).c_str(), static_cast<int>(len));
}

inline void ref_ipv6_adj(char *buf, std::size_t size, const ipv6_addr *a, uint32_t adj) {
    std::snprintf(buf, size, "%s:%x", ipv6_text(a, 1).c_str(), static_cast<unsigned>(adj));
}

}  // namespace addr_text_test

#endif  // PLOVIKUTILS_TESTS_ADDR_TEXT_CALLER_BUFFER_CHECK_H
