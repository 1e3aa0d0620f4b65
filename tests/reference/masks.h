// Plain bit-by-bit formulations of the netmask operations, written straight
// from their definitions. The tests and benchmarks measure the library's
// word-level versions against these.
#ifndef PLOVIKUTILS_TESTS_REFERENCE_MASKS_H
#define PLOVIKUTILS_TESTS_REFERENCE_MASKS_H

#include <cstdint>

namespace reference {

// 32 less the number of zero bits below the lowest one bit; 0 for 0.
inline std::uint8_t ip_masktobits(std::uint32_t mask) {
    if (mask == 0)
        return 0;
    unsigned t = 0;
    while (((mask >> t) & 1u) == 0) ++t;
    return static_cast<std::uint8_t>(32 - t);
}

// The n most significant bits set, one at a time; n from 0 to 32.
inline std::uint32_t ip_bitstomask(std::uint32_t n) {
    std::uint32_t mask = 0;
    for (std::uint32_t i = 0; i < n && i < 32; ++i) mask |= 0x80000000u >> i;
    return mask;
}

// From the top bit down: ones while they last, then nothing but zeros.
inline int ip_is_mask_contiguous(std::uint32_t mask) {
    if ((mask & 0x80000000u) == 0)
        return mask == 0 ? 1 : 0;
    int bit = 30;
    while (bit >= 0 && ((mask >> bit) & 1u) != 0) --bit;
    for (; bit >= 0; --bit)
        if (((mask >> bit) & 1u) != 0)
            return 0;
    return 1;
}

// Byte i/8, bit 0x80 >> (i % 8) for each of the first n bits.
inline void ipv6_bits_to_mask(std::uint32_t n, std::uint8_t out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = 0;
    for (std::uint32_t i = 0; i < n && i < 128; ++i)
        out[i / 8] = static_cast<std::uint8_t>(out[i / 8] | (0x80u >> (i % 8)));
}

// From bit 0x01 of byte 15 upwards, 128 less the zero bits passed before the
// first one bit; 0 when every bit is zero.
inline std::uint8_t ipv6_mask_to_bits(const std::uint8_t mask[16]) {
    unsigned t = 0;
    for (int byte = 15; byte >= 0; --byte)
        for (unsigned bit = 0; bit < 8; ++bit, ++t)
            if (((mask[byte] >> bit) & 1u) != 0)
                return static_cast<std::uint8_t>(128 - t);
    return 0;
}

}  // namespace reference

#endif  // PLOVIKUTILS_TESTS_REFERENCE_MASKS_H
