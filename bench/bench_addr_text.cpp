// Address texts beside the formatted-output calls they replace. Each pair
// runs over the same inputs; the baselines write into a slot of a local pool
// of the same shape, so both sides pay for the same stores.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <cstdint>
#include <cstdio>

#include "addr_text/text_reference.h"
#include "addr_text_inputs.h"
#include "plovikutils.h"

namespace {

using addr_text_bench::input_count;

const addr_text_bench::Inputs inputs = addr_text_bench::make_inputs();

// The baseline's own rotating pool, the same size as the library's.
template <unsigned Slots, unsigned Size>
struct LocalPool {
    char text[Slots * Size];
    uint32_t next = 0;
    char *take() { return text + Size * (next++ % Slots); }
};

void BM_ip_addr_str(benchmark::State &state) {
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ip_addr_str(inputs.ipv4[i++ & (input_count - 1)]));
    }
}

void BM_ip_addr_snprintf(benchmark::State &state) {
    LocalPool<4, 24> pool;
    unsigned i = 0;
    for (auto _ : state) {
        char *slot = pool.take();
        addr_text_ref::ip_addr(slot, inputs.ipv4[i++ & (input_count - 1)]);
        benchmark::DoNotOptimize(slot);
        benchmark::ClobberMemory();
    }
}

void BM_ip_prefix_str(benchmark::State &state) {
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ & (input_count - 1);
        benchmark::DoNotOptimize(ip_prefix_str(inputs.ipv4[k], inputs.prefix_len[k]));
    }
}

void BM_ip_prefix_snprintf(benchmark::State &state) {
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

void BM_ip_adj_str(benchmark::State &state) {
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ & (input_count - 1);
        benchmark::DoNotOptimize(ip_adj_str(inputs.ipv4[k], inputs.adjacency[k]));
    }
}

void BM_ip_adj_snprintf(benchmark::State &state) {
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

void BM_mac_addr_str(benchmark::State &state) {
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mac_addr_str(&inputs.mac[i++ & (input_count - 1)]));
    }
}

void BM_mac_addr_snprintf(benchmark::State &state) {
    LocalPool<4, 16> pool;
    unsigned i = 0;
    for (auto _ : state) {
        char *slot = pool.take();
        addr_text_ref::mac(slot, inputs.mac[i++ & (input_count - 1)].bytes);
        benchmark::DoNotOptimize(slot);
        benchmark::ClobberMemory();
    }
}

void BM_ipv6_addr_str_compressed(benchmark::State &state) {
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ipv6_addr_str(&inputs.ipv6[i++ & (input_count - 1)], 1));
    }
}

void BM_ipv6_inet_ntop(benchmark::State &state) {
    LocalPool<8, 46> pool;  // INET6_ADDRSTRLEN
    unsigned i = 0;
    for (auto _ : state) {
        char *slot = pool.take();
        benchmark::DoNotOptimize(
            inet_ntop(AF_INET6, inputs.ipv6[i++ & (input_count - 1)].bytes, slot, 46));
        benchmark::ClobberMemory();
    }
}

void BM_ipv6_addr_str_uncompressed(benchmark::State &state) {
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ipv6_addr_str(&inputs.ipv6[i++ & (input_count - 1)], 0));
    }
}

void BM_ipv6_groups_snprintf(benchmark::State &state) {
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

// The caller-buffer forms, each into a buffer of its header size.
void BM_ip_addr_str_r(benchmark::State &state) {
    char buf[PLOVIKUTILS_IP_ADDR_STR_SIZE];
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ip_addr_str_r(inputs.ipv4[i++ & (input_count - 1)], buf, sizeof buf));
        benchmark::ClobberMemory();
    }
}

void BM_ip_prefix_str_r(benchmark::State &state) {
    char buf[PLOVIKUTILS_IP_PREFIX_STR_SIZE];
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ & (input_count - 1);
        benchmark::DoNotOptimize(
            ip_prefix_str_r(inputs.ipv4[k], inputs.prefix_len[k], buf, sizeof buf));
        benchmark::ClobberMemory();
    }
}

void BM_ip_adj_str_r(benchmark::State &state) {
    char buf[PLOVIKUTILS_IP_ADJ_STR_SIZE];
    unsigned i = 0;
    for (auto _ : state) {
        const unsigned k = i++ & (input_count - 1);
        benchmark::DoNotOptimize(
            ip_adj_str_r(inputs.ipv4[k], inputs.adjacency[k], buf, sizeof buf));
        benchmark::ClobberMemory();
    }
}

void BM_mac_addr_str_r(benchmark::State &state) {
    char buf[PLOVIKUTILS_MAC_ADDR_STR_SIZE];
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            mac_addr_str_r(&inputs.mac[i++ & (input_count - 1)], buf, sizeof buf));
        benchmark::ClobberMemory();
    }
}

void BM_ipv6_addr_str_r_compressed(benchmark::State &state) {
    char buf[PLOVIKUTILS_IPV6_ADDR_STR_SIZE];
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ipv6_addr_str_r(&inputs.ipv6[i++ & (input_count - 1)], 1, buf, sizeof buf));
        benchmark::ClobberMemory();
    }
}

void BM_ipv6_addr_str_r_uncompressed(benchmark::State &state) {
    char buf[PLOVIKUTILS_IPV6_ADDR_STR_SIZE];
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ipv6_addr_str_r(&inputs.ipv6[i++ & (input_count - 1)], 0, buf, sizeof buf));
        benchmark::ClobberMemory();
    }
}

// Documentation addresses with one to three nonzero groups after 2001:db8.
void BM_ipv6_addr_str_doc(benchmark::State &state) {
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ipv6_addr_str(&inputs.ipv6_doc[i++ & (input_count - 1)], 1));
    }
}

void BM_ipv6_inet_ntop_doc(benchmark::State &state) {
    LocalPool<8, 46> pool;
    unsigned i = 0;
    for (auto _ : state) {
        char *slot = pool.take();
        benchmark::DoNotOptimize(
            inet_ntop(AF_INET6, inputs.ipv6_doc[i++ & (input_count - 1)].bytes, slot, 46));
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
BENCHMARK(BM_ipv6_addr_str_doc);
BENCHMARK(BM_ipv6_inet_ntop_doc);
BENCHMARK(BM_ip_addr_str_r);
BENCHMARK(BM_ip_prefix_str_r);
BENCHMARK(BM_ip_adj_str_r);
BENCHMARK(BM_mac_addr_str_r);
BENCHMARK(BM_ipv6_addr_str_r_compressed);
BENCHMARK(BM_ipv6_addr_str_r_uncompressed);
