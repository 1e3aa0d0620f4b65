// IPv4 address, prefix and adjacency texts, in the caller's buffer or in the
// rotating IPv4 pool.
#include "plovikutils.h"

#include <cstddef>
#include <cstdint>

#include "text_format.h"

namespace {

using namespace plovikutils::detail;

constexpr std::size_t slot_size = PLOVIKUTILS_IP_TEXT_SLOT_SIZE;
constexpr uint32_t slot_mask = PLOVIKUTILS_IP_TEXT_SLOTS - 1;
static_assert((PLOVIKUTILS_IP_TEXT_SLOTS & slot_mask) == 0, "slot count must be a power of two");

constexpr std::size_t address_longest = PLOVIKUTILS_IP_ADDR_STR_SIZE - 1;  // "255.255.255.255"
static_assert(PLOVIKUTILS_IP_PREFIX_STR_SIZE == address_longest + 1 + 11 + 1, "\"/-2147483648\"");
static_assert(PLOVIKUTILS_IP_ADJ_STR_SIZE == address_longest + 1 + 8 + 1, "\":ffffffff\"");

// The longest text for these values, so that the usual prefix lengths and
// adjacencies go straight into a 24-byte slot.
std::size_t prefix_longest(int32_t prefix_len)
{
    return address_longest + 1 + (static_cast<uint32_t>(prefix_len) < 100 ? 2 : 11);
}

std::size_t adj_longest(uint32_t adjacency)
{
    return address_longest + 1 + hex_digit_count(adjacency);
}

char *addr_text(char *buf, std::size_t size, ip_addr addr)
{
    return write_cut<PLOVIKUTILS_IP_ADDR_STR_SIZE>(buf, size, address_longest, [=](char *p) {
        return put_octet_end(put_ipv4_head(p, addr), addr & 255u);
    });
}

// The last octet's spare bytes fall where the separator, at least one digit
// and the NUL go.
char *prefix_text(char *buf, std::size_t size, ip_addr addr, int32_t prefix_len)
{
    return write_cut<PLOVIKUTILS_IP_PREFIX_STR_SIZE>(
        buf, size, prefix_longest(prefix_len), [=](char *p) {
            p = put_octet_spare(put_ipv4_head(p, addr), addr & 255u);
            *p++ = '/';
            p = put_i32_dec(p, prefix_len);
            *p = '\0';
            return p;
        });
}

char *adj_text(char *buf, std::size_t size, ip_addr addr, uint32_t adjacency)
{
    return write_cut<PLOVIKUTILS_IP_ADJ_STR_SIZE>(
        buf, size, adj_longest(adjacency), [=](char *p) {
            p = put_octet_spare(put_ipv4_head(p, addr), addr & 255u);
            *p++ = ':';
            p = put_u32_hex(p, adjacency);
            *p = '\0';
            return p;
        });
}

// The slot the counter selects; the shared counter advances once per text.
char *claim_slot()
{
    const uint32_t n = ip_prefix_string_next;
    ip_prefix_string_next = n + 1;
    return ip_prefix_string + slot_size * (n & slot_mask);
}

}  // namespace

extern "C" {

char ip_prefix_string[96];
uint32_t ip_prefix_string_next;

char *ip_addr_str_r(ip_addr addr, char *buf, size_t size)
{
    return addr_text(buf, size, addr);
}

char *ip_prefix_str_r(ip_addr addr, int32_t prefix_len, char *buf, size_t size)
{
    return prefix_text(buf, size, addr, prefix_len);
}

char *ip_adj_str_r(ip_addr addr, uint32_t adjacency, char *buf, size_t size)
{
    return adj_text(buf, size, addr, adjacency);
}

char *ip_addr_str(ip_addr addr)
{
    return addr_text(claim_slot(), slot_size, addr);
}

char *ip_prefix_str(ip_addr addr, int32_t prefix_len)
{
    return prefix_text(claim_slot(), slot_size, addr, prefix_len);
}

char *ip_adj_str(ip_addr addr, uint32_t adjacency)
{
    return adj_text(claim_slot(), slot_size, addr, adjacency);
}

}  // extern "C"
