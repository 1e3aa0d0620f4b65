/* ctime_with_usec: known texts in UTC and the microseconds' digits, the size
 * message for short buffers, and the text in a handful of zones against the
 * C library's own ctime of the same seconds, byte for byte with the
 * microseconds set in. The zones are POSIX TZ rules, which need no zone
 * files, so this runs in any fresh root. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/time.h>
#include <time.h>

#include "check.h"
#include "plovikutils.h"

static void set_zone(const char *tz) {
    setenv("TZ", tz, 1);
    tzset();
}

static void text_of(time_t seconds, long usec, char out[PLOVIKUTILS_CTIME_USEC_SIZE]) {
    struct timeval tv;
    tv.tv_sec = seconds;
    tv.tv_usec = usec;
    ctime_with_usec(&tv, out, PLOVIKUTILS_CTIME_USEC_SIZE);
}

static void known_texts(void) {
    static const struct {
        const char *zone;
        long long seconds;
        long usec;
        const char *text;
    } cases[] = {
        {"UTC0", 0, 0, "Thu Jan  1 00:00:00.000000 1970"},
        {"UTC0", 1700000000, 123456, "Tue Nov 14 22:13:20.123456 2023"},
        {"UTC0", -1, 654321, "Wed Dec 31 23:59:59.654321 1969"},
        {"UTC0", 2147483647, 999999, "Tue Jan 19 03:14:07.999999 2038"},
        {"UTC0", -2147483647 - 1, 1, "Fri Dec 13 20:45:52.000001 1901"},
        {"UTC0", 951782400, 500000, "Tue Feb 29 00:00:00.500000 2000"},
        {"UTC0", 0, 7, "Thu Jan  1 00:00:00.000007 1970"},
        {"UTC0", 0, 1234567, "Thu Jan  1 00:00:00.123456 1970"},
        {"UTC0", 0, 999999999, "Thu Jan  1 00:00:00.999999 1970"},
        {"JST-9", 0, 0, "Thu Jan  1 09:00:00.000000 1970"},
        {"<+1345>-13:45", 1700000000, 42, "Wed Nov 15 11:58:20.000042 2023"},
        {"NST3:30NDT,M3.2.0,M11.1.0", 1689000000, 1, "Mon Jul 10 12:10:00.000001 2023"},
        {"EST5EDT,M3.2.0,M11.1.0", 1699162200, 0, "Sun Nov  5 01:30:00.000000 2023"},
        {"EST5EDT,M3.2.0,M11.1.0", 1699165800, 0, "Sun Nov  5 01:30:00.000000 2023"},
    };
    char text[PLOVIKUTILS_CTIME_USEC_SIZE];
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        if (sizeof(time_t) < 8 &&
            (cases[i].seconds > 2147483647 || cases[i].seconds < -2147483647 - 1)) {
            continue;
        }
        set_zone(cases[i].zone);
        text_of((time_t)cases[i].seconds, cases[i].usec, text);
        check_text(cases[i].zone, text, cases[i].text);
    }
}

static void short_buffers(void) {
    static const struct {
        int32_t size;
        const char *text;
    } cases[] = {
        {31, "32 > 31=buf_size_bytes given t"},
        {10, "32 > 10=b"},
        {1, ""},
    };
    char buf[40];
    struct timeval tv;
    size_t i;
    tv.tv_sec = 0;
    tv.tv_usec = 0;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        memset(buf, '#', sizeof buf);
        ctime_with_usec(&tv, buf, cases[i].size);
        check_text("ctime_with_usec into a short buffer", buf, cases[i].text);
        check_value("bytes past the size untouched", buf[cases[i].size] == '#', 1);
    }
    memset(buf, '#', sizeof buf);
    ctime_with_usec(&tv, buf, 0);
    ctime_with_usec(&tv, buf, -5);
    check_value("nothing written for sizes 0 and -5", buf[0] == '#', 1);
}

void run_time_text(void) {
    known_texts();
    short_buffers();
}

/* ctime's text of the seconds, with the microseconds after the seconds of
 * the clock: what ctime_with_usec must give byte for byte. A year ctime does
 * not write in 4 characters (10000, east of UTC at the last second of 9999)
 * gives the fixed text instead; ctime is not asked there, as its buffer of
 * 26 bytes has no room (musl's stops the program). */
static void ctime_and_usec(time_t seconds, long usec, char *out, size_t size) {
    char plain[64];
    struct tm local;
    if (localtime_r(&seconds, &local) == NULL) {
        snprintf(out, size, "localtime_r failed");
        return;
    }
    if (local.tm_year + 1900 > 9999 || local.tm_year + 1900 < 1000) {
        snprintf(out, size, "??? ??? ?? ??:??:??.?????? ????");
        return;
    }
    if (ctime_r(&seconds, plain) == NULL || strlen(plain) != 25) {
        snprintf(out, size, "ctime_r failed");
        return;
    }
    snprintf(out, size, "%.19s.%06ld%.5s", plain, usec, plain + 19);
}

void run_time_zones(void) {
    static const char *const zones[] = {
        "UTC0",          "EST5EDT,M3.2.0,M11.1.0",     "JST-9",  "NST3:30NDT,M3.2.0,M11.1.0",
        "<+1345>-13:45", "CET-1CEST,M3.5.0,M10.5.0/3", "<-03>3",
    };
    /* Both sides of each change of the year, the turns of 2038 and 1901, the
     * leap day, and an hour that occurs twice. */
    static const long long seconds[] = {
        0,          -1,         1700000000, 1689000000, 2147483647,   -2147483647 - 1,
        951782400,  1678604399, 1678604400, 1699162200, 1699165800,   1699167600,
        1679792399, 1679792400, 1698541199, 1698541200, 4102444800LL, 253402300799LL,
    };
    static const long usecs[] = {0, 1, 999999, 500000};
    char got[PLOVIKUTILS_CTIME_USEC_SIZE], want[64], what[96];
    size_t z, s;
    for (z = 0; z < sizeof zones / sizeof zones[0]; ++z) {
        set_zone(zones[z]);
        for (s = 0; s < sizeof seconds / sizeof seconds[0]; ++s) {
            const long usec = usecs[s % (sizeof usecs / sizeof usecs[0])];
            time_t t;
            if (sizeof(time_t) < 8 && (seconds[s] > 2147483647 || seconds[s] < -2147483647 - 1)) {
                continue;
            }
            t = (time_t)seconds[s];
            text_of(t, usec, got);
            ctime_and_usec(t, usec, want, sizeof want);
            snprintf(what, sizeof what, "TZ=%s, %lld s", zones[z], seconds[s]);
            check_text(what, got, want);
        }
    }
}
