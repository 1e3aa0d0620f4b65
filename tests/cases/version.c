/* Version numbers: img_ver_toi over the shared tables with errno left alone,
 * past 2147483647 with ERANGE, and img_ver_flat2tuple's splits and the
 * values it leaves alone. */
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "img_ver_cases.h"
#include "plovikutils.h"

/* A value the library never stores in errno. */
#define ERRNO_SENTINEL 7777

/* Runs each row twice over: once for the returned value, once for errno, which is reset before
   each call so a value left by an earlier row cannot pass. */
static void toi_table(const struct img_ver_toi_case *cases, size_t count) {
    char what[96];
    size_t i;
    for (i = 0; i < count; ++i) {
        int32_t got;
        snprintf(what, sizeof what, "img_ver_toi(\"%s\", %ld)", cases[i].version,
                 (long)cases[i].bound);
        errno = ERRNO_SENTINEL;
        got = img_ver_toi(cases[i].version, cases[i].bound);
        /* Both sides widen through int64_t, so a negative result such as -1 becomes
           0xFFFFFFFFFFFFFFFF on each and still compares equal. */
        check_value(what, (uint64_t)(int64_t)got, (uint64_t)(int64_t)cases[i].expected);
        check_value("errno after it", (uint64_t)errno, ERRNO_SENTINEL);
    }
}

void run_version(void) {
    /* The first is one past INT32_MAX; 2^32 and 2^64 would wrap to 0 in an unsigned accumulator of
       that width. 214748364 alone would fit, so the fourth saturates only if the 8 after the
       parenthesis counts. */
    static const char *const saturating[] = {"2147483648", "123456789012", "214748364(8",
                                             "4294967296", "18446744073709551616"};
    img_ver_tuple tuple, before;
    size_t i;
    toi_table(img_ver_toi_versions, sizeof img_ver_toi_versions / sizeof img_ver_toi_versions[0]);
    toi_table(img_ver_toi_bounds, sizeof img_ver_toi_bounds / sizeof img_ver_toi_bounds[0]);
    toi_table(img_ver_toi_largest, sizeof img_ver_toi_largest / sizeof img_ver_toi_largest[0]);
    for (i = 0; i < sizeof saturating / sizeof saturating[0]; ++i) {
        errno = ERRNO_SENTINEL;
        check_value(saturating[i], (uint64_t)img_ver_toi(saturating[i], 100), 2147483647);
        check_value("errno after it", (uint64_t)errno, ERANGE);
    }
    errno = ERRNO_SENTINEL;
    check_value("img_ver_toi of a null string", (uint64_t)img_ver_toi(NULL, 100), 0);
    check_value("errno after it", (uint64_t)errno, ERRNO_SENTINEL);

    for (i = 0; i < sizeof img_ver_tuple_cases / sizeof img_ver_tuple_cases[0]; ++i) {
        const struct img_ver_tuple_case *c = &img_ver_tuple_cases[i];
        /* The nonzero fill exposes a field the call leaves unwritten, the reserved ones included,
           which must come back as 0. */
        memset(&tuple, 0xA5, sizeof tuple);
        img_ver_flat2tuple(c->flat, &tuple);
        check_value("major", tuple.major, c->major);
        check_value("minor", tuple.minor, c->minor);
        check_value("maint", tuple.maint, c->maint);
        check_value("reserved", (uint64_t)tuple.reserved1 | tuple.reserved2, 0);
    }
    {
        /* 99 and 1000 sit just outside the range, and 1427 shares its last three digits with the
           valid 427. */
        static const uint32_t others[] = {0u, 99u, 1000u, 1427u, 0x80000000u, 0xFFFFFFFFu};
        for (i = 0; i < sizeof others / sizeof others[0]; ++i) {
            memset(&tuple, 0xA5, sizeof tuple);
            /* Copying bytes keeps any padding identical too, as the memcmp below needs. */
            memcpy(&before, &tuple, sizeof tuple);
            img_ver_flat2tuple(others[i], &tuple);
            check_value("img_ver_flat2tuple of a value outside 100..999",
                        memcmp(&tuple, &before, sizeof tuple) == 0, 1);
        }
        /* 427 is in range, so the range test cannot hide the null pointer; returning at all is the
           pass. */
        img_ver_flat2tuple(427, NULL);
    }
}
