#include "plovikutils.h"
#include <cstdio>
extern "C" {
char ip_prefix_string[96];
uint32_t ip_prefix_string_next;
char *ip_prefix_str(ip_addr addr, int32_t len) {
    char *slot = ip_prefix_string + 24 * (ip_prefix_string_next++ % 4);
    std::snprintf(slot, 24, "%u.%u.%u.%u/%d", addr >> 24, (addr >> 16) & 255, (addr >> 8) & 255, addr & 255, len);
    return slot;
}
char *ip_adj_str(ip_addr addr, uint32_t adj) {
    char *slot = ip_prefix_string + 24 * (ip_prefix_string_next++ % 4);
    std::snprintf(slot, 24, "%u.%u.%u.%u:%x", addr >> 24, (addr >> 16) & 255, (addr >> 8) & 255, addr & 255, adj);
    return slot;
}
}
