// ctime_with_usec, with the time zone set to UTC so that ctime's local time
// is the time gmtime gives.
#include "plovikutils.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr int kErrnoSentinel = 7777;
constexpr char kFill = '\x5a';
constexpr std::size_t kBufSize = 64;
constexpr char kMessageFormat[] = "%d > %d=buf_size_bytes given to ctime_with_usec";
// What the library writes for seconds ctime cannot show in 24 characters.
constexpr char kUnknownTime[] = "??? ??? ?? ??:??:??.?????? ????";

using Buffer = std::array<char, kBufSize>;

timeval make_time(time_t seconds, uint32_t usec) {
    timeval tv{};
    tv.tv_sec = seconds;
    // Modulo the field's width: a 32-bit tv_usec holds 4294967295 as -1,
    // which the library reads back as 4294967295.
    tv.tv_usec = static_cast<decltype(tv.tv_usec)>(usec);
    return tv;
}

// The expected text built from gmtime's fields, without ctime or strftime.
std::string reference_text(time_t seconds, uint32_t usec) {
    static const char *const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm *tm = std::gmtime(&seconds);
    if (tm == nullptr) {
        return "gmtime failed";
    }
    // The first six digits of the decimal value, padded to six with zeros.
    std::string digits = std::to_string(usec);
    if (digits.size() < 6) {
        digits.insert(0, 6 - digits.size(), '0');
    }
    digits.resize(6);

    std::string text;
    text += weekdays[tm->tm_wday];
    text += ' ';
    text += months[tm->tm_mon];
    text += ' ';
    text += tm->tm_mday < 10 ? ' ' : static_cast<char>('0' + tm->tm_mday / 10);
    text += static_cast<char>('0' + tm->tm_mday % 10);
    for (int field : {tm->tm_hour, tm->tm_min, tm->tm_sec}) {
        text += ' ';
        text += static_cast<char>('0' + field / 10);
        text += static_cast<char>('0' + field % 10);
    }
    text[13] = ':';
    text[16] = ':';
    text += '.';
    text += digits;
    text += ' ';
    text += std::to_string(static_cast<long long>(tm->tm_year) + 1900);
    return text;
}

class CtimeWithUsec : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }

    // Fills the buffer, calls with the size given, and checks errno is kept.
    static Buffer call(const timeval &tv, int32_t size) {
        Buffer buf;
        buf.fill(kFill);
        errno = kErrnoSentinel;
        ctime_with_usec(&tv, buf.data(), size);
        EXPECT_EQ(errno, kErrnoSentinel) << "size " << size;
        return buf;
    }

    static Buffer format(time_t seconds, uint32_t usec) {
        return call(make_time(seconds, usec), PLOVIKUTILS_CTIME_USEC_SIZE);
    }

    // The 32 bytes of a full text: 31 characters, a zero byte, and nothing
    // written after them.
    static void expect_text(const Buffer &buf, const std::string &expected) {
        ASSERT_EQ(expected.size(), 31u);
        EXPECT_EQ(std::string(buf.data(), 31), expected);
        EXPECT_EQ(buf[31], '\0');
        for (std::size_t i = 32; i < buf.size(); ++i) {
            ASSERT_EQ(buf[i], kFill) << "byte " << i;
        }
    }
};

TEST_F(CtimeWithUsec, KnownTimes) {
    struct Case {
        time_t seconds;
        uint32_t usec;
        const char *text;
    };
    const Case cases[] = {
        {0, 0, "Thu Jan  1 00:00:00.000000 1970"},
        {1700000000, 123456, "Tue Nov 14 22:13:20.123456 2023"},
        {-1, 654321, "Wed Dec 31 23:59:59.654321 1969"},
        {INT32_MAX, 999999, "Tue Jan 19 03:14:07.999999 2038"},
        {INT32_MIN, 1, "Fri Dec 13 20:45:52.000001 1901"},
        {951782400, 500000, "Tue Feb 29 00:00:00.500000 2000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        expect_text(format(c.seconds, c.usec), c.text);
    }
}

TEST_F(CtimeWithUsec, MicrosecondsShowTheirFirstSixDigits) {
    struct Case {
        uint32_t usec;
        const char *shown;
    };
    const Case cases[] = {
        {0, ".000000"},       {7, ".000007"},          {999999, ".999999"},
        {1000000, ".100000"}, {1234567, ".123456"},    {10000000, ".100000"},
        {999999999, ".999999"}, {4294967295u, ".429496"}, {2147483648u, ".214748"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.usec);
        const Buffer buf = format(0, c.usec);
        expect_text(buf, std::string("Thu Jan  1 00:00:00") + c.shown + " 1970");
    }
}

// A negative tv_usec has the bit pattern of a large unsigned value on the
// device; wider hosts read the same low 32 bits.
TEST_F(CtimeWithUsec, NegativeMicrosecondsReadAsUnsigned32Bit) {
    timeval tv = make_time(0, 0);
    tv.tv_usec = -1;
    expect_text(call(tv, 32), "Thu Jan  1 00:00:00.429496 1970");
}

TEST_F(CtimeWithUsec, WritesExactly32BytesWhateverTheSize) {
    const timeval tv = make_time(1700000000, 123456);
    for (int32_t size : {32, 33, 63, 64, INT32_MAX}) {
        SCOPED_TRACE(size);
        // INT32_MAX overstates the 64 bytes there are; only 32 may be touched.
        expect_text(call(tv, size), "Tue Nov 14 22:13:20.123456 2023");
    }
}

// A buffer of exactly 32 bytes on the heap: a 33rd byte written would be
// reported by AddressSanitizer.
TEST_F(CtimeWithUsec, FitsABufferOfExactly32Bytes) {
    const timeval tv = make_time(0, 7);
    std::unique_ptr<char[]> buf(new char[32]);
    ctime_with_usec(&tv, buf.get(), 32);
    EXPECT_STREQ(buf.get(), "Thu Jan  1 00:00:00.000007 1970");
}

TEST_F(CtimeWithUsec, ShortBufferGetsTheMessageCutToFit) {
    const timeval tv = make_time(1700000000, 123456);
    for (int32_t size : {31, 30, 16, 2, 1, 0}) {
        SCOPED_TRACE(size);
        Buffer expected;
        expected.fill(kFill);
        std::snprintf(expected.data(), static_cast<std::size_t>(size), kMessageFormat, 32, size);
        EXPECT_EQ(call(tv, size), expected);
    }
}

TEST_F(CtimeWithUsec, ShortBufferMessageSpelledOut) {
    const timeval tv = make_time(0, 0);
    Buffer buf = call(tv, 16);
    EXPECT_STREQ(buf.data(), "32 > 16=buf_siz");
    EXPECT_EQ(buf[16], kFill);
    buf = call(tv, 31);
    EXPECT_STREQ(buf.data(), "32 > 31=buf_size_bytes given t");
    buf = call(tv, 1);
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[1], kFill);
    buf = call(tv, 0);
    EXPECT_EQ(buf[0], kFill);
}

