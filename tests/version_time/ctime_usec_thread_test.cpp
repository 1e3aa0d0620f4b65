// ctime_with_usec from eight threads at once, each with seconds of its own:
// every text must be the one for its own time value. Run under
// ThreadSanitizer by the tsan workflow.
#include "plovikutils.h"
#include "reference/time_text.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each worker formats random times from its own generator and compares every text with
// reference::time_text; its first difference goes into a slot of its own, which the main thread
// checks after joining.
constexpr int kThreads = 8;
constexpr int kCallsPerThread = 2000;

TEST(CtimeWithUsecThreads, EightThreadsAtOnceEachGetTheirOwnText) {
    // Set before any thread starts: the environment is shared by the whole process, and changing
    // it while workers read the zone would be a race.
    setenv("TZ", "UTC", 1);
    tzset();

    // Counts down from 8 to 0, one step per worker; none makes its first call until all have
    // arrived.
    std::atomic<int> not_ready{kThreads};
    // One slot per thread, so no lock is needed; an empty string means no mismatch.
    std::array<std::string, kThreads> first_mismatch;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &not_ready, &first_mismatch] {
            // Fixed seeds 1 to 8 give each thread its own sequence, repeated on every run.
            std::mt19937 rng(static_cast<uint32_t>(t) + 1);
            std::uniform_int_distribution<int32_t> seconds(INT32_MIN, INT32_MAX);
            std::uniform_int_distribution<uint32_t> usecs(0, 999999);
            // Start together, so that the calls overlap.
            not_ready.fetch_sub(1);
            while (not_ready.load() > 0) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kCallsPerThread; ++i) {
                timeval tv{};
                tv.tv_sec = static_cast<time_t>(seconds(rng));
                const uint32_t usec = usecs(rng);
                tv.tv_usec = static_cast<decltype(tv.tv_usec)>(usec);
                char buf[PLOVIKUTILS_CTIME_USEC_SIZE];
                ctime_with_usec(&tv, buf, sizeof buf);
                const std::string expected = reference::time_text(tv.tv_sec, usec);
                if (std::string(buf) != expected) {
                    first_mismatch[static_cast<std::size_t>(t)] =
                        "got \"" + std::string(buf) + "\", want \"" + expected + "\"";
                    return;
                }
            }
        });
    }
    // Joining makes the workers' writes to the slots visible before they are read below.
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(first_mismatch[static_cast<std::size_t>(t)], "") << "thread " << t;
    }
}

}  // namespace
