// MAC address text, in the caller's buffer or in the rotating MAC pool, and
// the all-zero MAC test.
#include "plovikutils.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text_format.h"

namespace {

using plovikutils::detail::hex_pairs;
using plovikutils::detail::write_cut;

// "%02x" of each byte as the value of its two characters, the first one
// high: two of them make the word that stores four characters in order.
constexpr std::array<uint16_t, 256> hex_pair_values = [] {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < t.size(); ++i) {
        t[i] = static_cast<uint16_t>(static_cast<unsigned char>(hex_pairs[2 * i]) << 8 |
                                     static_cast<unsigned char>(hex_pairs[2 * i + 1]));
    }
    return t;
}();

uint32_t hex_pair_be(uint32_t byte) {
    return hex_pair_values[byte & 255u];
}

constexpr std::size_t slot_size = PLOVIKUTILS_MAC_TEXT_SLOT_SIZE;
constexpr uint32_t slot_mask = PLOVIKUTILS_MAC_TEXT_SLOTS - 1;
static_assert((PLOVIKUTILS_MAC_TEXT_SLOTS & slot_mask) == 0, "slot count must be a power of two");
static_assert(slot_size >= PLOVIKUTILS_MAC_ADDR_STR_SIZE,
              "a MAC text is 14 characters and its NUL");

// The six bytes as three pairs, each the first byte high. They are read
// before any character is stored, and in the pool form before the counter
// is: a store may alias them, so a byte read after one would wait for it.
struct mac_pairs {
    uint32_t w0, w1, w2;
};

mac_pairs read_pairs(const mac_addr *mac) {
    const uint8_t *b = mac->bytes;
    return {uint32_t{b[0]} << 8 | b[1], uint32_t{b[2]} << 8 | b[3], uint32_t{b[4]} << 8 | b[5]};
}

// w into the four bytes at p, most significant first, as one store even
// where the store before it overlaps.
void store_word_be(unsigned char *p, uint32_t w) {
    if constexpr (std::endian::native == std::endian::little)
        w = __builtin_bswap32(w);
    std::memcpy(p, &w, sizeof w);
}

// "aabb.ccdd.eeff" and its NUL as four word stores, at 0, 4, 8 and 11 (the
// last two both store byte 11, the same character), where three words with
// the "."s and the NUL stored apart take six: the 440 and the G3 issue a
// load or store every other cycle at most (mac_addr_str on the 440 model:
// 77 cycles against 80, on the G3's 59.5 against 61.5, for 4 instructions
// more). Returns the NUL's address.
char *put_mac(char *p, mac_pairs m) {
    const uint32_t h0 = hex_pair_be(m.w0 >> 8), h1 = hex_pair_be(m.w0 & 255u);
    const uint32_t h2 = hex_pair_be(m.w1 >> 8), h3 = hex_pair_be(m.w1 & 255u);
    const uint32_t h4 = hex_pair_be(m.w2 >> 8), h5 = hex_pair_be(m.w2 & 255u);
    unsigned char *u = reinterpret_cast<unsigned char *>(p);
    store_word_be(u, h0 << 16 | h1);
    store_word_be(u + 4, uint32_t{'.'} << 24 | h2 << 8 | h3 >> 8);
    store_word_be(u + 8, h3 << 24 | uint32_t{'.'} << 16 | h4);
    store_word_be(u + 11, h4 << 24 | h5 << 8);
    return p + 14;
}

// A null MAC gives the empty text, and a short buffer the text cut. Out of
// line and with the caller-buffer form's own arguments, so that its usual
// path reaches here by one jump and keeps none of this.
[[gnu::noinline, gnu::cold]] char *mac_text_unusual(const mac_addr *mac, char *buf,
                                                    std::size_t size) {
    const bool fits = size >= PLOVIKUTILS_MAC_ADDR_STR_SIZE;
    return write_cut<PLOVIKUTILS_MAC_ADDR_STR_SIZE>(buf, size, fits, [=](char *p) {
        if (mac == nullptr) {
            *p = '\0';
            return p;
        }
        return put_mac(p, read_pairs(mac));
    });
}

// A null MAC still uses up its slot, as every call does: the empty text.
[[gnu::noinline, gnu::cold]] char *null_mac_slot() {
    const uint32_t n = mac_addr_string_next;
    mac_addr_string_next = n + 1;
    char *slot = mac_addr_string + slot_size * (n & slot_mask);
    *slot = '\0';
    return slot;
}

}  // namespace

extern "C" {

char mac_addr_string[64];
uint32_t mac_addr_string_next;

char *mac_addr_str_r(const mac_addr *mac, char *buf, size_t size) {
    if (mac == nullptr || size < PLOVIKUTILS_MAC_ADDR_STR_SIZE)
        return mac_text_unusual(mac, buf, size);
    put_mac(buf, read_pairs(mac));
    return buf;
}

// The null MAC is tested first, so that the bytes are read at once, while
// the counter and the pool's address come through the GOT.
char *mac_addr_str(const mac_addr *mac) {
    if (mac == nullptr)
        return null_mac_slot();
    const mac_pairs m = read_pairs(mac);
    const uint32_t n = mac_addr_string_next;
    mac_addr_string_next = n + 1;
    char *slot = mac_addr_string + slot_size * (n & slot_mask);
    put_mac(slot, m);
    return slot;
}

int is_null_mac(const mac_addr *mac) {
    static constexpr uint8_t zero[sizeof mac->bytes] = {};
    if (mac == nullptr)
        return 0;
    return std::memcmp(mac->bytes, zero, sizeof zero) == 0 ? 1 : 0;
}

}  // extern "C"
