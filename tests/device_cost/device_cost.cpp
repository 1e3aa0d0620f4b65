// Calls the address texts, the hashes and their baselines many times over the
// benchmark inputs, for instruction counts under qemu-ppc (tests/device_cost/device_cost.py,
// `cmake --workflow --preset device-cost`): no benchmark library exists for
// the device, and the count needs nothing but the loop.
//
//   device_cost list           names the operations, each with its baseline
//                              ("-" for none) and the loop it is measured beside
//   device_cost run [NAME...]  measures the named operations (all without names)
//   device_cost trace [NAME...]  the same with loops of one and two passes, for
//                              the cycle models' trace (what the models keep of
//                              the past is much shorter than a call)
//
// What run and trace print and mark is driver_protocol.h's, which the list's
// driver speaks too.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "addr_text_inputs.h"
#include "driver_protocol.h"
#include "hash_loops_shared.h"
#include "plovikutils.h"
#include "reference/ipv4_mac_text.h"
#include "reference/ipv6_text.h"

namespace {

using addr_text_bench::input_count;

const addr_text_bench::Inputs inputs = addr_text_bench::make_inputs();

// Every result is stored here, so no call is dropped as unused.
const char *volatile sink;

// The baselines are the plain references' snprintf forms, written into a
// rotating pool of their own of the library's shape, so both sides pay for
// the same stores.
template <unsigned Slots, std::size_t Size>
struct LocalPool {
    static constexpr std::size_t slot_size = Size;
    char text[Slots * Size];
    uint32_t next = 0;
    char *take() { return text + Size * (next++ % Slots); }
};

LocalPool<4, reference::ip_text_slot_size> ip_pool;
LocalPool<4, reference::mac_text_slot_size> mac_pool;
LocalPool<8, INET6_ADDRSTRLEN> ipv6_pool;  // for inet_ntop; 45 bytes for the rest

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
    reference::ip_addr_text(slot, ip_pool.slot_size, inputs.ipv4[k]);
    sink = slot;
}

void ip_prefix_ours(unsigned k) {
    sink = ip_prefix_str(inputs.ipv4[k], inputs.prefix_len[k]);
}
void ip_prefix_snprintf(unsigned k) {
    char *slot = ip_pool.take();
    reference::ip_prefix_text(slot, ip_pool.slot_size, inputs.ipv4[k], inputs.prefix_len[k]);
    sink = slot;
}

void ip_adj_ours(unsigned k) {
    sink = ip_adj_str(inputs.ipv4[k], inputs.adjacency[k]);
}
void ip_adj_snprintf(unsigned k) {
    char *slot = ip_pool.take();
    reference::ip_adj_text(slot, ip_pool.slot_size, inputs.ipv4[k], inputs.adjacency[k]);
    sink = slot;
}

void mac_ours(unsigned k) {
    sink = mac_addr_str(&inputs.mac[k]);
}
void mac_snprintf(unsigned k) {
    char *slot = mac_pool.take();
    reference::mac_text(slot, mac_pool.slot_size, inputs.mac[k].bytes);
    sink = slot;
}

void ipv6_compressed_ours(unsigned k) {
    sink = ipv6_addr_str(&inputs.ipv6[k], 1);
}
void ipv6_inet_ntop(unsigned k) {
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
// The eight groups as reference::ipv6_groups_text writes them, but read from
// the address itself: through the reference's byte pointer the device runs one
// instruction fewer per call, and the baseline keeps the count it has always
// had.
unsigned group(const ipv6_addr &a, int k) {
    return a.bytes[2 * k] * 256u + a.bytes[2 * k + 1];
}
void ipv6_groups_snprintf(unsigned k) {
    char *slot = ipv6_pool.take();
    const ipv6_addr &a = inputs.ipv6[k];
    std::snprintf(slot, reference::ipv6_text_slot_size, "%x:%x:%x:%x:%x:%x:%x:%x", group(a, 0),
                  group(a, 1), group(a, 2), group(a, 3), group(a, 4), group(a, 5), group(a, 6),
                  group(a, 7));
    sink = slot;
}

void ipv6_prefix_ours(unsigned k) {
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

// The hashes over 64 inputs of every alignment: input k starts k bytes into
// one block of random bytes.
using HashFn = uint32_t (*)(const void *, uint32_t);

unsigned char hash_bytes[4096 + input_count];
uint32_t hash_length;  // of every input in the current measurement
volatile uint32_t hash_sink;

void fill_hash_bytes() {
    std::mt19937 rng(18u);
    for (unsigned char &b : hash_bytes) b = static_cast<unsigned char>(rng());
}

// What the loop costs without a hash: the same loads and a store.
void hash_empty(unsigned k) {
    hash_sink = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hash_bytes + k)) + hash_length;
}

