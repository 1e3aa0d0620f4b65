// The three IPv4 mask functions over every one of the 2^32 inputs.
//
// Calling the bit-by-bit loops 2^32 times would take minutes, so the expected
// values are built from them more cheaply: the range is walked in blocks of
// 256 words that share their top 24 bits, the low byte's answers come from a
// 256-entry table filled by the loops, and the loops run once more per block
// for the one word whose low byte is zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "reference/masks.h"
#include "plovikutils.h"

namespace {

constexpr uint32_t block_count = 1u << 24;  // blocks of 256 words

struct Mismatch {
    uint64_t count = 0;
    uint32_t first = 0;  // the lowest failing input
    uint32_t got = 0;

    void note(uint32_t input, uint32_t value) {
        if (count++ == 0 || input < first) {
            first = input;
            got = value;
        }
    }
    void merge(const Mismatch &o) {
        if (o.count != 0 && (count == 0 || o.first < first)) {
            first = o.first;
            got = o.got;
        }
        count += o.count;
    }
};

// Splits the blocks over the hardware threads (at least two) and runs
// `work(first_block, end_block, result)` on each share; returns the merged
// results.
template <typename Result, typename Work>
Result over_all_blocks(Work work) {
    const unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    std::vector<Result> results(workers);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        const uint32_t lo = static_cast<uint32_t>(uint64_t{block_count} * w / workers);
        const uint32_t hi = static_cast<uint32_t>(uint64_t{block_count} * (w + 1) / workers);
        threads.emplace_back([&work, &results, w, lo, hi] { work(lo, hi, results[w]); });
    }
    for (auto &t : threads) t.join();
    Result all;
    for (const auto &r : results) all.merge(r);
    return all;
}

TEST(Ipv4MaskExhaustive, MaskToBitsMatchesPlainLoop) {
    // For a nonzero low byte only the low byte decides the answer.
    std::array<uint8_t, 256> low_answer{};
    for (uint32_t b = 1; b < 256; ++b) low_answer[b] = reference::ip_masktobits(b);

    const Mismatch bad = over_all_blocks<Mismatch>([&](uint32_t lo, uint32_t hi, Mismatch &out) {
        for (uint32_t block = lo; block < hi; ++block) {
            const uint32_t base = block << 8;
            const uint8_t want0 = reference::ip_masktobits(base);
            const uint8_t got0 = ip_masktobits(base);
            if (got0 != want0)
                out.note(base, got0);
            for (uint32_t b = 1; b < 256; ++b) {
                const uint8_t got = ip_masktobits(base | b);
                if (got != low_answer[b])
                    out.note(base | b, got);
            }
        }
    });
    EXPECT_EQ(bad.count, 0u) << std::hex << "first wrong input 0x" << bad.first << " gave "
                             << std::dec << bad.got;
}

// Every word: lengths 0 to 32 match the loop, everything above is all ones.
TEST(Ipv4MaskExhaustive, BitsToMaskMatchesPlainLoop) {
    std::array<uint32_t, 33> want{};
    for (uint32_t n = 0; n <= 32; ++n) want[n] = reference::ip_bitstomask(n);

    const Mismatch bad = over_all_blocks<Mismatch>([&](uint32_t lo, uint32_t hi, Mismatch &out) {
        for (uint32_t block = lo; block < hi; ++block) {
            const uint32_t base = block << 8;
            for (uint32_t b = 0; b < 256; ++b) {
                const uint32_t n = base | b;
                const uint32_t expected = n <= 32 ? want[n] : 0xFFFFFFFFu;
                const uint32_t got = ip_bitstomask(n);
                if (got != expected)
                    out.note(n, got);
            }
        }
    });
    EXPECT_EQ(bad.count, 0u) << std::hex << "first wrong length 0x" << bad.first << " gave 0x"
                             << bad.got;
}

// Exactly 33 words are contiguous. Every word for which the library says 1 is
// confirmed by the loop, and every answer must be 0 or 1; if the "yes" words
// then number 33 and include each of the 33 masks the loop builds, every
// "no" is right as well.
struct ContiguityResult {
    Mismatch bad;
    std::vector<uint32_t> yes;

    void merge(const ContiguityResult &o) {
        bad.merge(o.bad);
        yes.insert(yes.end(), o.yes.begin(), o.yes.end());
    }
};

TEST(Ipv4MaskExhaustive, ContiguityMatchesPlainLoop) {
    const ContiguityResult r =
        over_all_blocks<ContiguityResult>([](uint32_t lo, uint32_t hi, ContiguityResult &out) {
            for (uint32_t block = lo; block < hi; ++block) {
                const uint32_t base = block << 8;
                for (uint32_t b = 0; b < 256; ++b) {
                    const uint32_t m = base | b;
                    const int got = ip_is_mask_contiguous(m);
                    if (got == 0)
                        continue;
                    if (got != 1 || reference::ip_is_mask_contiguous(m) != 1)
                        out.bad.note(m, static_cast<uint32_t>(got));
                    else if (out.yes.size() < 64)
                        out.yes.push_back(m);
                }
            }
        });
    EXPECT_EQ(r.bad.count, 0u) << std::hex << "first wrong mask 0x" << r.bad.first << " gave "
                               << std::dec << r.bad.got;

    std::set<uint32_t> contiguous;
    for (uint32_t n = 0; n <= 32; ++n) {
        const uint32_t m = reference::ip_bitstomask(n);
        ASSERT_EQ(reference::ip_is_mask_contiguous(m), 1);
        contiguous.insert(m);
    }
    ASSERT_EQ(contiguous.size(), 33u);
    const std::set<uint32_t> yes(r.yes.begin(), r.yes.end());
    EXPECT_EQ(r.yes.size(), 33u);
    EXPECT_EQ(yes, contiguous);
}

}  // namespace
