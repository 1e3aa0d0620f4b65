// Digit conversion and buffer handling shared by the address texts.
//
// Every writer appends exactly the characters that printf would give for the
// matching conversion ("%d", "%u", "%x", "%02x") and returns the new end. The
// ones named *_end add a NUL and return its address; the ones named *_spillN
// may store N bytes past the end they return, which the caller must write
// again; no other writer stores past the end it returns. Tables are constexpr
// so nothing runs at load time.
#ifndef PLOVIKUTILS_ADDR_TEXT_TEXT_FORMAT_H
#define PLOVIKUTILS_ADDR_TEXT_TEXT_FORMAT_H

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace plovikutils::detail {

inline constexpr char hex_digits[] = "0123456789abcdef";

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
    std::array<char, 512> t{};
    for (unsigned i = 0; i < 256; ++i) {
        t[2 * i] = hex_digits[i >> 4];
        t[2 * i + 1] = hex_digits[i & 15];
    }
    return t;
}

// Decimal text of each octet followed by "." and NUL-padded to four bytes,
// and its digit count, so that an octet and its separator are at most two
// copies of fixed size.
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

// "%u." of an octet, exact: a 4-byte copy for three digits and their ".", a
// 2-byte copy for one digit and its ".", and for two digits their copy and
// then the ".".
inline char *put_octet_dot(char *p, unsigned octet) {
    const octet_text &t = octet_texts[octet & 255u];
    if (t.len == 3) {
        std::memcpy(p, t.c, 4);
    } else {
        std::memcpy(p, t.c, 2);
        if (t.len == 2)
            p[2] = '.';
    }
    return p + t.len + 1;
}

// "%u." of an octet as one 4-byte copy, which may store 2 bytes past the end
// it returns: on the device an IPv4 text costs 8 to 21% more instructions
// with the branch on the digit count that put_octet_dot takes to be exact.
inline char *put_octet_dot_spill2(char *p, unsigned octet) {
    const octet_text &t = octet_texts[octet & 255u];
    std::memcpy(p, t.c, 4);
    return p + t.len + 1;
}

// "%u.%u.%u." of the three high octets, most significant first; may store 2
// bytes past the end it returns, as each octet's copy covers what the one
// before it stored past its own.
inline char *put_ipv4_head_spill2(char *p, uint32_t addr) {
    p = put_octet_dot_spill2(p, addr >> 24);
    p = put_octet_dot_spill2(p, (addr >> 16) & 255u);
    return put_octet_dot_spill2(p, (addr >> 8) & 255u);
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

// "%x" and its NUL; adjacencies are mostly below 0x10000, one group's worth.
inline char *put_u32_hex_end(char *p, uint32_t v) {
    p = v < 0x10000u ? put_group_hex(p, v >> 8, v & 255u) : put_u32_hex(p, v);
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
