// ctime_with_usec, with the time zone set to UTC so that ctime's local time
// is the time gmtime gives.
#include "plovikutils.h"
#include "reference/time_text.h"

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

// The text ctime gives for the seconds in the current zone, with the
// microseconds set in: the C library's own conversion as the reference.
std::string ctime_reference(time_t seconds, uint32_t usec) {
    const char *calendar = std::ctime(&seconds);
    if (calendar == nullptr || std::strlen(calendar) != 25) {
        return kUnknownTime;
    }
    char usec_text[16];
    std::snprintf(usec_text, sizeof usec_text, ".%06lu", static_cast<unsigned long>(usec));
    return std::string(calendar, 19) + std::string(usec_text, 7) + std::string(calendar + 19, 5);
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
        {0, ".000000"},         {7, ".000007"},           {999999, ".999999"},
        {1000000, ".100000"},   {1234567, ".123456"},     {10000000, ".100000"},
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
        const std::string expected = reference::time_text(s, u);
        const Buffer buf = format(s, u);
        ASSERT_EQ(std::string(buf.data(), 31), expected)
            << "seconds " << static_cast<long long>(s) << " usec " << u;
        ASSERT_EQ(buf[31], '\0');
        ASSERT_EQ(buf[32], kFill);
    }
}

// With a 64-bit time_t ctime gives no 24-character text for years outside
// 1000..9999 and -999..-100, and no text at all when the year leaves the
// range of int.
TEST_F(CtimeWithUsec, SecondsOutsideFourCharacterYearsGiveTheFixedText) {
    if constexpr (sizeof(time_t) > 4) {
        const long long first_of_1000 = -30610224000LL;  // Wed Jan  1 00:00:00 1000
        const long long last_of_9999 = 253402300799LL;   // Fri Dec 31 23:59:59 9999
        expect_text(format(static_cast<time_t>(first_of_1000), 5),
                    reference::time_text(static_cast<time_t>(first_of_1000), 5));
        expect_text(format(static_cast<time_t>(last_of_9999), 5),
                    reference::time_text(static_cast<time_t>(last_of_9999), 5));
        EXPECT_EQ(reference::time_text(static_cast<time_t>(first_of_1000), 5),
                  "Wed Jan  1 00:00:00.000005 1000");
        EXPECT_EQ(reference::time_text(static_cast<time_t>(last_of_9999), 5),
                  "Fri Dec 31 23:59:59.000005 9999");

        // ctime writes these negative years in 4 characters too, sign included.
        const long long first_of_minus_999 = -93692592000LL;  // Thu Jan  1 00:00:00 -999
        const long long last_of_minus_100 = -65291356801LL;   // Mon Dec 31 23:59:59 -100
        expect_text(format(static_cast<time_t>(first_of_minus_999), 5),
                    "Thu Jan  1 00:00:00.000005 -999");
        expect_text(format(static_cast<time_t>(last_of_minus_100), 5),
                    "Mon Dec 31 23:59:59.000005 -100");

        const long long outside[] = {
            first_of_minus_999 - 1,  // year -1000: 25 characters
            last_of_minus_100 + 1,   // year -99: 23 characters
            first_of_1000 - 1,       // year 999: 23 characters
            last_of_9999 + 1,        // year 10000: 25 characters
            -62135596800LL,          // year 1
            4102444800000LL,         // year 131971
            LLONG_MAX / 2,           // year beyond int: ctime gives null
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

// Local time as ctime shows it, in zones given as POSIX rules (no zone files
// needed): TZ is changed without tzset, as ctime follows TZ on every call.
TEST_F(CtimeWithUsec, LocalTimeAsCtimeShowsItInEveryZone) {
    const time_t seconds[] = {0, -1, 1700000000, 1689000000, INT32_MAX, INT32_MIN, 1699162200};
    for (const char *zone : {"EST5EDT,M3.2.0,M11.1.0", "JST-9", "NPT-5:45", "UTC"}) {
        setenv("TZ", zone, 1);
        for (time_t s : seconds) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(static_cast<long long>(s)));
            const Buffer buf = format(s, 250001);
            EXPECT_EQ(std::string(buf.data(), 31), ctime_reference(s, 250001));
        }
    }
    setenv("TZ", "JST-9", 1);
    expect_text(format(0, 0), "Thu Jan  1 09:00:00.000000 1970");
}

// ctime, asctime, localtime and gmtime hand the program storage of the C
// library's own; a call of ctime_with_usec changes none of it.
TEST_F(CtimeWithUsec, LeavesTheTextsAndFieldsOfTheCLibraryAlone) {
    const time_t earlier = 86400 * 365;
    const char *calendar = std::ctime(&earlier);
    ASSERT_NE(calendar, nullptr);
    const std::string calendar_before = calendar;
    const std::tm *fields = std::localtime(&earlier);
    ASSERT_NE(fields, nullptr);
    const std::tm fields_before = *fields;

    expect_text(format(1700000000, 123456), "Tue Nov 14 22:13:20.123456 2023");

    EXPECT_EQ(std::string(calendar), calendar_before);
    EXPECT_EQ(calendar_before, "Fri Jan  1 00:00:00 1971\n");
    EXPECT_EQ(fields->tm_year, fields_before.tm_year);
    EXPECT_EQ(fields->tm_yday, fields_before.tm_yday);
    EXPECT_EQ(fields->tm_hour, fields_before.tm_hour);
}

}  // namespace
