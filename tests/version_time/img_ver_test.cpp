// img_ver_toi and img_ver_flat2tuple.
#include "plovikutils.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cases/img_ver_cases.h"

// Found by argument-dependent lookup for the table's type, which is global.
static void PrintTo(const img_ver_toi_case &c, std::ostream *os) {
    *os << '"' << c.version << "\" bound " << c.bound;
}

namespace {

// Any value the library never stores; a call that leaves errno alone keeps it.
constexpr int kErrnoSentinel = 7777;

struct ToiResult {
    int32_t value;
    int err;
};

// Calls img_ver_toi on a heap copy of exactly the given bytes (a zero byte is
// appended unless `terminate` is false), so AddressSanitizer reports any read
// past the string's end or past the bound.
ToiResult toi(const std::string &bytes, int32_t bound, bool terminate = true) {
    const std::size_t size = bytes.size() + (terminate ? 1 : 0);
    std::unique_ptr<char[]> copy(new char[size == 0 ? 1 : size]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    if (terminate) {
        copy[bytes.size()] = '\0';
    }
    errno = kErrnoSentinel;
    const int32_t value = img_ver_toi(copy.get(), bound);
    return {value, errno};
}

// The scan written out step by step, then the conversion a strtol with a
// 32-bit long gives for a text of digits: its value, or 2147483647 with ERANGE
// when the value is larger, whatever the number of leading zeros.
ToiResult reference_toi(const std::string &bytes, int32_t bound) {
    if (bound < 1) {
        return {0, kErrnoSentinel};
    }
    std::string digits;
    bool paren = false;
    for (int64_t i = 0; i < bound; ++i) {
        const unsigned char c = i < static_cast<int64_t>(bytes.size())
                                    ? static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)])
                                    : 0;
        const bool digit = c >= '0' && c <= '9';
        if (digit) {
            digits += static_cast<char>(c);
        }
        if (c == 0) {
            break;
        }
        if (c == '(') {
            paren = true;
        }
        if (paren && digit) {
            break;
        }
    }
    const std::size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "" : digits.substr(first);
    if (significant.size() > 10 || (significant.size() == 10 && significant > "2147483647")) {
        return {2147483647, ERANGE};
    }
    return {significant.empty() ? 0 : static_cast<int32_t>(std::stoll(significant)),
            kErrnoSentinel};
}

using ToiCase = img_ver_toi_case;

class ImgVerToi : public ::testing::TestWithParam<ToiCase> {};

TEST_P(ImgVerToi, GivesFlatVersionAndLeavesErrnoAlone) {
    const ToiCase &c = GetParam();
    const ToiResult r = toi(c.version, c.bound);
    EXPECT_EQ(r.value, c.expected);
    EXPECT_EQ(r.err, kErrnoSentinel);
}

// The tables the C cases program checks too.
INSTANTIATE_TEST_SUITE_P(Versions, ImgVerToi, ::testing::ValuesIn(img_ver_toi_versions));
INSTANTIATE_TEST_SUITE_P(Bounds, ImgVerToi, ::testing::ValuesIn(img_ver_toi_bounds));
INSTANTIATE_TEST_SUITE_P(LargestValues, ImgVerToi, ::testing::ValuesIn(img_ver_toi_largest));

struct SaturatingCase {
    std::string version;
    int32_t bound;
};

TEST(ImgVerToiSaturation, ValuesAbove2147483647GiveItWithErange) {
    const SaturatingCase cases[] = {
        {"2147483648", 100},
        {"123456789012", 100},
        {"214748364(8", 100},
        {"4294967296", 100},
        {"18446744073709551616", 100},  // wraps a 64-bit accumulator to 0
        {"99999999999999999999", 100},
        {std::string(121, '9'), 200},
        {std::string(500, '1'), 1000},
        {std::string(400, '0') + "2147483648", INT32_MAX},
        {std::string(300, '7') + "(" + std::string(300, '1'), INT32_MAX},
    };
    for (const SaturatingCase &c : cases) {
        SCOPED_TRACE(c.version.substr(0, 40) + " (" + std::to_string(c.version.size()) + " bytes)");
        const ToiResult r = toi(c.version, c.bound);
        EXPECT_EQ(r.value, 2147483647);
        EXPECT_EQ(r.err, ERANGE);
    }
}

// Any number of digits gives the value they spell: leading zeros count for
// nothing however many there are, and no digit is dropped for lack of room.
TEST(ImgVerToiLongRuns, ValueIsThatOfAllTheDigits) {
    struct Case {
        std::string version;
        int32_t bound;
        int32_t expected;
    };
    const Case cases[] = {
        {std::string(118, '0') + "427", 200, 427},   // 121 digits
        {std::string(497, '0') + "427", 1000, 427},  // 500 digits
        {std::string(497, '0') + "42(7)", 1000, 427},
        {"0." + std::string(500, '0') + "(0" + "9", 1000, 0},
        {std::string(121, '0') + "2147483647", 1000, 2147483647},
        {std::string(500, '0'), 1000, 0},
        // The bound still counts every character of a long run.
        {std::string(500, '0') + "5", 501, 5},
        {std::string(500, '0') + "5", 500, 0},
        {std::string(300, '.') + std::string(200, '0') + "1(3", INT32_MAX, 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.version.size()) + " bytes, bound " + std::to_string(c.bound));
        const ToiResult r = toi(c.version, c.bound);
        EXPECT_EQ(r.value, c.expected);
        EXPECT_EQ(r.err, kErrnoSentinel);
    }
}

