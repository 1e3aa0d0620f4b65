// Netmask routines against the plain bit-by-bit loops they replace.
//
// Each pair walks the same array of masks; the loops are kept out of line so
// that both sides pay one call per mask, as the library's callers do.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>

#include "reference/masks.h"
#include "plovikutils.h"

namespace {

// Times the library's netmask routines and the reference loops over identical arrays of 1024 masks
// or prefix lengths. Seeded generators build the masks, and the length arrays are computed from
// those same masks. Each BM_ function passes one routine to a run_ template, which builds the
// input before its timed loop, calls the routine on every element and keeps each result alive. One
// iteration is thus a whole pass, and the item count turns it into a rate per element.
constexpr std::size_t input_count = 1024;

// IPv4 prefix lengths in rough proportion to a routing table, mostly /24,
// then /22 to /16, host routes and links; 1 in 8 masks is non-contiguous.
std::array<uint32_t, input_count> make_ipv4_masks() {
    // Repeats are weights: 8 of the 28 entries are 24, so a regular mask is a /24 about twice in
    // seven.
    static constexpr uint8_t lengths[] = {24, 24, 24, 24, 24, 24, 24, 24, 23, 23, 22, 22, 21, 20,
                                          19, 18, 17, 16, 16, 32, 32, 30, 31, 8,  12, 28, 29, 0};
    std::mt19937 gen(4242u);
    std::array<uint32_t, input_count> out{};
    for (auto &m : out) {
        // The test costs one draw and either branch one more, so an added or dropped draw changes
        // the masks after it even with the seed kept.
        if (gen() % 8 == 0) {
            m = static_cast<uint32_t>(gen());
        } else {
            // sizeof counts entries only because they are one byte each; a wider element type
            // would let the index run past the table.
            m = reference::ip_bitstomask(lengths[gen() % sizeof lengths]);
        }
    }
    return out;
}

std::array<uint32_t, input_count> make_ipv4_lengths() {
    const auto masks = make_ipv4_masks();
    std::array<uint32_t, input_count> out{};
    // Irregular masks stay in, with whatever length the reference gives them, so the mix follows
    // that of the mask runs.
    for (std::size_t i = 0; i < input_count; ++i) out[i] = reference::ip_masktobits(masks[i]);
    return out;
}

// IPv6 prefix lengths seen in practice (/48 and /64 sites, /56 customers,
// /32 allocations, /128 hosts, /127 links); 1 in 8 masks has random bits.
std::array<ipv6_addr, input_count> make_ipv6_masks() {
    static constexpr uint8_t lengths[] = {64,  64,  64,  48, 48, 56, 56, 32,
                                          128, 128, 127, 44, 40, 60, 0};
    std::mt19937 gen(6464u);
    std::array<ipv6_addr, input_count> out{};
    for (auto &m : out) {
        if (gen() % 8 == 0) {
            // An irregular mask takes one draw for each byte and keeps the top 8 bits of it.
            for (auto &b : m.bytes) b = static_cast<uint8_t>(gen() >> 24);
        } else {
            reference::ipv6_bits_to_mask(lengths[gen() % sizeof lengths], m.bytes);
        }
    }
    return out;
}

std::array<uint32_t, input_count> make_ipv6_lengths() {
    const auto masks = make_ipv6_masks();
    std::array<uint32_t, input_count> out{};
    for (std::size_t i = 0; i < input_count; ++i)
        out[i] = reference::ipv6_mask_to_bits(masks[i].bytes);
    return out;
}

// noinline keeps the loop body out of run_ipv4_masks, where the optimiser could otherwise work
// across several masks at once.
[[gnu::noinline]] int loop_is_mask_contiguous(uint32_t m) {
    return reference::ip_is_mask_contiguous(m);
}
[[gnu::noinline]] uint8_t loop_masktobits(uint32_t m) {
    return reference::ip_masktobits(m);
}
[[gnu::noinline]] uint32_t loop_bitstomask(uint32_t n) {
    return reference::ip_bitstomask(n);
}
[[gnu::noinline]] uint8_t loop_ipv6_mask_to_bits(const ipv6_addr *m) {
    return reference::ipv6_mask_to_bits(m->bytes);
}
[[gnu::noinline]] void loop_ipv6_bits_to_mask(uint32_t n, ipv6_addr *m) {
    reference::ipv6_bits_to_mask(n, m->bytes);
}

template <typename Fn>
void run_ipv4_masks(benchmark::State &state, Fn fn) {
    const auto masks = make_ipv4_masks();
    for (auto _ : state)
        for (uint32_t m : masks) benchmark::DoNotOptimize(fn(m));
    // iterations() counts passes, so 500 of them report 500 * 1024 = 512000 masks.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(input_count));
}

template <typename Fn>
void run_ipv4_lengths(benchmark::State &state, Fn fn) {
    const auto lengths = make_ipv4_lengths();
    for (auto _ : state)
        for (uint32_t n : lengths) benchmark::DoNotOptimize(fn(n));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(input_count));
}