// A direct call, so the library's hash and the loop in a shared object are
// both reached through the PLT.
template <HashFn F>
void hash_call(unsigned k) {
    hash_sink = F(hash_bytes + k, hash_length);
}

struct HashFamily {
    const char *name;
    void (*ours)(unsigned);
    void (*loop)(unsigned);
};

const HashFamily hashes[] = {
    {"rs", hash_call<rs_hash>, hash_call<loop_rs_hash>},
    {"js", hash_call<js_hash>, hash_call<loop_js_hash>},
    {"pjw", hash_call<pjw_hash>, hash_call<loop_pjw_hash>},
    {"elf", hash_call<elf_hash>, hash_call<loop_elf_hash>},
    {"bkdr", hash_call<bkdr_hash>, hash_call<loop_bkdr_hash>},
    {"sdbm", hash_call<sdbm_hash>, hash_call<loop_sdbm_hash>},
    {"djb", hash_call<djb_hash>, hash_call<loop_djb_hash>},
    {"dek", hash_call<dek_hash>, hash_call<loop_dek_hash>},
    {"ap", hash_call<ap_hash>, hash_call<loop_ap_hash>},
};

// Every length a key can have and beyond, to where the blocks of every hash
// have started, and two long inputs.
constexpr uint32_t hash_max_short = 192;
constexpr uint32_t hash_long_lengths[] = {1024, 4096};

// Each text operation with the one it is compared with, if any.
struct Operation {
    const char *name;
    void (*call)(unsigned);
    const char *baseline;
};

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

// Calls visit(name, call, baseline, overhead) for every operation, the hashes
// with their length set.
template <typename Visit>
void for_each_operation(Visit visit) {
    for (const Operation &op : operations)
        visit(op.name, op.call, op.baseline != nullptr ? op.baseline : "-",
              op.call == empty ? "-" : "empty");
    hash_length = 0;
    visit("hash_empty", hash_empty, "-", "-");
    auto at_length = [&](uint32_t length) {
        hash_length = length;
        for (const HashFamily &h : hashes) {
            char ours[32];
            char loop[32];
            std::snprintf(ours, sizeof ours, "%s_hash:%u", h.name, static_cast<unsigned>(length));
            std::snprintf(loop, sizeof loop, "%s_loop:%u", h.name, static_cast<unsigned>(length));
            visit(loop, h.loop, "-", "hash_empty");
            visit(ours, h.ours, loop, "hash_empty");
        }
    };
    for (uint32_t length = 0; length <= hash_max_short; ++length) at_length(length);
    for (uint32_t length : hash_long_lengths) at_length(length);
}

}  // namespace

int main(int argc, char **argv) {
    device_cost::command command;
    if (!device_cost::read_command(argc, argv, command))
        return 2;
    if (command == device_cost::command::list) {
        for_each_operation(
            [](const char *name, void (*)(unsigned), const char *baseline, const char *overhead) {
                std::printf("%s %s %s\n", name, baseline, overhead);
            });
        return 0;
    }
    // Whole passes over the inputs, so every input weighs the same.
    const device_cost::loops loops = command == device_cost::command::trace
                                         ? device_cost::loops{input_count, 2 * input_count}
                                         : device_cost::loops{2 * input_count, 6 * input_count};
    fill_hash_bytes();
    device_cost::print_loops(loops);
    for_each_operation([&](const char *name, void (*call)(unsigned), const char *, const char *) {
        if (device_cost::named(name, argc, argv))
            device_cost::measure<input_count - 1>(name, call, loops);
    });
    return 0;
}
