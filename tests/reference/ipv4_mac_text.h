// IPv4 address, prefix and adjacency texts and the MAC text, as snprintf of
// each text's format gives them. One form for both uses: a pool slot is a
// buffer of the slot's size, written from its start.
#ifndef PLOVIKUTILS_TESTS_REFERENCE_IPV4_MAC_TEXT_H
#define PLOVIKUTILS_TESTS_REFERENCE_IPV4_MAC_TEXT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace reference {

inline constexpr std::size_t ip_text_slot_size = 24;
inline constexpr std::size_t mac_text_slot_size = 16;

// Octet of the address `shift` bits up, most significant first at 24.
inline int octet(uint32_t addr, int shift) {
    return static_cast<int>((addr >> shift) % 256);
}

// Each writes at most size - 1 characters and a NUL into buf, nothing for a
// size of 0, and returns what snprintf returns.
inline int ip_addr_text(char *buf, std::size_t size, uint32_t addr) {
    return std::snprintf(buf, size, "%d.%d.%d.%d", octet(addr, 24), octet(addr, 16), octet(addr, 8),
                         octet(addr, 0));
}

inline int ip_prefix_text(char *buf, std::size_t size, uint32_t addr, int32_t prefix_len) {
    return std::snprintf(buf, size, "%d.%d.%d.%d/%d", octet(addr, 24), octet(addr, 16),
                         octet(addr, 8), octet(addr, 0), static_cast<int>(prefix_len));
}

inline int ip_adj_text(char *buf, std::size_t size, uint32_t addr, uint32_t adjacency) {
    return std::snprintf(buf, size, "%d.%d.%d.%d:%x", octet(addr, 24), octet(addr, 16),
                         octet(addr, 8), octet(addr, 0), static_cast<unsigned>(adjacency));
}

// The six bytes in transmission order; null bytes give the empty text, as the
// library writes for a null MAC.
inline int mac_text(char *buf, std::size_t size, const uint8_t *b) {
    if (b == nullptr)
        return std::snprintf(buf, size, "%s", "");
    return std::snprintf(buf, size, "%02x%02x.%02x%02x.%02x%02x", b[0], b[1], b[2], b[3], b[4],
                         b[5]);
}

}  // namespace reference

#endif  // PLOVIKUTILS_TESTS_REFERENCE_IPV4_MAC_TEXT_H
