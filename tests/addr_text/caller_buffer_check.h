// The buffer comparison shared by the caller-buffer text tests.
#ifndef PLOVIKUTILS_TESTS_ADDR_TEXT_CALLER_BUFFER_CHECK_H
#define PLOVIKUTILS_TESTS_ADDR_TEXT_CALLER_BUFFER_CHECK_H

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "pool_check.h"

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

}  // namespace addr_text_test

#endif  // PLOVIKUTILS_TESTS_ADDR_TEXT_CALLER_BUFFER_CHECK_H
