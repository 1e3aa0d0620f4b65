// MAC address text, in the caller's buffer or in the rotating MAC pool, and
// the all-zero MAC test.
#include "plovikutils.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text_format.h"

namespace {

using plovikutils::detail::put_hex_byte;
using plovikutils::detail::write_cut;

constexpr std::size_t slot_size = PLOVIKUTILS_MAC_TEXT_SLOT_SIZE;
constexpr uint32_t slot_mask = PLOVIKUTILS_MAC_TEXT_SLOTS - 1;
static_assert((PLOVIKUTILS_MAC_TEXT_SLOTS & slot_mask) == 0, "slot count must be a power of two");
static_assert(slot_size >= PLOVIKUTILS_MAC_ADDR_STR_SIZE,
              "a MAC text is 14 characters and its NUL");

// A null MAC gives the empty text.
char *mac_text(char *buf, std::size_t size, const mac_addr *mac) {
    const bool fits = size >= PLOVIKUTILS_MAC_ADDR_STR_SIZE;
    return write_cut<PLOVIKUTILS_MAC_ADDR_STR_SIZE>(buf, size, fits, [=](char *p) {
        if (mac != nullptr) {
            // All six bytes are read before the first character is stored: a
            // char store may alias them, so a byte read after one would wait
            // for it, a chain of loads and stores that an in-order core runs
            // one after another.
            std::array<uint8_t, sizeof mac->bytes> b;
            std::memcpy(b.data(), mac->bytes, b.size());
            p = put_hex_byte(p, b[0]);
            p = put_hex_byte(p, b[1]);
            *p++ = '.';
            p = put_hex_byte(p, b[2]);
            p = put_hex_byte(p, b[3]);
            *p++ = '.';
            p = put_hex_byte(p, b[4]);
            p = put_hex_byte(p, b[5]);
        }
        *p = '\0';
        return p;
    });
}

}  // namespace

extern "C" {

char mac_addr_string[64];
uint32_t mac_addr_string_next;

char *mac_addr_str_r(const mac_addr *mac, char *buf, size_t size) {
    return mac_text(buf, size, mac);
}

// A null MAC still uses up its slot, as every call does.
char *mac_addr_str(const mac_addr *mac) {
    const uint32_t n = mac_addr_string_next;
    mac_addr_string_next = n + 1;
    return mac_text(mac_addr_string + slot_size * (n & slot_mask), slot_size, mac);
}

int is_null_mac(const mac_addr *mac) {
    static constexpr uint8_t zero[sizeof mac->bytes] = {};
    if (mac == nullptr)
        return 0;
    return std::memcmp(mac->bytes, zero, sizeof zero) == 0 ? 1 : 0;
}

}  // extern "C"
