// ctime_with_usec on arbitrary seconds, microseconds and buffer sizes.
//
// The buffer is an exact-size heap block between guard bytes. Whatever the
// size, nothing outside the first min(size, 32) bytes changes (nothing at
// all for sizes of 0 and below), and errno stays as it was. A size of 32 or
// more gives the calendar text of ctime with the microseconds set in (or the
// fixed text of question marks where ctime has no 24-character text, as for
// years past 9999); 1 to 31 gives the size message cut to fit, as snprintf
// cuts it.
#include "fuzz_support.h"

#include <cerrno>
#include <ctime>
#include <sys/time.h>

#include <plovikutils.h>

namespace {

constexpr size_t guard = 16;
constexpr size_t max_buffer = 128;  // sizes above this pass a 128-byte buffer
constexpr unsigned char fill = 0x5A;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("TZ", "UTC", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Reader in(data, size);
    uint8_t mode = in.u8();
    int64_t sec = static_cast<int64_t>(in.u64());
    int32_t usec = in.i32();
    int32_t buf_size = in.i32();
    // The device's seconds are 32-bit; wider ones reach the calendar's edges.
    if ((mode & 0x01) == 0)
        sec = static_cast<int32_t>(sec);
    if ((mode & 0x02) == 0)
        buf_size %= 80;

    size_t cap = buf_size <= 0                                ? 0
                 : static_cast<size_t>(buf_size) > max_buffer ? max_buffer
                                                              : static_cast<size_t>(buf_size);
    size_t block = guard + cap + guard;
    unsigned char *mem = static_cast<unsigned char *>(std::malloc(block));
    std::memset(mem, fill, block);
    char *buf = reinterpret_cast<char *>(mem + guard);

    timeval tv{};
    tv.tv_sec = static_cast<time_t>(sec);
    tv.tv_usec = static_cast<suseconds_t>(usec);  // as a 32-bit long would hold it
    errno = EDOM;                                 // any value; it must be left as it was
    ctime_with_usec(&tv, buf, buf_size);
    FUZZ_CHECK(errno == EDOM);

    size_t written = buf_size <= 0 ? 0 : buf_size < 32 ? static_cast<size_t>(buf_size) : 32;
    for (size_t i = 0; i < block; ++i)
        if (i < guard || i >= guard + written)
            FUZZ_CHECK(mem[i] == fill);

    if (buf_size >= 1 && buf_size < 32) {
        char want[32];
        std::snprintf(want, static_cast<size_t>(buf_size),
                      "%d > %d=buf_size_bytes given to ctime_with_usec", 32,
                      static_cast<int>(buf_size));
        FUZZ_CHECK(std::memcmp(buf, want, written) == 0);
    } else if (buf_size >= 32) {
        time_t t = tv.tv_sec;
        const char *ct = std::ctime(&t);
        char want[32] = "??? ??? ?? ??:??:??.?????? ????";  // no calendar text to show
        if (ct != nullptr && std::strlen(ct) == 25 && ct[24] == '\n') {
            std::memcpy(want, ct, 19);
            char usec_text[8];
            std::snprintf(usec_text, sizeof usec_text, ".%06lu",
                          static_cast<unsigned long>(static_cast<uint32_t>(usec)));
            std::memcpy(want + 19, usec_text, 7);
            std::memcpy(want + 26, ct + 19, 5);
            want[31] = '\0';
        }
        if (std::memcmp(buf, want, 32) != 0) {
            std::fprintf(stderr, "ctime_with_usec: \"%.32s\", expected \"%s\"\n", buf, want);
            std::abort();
        }
    }
    std::free(mem);
    return 0;
}
