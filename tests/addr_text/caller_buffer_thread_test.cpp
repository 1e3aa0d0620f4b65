// Eight threads format at once into their own buffers, every text checked
// against snprintf; run under ThreadSanitizer by the tsan workflow, which
// also shows any shared state the caller-buffer forms might touch.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "plovikutils.h"
#include "reference/ipv4_mac_text.h"
#include "reference/ipv6_text.h"

namespace {

// Counts the texts that differ from the reference; each thread its own inputs.
unsigned format_and_check(unsigned seed, int rounds) {
    // The generator and both buffers are local, so the threads share nothing through this
    // function.
    std::mt19937 rng(seed);
    unsigned wrong = 0;
    char got[64], want[64];
    for (int i = 0; i < rounds; ++i) {
        const ip_addr a = static_cast<ip_addr>(rng());
        // Half of the lengths are the usual 0 to 32, the rest any 32-bit value with either sign.
        const int32_t len = static_cast<int32_t>(rng() % 2 ? rng() % 33 : rng());
        const uint32_t adj = static_cast<uint32_t>(rng()) >> (rng() % 32);
        // The size runs from 1 to 56. It is never 0, as strcmp needs a NUL in both buffers, and it
        // goes past the 52 bytes of the longest text, so cut and whole texts both occur.
        const std::size_t size = 1 + rng() % 56;
        mac_addr mac;
        ipv6_addr v6;
        for (auto &b : mac.bytes) b = static_cast<uint8_t>(rng());
        // About half of the bytes are zero, so some addresses have zero groups to fold.
        for (auto &b : v6.bytes) b = static_cast<uint8_t>(rng() % 2 ? rng() : 0);
        const int32_t flag = static_cast<int32_t>(rng() % 2);

        reference::ip_addr_text(want, size, a);
        // The comparison adds 1 for a mismatch. It reads through the returned pointer, so a wrong
        // return value counts as well.
        wrong += std::strcmp(ip_addr_str_r(a, got, size), want) != 0;
        reference::ip_prefix_text(want, size, a, len);
        wrong += std::strcmp(ip_prefix_str_r(a, len, got, size), want) != 0;
        reference::ip_adj_text(want, size, a, adj);
        wrong += std::strcmp(ip_adj_str_r(a, adj, got, size), want) != 0;
        reference::mac_text(want, size, mac.bytes);
        wrong += std::strcmp(mac_addr_str_r(&mac, got, size), want) != 0;
        reference::ipv6_addr_text(want, size, v6.bytes, flag);
        wrong += std::strcmp(ipv6_addr_str_r(&v6, flag, got, size), want) != 0;
        reference::ipv6_prefix_text(want, size, v6.bytes, len, flag);
        wrong += std::strcmp(ipv6_prefix_str_r(&v6, len, flag, got, size), want) != 0;
        reference::ipv6_adj_text(want, size, v6.bytes, adj);
        wrong += std::strcmp(ipv6_adj_str_r(&v6, adj, got, size), want) != 0;
    }
    // The count goes back to the caller, which leaves all test assertions to the main thread.
    return wrong;
}

TEST(CallerBufferThreads, EightThreadsFormatAtOnce) {
    constexpr int thread_count = 8;
    constexpr int rounds = 2000;
    std::atomic<int> ready{0};
    // Sized before any thread starts, so the vector never moves and each thread writes only its
    // own element without a lock.
    std::vector<unsigned> wrong(thread_count);
    std::vector<std::thread> threads;
    threads.reserve(thread_count);
    for (int t = 0; t < thread_count; ++t) {
        // t is captured by value because the loop changes it while earlier threads are running;
        // the rest outlives them thanks to the joins below.
        threads.emplace_back([&, t] {
            // Start together, so the calls overlap.
            ready.fetch_add(1);
            while (ready.load() < thread_count) std::this_thread::yield();
            // Seeds 1000 to 1007 give each thread its own inputs.
            wrong[static_cast<std::size_t>(t)] =
                format_and_check(1000u + static_cast<unsigned>(t), rounds);
        });
    }
    // All joins come before the counts are read; reading earlier would race with the threads.
    for (std::thread &th : threads) th.join();
    for (int t = 0; t < thread_count; ++t)
        EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0u) << "thread " << t;
}

}  // namespace
