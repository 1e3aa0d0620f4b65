// The text ctime_with_usec gives in UTC, made by hand from gmtime_r's fields
// without ctime or strftime. gmtime_r keeps to the caller's storage, so any
// number of threads may build texts at once.
#ifndef PLOVIKUTILS_TESTS_REFERENCE_TIME_TEXT_H
#define PLOVIKUTILS_TESTS_REFERENCE_TIME_TEXT_H

#include <cstdint>
#include <ctime>
#include <string>

namespace reference {

inline std::string time_text(time_t seconds, uint32_t usec) {
    static const char *const weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm;
    if (gmtime_r(&seconds, &tm) == nullptr) {
        return "gmtime_r failed";
    }
    // The first six digits of the decimal value, padded to six with zeros.
    std::string digits = std::to_string(usec);
    if (digits.size() < 6) {
        digits.insert(0, 6 - digits.size(), '0');
    }
    digits.resize(6);

    std::string text;
    text += weekdays[tm.tm_wday];
    text += ' ';
    text += months[tm.tm_mon];
    text += ' ';
    text += tm.tm_mday < 10 ? ' ' : static_cast<char>('0' + tm.tm_mday / 10);
    text += static_cast<char>('0' + tm.tm_mday % 10);
    for (int field : {tm.tm_hour, tm.tm_min, tm.tm_sec}) {
        text += ' ';
        text += static_cast<char>('0' + field / 10);
        text += static_cast<char>('0' + field % 10);
    }
    text[13] = ':';
    text[16] = ':';
    text += '.';
    text += digits;
    text += ' ';
    text += std::to_string(static_cast<long long>(tm.tm_year) + 1900);
    return text;
}

}  // namespace reference

#endif  // PLOVIKUTILS_TESTS_REFERENCE_TIME_TEXT_H
