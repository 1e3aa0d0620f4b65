// Inputs of the address-text benchmarks, shared by the host benchmark and the
// device instruction-count driver so both measure the same texts.
#ifndef PLOVIKUTILS_BENCH_ADDR_TEXT_INPUTS_H
#define PLOVIKUTILS_BENCH_ADDR_TEXT_INPUTS_H

#include <array>
#include <cstdint>
#include <random>

#include "plovikutils.h"
#include "reference/ipv6_text.h"

namespace addr_text_bench {

constexpr unsigned input_count = 64;  // a power of two, indexed with a mask

struct Inputs {
    std::array<ip_addr, input_count> ipv4;
    std::array<int32_t, input_count> prefix_len;
    std::array<uint32_t, input_count> adjacency;
    std::array<mac_addr, input_count> mac;
    std::array<ipv6_addr, input_count> ipv6;
    std::array<ipv6_addr, input_count> ipv6_doc;
};

// What a routing table shows: private and public IPv4 with the usual prefix
// lengths and small adjacency numbers; IPv6 documentation, link-local,
// multicast, mapped and fully populated global addresses. `ipv6_doc` holds
// addresses of 2001:db8::/32 with one to three nonzero groups after the
// prefix, of one to four digits, the common shape of a configured address.
inline Inputs make_inputs() {
    using reference::v6;
    std::mt19937 rng(7);
    Inputs in{};
    const ipv6_addr v6_samples[] = {
        v6({0x2001, 0x0db8, 0, 0, 0, 0, 0, 1}),
        v6({0xfe80, 0, 0, 0, 0x0202, 0xb3ff, 0xfe1e, 0x8329}),
        v6({0x2001, 0x0db8, 0x85a3, 0, 0, 0x8a2e, 0x0370, 0x7334}),
        v6({0x2a00, 0x1450, 0x4001, 0x082b, 0, 0, 0, 0x200e}),
        v6({0x2606, 0x4700, 0x4700, 0, 0, 0, 0, 0x1111}),
        v6({0xff02, 0, 0, 0, 0, 1, 0xff00, 0x0001}),
        v6({0x2001, 0x0db8, 0x0010, 0, 0, 0, 0, 0}),
        v6({0x2001, 0x4860, 0x4860, 0, 0, 0, 0, 0x8888}),
    };
    for (unsigned i = 0; i < input_count; ++i) {
        const uint32_t r = static_cast<uint32_t>(rng());
        switch (i % 4) {
        case 0: in.ipv4[i] = 0x0A000000u | (r & 0x00FFFFFFu); break;
        case 1: in.ipv4[i] = 0xC0A80000u | (r & 0xFFFFu); break;
        case 2: in.ipv4[i] = 0xAC100000u | (r & 0x000FFFFFu); break;
        default: in.ipv4[i] = r; break;
        }
        static const int32_t lengths[] = {8, 16, 24, 32, 30, 22, 12, 0};
        in.prefix_len[i] = lengths[i % 8];
        in.adjacency[i] = static_cast<uint32_t>(rng() % 0x10000);
        for (auto &b : in.mac[i].bytes) b = static_cast<uint8_t>(rng());
        if (i % 2 == 0) {
            in.ipv6[i] = v6_samples[(i / 2) % 8];
        } else {
            // Fully populated global unicast, 2000::/3 with random groups.
            for (auto &b : in.ipv6[i].bytes) b = static_cast<uint8_t>(rng());
            in.ipv6[i].bytes[0] = static_cast<uint8_t>(0x20 | (in.ipv6[i].bytes[0] & 0x0f));
        }
    }
    for (unsigned i = 0; i < input_count; ++i) {
        ipv6_addr &a = in.ipv6_doc[i];
        a = v6({0x2001, 0x0db8});
        const unsigned nonzero = 1 + i % 3;
        for (unsigned n = 0; n < nonzero; ++n) {
            // The last group is nearly always set (a host number); the others
            // fall anywhere in groups 2 to 6.
            const unsigned k = n == 0 && rng() % 4 != 0 ? 7 : 2 + rng() % 6;
            const unsigned digits = 1 + rng() % 4;
            const unsigned g = 1 + static_cast<unsigned>(rng()) % ((1u << (4 * digits)) - 1);
            a.bytes[2 * k] = static_cast<uint8_t>(g >> 8);
            a.bytes[2 * k + 1] = static_cast<uint8_t>(g);
        }
    }
    return in;
}

}  // namespace addr_text_bench

#endif  // PLOVIKUTILS_BENCH_ADDR_TEXT_INPUTS_H
