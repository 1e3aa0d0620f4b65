// IPv4 address, prefix and adjacency texts and MAC texts, driven as a
// sequence of calls from the input (including arbitrary pool counters).
//
// After each call: the text sits in the slot the counter selected, ends
// inside it, matches snprintf of the documented format, the counter moved
// by exactly one, the other slots are untouched, and the address part of an
// IPv4 text parses back with inet_pton to the address given.
#include "fuzz_support.h"

#include <arpa/inet.h>

#include <plovikutils.h>

#include "reference/ipv4_mac_text.h"

namespace {

constexpr size_t ip_slot = PLOVIKUTILS_IP_TEXT_SLOT_SIZE;
constexpr size_t mac_slot = PLOVIKUTILS_MAC_TEXT_SLOT_SIZE;

void check_ipv4_text(int kind, ip_addr addr, int32_t prefix, uint32_t adj) {
    const fuzz::PoolCall pool(ip_prefix_string, ip_prefix_string_next, ip_slot);

    char want[ip_slot];
    char *got;
    char sep;
    if (kind == 0) {
        got = ip_addr_str(addr);
        reference::ip_addr_text(want, sizeof want, addr);
        sep = '\0';
    } else if (kind == 1) {
        got = ip_prefix_str(addr, prefix);
        reference::ip_prefix_text(want, sizeof want, addr, prefix);
        sep = '/';
    } else {
        got = ip_adj_str(addr, adj);
        reference::ip_adj_text(want, sizeof want, addr, adj);
        sep = ':';
    }

    pool.check(got);
    FUZZ_CHECK_TEXT(got, want);

    // The dotted address (at most 15 characters) is never cut, whatever follows.
    char address[ip_slot];
    std::strcpy(address, got);
    if (sep != '\0') {
        char *s = std::strchr(address, sep);
        FUZZ_CHECK(s != nullptr);
        *s = '\0';
    }
    in_addr parsed;
    FUZZ_CHECK(inet_pton(AF_INET, address, &parsed) == 1);
    FUZZ_CHECK(ntohl(parsed.s_addr) == addr);
}

void check_mac_text(const uint8_t *bytes) {
    const fuzz::PoolCall pool(mac_addr_string, mac_addr_string_next, mac_slot);

    mac_addr mac;
    char want[mac_slot];
    reference::mac_text(want, sizeof want, bytes);  // the empty text for none
    char *got;
    if (bytes != nullptr) {
        std::memcpy(mac.bytes, bytes, 6);
        got = mac_addr_str(&mac);
        FUZZ_CHECK(std::strlen(got) == 14);
        FUZZ_CHECK(std::memcmp(mac.bytes, bytes, 6) == 0);
    } else {
        got = mac_addr_str(nullptr);  // the empty text, still one slot
    }

    pool.check(got);
    FUZZ_CHECK_TEXT(got, want);

    if (bytes != nullptr) {
        bool zero = true;
        for (int i = 0; i < 6; ++i) zero = zero && bytes[i] == 0;
        FUZZ_CHECK(is_null_mac(&mac) == (zero ? 1 : 0));
    }
    FUZZ_CHECK(is_null_mac(nullptr) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz::Reader in(data, size);
    // Up to 64 calls; the pools keep their state from one input to the next,
    // as they do in a process, and any counter value is legal.
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        uint8_t op = in.u8();
        switch (op % 6) {
        case 0:
        case 1:
        case 2: {
            ip_addr addr = in.u32();
            int32_t prefix = in.i32();
            uint32_t adj = static_cast<uint32_t>(prefix);
            // Small prefix lengths are the usual ones; keep them common.
            if ((op & 0x80) != 0)
                prefix = static_cast<int32_t>(prefix % 64);
            check_ipv4_text(op % 3, addr, prefix, adj);
            break;
        }
        case 3: {
            uint8_t bytes[6] = {};
            in.bytes(bytes, sizeof bytes);
            // Give the all-zero address a fair chance.
            if ((op & 0x80) != 0)
                std::memset(bytes, 0, sizeof bytes);
            check_mac_text(bytes);
            break;
        }
        case 4: check_mac_text(nullptr); break;
        case 5: {
            uint32_t v = in.u32();
            if ((op & 0x80) != 0)
                v = 0xFFFFFFFFu - (v & 7u);  // near the wrap
            if ((op & 0x40) != 0)
                mac_addr_string_next = v;
            else
                ip_prefix_string_next = v;
            break;
        }
        }
    }
    return 0;
}
