/*
 * Example caller: prints route lines the way a forwarding process does on a
 * show command. Each text comes from a rotating pool, so the texts of one
 * line are all made before the one printf that uses them, and no line takes
 * more texts from a pool than it has slots.
 */
#include <stdio.h>

#include "plovikutils.h"

static void show_ipv4_route(ip_addr prefix, int32_t prefix_len, ip_addr next_hop,
                            uint32_t adjacency) {
    const char *dest = ip_prefix_str(prefix, prefix_len);
    const char *via = ip_adj_str(next_hop, adjacency);
    printf("ipv4 %-20s via %s\n", dest, via);
}

static void show_ipv6_route(const ipv6_addr *prefix, int32_t prefix_len, const ipv6_addr *next_hop,
                            uint32_t adjacency) {
    const char *dest = ipv6_prefix_str(prefix, prefix_len, 1);
    const char *via = ipv6_adj_str(next_hop, adjacency);
    printf("ipv6 %-20s via %s\n", dest, via);
}

int main(void) {
    /* 2001:db8:10::/48 via fe80::202:b3ff:fe1e:8329, bytes in network order. */
    static const ipv6_addr v6_prefix = {
        {0x20, 0x01, 0x0d, 0xb8, 0x00, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
    static const ipv6_addr v6_next_hop = {
        {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0x02, 0x02, 0xb3, 0xff, 0xfe, 0x1e, 0x83, 0x29}};
    static const mac_addr next_hop_mac = {{0x02, 0x02, 0xb3, 0x1e, 0x83, 0x29}};
    static const mac_addr unresolved = {{0, 0, 0, 0, 0, 0}};

    show_ipv4_route(0x0A000000u, 8, 0xC0A80001u, 0x1Fu);     /* 10.0.0.0/8 */
    show_ipv4_route(0xC6336400u, 24, 0xC0A80002u, 0x10002u); /* 198.51.100.0/24 */
    show_ipv6_route(&v6_prefix, 48, &v6_next_hop, 0x2Au);

    printf("adjacency %s mac %s%s\n", ip_addr_str(0xC0A80001u), mac_addr_str(&next_hop_mac),
           is_null_mac(&next_hop_mac) ? " (unresolved)" : "");
    printf("adjacency %s mac %s%s\n", ip_addr_str(0xC0A80003u), mac_addr_str(&unresolved),
           is_null_mac(&unresolved) ? " (unresolved)" : "");
    return 0;
}
