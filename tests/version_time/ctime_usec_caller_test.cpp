// ctime_with_usec as a caller meets it, this file being built twice: with the
// C library's default time_t and with _TIME_BITS=64. On 32-bit PowerPC the
// two builds pass a struct timeval of 8 and of 16 bytes and so reach the
// library's two entries; elsewhere both builds are the same. Texts written
// out by hand, in UTC.
#include "plovikutils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#if defined(_TIME_BITS) && _TIME_BITS == 64
#define CALLER CallerWithTime64
static_assert(sizeof(time_t) == 8 && sizeof(timeval) == 16,
              "a 64-bit-time caller passes the 16-byte struct timeval");
#else
#define CALLER CallerWithDefaultTime
#endif

namespace {

struct Case {
    long long seconds;
    long long usec;
    const char *text;
};

class CALLER : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }

    // The text for a time value, and no byte written after its 32.
    static std::string text_of(const timeval &tv) {
        char buf[40];
        std::memset(buf, 'Z', sizeof buf);
        ctime_with_usec(&tv, buf, PLOVIKUTILS_CTIME_USEC_SIZE);
        EXPECT_EQ(buf[31], '\0');
        EXPECT_EQ(buf[32], 'Z');
        return std::string(buf, 31);
    }

    static void expect_cases(const Case *cases, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(cases[i].text);
            timeval tv{};
            tv.tv_sec = static_cast<time_t>(cases[i].seconds);
            tv.tv_usec = static_cast<decltype(tv.tv_usec)>(cases[i].usec);
            EXPECT_EQ(text_of(tv), cases[i].text);
        }
    }
};

TEST_F(CALLER, TimesOfA32BitTimeT) {
    const Case cases[] = {
        {-1, 1, "Wed Dec 31 23:59:59.000001 1969"},
        {-1000000000, 250000, "Sun Apr 24 22:13:20.250000 1938"},
        {INT32_MIN, 0, "Fri Dec 13 20:45:52.000000 1901"},
        {1700000000, 123456, "Tue Nov 14 22:13:20.123456 2023"},
        {1688169600, 42, "Sat Jul  1 00:00:00.000042 2023"},
        {INT32_MAX, 999999, "Tue Jan 19 03:14:07.999999 2038"},
    };
    expect_cases(cases, sizeof cases / sizeof cases[0]);
}

TEST_F(CALLER, TimesPast2038AndBefore1901) {
    if (sizeof(time_t) < 8) {
        GTEST_SKIP() << "this caller's time_t has 32 bits";
    }
    const Case cases[] = {
        {2147483648LL, 1, "Tue Jan 19 03:14:08.000001 2038"},
        {2208988800LL, 7, "Sun Jan  1 00:00:00.000007 2040"},
        // 2^32: a library that kept only the low 32 bits would show 1970.
        {4294967296LL, 0, "Sun Feb  7 06:28:16.000000 2106"},
        {-2147483649LL, 0, "Fri Dec 13 20:45:51.000000 1901"},
    };
    expect_cases(cases, sizeof cases / sizeof cases[0]);
}

// The low 32 bits of the field, read as unsigned, whatever its width; on a
// big-endian host with a 64-bit field they are its last four bytes.
TEST_F(CALLER, MicrosecondsAreTheLow32BitsOfTheField) {
    const Case narrow[] = {
        {0, -1, "Thu Jan  1 00:00:00.429496 1970"},
        {0, 1234567, "Thu Jan  1 00:00:00.123456 1970"},
    };
    expect_cases(narrow, sizeof narrow / sizeof narrow[0]);
    if (sizeof(timeval{}.tv_usec) < 8) {
        return;
    }
    const Case wide[] = {
        {0, 0x100000007LL, "Thu Jan  1 00:00:00.000007 1970"},
        // The high half alone would show .214748.
        {0, 0x7FFFFFFF0001E240LL, "Thu Jan  1 00:00:00.123456 1970"},
        {0, -0x100000000LL, "Thu Jan  1 00:00:00.000000 1970"},
    };
    expect_cases(wide, sizeof wide / sizeof wide[0]);
}

#if defined(__USE_TIME_BITS64) || (defined(__TIMESIZE) && __TIMESIZE == 64)
// The name the header declares for a 64-bit time_t is the very function that
// ctime_with_usec reaches: the header's redirection on 32-bit targets, one
// function under two names where time_t is 64-bit by default.
TEST_F(CALLER, CtimeWithUsecIsTheTime64Entry) {
    EXPECT_EQ(&ctime_with_usec, &ctime_with_usec_time64);
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(2208988800LL);
    tv.tv_usec = 7;
    char buf[32];
    ctime_with_usec_time64(&tv, buf, sizeof buf);
    EXPECT_STREQ(buf, "Sun Jan  1 00:00:00.000007 2040");
}
#endif

}  // namespace
