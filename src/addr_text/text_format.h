// Digit conversion and buffer handling shared by the address texts.
//
// Every writer appends exactly the characters that printf would give for the
// matching conversion ("%d", "%u", "%x", "%02x") and returns the new end; none
// writes a NUL or touches a byte past the characters it returns, unless its
// comment says so. Tables are constexpr so nothing runs at load time.
#ifndef PLOVIKUTILS_ADDR_TEXT_TEXT_FORMAT_H
#define PLOVIKUTILS_ADDR_TEXT_TEXT_FORMAT_H

#include "byte_order.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plovikutils::detail {

// "00".."99": two decimal digits per table step halves the divisions.
constexpr std::array<char, 200> make_decimal_pairs() {
    std::array<char, 200> t{};
    for (unsigned i = 0; i < 100; ++i) {
        t[2 * i] = static_cast<char>('0' + i / 10);
        t[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return t;
}

// "00".."ff": a byte is two table characters, no nibble arithmetic.
constexpr std::array<char, 512> make_hex_pairs() {
    constexpr char digits[] = "0123456789abcdef";
    std::array<char, 512> t{};
    for (unsigned i = 0; i < 256; ++i) {
        t[2 * i] = digits[i >> 4];
        t[2 * i + 1] = digits[i & 15];
    }
    return t;
}

// Decimal text of each octet followed by "." and NUL-padded to four bytes,
// and its digit count: one 4-byte copy writes an octet and its separator, and
// the bytes after the digits are either wanted or written again later.
struct alignas(8) octet_text {
    char c[4];
    uint8_t len;
};

constexpr std::array<octet_text, 256> make_octet_texts() {
    std::array<octet_text, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned n = 0;
        if (i >= 100)
            t[i].c[n++] = static_cast<char>('0' + i / 100);
        if (i >= 10)
            t[i].c[n++] = static_cast<char>('0' + i / 10 % 10);
        t[i].c[n++] = static_cast<char>('0' + i % 10);
        t[i].len = static_cast<uint8_t>(n);
        t[i].c[n] = '.';
    }
    return t;
}

inline constexpr std::array<char, 200> decimal_pairs = make_decimal_pairs();
inline constexpr std::array<char, 512> hex_pairs = make_hex_pairs();
inline constexpr std::array<octet_text, 256> octet_texts = make_octet_texts();
inline constexpr char hex_digits[] = "0123456789abcdef";

// "%u" of an octet; may write 3 spare bytes past the returned end, which the
// caller must write again (a separator and at least one more character and
// the NUL).
inline char *put_octet_spare(char *p, unsigned octet) {
    const octet_text &t = octet_texts[octet & 255u];
    std::memcpy(p, t.c, 4);
    return p + t.len;
}

// "%u" of an octet and its NUL, nothing past the NUL: a 4-byte copy only for
// three digits, where the NUL then replaces its "."; else two bytes, then
// the NUL.
inline char *put_octet_end(char *p, unsigned octet) {
    const octet_text &t = octet_texts[octet & 255u];
    if (t.len == 3)
        std::memcpy(p, t.c, 4);
    else
        std::memcpy(p, t.c, 2);
    p[t.len] = '\0';
    return p + t.len;
}

// "%u." of an octet; may write 2 spare bytes past the returned end.
inline char *put_octet_dot(char *p, unsigned octet) {
    const octet_text &t = octet_texts[octet & 255u];
    std::memcpy(p, t.c, 4);
    return p + t.len + 1;
}

// "%d.%d.%d." of the three high octets, most significant first; may write 2
// spare bytes past the returned end.
inline char *put_ipv4_head(char *p, uint32_t addr) {
    p = put_octet_dot(p, addr >> 24);
    p = put_octet_dot(p, (addr >> 16) & 255u);
    return put_octet_dot(p, (addr >> 8) & 255u);
}

inline unsigned decimal_digits(uint32_t v) {
    unsigned n = 1;
    while (v >= 10000) {
        v /= 10000;
        n += 4;
    }
    if (v >= 10)
        ++n;
    if (v >= 100)
        ++n;
    if (v >= 1000)
        ++n;
    return n;
}

// "%u": the digit count is known first so the digits go straight to place.
inline char *put_u32_dec(char *p, uint32_t v) {
    if (v < 100) {
        // Prefix lengths: one table step, no digit count.
        if (v < 10) {
            *p = static_cast<char>('0' + v);
            return p + 1;
        }
        std::memcpy(p, &decimal_pairs[2 * v], 2);
        return p + 2;
    }
    char *end = p + decimal_digits(v);
    char *q = end;
    while (v >= 100) {
        const uint32_t r = v % 100;
        v /= 100;
        q -= 2;
        std::memcpy(q, &decimal_pairs[2 * r], 2);
    }
    if (v >= 10)
        std::memcpy(q - 2, &decimal_pairs[2 * v], 2);
    else
        q[-1] = static_cast<char>('0' + v);
    return end;
}

// "%d": the magnitude is taken in unsigned arithmetic so INT32_MIN is exact.
inline char *put_i32_dec(char *p, int32_t v) {
    uint32_t magnitude = static_cast<uint32_t>(v);
    if (v < 0) {
        *p++ = '-';
        magnitude = 0u - magnitude;
    }
    return put_u32_dec(p, magnitude);
}

inline unsigned hex_digit_count(uint32_t v) {
    return (35u - static_cast<unsigned>(std::countl_zero(v | 1u))) / 4;
}

// "%x": lower case, no leading zeros, "0" for zero. The digit count comes
// from the highest set bit; whole bytes then go two digits per table step.
inline char *put_u32_hex(char *p, uint32_t v) {
    char *end = p + hex_digit_count(v);
    char *q = end;
    while (q - p >= 2) {
        q -= 2;
        std::memcpy(q, &hex_pairs[2 * (v & 255u)], 2);
        v >>= 8;
    }
    if (q != p)
        *p = hex_digits[v & 15u];
    return end;
}

// "%02x" of a byte.
inline char *put_hex_byte(char *p, unsigned byte) {
    std::memcpy(p, &hex_pairs[2 * (byte & 255u)], 2);
    return p + 2;
}

// "%x" of the 16-bit group hi * 256 + lo, taken as its two bytes so the
// address is never read as a host-order integer.
inline char *put_group_hex(char *p, unsigned hi, unsigned lo) {
    if (hi != 0) {
        if (hi >= 16)
            p = put_hex_byte(p, hi);
        else
            *p++ = hex_digits[hi];
        return put_hex_byte(p, lo);
    }
    if (lo >= 16)
        return put_hex_byte(p, lo);
    *p++ = hex_digits[lo];
    return p;
}

// "%02x" of each byte as two characters in one 16-bit value, the first in the
// high byte, so a group's four digits are two table loads in a register.
constexpr std::array<uint16_t, 256> make_hex_pair_values() {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i)
        t[i] = static_cast<uint16_t>(hex_digits[i >> 4] << 8 | hex_digits[i & 15]);
    return t;
}

