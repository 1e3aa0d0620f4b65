// Image version strings to a flat version number, and a flat version to its
// tuple of digits.
#include "plovikutils.h"

#include <cctype>
#include <cerrno>
#include <cstdint>

namespace {

constexpr std::uint64_t flat_max = 2147483647u;

// Reads the character class of the byte as an unsigned value, so bytes above
// 127 are classified rather than passed to isdigit as negative numbers.
bool is_digit_byte(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

extern "C" {

int32_t img_ver_toi(const char *version, int32_t bound) {
    if (bound < 1 || version == nullptr) {
        return 0;
    }

    // The digits are accumulated as they are met instead of being gathered
    // into a text for strtol: no digit buffer can overflow, a run of any
    // length gives the value of all its digits, and the result saturates at
    // the device's 32-bit LONG_MAX on every host, whatever the width of long.
    std::uint64_t value = 0;
    bool saturated = false;
    bool paren_seen = false;

    for (int32_t i = 0; i < bound; ++i) {
        const char c = version[i];
        const bool digit = is_digit_byte(c);
        if (digit && !saturated) {
            value = value * 10u + static_cast<std::uint64_t>(c - '0');
            saturated = value > flat_max;
        }
        if (c == '\0') {
            break;
        }
        if (c == '(' || paren_seen) {
            paren_seen = true;
            if (digit) {
                break;
            }
        }
    }

    if (saturated) {
        // What a strtol with a 32-bit long reports for a value out of range.
        errno = ERANGE;
        return static_cast<int32_t>(flat_max);
    }
    return static_cast<int32_t>(value);
}

void img_ver_flat2tuple(uint32_t flat_version, img_ver_tuple *tuple) {
    if (flat_version < 100u || flat_version > 999u) {
        return;
    }
    if (tuple == nullptr) {
        return;
    }
    tuple->major = flat_version / 100u;
    tuple->minor = flat_version % 100u / 10u;
    tuple->maint = flat_version % 10u;
    tuple->reserved1 = 0u;
    tuple->reserved2 = 0u;
}

}  // extern "C"