// The bound keeps the scan inside bytes that have no zero byte at all.
TEST(ImgVerToiReads, StopsAtTheBoundInAnUnterminatedString) {
    EXPECT_EQ(toi("4.2(", 4, false).value, 42);
    EXPECT_EQ(toi("123", 3, false).value, 123);
    EXPECT_EQ(toi("4.2(7", 5, false).value, 427);
    // A digit after "(" ends the scan before the bound does.
    EXPECT_EQ(toi("(7", INT32_MAX, false).value, 7);
}

TEST(ImgVerToiReads, NullStringGivesZero) {
    for (int32_t bound : {INT32_MIN, -1, 0, 1, 100, INT32_MAX}) {
        errno = kErrnoSentinel;
        EXPECT_EQ(img_ver_toi(nullptr, bound), 0) << bound;
        EXPECT_EQ(errno, kErrnoSentinel) << bound;
    }
}

// Random strings over the characters that matter, with embedded zero bytes
// and bounds on both sides of their length, against the steps written out.
TEST(ImgVerToiRandom, MatchesTheStepByStepScan) {
    static const char alphabet[] = {'0', '1', '2', '7',    '9',    '(', '(',
                                    ')', '.', 'X', '\xb3', '\xff', '\0'};
    std::mt19937 rng(20261222u);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof alphabet) - 1);
    std::uniform_int_distribution<int> length(0, 40);
    for (int n = 0; n < 20000; ++n) {
        std::string s;
        const int len = length(rng);
        for (int i = 0; i < len; ++i) {
            s += alphabet[pick(rng)];
        }
        std::uniform_int_distribution<int32_t> bound_pick(-2, len + 3);
        const int32_t bound = bound_pick(rng);
        const ToiResult expected = reference_toi(s, bound);
        const ToiResult got = toi(s, bound);
        ASSERT_EQ(got.value, expected.value) << '"' << s << "\" bound " << bound;
        ASSERT_EQ(got.err, expected.err) << '"' << s << "\" bound " << bound;
    }
}

// Digit runs of random length and content near the 32-bit limit.
TEST(ImgVerToiRandom, SaturatesExactlyLikeA32BitStrtol) {
    std::mt19937 rng(4271u);
    std::uniform_int_distribution<int> zeros(0, 150);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> width(1, 25);
    for (int n = 0; n < 5000; ++n) {
        std::string s(static_cast<std::size_t>(zeros(rng)), '0');
        const int w = width(rng);
        for (int i = 0; i < w; ++i) {
            s += static_cast<char>('0' + digit(rng));
        }
        if (n % 2 == 0) {
            s += "(3";
        }
        const ToiResult expected = reference_toi(s, INT32_MAX);
        const ToiResult got = toi(s, INT32_MAX);
        ASSERT_EQ(got.value, expected.value) << s;
        ASSERT_EQ(got.err, expected.err) << s;
    }
}

TEST(ImgVerFlat2Tuple, SplitsThreeDigitVersions) {
    for (const img_ver_tuple_case &c : img_ver_tuple_cases) {
        img_ver_tuple t;
        std::memset(&t, 0xA5, sizeof t);
        img_ver_flat2tuple(c.flat, &t);
        EXPECT_EQ(t.major, c.major) << c.flat;
        EXPECT_EQ(t.minor, c.minor) << c.flat;
        EXPECT_EQ(t.maint, c.maint) << c.flat;
        EXPECT_EQ(t.reserved1, 0u) << c.flat;
        EXPECT_EQ(t.reserved2, 0u) << c.flat;
    }
}

TEST(ImgVerFlat2Tuple, OtherValuesLeaveTheTupleUntouched) {
    for (uint32_t flat : {0u, 99u, 1000u, 1427u, 0x80000000u, UINT32_MAX}) {
        img_ver_tuple t;
        std::memset(&t, 0xA5, sizeof t);
        img_ver_tuple before;
        std::memcpy(&before, &t, sizeof t);
        img_ver_flat2tuple(flat, &t);
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << flat;
    }
}

TEST(ImgVerFlat2Tuple, NullTupleWritesNothing) {
    img_ver_flat2tuple(427, nullptr);
    img_ver_flat2tuple(99, nullptr);
}

TEST(ImgVerTuple, HasFiveFieldsInOrder) {
    static_assert(sizeof(img_ver_tuple) == 5 * sizeof(uint32_t));
    EXPECT_EQ(offsetof(img_ver_tuple, major), 0u);
    EXPECT_EQ(offsetof(img_ver_tuple, minor), 4u);
    EXPECT_EQ(offsetof(img_ver_tuple, maint), 8u);
    EXPECT_EQ(offsetof(img_ver_tuple, reserved1), 12u);
    EXPECT_EQ(offsetof(img_ver_tuple, reserved2), 16u);
}

}  // namespace