inline constexpr std::array<uint16_t, 256> hex_pair_values = make_hex_pair_values();

// The four characters of v, the first at the lowest address, on either byte order.
inline void store_chars(char *p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::little)
        v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

// "%x" of a 16-bit group as characters at the top of a 32-bit value, zero
// bytes below them, and their count: "%04x" from the table, shifted left by
// the leading zero digits that the highest set bit gives.
struct group_chars {
    uint32_t chars;
    unsigned len;
};

inline group_chars hex_group(uint32_t group) {
    const uint32_t all4 =
        static_cast<uint32_t>(hex_pair_values[group >> 8]) << 16 | hex_pair_values[group & 255u];
    // 16 to 31 leading zero bits for a nonzero 16-bit value: bits 2 and 3 of
    // the count are the leading zero digits.
    const unsigned zero_digits = (static_cast<unsigned>(std::countl_zero(group | 1u)) & 12u) / 4;
    return {all4 << (8 * zero_digits), 4 - zero_digits};
}

// "%x" of a 16-bit group and its NUL, nothing past the NUL: the 4-byte store
// only where the group has 3 or 4 digits, so that it ends at or before the NUL.
inline char *put_group_end(char *p, uint32_t group) {
    const group_chars g = hex_group(group);
    if (g.len >= 3) {
        store_chars(p, g.chars);
    } else {
        p[0] = static_cast<char>(g.chars >> 24);
        p[1] = static_cast<char>(g.chars >> 16);
    }
    p[g.len] = '\0';
    return p + g.len;
}

// "%x" and its NUL; adjacencies are mostly below 0x10000, one group's worth.
inline char *put_u32_hex_end(char *p, uint32_t v) {
    if (v < 0x10000u)
        return put_group_end(p, v);
    p = put_u32_hex(p, v);
    *p = '\0';
    return p;
}

// What snprintf(dst, size, "%s", text) leaves: at most size - 1 characters
// and a NUL, nothing written past them; nothing at all for size 0.
inline void copy_cut(char *dst, std::size_t size, const char *text, std::size_t len) {
    if (size == 0)
        return;
    if (len > size - 1)
        len = size - 1;
    std::memcpy(dst, text, len);
    dst[len] = '\0';
}

// A text that may not fit: straight into buf when size holds the longest
// text (Room bytes, its NUL included), else made in a local buffer and cut on
// the way. Out of line and cold: only unusual values and short buffers come
// here, and keeping them apart leaves the usual path without their registers
// and stack.
template <std::size_t Room, class Write>
[[gnu::noinline, gnu::cold]] char *write_long_or_cut(char *buf, std::size_t size, Write write) {
    if (size >= Room) {
        write(buf);
        return buf;
    }
    char text[Room];
    const char *end = write(text);
    copy_cut(buf, size, text, static_cast<std::size_t>(end - text));
    return buf;
}

// The caller-buffer contract, as snprintf(buf, size, "%s", text) of the text
// that `write` makes: `write(p)` writes the whole text and its NUL from p,
// nothing past the NUL, and returns the NUL's address. When the caller knows
// that the text fits (`fits`), it goes straight into buf.
template <std::size_t Room, class Write>
char *write_cut(char *buf, std::size_t size, bool fits, Write write) {
    if (fits) {
        write(buf);
        return buf;
    }
    return write_long_or_cut<Room>(buf, size, write);
}

}  // namespace plovikutils::detail

#endif  // PLOVIKUTILS_ADDR_TEXT_TEXT_FORMAT_H
