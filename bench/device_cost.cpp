// Calls one address-text operation N times over the benchmark inputs, for an
// instruction count under qemu-ppc (bench/device_cost.sh): no benchmark
// library exists for the device, and the count needs nothing but the loop.
//
//   device_cost OPERATION N     runs OPERATION N times
//   device_cost list            names the operations, each with its baseline or "-"
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "addr_text_inputs.h"
#include "plovikutils.h"

namespace {

using addr_text_bench::input_count;

// Runs one named operation a chosen number of times, so that an outside instruction counter can
// price it. main finds the name in the operations table and calls through its pointer with an
// index that wraps over the shared inputs. Each text operation formats input k and leaves the
// text's pointer in sink: the library's pool forms choose their own slot, the baselines take one
// from the pools here, and the _r forms reuse fixed buffers. The inputs are built before main, a
// cost that every run carries, so subtracting an "empty" run of the same N removes it along with
// the loop.
const addr_text_bench::Inputs inputs = addr_text_bench::make_inputs();

// Every result is stored here, so no call is dropped as unused.
const char *volatile sink;

// The baselines write into a rotating pool of their own of the library's
// shape, so both sides pay for the same stores.
template <unsigned Slots, unsigned Size>
struct LocalPool {
    char text[Slots * Size];
    // Wrapping past 2^32 keeps the rotation in step as long as Slots is a power of two, as 4 and 8
    // are.
    uint32_t next = 0;
    // With 4 slots of 24 bytes, next = 5 gives slot 1 at offset 24; a text lasts until the fourth
    // take() after its own.
    char *take() { return text + Size * (next++ % Slots); }
};

// The longest text here is an address with an adjacency: the inputs stay below 0x10000, so 15 + 1
// + 4 characters and the terminator need 21 bytes.
LocalPool<4, 24> ip_pool;
// Six bytes as hex and two dots are 14 characters, 15 with the terminator.
LocalPool<4, 16> mac_pool;
LocalPool<8, 46> ipv6_pool;  // INET6_ADDRSTRLEN for inet_ntop, 45 for the rest

// Shift 24 gives the octet printed first: 0x0A000001 yields 10 there and 1 at shift 0.
int octet(ip_addr a, int shift) {
    return static_cast<int>((a >> shift) & 255u);
}
// Bytes are stored high first, so 0x0d, 0xb8 give 13 * 256 + 184 = 0x0db8 whatever the byte order
// of the machine.
unsigned group(const ipv6_addr &a, int k) {
    return a.bytes[2 * k] * 256u + a.bytes[2 * k + 1];
}

// The same loads as every operation, and the store of a pointer: what the
// loop costs without the text.
void empty(unsigned k) {
    sink = reinterpret_cast<const char *>(&inputs.ipv4[k]);
}

void ip_addr_ours(unsigned k) {
    sink = ip_addr_str(inputs.ipv4[k]);
}
void ip_addr_snprintf(unsigned k) {
    char *slot = ip_pool.take();
    const ip_addr a = inputs.ipv4[k];
    std::snprintf(slot, 24, "%d.%d.%d.%d", octet(a, 24), octet(a, 16), octet(a, 8), octet(a, 0));
    // snprintf returns a length, so the slot itself is stored, to match the pointer the library
    // forms return.
    sink = slot;
}

void ip_prefix_ours(unsigned k) {
    sink = ip_prefix_str(inputs.ipv4[k], inputs.prefix_len[k]);
}
void ip_prefix_snprintf(unsigned k) {
    char *slot = ip_pool.take();
    const ip_addr a = inputs.ipv4[k];
    std::snprintf(slot, 24, "%d.%d.%d.%d/%d", octet(a, 24), octet(a, 16), octet(a, 8), octet(a, 0),
                  static_cast<int>(inputs.prefix_len[k]));
    sink = slot;
}

void ip_adj_ours(unsigned k) {
    sink = ip_adj_str(inputs.ipv4[k], inputs.adjacency[k]);
}
void ip_adj_snprintf(unsigned k) {
    char *slot = ip_pool.take();
    const ip_addr a = inputs.ipv4[k];
    std::snprintf(slot, 24, "%d.%d.%d.%d:%x", octet(a, 24), octet(a, 16), octet(a, 8), octet(a, 0),
                  static_cast<unsigned>(inputs.adjacency[k]));
    sink = slot;
}

void mac_ours(unsigned k) {
    sink = mac_addr_str(&inputs.mac[k]);
}
void mac_snprintf(unsigned k) {
    char *slot = mac_pool.take();
    const uint8_t *b = inputs.mac[k].bytes;
    // The 02 width keeps leading zeros, so each text has the same length.
    std::snprintf(slot, 16, "%02x%02x.%02x%02x.%02x%02x", b[0], b[1], b[2], b[3], b[4], b[5]);
    sink = slot;
}

void ipv6_compressed_ours(unsigned k) {
    sink = ipv6_addr_str(&inputs.ipv6[k], 1);
}
void ipv6_inet_ntop(unsigned k) {
    // inet_ntop returns its destination, so this one call both fills the slot and gives the
    // pointer for sink.
    sink = inet_ntop(AF_INET6, inputs.ipv6[k].bytes, ipv6_pool.take(), INET6_ADDRSTRLEN);
}

void ipv6_doc_ours(unsigned k) {
    sink = ipv6_addr_str(&inputs.ipv6_doc[k], 1);
}
void ipv6_doc_inet_ntop(unsigned k) {
    sink = inet_ntop(AF_INET6, inputs.ipv6_doc[k].bytes, ipv6_pool.take(), INET6_ADDRSTRLEN);
}

void ipv6_uncompressed_ours(unsigned k) {
    sink = ipv6_addr_str(&inputs.ipv6[k], 0);
}
void ipv6_groups_snprintf(unsigned k) {
    char *slot = ipv6_pool.take();
    const ipv6_addr &a = inputs.ipv6[k];
    // Zero groups print as 0 and are not folded into "::", which makes this the baseline for the
    // uncompressed form. Eight groups of four digits and seven colons take 40 bytes with the
    // terminator.
    std::snprintf(slot, 45, "%x:%x:%x:%x:%x:%x:%x:%x", group(a, 0), group(a, 1), group(a, 2),
                  group(a, 3), group(a, 4), group(a, 5), group(a, 6), group(a, 7));
    sink = slot;
}

void ipv6_prefix_ours(unsigned k) {
    // Adding 32 moves the IPv4 lengths 0 to 32 into 32 to 64, so 24 becomes /56.
    sink = ipv6_prefix_str(&inputs.ipv6_doc[k], inputs.prefix_len[k] + 32, 1);
}
void ipv6_adj_ours(unsigned k) {
    sink = ipv6_adj_str(&inputs.ipv6_doc[k], inputs.adjacency[k]);
}

// The caller-buffer forms, each into a buffer of its header size.
char ip_buf[PLOVIKUTILS_IP_PREFIX_STR_SIZE];
char mac_buf[PLOVIKUTILS_MAC_ADDR_STR_SIZE];
char ipv6_buf[PLOVIKUTILS_IPV6_PREFIX_STR_SIZE];

void ip_addr_r(unsigned k) {
    sink = ip_addr_str_r(inputs.ipv4[k], ip_buf, PLOVIKUTILS_IP_ADDR_STR_SIZE);
}
void ip_prefix_r(unsigned k) {
    sink = ip_prefix_str_r(inputs.ipv4[k], inputs.prefix_len[k], ip_buf,
                           PLOVIKUTILS_IP_PREFIX_STR_SIZE);
}
void ip_adj_r(unsigned k) {
    sink = ip_adj_str_r(inputs.ipv4[k], inputs.adjacency[k], ip_buf, PLOVIKUTILS_IP_ADJ_STR_SIZE);
}
void mac_r(unsigned k) {
    sink = mac_addr_str_r(&inputs.mac[k], mac_buf, sizeof mac_buf);
}
void ipv6_compressed_r(unsigned k) {
    sink = ipv6_addr_str_r(&inputs.ipv6[k], 1, ipv6_buf, PLOVIKUTILS_IPV6_ADDR_STR_SIZE);
}
void ipv6_doc_r(unsigned k) {
    sink = ipv6_addr_str_r(&inputs.ipv6_doc[k], 1, ipv6_buf, PLOVIKUTILS_IPV6_ADDR_STR_SIZE);
}
void ipv6_uncompressed_r(unsigned k) {
    sink = ipv6_addr_str_r(&inputs.ipv6[k], 0, ipv6_buf, PLOVIKUTILS_IPV6_ADDR_STR_SIZE);
}
void ipv6_prefix_r(unsigned k) {
    sink = ipv6_prefix_str_r(&inputs.ipv6_doc[k], inputs.prefix_len[k] + 32, 1, ipv6_buf,
                             PLOVIKUTILS_IPV6_PREFIX_STR_SIZE);
}
void ipv6_adj_r(unsigned k) {
    sink = ipv6_adj_str_r(&inputs.ipv6_doc[k], inputs.adjacency[k], ipv6_buf,
                          PLOVIKUTILS_IPV6_ADJ_STR_SIZE);
}

// Each operation with the one it is compared with, if any.
struct Operation {
    // The command line must match this exactly, and "list" prints it before a space, so it must
    // not contain one.
    const char *name;
    void (*call)(unsigned);
    // Names another entry of the table; nothing checks it, so renaming a baseline means changing
    // its users too.
    const char *baseline;
};

// The first match wins, so a repeated name would hide the later entry.
const Operation operations[] = {
    {"empty", empty, nullptr},
    {"ip_addr_snprintf", ip_addr_snprintf, nullptr},
    {"ip_addr_str", ip_addr_ours, "ip_addr_snprintf"},
    {"ip_addr_str_r", ip_addr_r, "ip_addr_snprintf"},
    {"ip_prefix_snprintf", ip_prefix_snprintf, nullptr},
    {"ip_prefix_str", ip_prefix_ours, "ip_prefix_snprintf"},
    {"ip_prefix_str_r", ip_prefix_r, "ip_prefix_snprintf"},
    {"ip_adj_snprintf", ip_adj_snprintf, nullptr},
    {"ip_adj_str", ip_adj_ours, "ip_adj_snprintf"},
    {"ip_adj_str_r", ip_adj_r, "ip_adj_snprintf"},
    {"mac_addr_snprintf", mac_snprintf, nullptr},
    {"mac_addr_str", mac_ours, "mac_addr_snprintf"},
    {"mac_addr_str_r", mac_r, "mac_addr_snprintf"},
    {"ipv6_inet_ntop", ipv6_inet_ntop, nullptr},
    {"ipv6_addr_str_compressed", ipv6_compressed_ours, "ipv6_inet_ntop"},
    {"ipv6_addr_str_r_compressed", ipv6_compressed_r, "ipv6_inet_ntop"},
    {"ipv6_inet_ntop_doc", ipv6_doc_inet_ntop, nullptr},
    {"ipv6_addr_str_doc", ipv6_doc_ours, "ipv6_inet_ntop_doc"},
    {"ipv6_addr_str_r_doc", ipv6_doc_r, "ipv6_inet_ntop_doc"},
    {"ipv6_groups_snprintf", ipv6_groups_snprintf, nullptr},
    {"ipv6_addr_str_uncompressed", ipv6_uncompressed_ours, "ipv6_groups_snprintf"},
    {"ipv6_addr_str_r_uncompressed", ipv6_uncompressed_r, "ipv6_groups_snprintf"},
    {"ipv6_prefix_str_doc", ipv6_prefix_ours, nullptr},
    {"ipv6_prefix_str_r_doc", ipv6_prefix_r, nullptr},
    {"ipv6_adj_str_doc", ipv6_adj_ours, nullptr},
    {"ipv6_adj_str_r_doc", ipv6_adj_r, nullptr},
};

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
        for (const Operation &op : operations)
            std::printf("%s %s\n", op.name, op.baseline != nullptr ? op.baseline : "-");
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OPERATION N | list\n", argv[0]);
        return 2;
    }
    // Text that does not start with a number gives 0, as "0" does: no calls are made, and a known
    // operation still returns 0.
    const unsigned long n = std::strtoul(argv[2], nullptr, 10);
    for (const Operation &op : operations) {
        if (std::strcmp(op.name, argv[1]) != 0)
            continue;
        // Read once before the loop, so the table lookup adds nothing per call.
        void (*const call)(unsigned) = op.call;
        // The mask wraps the index, 70 & 63 = 6. With N a multiple of 64 each input is used
        // equally often, which matters because text lengths differ.
        for (unsigned long i = 0; i < n; ++i) call(static_cast<unsigned>(i) & (input_count - 1));
        return 0;
    }
    // Reached only when no entry matched; the message goes to stderr and the status is 2, as for
    // wrong usage.
    std::fprintf(stderr, "%s: no operation %s\n", argv[0], argv[1]);
    return 2;
}
