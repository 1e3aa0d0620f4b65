// Address texts beside the formatted-output calls they replace. Each pair
// runs over the same inputs; the baselines write into a slot of a local pool
// of the same shape, so both sides pay for the same stores.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>

#include "addr_text/text_reference.h"
#include "plovikutils.h"

namespace {

constexpr unsigned input_count = 64;  // a power of two, indexed with a mask

struct Inputs {
    std::array<ip_addr, input_count> ipv4;
    std::array<int32_t, input_count> prefix_len;
    std::array<uint32_t, input_count> adjacency;
    std::array<mac_addr, input_count> mac;
    std::array<ipv6_addr, input_count> ipv6;
};

ipv6_addr v6(std::initializer_list<unsigned> groups)
{
    ipv6_addr a{};
    unsigned k = 0;
    for (unsigned g : groups) {
        a.bytes[2 * k] = static_cast<uint8_t>(g >> 8);
        a.bytes[2 * k + 1] = static_cast<uint8_t>(g);
        ++k;
    }
    return a;
}

// What a routing table shows: private and public IPv4 with the usual prefix
// lengths and small adjacency numbers; IPv6 documentation, link-local,
// multicast, mapped and fully populated global addresses.
Inputs make_inputs()
{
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
        for (auto &b : in.mac[i].bytes)
            b = static_cast<uint8_t>(rng());
        if (i % 2 == 0) {
            in.ipv6[i] = v6_samples[(i / 2) % 8];
        } else {
            // Fully populated global unicast, 2000::/3 with random groups.
            for (auto &b : in.ipv6[i].bytes)
                b = static_cast<uint8_t>(rng());
            in.ipv6[i].bytes[0] = static_cast<uint8_t>(0x20 | (in.ipv6[i].bytes[0] & 0x0f));
        }
    }
    return in;
}

const Inputs inputs = make_inputs();

// The baseline's own rotating pool, the same size as the library's.
template <unsigned Slots, unsigned Size>
struct LocalPool {
    char text[Slots * Size];
    uint32_t next = 0;
    char *take() { return text + Size * (next++ % Slots); }
};

void BM_ip_addr_str(benchmark::State &state)
{
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ip_addr_str(inputs.ipv4[i++ & (input_count - 1)]));
    }
}

void BM_ip_addr_snprintf(benchmark::State &state)
{
    LocalPool<4, 24> pool;
    unsigned i = 0;
    for (auto _ : state) {
        char *slot = pool.take();
        addr_text_ref::ip_addr(slot, inputs.ipv4[i++ & (input_count - 1)]);
        benchmark::DoNotOptimize(slot);
        benchmark::ClobberMemory();
    }
}

void BM_ip_prefix_str(benchmark::State &state)
{
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ & (input_count - 1);
        benchmark::DoNotOptimize(ip_prefix_str(inputs.ipv4[k], inputs.prefix_len[k]));
    }
}

void BM_ip_prefix_snprintf(benchmark::State &state)
{
    LocalPool<4, 24> pool;
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ & (input_count - 1);
        char *slot = pool.take();
        addr_text_ref::ip_prefix(slot, inputs.ipv4[k], inputs.prefix_len[k]);
        benchmark::DoNotOptimize(slot);
        benchmark::ClobberMemory();
    }
}

void BM_ip_adj_str(benchmark::State &state)
{
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ & (input_count - 1);
        benchmark::DoNotOptimize(ip_adj_str(inputs.ipv4[k], inputs.adjacency[k]));
    }
}

void BM_ip_adj_snprintf(benchmark::State &state)
{
    LocalPool<4, 24> pool;
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ & (input_count - 1);
        char *slot = pool.take();
        addr_text_ref::ip_adj(slot, inputs.ipv4[k], inputs.adjacency[k]);
        benchmark::DoNotOptimize(slot);
        benchmark::ClobberMemory();
    }
}

void BM_mac_addr_str(benchmark::State &state)
{
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mac_addr_str(&inputs.mac[i++ & (input_count - 1)]));
    }
}

void BM_mac_addr_snprintf(benchmark::State &state)
{
    LocalPool<4, 16> pool;
    unsigned i = 0;
    for (auto _ : state) {
        char *slot = pool.take();
        addr_text_ref::mac(slot, inputs.mac[i++ & (input_count - 1)].bytes);
        benchmark::DoNotOptimize(slot);
        benchmark::ClobberMemory();
    }
}

void BM_ipv6_addr_str_compressed(benchmark::State &state)
{
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ipv6_addr_str(&inputs.ipv6[i++ & (input_count - 1)], 1));
    }
}

void BM_ipv6_inet_ntop(benchmark::State &state)
{
    LocalPool<8, 46> pool;  // INET6_ADDRSTRLEN
    unsigned i = 0;
    for (auto _ : state) {
        char *slot = pool.take();
        benchmark::DoNotOptimize(
            inet_ntop(AF_INET6, inputs.ipv6[i++ & (input_count - 1)].bytes, slot, 46));
        benchmark::ClobberMemory();
    }
}

void BM_ipv6_addr_str_uncompressed(benchmark::State &state)
{
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ipv6_addr_str(&inputs.ipv6[i++ & (input_count - 1)], 0));
    }
}

void BM_ipv6_groups_snprintf(benchmark::State &state)
{
    LocalPool<8, 45> pool;
    unsigned i = 0;
    for (auto _ : state) {
        const uint8_t *b = inputs.ipv6[i++ & (input_count - 1)].bytes;
        char *slot = pool.take();
        std::snprintf(slot, 45, "%x:%x:%x:%x:%x:%x:%x:%x", addr_text_ref::group(b, 0),
                      addr_text_ref::group(b, 1), addr_text_ref::group(b, 2),
                      addr_text_ref::group(b, 3), addr_text_ref::group(b, 4),
                      addr_text_ref::group(b, 5), addr_text_ref::group(b, 6),
                      addr_text_ref::group(b, 7));
        benchmark::DoNotOptimize(slot);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_ip_addr_str);
BENCHMARK(BM_ip_addr_snprintf);
BENCHMARK(BM_ip_prefix_str);
BENCHMARK(BM_ip_prefix_snprintf);
BENCHMARK(BM_ip_adj_str);
BENCHMARK(BM_ip_adj_snprintf);
BENCHMARK(BM_mac_addr_str);
BENCHMARK(BM_mac_addr_snprintf);
BENCHMARK(BM_ipv6_addr_str_compressed);
BENCHMARK(BM_ipv6_inet_ntop);
BENCHMARK(BM_ipv6_addr_str_uncompressed);
BENCHMARK(BM_ipv6_groups_snprintf);
