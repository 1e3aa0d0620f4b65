// Address texts beside the formatted-output calls they replace. Each pair
// runs over the same inputs; the baselines write into a slot of a local pool
// of the same shape, so both sides pay for the same stores.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <cstddef>
#include <cstdint>

#include "addr_text_inputs.h"
#include "plovikutils.h"
#include "reference/ipv4_mac_text.h"
#include "reference/ipv6_text.h"

namespace {

using addr_text_bench::input_count;

const addr_text_bench::Inputs inputs = addr_text_bench::make_inputs();

// Where each text goes: take() gives the place for the next one, of `size`
// bytes. The library's pool forms pick their own slot.
struct LibraryPool {
    static constexpr std::size_t size = 0;
    char *take() { return nullptr; }
};

// The baseline's own rotating pool, the same shape as the library's.
template <unsigned Slots, unsigned Size>
struct LocalPool {
    static constexpr std::size_t size = Size;
    char text[Slots * Size];
    uint32_t next = 0;
    char *take() { return text + Size * (next++ % Slots); }
};

// The caller-buffer forms' buffer, of the header's size for the text.
template <unsigned Size>
struct CallerBuffer {
    static constexpr std::size_t size = Size;
    char text[Size];
    char *take() { return text; }
};

using Ipv4Pool = LocalPool<4, 24>;
using MacPool = LocalPool<4, 16>;
using Ipv6Pool = LocalPool<8, 45>;
using NtopPool = LocalPool<8, INET6_ADDRSTRLEN>;

// One text a turn, of input k of the shared set: write(out, size, k). The
// clobber makes each turn's stores count.
template <class Place, class Write>
void run_texts(benchmark::State &state, Write write) {
    Place place;
    unsigned i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(write(place.take(), Place::size, i++ & (input_count - 1)));
        benchmark::ClobberMemory();
    }
}

template <class Place, class Write>
void add(const char *name, Write write) {
    benchmark::RegisterBenchmark(
        name, [write](benchmark::State &state) { run_texts<Place>(state, write); });
}

// In output order: each library text, then its baseline; the caller-buffer
// forms last.
[[maybe_unused]] const bool registered = [] {
    using std::size_t;
    add<LibraryPool>("BM_ip_addr_str",
                     [](char *, size_t, unsigned k) { return ip_addr_str(inputs.ipv4[k]); });
    add<Ipv4Pool>("BM_ip_addr_snprintf", [](char *slot, size_t size, unsigned k) {
        return reference::ip_addr_text(slot, size, inputs.ipv4[k]);
    });
    add<LibraryPool>("BM_ip_prefix_str", [](char *, size_t, unsigned k) {
        return ip_prefix_str(inputs.ipv4[k], inputs.prefix_len[k]);
    });
    add<Ipv4Pool>("BM_ip_prefix_snprintf", [](char *slot, size_t size, unsigned k) {
        return reference::ip_prefix_text(slot, size, inputs.ipv4[k], inputs.prefix_len[k]);
    });
    add<LibraryPool>("BM_ip_adj_str", [](char *, size_t, unsigned k) {
        return ip_adj_str(inputs.ipv4[k], inputs.adjacency[k]);
    });
    add<Ipv4Pool>("BM_ip_adj_snprintf", [](char *slot, size_t size, unsigned k) {
        return reference::ip_adj_text(slot, size, inputs.ipv4[k], inputs.adjacency[k]);
    });
    add<LibraryPool>("BM_mac_addr_str",
                     [](char *, size_t, unsigned k) { return mac_addr_str(&inputs.mac[k]); });
    add<MacPool>("BM_mac_addr_snprintf", [](char *slot, size_t size, unsigned k) {
        return reference::mac_text(slot, size, inputs.mac[k].bytes);
    });
    add<LibraryPool>("BM_ipv6_addr_str_compressed",
                     [](char *, size_t, unsigned k) { return ipv6_addr_str(&inputs.ipv6[k], 1); });
    add<NtopPool>("BM_ipv6_inet_ntop", [](char *slot, size_t size, unsigned k) {
        return inet_ntop(AF_INET6, inputs.ipv6[k].bytes, slot, size);
    });
    add<LibraryPool>("BM_ipv6_addr_str_uncompressed",
                     [](char *, size_t, unsigned k) { return ipv6_addr_str(&inputs.ipv6[k], 0); });
    add<Ipv6Pool>("BM_ipv6_groups_snprintf", [](char *slot, size_t size, unsigned k) {
        return reference::ipv6_groups_text(slot, size, inputs.ipv6[k].bytes);
    });
    // Documentation addresses with one to three nonzero groups after 2001:db8.
    add<LibraryPool>("BM_ipv6_addr_str_doc", [](char *, size_t, unsigned k) {
        return ipv6_addr_str(&inputs.ipv6_doc[k], 1);
    });
    add<NtopPool>("BM_ipv6_inet_ntop_doc", [](char *slot, size_t size, unsigned k) {
        return inet_ntop(AF_INET6, inputs.ipv6_doc[k].bytes, slot, size);
    });

    add<CallerBuffer<PLOVIKUTILS_IP_ADDR_STR_SIZE>>(
        "BM_ip_addr_str_r", [](char *buf, size_t size, unsigned k) {
            return ip_addr_str_r(inputs.ipv4[k], buf, size);
        });
    add<CallerBuffer<PLOVIKUTILS_IP_PREFIX_STR_SIZE>>(
        "BM_ip_prefix_str_r", [](char *buf, size_t size, unsigned k) {
            return ip_prefix_str_r(inputs.ipv4[k], inputs.prefix_len[k], buf, size);
        });
    add<CallerBuffer<PLOVIKUTILS_IP_ADJ_STR_SIZE>>(
        "BM_ip_adj_str_r", [](char *buf, size_t size, unsigned k) {
            return ip_adj_str_r(inputs.ipv4[k], inputs.adjacency[k], buf, size);
        });
    add<CallerBuffer<PLOVIKUTILS_MAC_ADDR_STR_SIZE>>(
        "BM_mac_addr_str_r", [](char *buf, size_t size, unsigned k) {
            return mac_addr_str_r(&inputs.mac[k], buf, size);
        });
    add<CallerBuffer<PLOVIKUTILS_IPV6_ADDR_STR_SIZE>>(
        "BM_ipv6_addr_str_r_compressed", [](char *buf, size_t size, unsigned k) {
            return ipv6_addr_str_r(&inputs.ipv6[k], 1, buf, size);
        });
    add<CallerBuffer<PLOVIKUTILS_IPV6_ADDR_STR_SIZE>>(
        "BM_ipv6_addr_str_r_uncompressed", [](char *buf, size_t size, unsigned k) {
            return ipv6_addr_str_r(&inputs.ipv6[k], 0, buf, size);
        });
    return true;
}();

}  // namespace
