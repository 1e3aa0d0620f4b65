// Appending one record: capture (tests, then capture_copy through the
// exported name) against a bare out-of-line append of the same bytes.
#include "plovikutils.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The baseline: write the record header and data at fill_size and advance
// it, nothing else.
__attribute__((noinline)) void bare_append(capture_buf *buf, const void *data, uint16_t type,
                                           uint32_t length) {
    unsigned char *rec = reinterpret_cast<unsigned char *>(buf) + buf->fill_size;
    const capture_rec header{type, static_cast<uint16_t>(length)};
    std::memcpy(rec, &header, sizeof header);
    std::memcpy(rec + 4, data, length);
    buf->fill_size += (length + 7u) & ~3u;
}

constexpr uint32_t record_space = 256 * 1024;

template <void (*Append)(capture_buf *, const void *, uint16_t, uint32_t)>
void append_loop(benchmark::State &state) {
    const auto length = static_cast<uint32_t>(state.range(0));
    const uint32_t fp = (length + 7u) & ~3u;
    std::vector<unsigned char> data(length + 1, 0x5a);
    capture_buf *buf = capture_init(record_space);
    for (auto _ : state) {
        // Start over when full; the same records land in the same places,
        // so the block stays as capture would leave it.
        if (buf->total_size - buf->fill_size < fp)
            buf->fill_size = 8;
        Append(buf, data.data(), 1, length);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * length);
    std::free(buf);
}

void BM_bare_append(benchmark::State &state) {
    append_loop<bare_append>(state);
}
void BM_capture_copy(benchmark::State &state) {
    append_loop<capture_copy>(state);
}
void BM_capture(benchmark::State &state) {
    append_loop<capture>(state);
}

#define SIZES ->Arg(0)->Arg(6)->Arg(20)->Arg(64)->Arg(256)->Arg(1500)
BENCHMARK(BM_bare_append) SIZES;
BENCHMARK(BM_capture_copy) SIZES;
BENCHMARK(BM_capture) SIZES;

}  // namespace
