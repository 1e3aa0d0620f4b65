// IPv6 address, prefix and adjacency texts in the rotating IPv6 pool.
#include "plovikutils.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text_format.h"

namespace {

using namespace plovikutils::detail;

constexpr std::size_t slot_size = PLOVIKUTILS_IPV6_TEXT_SLOT_SIZE;
constexpr uint32_t slot_mask = PLOVIKUTILS_IPV6_TEXT_SLOTS - 1;
static_assert((PLOVIKUTILS_IPV6_TEXT_SLOTS & slot_mask) == 0, "slot count must be a power of two");
static_assert(slot_size >= 40, "an address text is at most 39 characters and its NUL");

// The zero run that begins at byte `start` is compressed unless a later run
// of zero bytes is longer. Runs are counted in bytes, so a run may take in
// the zero half of a neighbouring nonzero group; the scan stops as soon as a
// later run outgrows the first one.
bool run_is_longest(const uint8_t *b, unsigned start)
{
    unsigned i = start;
    while (i < 16 && b[i] == 0)
        ++i;
    const unsigned first = i - start;
    unsigned run = 0;
    for (; i < 16; ++i) {
        if (b[i] != 0)
            run = 0;
        else if (++run > first)
            return false;
    }
    return true;
}

char *put_group(char *p, const uint8_t *b, unsigned k)
{
    p = put_group_hex(p, b[2 * k], b[2 * k + 1]);
    if (k != 7)
        *p++ = ':';
    return p;
}

char *put_compressed(char *p, const uint8_t *b)
{
    enum class run { before, inside, after } state = run::before;
    for (unsigned k = 0; k < 8; ++k) {
        const bool zero = (b[2 * k] | b[2 * k + 1]) == 0;
        if (!zero) {
            if (state == run::inside)
                state = run::after;
            p = put_group(p, b, k);
        } else if (state == run::before) {
            if (run_is_longest(b, 2 * k)) {
                *p++ = ':';
                if (k == 0)
                    *p++ = ':';
                state = run::inside;
            } else {
                p = put_group(p, b, k);
            }
        } else if (state == run::after) {
            p = put_group(p, b, k);
        }
    }
    return p;
}

bool bytes_zero(const uint8_t *b, std::size_t n)
{
    uint8_t any = 0;
    for (std::size_t i = 0; i < n; ++i)
        any = static_cast<uint8_t>(any | b[i]);
    return any == 0;
}

// Appends the suffix at the end of the slot's text as snprintf into the rest
// of the slot would: cut so that the NUL stays inside the slot.
char *append_cut(char *slot, const char *suffix, std::size_t suffix_len)
{
    const std::size_t used = std::strlen(slot);
    if (used < slot_size - 1)
        copy_cut(slot + used, slot_size - used, suffix, suffix_len);
    return slot;
}

}  // namespace

extern "C" {

char ipv6_address_string[360];
uint32_t ipv6_address_string_next;
char ipv6_prefix_string[256];
uint32_t ipv6_prefix_string_next;

char *ipv6_addr_str(const ipv6_addr *addr, int32_t compress)
{
    const uint32_t n = ipv6_address_string_next;
    ipv6_address_string_next = n + 1;
    char *slot = ipv6_address_string + slot_size * (n & slot_mask);

    // At most 39 characters: the text is written in place, no cut needed.
    char *p = slot;
    if (addr != nullptr) {
        const uint8_t *b = addr->bytes;
        if (bytes_zero(b, 15) && b[15] <= 1) {
            std::memcpy(p, b[15] == 0 ? "0::" : "::1", 3);
            p += 3;
        } else if (compress != 0) {
            p = put_compressed(p, b);
        } else {
            for (unsigned k = 0; k < 8; ++k)
                p = put_group(p, b, k);
        }
    }
    *p = '\0';
    return slot;
}

char *ipv6_prefix_str(const ipv6_addr *addr, int32_t prefix_len, int32_t compress)
{
    char suffix[16];
    suffix[0] = '/';
    const char *end = put_i32_dec(suffix + 1, prefix_len);
    return append_cut(ipv6_addr_str(addr, compress), suffix,
                      static_cast<std::size_t>(end - suffix));
}

char *ipv6_adj_str(const ipv6_addr *addr, uint32_t adjacency)
{
    char suffix[16];
    suffix[0] = ':';
    const char *end = put_u32_hex(suffix + 1, adjacency);
    return append_cut(ipv6_addr_str(addr, 1), suffix, static_cast<std::size_t>(end - suffix));
}

}  // extern "C"
