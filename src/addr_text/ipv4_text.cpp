// IPv4 address, prefix and adjacency texts in the rotating IPv4 pool.
#include "plovikutils.h"

#include <cstddef>
#include <cstdint>

#include "text_format.h"

namespace {

using namespace plovikutils::detail;

constexpr std::size_t slot_size = PLOVIKUTILS_IP_TEXT_SLOT_SIZE;
constexpr uint32_t slot_mask = PLOVIKUTILS_IP_TEXT_SLOTS - 1;
static_assert((PLOVIKUTILS_IP_TEXT_SLOTS & slot_mask) == 0, "slot count must be a power of two");

// Longest text before the cut: 15 address characters, a separator and 11
// characters of "-2147483648", plus room for the octet writer's scratch bytes.
constexpr std::size_t text_room = 32;

// Takes the slot the counter selects, copies the text in with the slot's cut
// and advances the shared counter once.
char *store(const char *text, std::size_t len)
{
    const uint32_t n = ip_prefix_string_next;
    char *slot = ip_prefix_string + slot_size * (n & slot_mask);
    copy_cut(slot, slot_size, text, len);
    ip_prefix_string_next = n + 1;
    return slot;
}

std::size_t length(const char *begin, const char *end)
{
    return static_cast<std::size_t>(end - begin);
}

}  // namespace

extern "C" {

char ip_prefix_string[96];
uint32_t ip_prefix_string_next;

char *ip_addr_str(ip_addr addr)
{
    char text[text_room];
    const char *end = put_ipv4_scratch(text, addr);
    return store(text, length(text, end));
}

char *ip_prefix_str(ip_addr addr, int32_t prefix_len)
{
    char text[text_room];
    char *p = put_ipv4_scratch(text, addr);
    *p++ = '/';
    p = put_i32_dec(p, prefix_len);
    return store(text, length(text, p));
}

char *ip_adj_str(ip_addr addr, uint32_t adjacency)
{
    char text[text_room];
    char *p = put_ipv4_scratch(text, addr);
    *p++ = ':';
    p = put_u32_hex(p, adjacency);
    return store(text, length(text, p));
}

}  // extern "C"