// The message needs no time: the time value is not even read.
TEST_F(CtimeWithUsec, ShortBufferDoesNotReadTheTime) {
    char buf[16];
    ctime_with_usec(nullptr, buf, sizeof buf);
    EXPECT_STREQ(buf, "32 > 16=buf_siz");
    ctime_with_usec(nullptr, nullptr, 0);
}

TEST_F(CtimeWithUsec, NegativeSizeWritesNothing) {
    const timeval tv = make_time(0, 0);
    Buffer untouched;
    untouched.fill(kFill);
    for (int32_t size : {-1, -31, -32, -1000, INT32_MIN}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(call(tv, size), untouched);
    }
    ctime_with_usec(&tv, nullptr, -1);
}

// Every 32-bit second, spread at random over the whole range, against the
// text made by hand from gmtime, with random microseconds.
TEST_F(CtimeWithUsec, RandomSecondsMatchGmtime) {
    std::mt19937 rng(1700000000u);
    std::uniform_int_distribution<int32_t> seconds(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<uint32_t> usecs(0, UINT32_MAX);
    std::uniform_int_distribution<uint32_t> small_usecs(0, 999999);
    for (int n = 0; n < 20000; ++n) {
        const time_t s = static_cast<time_t>(seconds(rng));
        const uint32_t u = n % 2 == 0 ? small_usecs(rng) : usecs(rng);
        const std::string expected = reference_text(s, u);
        const Buffer buf = format(s, u);
        ASSERT_EQ(std::string(buf.data(), 31), expected) << "seconds " << static_cast<long long>(s)
                                                          << " usec " << u;
        ASSERT_EQ(buf[31], '\0');
        ASSERT_EQ(buf[32], kFill);
    }
}

// With a 64-bit time_t ctime gives no 24-character text before the year 1000
// or after 9999, and no text at all when the year leaves the range of int.
TEST_F(CtimeWithUsec, SecondsOutsideFourDigitYearsGiveTheFixedText) {
    if constexpr (sizeof(time_t) > 4) {
        const long long first_of_1000 = -30610224000LL;  // Wed Jan  1 00:00:00 1000
        const long long last_of_9999 = 253402300799LL;   // Fri Dec 31 23:59:59 9999
        expect_text(format(static_cast<time_t>(first_of_1000), 5), reference_text(static_cast<time_t>(first_of_1000), 5));
        expect_text(format(static_cast<time_t>(last_of_9999), 5), reference_text(static_cast<time_t>(last_of_9999), 5));
        EXPECT_EQ(reference_text(static_cast<time_t>(first_of_1000), 5), "Wed Jan  1 00:00:00.000005 1000");
        EXPECT_EQ(reference_text(static_cast<time_t>(last_of_9999), 5), "Fri Dec 31 23:59:59.000005 9999");

        const long long outside[] = {
            first_of_1000 - 1,     // year 999: 23 characters
            last_of_9999 + 1,      // year 10000: 25 characters
            -62135596800LL,        // year 1
            4102444800000LL,       // year 131971
            LLONG_MAX / 2,         // year beyond int: ctime gives null
            LLONG_MAX,
            LLONG_MIN,
        };
        for (long long s : outside) {
            SCOPED_TRACE(s);
            expect_text(format(static_cast<time_t>(s), 123456), kUnknownTime);
            expect_text(format(static_cast<time_t>(s), 0), kUnknownTime);
        }
    } else {
        GTEST_SKIP() << "a 32-bit time_t spans only the years 1901 to 2038";
    }
}

}  // namespace
