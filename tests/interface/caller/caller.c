/* A device process in miniature, built against an installed tree only.
 * It checks that calls reach the library and that the exported pool it reads
 * directly is the very object the library writes into. */
#include <stdio.h>
#include <string.h>
#include "plovikutils.h"

static int expect_text(const char *what, const char *got, const char *want) {
    if (strcmp(got, want) != 0) {
        fprintf(stderr, "%s: got \"%s\", want \"%s\"\n", what, got, want);
        return 1;
    }
    return 0;
}

int main(void) {
    int failures = 0;
    uint32_t before = ip_prefix_string_next;
    const char *prefix = ip_prefix_str(0x0A000000u, 8);
    const char *adj = ip_adj_str(0xC0A80101u, 0x1Fu);

    failures += expect_text("ip_prefix_str", prefix, "10.0.0.0/8");
    failures += expect_text("ip_adj_str", adj, "192.168.1.1:1f");
    if (prefix < ip_prefix_string || prefix >= ip_prefix_string + sizeof ip_prefix_string ||
        adj < ip_prefix_string || adj >= ip_prefix_string + sizeof ip_prefix_string) {
        fprintf(stderr, "the texts are not in the caller's view of ip_prefix_string\n");
        ++failures;
    }
    if ((uint32_t)(ip_prefix_string_next - before) != 2u) {
        fprintf(stderr, "ip_prefix_string_next moved by %u, not 2\n",
                (unsigned)(ip_prefix_string_next - before));
        ++failures;
    }
    printf("%s via %s\n", prefix, adj);
    return failures == 0 ? 0 : 1;
}
