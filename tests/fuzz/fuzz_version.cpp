// Image version strings and flat-version tuples.
//
// img_ver_toi is compared with the scan written out here; its string sits
// in an exact-size heap block, either ended by a zero byte or cut off right
// after the last byte `bound` lets it examine, so reading one byte too far
// is caught by AddressSanitizer. img_ver_flat2tuple must fill exactly the
// five fields for 100 to 999 and write nothing otherwise.
#include "fuzz_support.h"

#include <cerrno>
#include <climits>

#include <plovikutils.h>

namespace {

bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

struct Scan {
    int32_t value;
    bool saturated;
};

// The scan as the rules give it, with no limit on the digits collected.
Scan reference_toi(const unsigned char *s, int32_t bound) {
    Scan r{0, false};
    if (bound < 1)
        return r;
    bool paren = false;
    uint64_t v = 0;
    for (int32_t i = 0; i < bound; ++i) {
        unsigned char c = s[i];
        if (is_digit(c)) {
            v = v * 10 + (c - '0');
            if (v > static_cast<uint64_t>(INT32_MAX)) {
                r.saturated = true;
                v = static_cast<uint64_t>(INT32_MAX) + 1;  // stays above the limit
            }
        }
        if (c == '\0')
            break;
        if (c == '(' || paren) {
            paren = true;
            if (is_digit(c))
                break;
        }
    }
    r.value = r.saturated ? INT32_MAX : static_cast<int32_t>(v);
    return r;
}

void check_toi(const uint8_t *text, size_t n, int32_t bound, bool terminated) {
    // Unterminated: the block ends right after the last byte `bound` allows.
    if (!terminated) {
        if (bound < 1 || static_cast<size_t>(bound) > n)
            bound = static_cast<int32_t>(n);
        n = static_cast<size_t>(bound > 0 ? bound : 0);
    }
    size_t block = terminated ? n + 1 : n;
    unsigned char *s = static_cast<unsigned char *>(std::malloc(block == 0 ? 1 : block));
    if (n != 0)
        std::memcpy(s, text, n);
    if (terminated)
        s[n] = '\0';

    Scan want = reference_toi(s, bound);
    errno = 0;
    int32_t got = img_ver_toi(reinterpret_cast<const char *>(s), bound);
    int err = errno;
    std::free(s);

    // Runs of more than 120 digits are the library's own choice: it takes
    // the value of all of them, as the reference does.
    FUZZ_CHECK(got >= 0);
    if (got != want.value) {
        std::fprintf(stderr, "img_ver_toi(bound %d): %d, expected %d\n", static_cast<int>(bound),
                     static_cast<int>(got), static_cast<int>(want.value));
        std::abort();
    }
    FUZZ_CHECK(err == (want.saturated ? ERANGE : 0));
}

void check_tuple(uint32_t flat) {
    struct {
        uint32_t before[4];
        img_ver_tuple t;
        uint32_t after[4];
    } g;
    static_assert(sizeof g == 13 * sizeof(uint32_t), "no padding");
    constexpr uint32_t mark = 0xDEADBEEFu;
    for (uint32_t &w : g.before) w = mark;
    for (uint32_t &w : g.after) w = mark;
    g.t = img_ver_tuple{mark, mark, mark, mark, mark};

    img_ver_flat2tuple(flat, &g.t);
    for (uint32_t w : g.before) FUZZ_CHECK(w == mark);
    for (uint32_t w : g.after) FUZZ_CHECK(w == mark);
    if (flat >= 100 && flat <= 999) {
        FUZZ_CHECK(g.t.major == flat / 100 && g.t.minor == flat / 10 % 10 &&
                   g.t.maint == flat % 10);
        FUZZ_CHECK(g.t.reserved1 == 0 && g.t.reserved2 == 0);
    } else {
        FUZZ_CHECK(g.t.major == mark && g.t.minor == mark && g.t.maint == mark &&
                   g.t.reserved1 == mark && g.t.reserved2 == mark);
    }
    img_ver_flat2tuple(flat, nullptr);  // writes nothing, and must not fault
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Reader in(data, size);
    uint8_t mode = in.u8();
    int32_t bound = in.i32();
    uint32_t flat = in.u32();
    // Mostly bounds that reach into the text, and flat versions near 100..999.
    if ((mode & 0x01) == 0)
        bound %= 160;
    if ((mode & 0x02) == 0)
        flat %= 1100;
    bool terminated = (mode & 0x04) == 0;
    size_t n = in.remaining();
    const uint8_t *text = data + (size - n);

    check_toi(text, n, bound, terminated);
    check_tuple(flat);
    FUZZ_CHECK(img_ver_toi(nullptr, 5) == 0);
    FUZZ_CHECK(img_ver_toi(nullptr, 0) == 0);
    return 0;
}
