// Calendar text of a time value with its microseconds set in after the
// seconds: "Tue Nov 14 22:13:20.123456 2023".
#include "plovikutils.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr int32_t text_size = PLOVIKUTILS_CTIME_USEC_SIZE;

// Written whole when ctime gives no text, or a text that does not fit the
// layout (years before 1000 or after 9999): one fixed text of 31 characters
// for every such time, the microseconds left out as well.
constexpr char unknown_time[text_size] = "??? ??? ?? ??:??:??.?????? ????";
static_assert(sizeof unknown_time == 32 && unknown_time[31] == '\0');

// ctime's text is 24 characters and a newline for the years 1000 to 9999.
// The scan stops at the first zero byte, so a shorter text is never read
// beyond its end.
bool is_calendar_text(const char *text) {
    if (text == nullptr) {
        return false;
    }
    for (int i = 0; i < 24; ++i) {
        if (text[i] == '\0' || text[i] == '\n') {
            return false;
        }
    }
    return text[24] == '\n' && text[25] == '\0';
}

}  // namespace

// Both snprintf calls below cut their output on purpose: the size message
// never fits a buffer below 32 bytes, and the microseconds keep only their
// first six digits. Only gcc has this warning; clang would reject its name.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

extern "C" {

void ctime_with_usec(const struct timeval *time_value, char *buf,
                     int32_t buf_size_bytes) {
    if (buf_size_bytes < text_size) {
        // A negative size gives no bound that snprintf could keep to.
        if (buf_size_bytes < 0) {
            return;
        }
        std::snprintf(buf, static_cast<std::size_t>(buf_size_bytes),
                      "%d > %d=buf_size_bytes given to ctime_with_usec",
                      text_size, buf_size_bytes);
        return;
    }

    // localtime may leave errno set (a missing zone file, an overflowing
    // year); this function reports nothing through errno.
    const int saved_errno = errno;
    const char *calendar = std::ctime(&time_value->tv_sec);
    const bool usable = is_calendar_text(calendar);
    errno = saved_errno;

    if (!usable) {
        std::memcpy(buf, unknown_time, sizeof unknown_time);
        return;
    }

    // "Www Mmm dd hh:mm:ss", then " yyyy" moved right to leave room for the
    // seven characters of the microseconds; the newline is dropped.
    char text[text_size];
    std::memcpy(text, calendar, 19);
    std::memcpy(text + 26, calendar + 19, 5);
    text[31] = '\0';

    // The device's field is 32 bits wide; reading only those keeps the text
    // the same on hosts where tv_usec is wider.
    const auto usec = static_cast<uint32_t>(time_value->tv_usec);
    char usec_text[8];
    std::snprintf(usec_text, sizeof usec_text, ".%06lu",
                  static_cast<unsigned long>(usec));
    std::memcpy(text + 19, usec_text, 7);

    std::memcpy(buf, text, sizeof text);
}

}  // extern "C"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
