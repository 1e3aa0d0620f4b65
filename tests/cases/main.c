/* Every family's behaviour against tables of cases, in C alone, so that it
 * runs against any C library the library is built for, musl included, where
 * no GoogleTest program can be built. Usage: family_cases <family>. */
#include <stdio.h>
#include <string.h>

#include "check.h"

int check_failures;

void check_text(const char *what, const char *got, const char *want) {
    if (got == NULL || strcmp(got, want) != 0) {
        printf("%s gave \"%s\", not \"%s\"\n", what, got ? got : "(null)", want);
        ++check_failures;
    }
}

void check_value(const char *what, uint64_t got, uint64_t want) {
    if (got != want) {
        printf("%s gave %llu (0x%llx), not %llu (0x%llx)\n", what, (unsigned long long)got,
               (unsigned long long)got, (unsigned long long)want, (unsigned long long)want);
        ++check_failures;
    }
}

static const struct {
    const char *name;
    void (*run)(void);
} families[] = {
    {"ipv4_mac_text", run_ipv4_mac_text},
    {"ipv6_text", run_ipv6_text},
    {"netmasks", run_netmasks},
    {"ipv6_ops", run_ipv6_ops},
    {"hashes", run_hashes},
    {"list", run_list},
    {"capture", run_capture},
    {"version", run_version},
    {"time_text", run_time_text},
    {"time_zones", run_time_zones},
};

int main(int argc, char **argv) {
    size_t i;
    if (argc != 2) {
        fprintf(stderr, "usage: %s <family>\n", argv[0]);
        return 2;
    }
    for (i = 0; i < sizeof families / sizeof families[0]; ++i) {
        if (strcmp(argv[1], families[i].name) == 0) {
            families[i].run();
            printf("%s: %d failed\n", argv[1], check_failures);
            return check_failures == 0 ? 0 : 1;
        }
    }
    fprintf(stderr, "no family %s\n", argv[1]);
    return 2;
}
