// Calendar text of a time value with its microseconds set in after the
// seconds: "Tue Nov 14 22:13:20.123456 2023".
//
// The library is built with a 64-bit time_t on every target. Where the C
// library's own time_t has 32 bits by default (32-bit PowerPC), callers built
// either way are served: ctime_with_usec reads the 8-byte struct timeval of
// 32-bit-time callers, and ctime_with_usec_time64, which the header names for
// callers built with _TIME_BITS=64, reads the 16-byte one. Elsewhere the two
// names are one function.
#include "plovikutils.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

// The snprintf calls here cut their output on purpose: the size message
// never fits a buffer below 32 bytes, and the microseconds keep only their
// first six digits. Only gcc has this warning; clang would reject its name.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

namespace {

constexpr int32_t text_size = PLOVIKUTILS_CTIME_USEC_SIZE;

// Written whole when the seconds have no local time, or one whose year ctime
// does not write in 4 characters (as 1000 to 9999 and -999 to -100 are):
// ctime's text would not fit the layout. One fixed text of 31 characters,
// the microseconds left out as well.
constexpr char unknown_time[text_size] = "??? ??? ?? ??:??:??.?????? ????";
static_assert(sizeof unknown_time == 32 && unknown_time[31] == '\0');

// The C locale's names, which ctime always uses.
constexpr std::array<const char *, 7> weekday_names = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<const char *, 12> month_names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// ctime writes the year with "%d": 4 characters for these, sign included.
bool is_four_character_year(long long year) {
    return (year >= 1000 && year <= 9999) || (year >= -999 && year <= -100);
}

// The size message in place of the time; true when the buffer is refused.
bool refuse_short_buffer(char *buf, int32_t buf_size_bytes) {
    if (buf_size_bytes >= text_size) {
        return false;
    }
    // A negative size gives no bound that snprintf could keep to.
    if (buf_size_bytes >= 0) {
        std::snprintf(buf, static_cast<std::size_t>(buf_size_bytes),
                      "%d > %d=buf_size_bytes given to ctime_with_usec", text_size, buf_size_bytes);
    }
    return true;
}

// The bytes of ctime's text "Www Mmm dd hh:mm:ss yyyy" with the microseconds
// set in before the year, made from localtime_r's fields in the caller's own
// stack: no storage is shared with another thread, nor with the texts and
// fields that ctime, asctime, localtime and gmtime return to the program.
void write_time_text(time_t seconds, uint32_t usec, char *buf) {
    // localtime_r may leave errno set (a missing zone file, an overflowing
    // year); this function reports nothing through errno.
    const int saved_errno = errno;
    // ctime reads TZ afresh on every call and localtime_r need not; tzset
    // keeps the zone the one ctime would use.
    tzset();
    std::tm local;
    const bool converted = localtime_r(&seconds, &local) != nullptr;
    errno = saved_errno;

    const long long year = converted ? static_cast<long long>(local.tm_year) + 1900 : 0;
    if (!is_four_character_year(year)) {
        std::memcpy(buf, unknown_time, sizeof unknown_time);
        return;
    }

    char text[text_size];
    // ctime's format up to the seconds: 19 characters, as every field of a
    // converted time is in range.
    std::snprintf(text, 20, "%.3s %.3s%3d %.2d:%.2d:%.2d",
                  weekday_names[static_cast<std::size_t>(local.tm_wday)],
                  month_names[static_cast<std::size_t>(local.tm_mon)], local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
    // The bound keeps the point and the first six digits.
    std::snprintf(text + 19, 8, ".%06lu", static_cast<unsigned long>(usec));
    std::snprintf(text + 26, 6, " %lld", year);

    std::memcpy(buf, text, sizeof text);
}

#if defined(__TIMESIZE) && __TIMESIZE == 32
// struct timeval as callers built with the C library's 32-bit time_t lay it
// out: seconds, then microseconds, 32 bits each.
struct timeval_time32 {
    int32_t tv_sec;
    int32_t tv_usec;
};
static_assert(sizeof(timeval_time32) == 8);
#endif

}  // namespace

extern "C" {

// The header's ctime_with_usec is this function for callers with a 64-bit
// time_t, which the library is one of.
void ctime_with_usec_time64(const struct timeval *time_value, char *buf, int32_t buf_size_bytes) {
    static_assert(sizeof(time_t) == 8, "the library is built with a 64-bit time_t");
    if (refuse_short_buffer(buf, buf_size_bytes)) {
        return;
    }
    // The low 32 bits of the field, as the device's 32-bit field holds them;
    // a value conversion, so a big-endian host takes the right half too.
    write_time_text(time_value->tv_sec, static_cast<uint32_t>(time_value->tv_usec), buf);
}

#if defined(__TIMESIZE) && __TIMESIZE == 32
// The entry of 32-bit-time callers keeps the name they were linked against;
// the asm label gives it that name beside the header's declaration, which
// the library's 64-bit time_t points at ctime_with_usec_time64.
PLOVIKUTILS_API void ctime_with_usec_time32(const timeval_time32 *time_value, char *buf,
                                            int32_t buf_size_bytes) __asm__("ctime_with_usec");

void ctime_with_usec_time32(const timeval_time32 *time_value, char *buf, int32_t buf_size_bytes) {
    if (refuse_short_buffer(buf, buf_size_bytes)) {
        return;
    }
    write_time_text(time_value->tv_sec, static_cast<uint32_t>(time_value->tv_usec), buf);
}
#else
// time_t has 64 bits by default: both names take the same struct timeval.
void ctime_with_usec(const struct timeval *time_value, char *buf, int32_t buf_size_bytes)
    __attribute__((alias("ctime_with_usec_time64")));
#endif

}  // extern "C"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
