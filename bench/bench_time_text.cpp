// The time text with TZ unset, as it usually is on a device, and with TZ set,
// beside the C library's own ctime under the same zone: on glibc both look
// at /etc/localtime on every call while TZ is unset, to take a changed zone
// at once, and read it only once while TZ names it.
#include "plovikutils.h"

#include <benchmark/benchmark.h>

#include <sys/time.h>

#include <cstdlib>
#include <ctime>

namespace {

// The zone each run uses: unset, the same file named through TZ, a zone
// with no file at all.
enum class zone { unset, localtime_file, utc };

void set_zone(zone z) {
    if (z == zone::unset) {
        unsetenv("TZ");
    } else {
        setenv("TZ", z == zone::localtime_file ? ":/etc/localtime" : "UTC", 1);
    }
    tzset();
}

void BM_ctime_with_usec(benchmark::State &state) {
    set_zone(static_cast<zone>(state.range(0)));
    timeval tv{1700000000, 123456};
    char text[PLOVIKUTILS_CTIME_USEC_SIZE];
    for (auto _ : state) {
        ctime_with_usec(&tv, text, sizeof text);
        benchmark::DoNotOptimize(text);
        ++tv.tv_sec;
    }
    unsetenv("TZ");
}

// The baseline: the C library's ctime, which keeps to the same rule.
void BM_ctime(benchmark::State &state) {
    set_zone(static_cast<zone>(state.range(0)));
    time_t seconds = 1700000000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::ctime(&seconds));
        ++seconds;
    }
    unsetenv("TZ");
}

#define ZONES ->ArgName("tz")->Arg(0)->Arg(1)->Arg(2)
BENCHMARK(BM_ctime_with_usec) ZONES;
BENCHMARK(BM_ctime) ZONES;

}  // namespace
