// The exported text pools as the tests see them, and a whole-pool comparison
// that shows both a wrong text and a byte written outside the slot.
#ifndef PLOVIKUTILS_TESTS_ADDR_TEXT_POOL_CHECK_H
#define PLOVIKUTILS_TESTS_ADDR_TEXT_POOL_CHECK_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "plovikutils.h"

namespace addr_text_test {

struct Pool {
    const char *name;
    char *base;
    size_t size;
    uint32_t *counter;
    uint32_t slots;
    size_t slot_size;

    char *slot(uint32_t index) const { return base + slot_size * index; }
    void fill(unsigned char byte) const { std::memset(base, byte, size); }
};

inline Pool ip_pool() {
    return {"ip_prefix_string",
            ip_prefix_string,
            sizeof ip_prefix_string,
            &ip_prefix_string_next,
            4,
            24};
}
inline Pool mac_pool() {
    return {
        "mac_addr_string", mac_addr_string, sizeof mac_addr_string, &mac_addr_string_next, 4, 16};
}
inline Pool ipv6_pool() {
    return {"ipv6_address_string",
            ipv6_address_string,
            sizeof ipv6_address_string,
            &ipv6_address_string_next,
            8,
            45};
}

inline std::string printable(const char *p, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x20 && c < 0x7f) {
            s += static_cast<char>(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            s += esc;
        }
    }
    return s;
}

// Fills the pool with `noise`, makes the reference text with `ref` in a copy
// of the slot the counter selects, then calls `ours`. Passes when `ours`
// returned that slot, advanced the counter by one, and left the pool equal to
// the copy byte for byte: same text and NUL, and nothing else touched.
template <class Ours, class Ref>
::testing::AssertionResult matches_reference(const Pool &pool, unsigned char noise, Ours ours,
                                             Ref ref) {
    pool.fill(noise);
    const uint32_t counter = *pool.counter;
    const uint32_t index = counter % pool.slots;
    std::vector<char> expect(pool.base, pool.base + pool.size);
    ref(expect.data() + pool.slot_size * index);

    const char *got = ours();
    if (got != pool.slot(index))
        return ::testing::AssertionFailure() << pool.name << ": not slot " << index;
    if (*pool.counter != counter + 1u)
        return ::testing::AssertionFailure()
               << pool.name << ": counter " << counter << " became " << *pool.counter;
    if (std::memcmp(pool.base, expect.data(), pool.size) != 0) {
        return ::testing::AssertionFailure()
               << pool.name << " slot " << index
               << "\n  got:      " << printable(pool.slot(index), pool.slot_size)
               << "\n  expected: "
               << printable(expect.data() + pool.slot_size * index, pool.slot_size)
               << "\n  (or a byte outside the slot changed)";
    }
    return ::testing::AssertionSuccess();
}

// Every test starts from zero counters and zero pools, as after loading.
class PoolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const Pool &p : {ip_pool(), mac_pool(), ipv6_pool()}) {
            p.fill(0);
            *p.counter = 0;
        }
    }
};

}  // namespace addr_text_test

#endif  // PLOVIKUTILS_TESTS_ADDR_TEXT_POOL_CHECK_H
