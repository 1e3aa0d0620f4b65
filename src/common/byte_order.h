// Big-endian loads and stores shared by the subsystems that read addresses,
// masks and record data as words. One definition for the whole library: an
// inline function defined twice with different bodies is one the linker may
// pick either copy of.
#ifndef PLOVIKUTILS_BYTE_ORDER_H
#define PLOVIKUTILS_BYTE_ORDER_H

#include <cstdint>

namespace plovikutils::detail {

// The four bytes at p as p[0] * 2^24 + p[1] * 2^16 + p[2] * 2^8 + p[3]
// whatever the host's byte order; compilers make it one load, byte-reversed
// where the host is little-endian.
inline std::uint32_t load_be32(const unsigned char *p) noexcept {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

// w into the four bytes at p, most significant first.
inline void store_be32(unsigned char *p, std::uint32_t w) noexcept {
    p[0] = static_cast<unsigned char>(w >> 24);
    p[1] = static_cast<unsigned char>(w >> 16);
    p[2] = static_cast<unsigned char>(w >> 8);
    p[3] = static_cast<unsigned char>(w);
}

}  // namespace plovikutils::detail

#endif
