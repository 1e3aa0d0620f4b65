/* A first program: a route line from two pool texts, an IPv6 address with
 * its zero run folded, and the hash of an interface name. */
#include <stdio.h>

#include "plovikutils.h"

int main(void) {
    static const ipv6_addr next_hop = {
        {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}};
    static const char name[] = "eth0";

    printf("%s via %s\n", ip_prefix_str(0x0A000000u, 8), ip_adj_str(0xC0A80001u, 0x1Fu));
    printf("next hop %s\n", ipv6_addr_str(&next_hop, 1));
    printf("bucket %u\n", (unsigned)(djb_hash(name, sizeof name - 1) % 64u));
    return 0;
}
