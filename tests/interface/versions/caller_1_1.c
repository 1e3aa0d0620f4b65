/* A program of the 1.1.0 release: it uses a name that 1.1.0 added, so its
 * link records the need for PLOVIKUTILS_1.1, and a library of 1.0.0 must
 * refuse it at load rather than fail at the first call. */
#include <stdio.h>
#include <string.h>

#include "plovikutils.h"

int main(void) {
    char text[PLOVIKUTILS_IP_PREFIX_STR_SIZE];
    const char *got = ip_prefix_str_r(0x0A000000u, 8, text, sizeof text);
    if (strcmp(got, "10.0.0.0/8") != 0) {
        fprintf(stderr, "ip_prefix_str_r gave \"%s\"\n", got);
        return 1;
    }
    puts(got);
    return 0;
}
