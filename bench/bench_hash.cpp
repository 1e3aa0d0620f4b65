// The nine string hashes beside their byte-at-a-time loops, at 16 bytes and
// 1 KiB. The loops are built into a shared object of their own, so both
// sides pay a call through the PLT and a short input measures the same call
// overhead on each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "hash_loops_shared.h"
#include "plovikutils.h"

namespace {

using HashFn = uint32_t (*)(const void *, uint32_t);

const std::vector<unsigned char> &input() {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> v(1024);
        std::mt19937 rng(1u);
        for (auto &b : v) {
            b = static_cast<unsigned char>(rng());
        }
        return v;
    }();
    return bytes;
}

template <HashFn F>
void run(benchmark::State &state) {
    const unsigned char *data = input().data();
    const auto length = static_cast<uint32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(data);
        benchmark::DoNotOptimize(F(data, length));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
}

#define HASH_BENCH(name)                                                  \
    BENCHMARK(run<name##_hash>)->Name(#name "_hash")->Arg(16)->Arg(1024); \
    BENCHMARK(run<loop_##name##_hash>)->Name(#name "_loop")->Arg(16)->Arg(1024)

HASH_BENCH(rs);
HASH_BENCH(js);
HASH_BENCH(pjw);
HASH_BENCH(elf);
HASH_BENCH(bkdr);
HASH_BENCH(sdbm);
HASH_BENCH(djb);
HASH_BENCH(dek);
HASH_BENCH(ap);

}  // namespace