template <typename Fn>
void run_ipv6_masks(benchmark::State &state, Fn fn) {
    const auto masks = make_ipv6_masks();
    for (auto _ : state)
        for (const ipv6_addr &m : masks) benchmark::DoNotOptimize(fn(&m));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(input_count));
}

template <typename Fn>
void run_ipv6_lengths(benchmark::State &state, Fn fn) {
    const auto lengths = make_ipv6_lengths();
    ipv6_addr out;
    for (auto _ : state)
        for (uint32_t n : lengths) {
            fn(n, &out);
            // The result is in memory, not in a return value; these two lines make each write
            // count although the next call overwrites it.
            benchmark::DoNotOptimize(out);
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(input_count));
}

void BM_ip_is_mask_contiguous(benchmark::State &s) {
    run_ipv4_masks(s, ip_is_mask_contiguous);
}
void BM_ip_is_mask_contiguous_loop(benchmark::State &s) {
    run_ipv4_masks(s, loop_is_mask_contiguous);
}
void BM_ip_masktobits(benchmark::State &s) {
    run_ipv4_masks(s, ip_masktobits);
}
void BM_ip_masktobits_loop(benchmark::State &s) {
    run_ipv4_masks(s, loop_masktobits);
}
void BM_ip_bitstomask(benchmark::State &s) {
    run_ipv4_lengths(s, ip_bitstomask);
}
void BM_ip_bitstomask_loop(benchmark::State &s) {
    run_ipv4_lengths(s, loop_bitstomask);
}
void BM_ipv6_mask_to_bits(benchmark::State &s) {
    run_ipv6_masks(s, ipv6_mask_to_bits);
}
void BM_ipv6_mask_to_bits_loop(benchmark::State &s) {
    run_ipv6_masks(s, loop_ipv6_mask_to_bits);
}
void BM_ipv6_bits_to_mask(benchmark::State &s) {
    run_ipv6_lengths(s, ipv6_bits_to_mask);
}
void BM_ipv6_bits_to_mask_loop(benchmark::State &s) {
    run_ipv6_lengths(s, loop_ipv6_bits_to_mask);
}

}  // namespace

// Rows run in registration order, which puts each library routine directly above its loop.
BENCHMARK(BM_ip_is_mask_contiguous);
BENCHMARK(BM_ip_is_mask_contiguous_loop);
BENCHMARK(BM_ip_masktobits);
BENCHMARK(BM_ip_masktobits_loop);
BENCHMARK(BM_ip_bitstomask);
BENCHMARK(BM_ip_bitstomask_loop);
BENCHMARK(BM_ipv6_mask_to_bits);
BENCHMARK(BM_ipv6_mask_to_bits_loop);
BENCHMARK(BM_ipv6_bits_to_mask);
BENCHMARK(BM_ipv6_bits_to_mask_loop);
